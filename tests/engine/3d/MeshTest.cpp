/*
 * Checks the parser that turns JSON model text into positions, triangle indices and a bounding
 * box. Accepted text fills the mesh; refused text must give a telling reason and leave the mesh
 * empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/3d/Mesh.h"

using engine::Mesh;
using engine::Vec3;

namespace {

bool parse(const std::string& text, Mesh& mesh, std::string& reason) {
    return Mesh::parse(text.data(), text.size(), mesh, reason);
}

TEST(MeshTest, ReadsPositionsIndicesAndTheBox) {
    Mesh mesh;
    std::string reason;
    ASSERT_TRUE(parse(R"({"name":"x","positions":[0,0,0, 2,0,0, 0,3,-1],"indices":[0,1,2]})", mesh, reason)) << reason;
    ASSERT_EQ(mesh.positions.size(), 3u);
    EXPECT_EQ(mesh.positions[2], Vec3(0, 3, -1));
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
    // The box takes the extremes of each axis separately, so its corners need not be vertices: z
    // runs from -1 to 0 while x runs from 0 to 2.
    EXPECT_EQ(mesh.box.min, Vec3(0, 0, -1));
    EXPECT_EQ(mesh.box.max, Vec3(2, 3, 0));
}

std::string repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(MeshTest, Refusals) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // Numbers in the reasons are places, not values: with one vertex, [0,0,1] fails at index 2
    // because its value 1 has no vertex. 1e39 fits a double but not a float, so the mesh check
    // refuses it, while 1e999 is too big for the JSON reader itself. The long list holds 3 * 65537
    // numbers, one vertex over the limit, and the padding alone takes up kMaxBytes.
    const Case cases[] = {
        {"", "empty"},
        {"{\"positions\":[0,0,0]", "Missing a comma or '}'"},
        {"[1,2,3]", "not an object"},
        {R"({"indices":[]})", "no \"positions\" array"},
        {R"({"positions":[],"indices":{}})", "no \"indices\" array"},
        {R"({"positions":[0,0],"indices":[]})", "positions not in threes"},
        {R"({"positions":[0,0,0],"indices":[0,0]})", "indices not in threes"},
        {R"({"positions":[0,0,0],"indices":[0,0,1]})", "index 2 out of range"},
        {R"({"positions":[0,0,0],"indices":[0,-1,0]})", "index 1 out of range"},
        {R"({"positions":[0,0,0],"indices":[0,0.5,0]})", "index 1 out of range"},
        {R"({"positions":[0,"1",0],"indices":[]})", "position 0 not finite numbers"},
        {R"({"positions":[0,0,0, 1e39,0,0],"indices":[]})", "position 1 not finite numbers"},
        {R"({"positions":[1e999,0,0],"indices":[]})", "Number too big"},
        {R"({"positions":[NaN,0,0],"indices":[]})", "Invalid value"},
        {R"({"positions":[)" + repeat("0,", 3 * 65537 - 1) + R"(0],"indices":[]})", "more than 65536 vertices"},
        {R"({"positions":[],"indices":[],"pad":")" + std::string(Mesh::kMaxBytes, 'x') + "\"}", "larger than"},
        {repeat("[", 100000) + repeat("]", 100000), "not an object"},  // deep nesting is no danger
    };
    for (const Case& c : cases) {
        // Some of the texts are hundreds of kilobytes long, so the trace shows just their start.
        SCOPED_TRACE(c.text.substr(0, 60));
        Mesh mesh;
        // A stale vertex is planted first, so the empty mesh checked below shows that a refusal
        // clears old contents.
        mesh.positions.push_back(Vec3(1, 1, 1));
        std::string reason;
        EXPECT_FALSE(parse(c.text, mesh, reason));
        // Matching a part of the reason is enough, which leaves its exact wording free to change.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(mesh.positions.empty());
        EXPECT_TRUE(mesh.box.empty);
    }
}

}  // namespace
