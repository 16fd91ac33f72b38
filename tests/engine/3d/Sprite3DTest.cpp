/*
 * Loads models from a temporary resource folder and checks the sprite's boxes, its texture path
 * and what is logged on failure. The fixture points the shared FileUtils at that folder and sends
 * the log to memory, so tests write files with put, create sprites and search the log. Both
 * singletons are put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/3d/Sprite3D.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

using engine::FileUtils;
using engine::Sprite3D;
using engine::Vec3;

namespace {

class Sprite3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::TempFolder::make("orrin-sprite3d");
        // A fatal failure here skips the test body, and the resource root is not switched to an
        // empty path.
        ASSERT_FALSE(root_.empty());
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(root_);
        FileUtils::getInstance()->setSearchPaths({"res"});
        engine::LogSink::getInstance()->toMemory(50);
    }
    void TearDown() override {
        engine::LogSink::getInstance()->toConsole();
        FileUtils::getInstance()->reset();
        // The folder goes last, once FileUtils no longer points into it.
        std::filesystem::remove_all(root_);
    }
    void put(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = root_ + "res/" + name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the cached entries are purged.
        std::ofstream(path, std::ios::binary) << bytes;
        FileUtils::getInstance()->purgeCachedEntries();
    }
    static bool logged(const std::string& text) {
        for (const std::string& line : engine::LogSink::getInstance()->lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string root_;
};

TEST_F(Sprite3DTest, AModelHasItsMeshBoxesAndARecordedTexture) {
    // The third vertex adds nothing to the extremes, so the box spans (-1, -2, -3) to (1, 2, 3).
    put("model/box.c3b", R"({"positions":[-1,-2,-3, 1,2,3, 1,-2,3],"indices":[0,1,2]})");
    put("model/box.TGA", "tga");
    Sprite3D* box = Sprite3D::create("model/box.c3b");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getModelFile(), root_ + "res/model/box.c3b");
    EXPECT_EQ(box->getAABB().min, Vec3(-1, -2, -3));
    EXPECT_EQ(box->getAABB().max, Vec3(1, 2, 3));

    // The world box follows the pose: scaled by 2, a half turn about y, moved.
    box->setScaleX(2);
    box->setScaleY(2);
    box->setScaleZ(2);
    box->setRotation3D(Vec3(0, 180, 0));
    box->setPosition3D(Vec3(10, 0, 0));
    const engine::AABB world = box->getWorldAABB();
    // Scaling by 2 gives half sizes 2, 4 and 6. The half turn swaps the ends of x and z, which
    // changes nothing for a box centred on the origin, and the move puts x at 10 - 2 = 8 to 10 + 2
    // = 12.
    EXPECT_NEAR(world.min.x, 8, 1e-4f);
    EXPECT_NEAR(world.max.x, 12, 1e-4f);
    EXPECT_NEAR(world.min.z, -6, 1e-4f);
    EXPECT_NEAR(world.max.y, 4, 1e-4f);

    // The file holds three letters and no image, and is still accepted: setTexture finds the file
    // and records its full path.
    EXPECT_TRUE(box->setTexture("model/box.TGA"));
    EXPECT_EQ(box->getTextureFile(), root_ + "res/model/box.TGA");
    // A texture that is not there changes nothing.
    EXPECT_FALSE(box->setTexture("model/none.TGA"));
    EXPECT_EQ(box->getTextureFile(), root_ + "res/model/box.TGA");
    EXPECT_TRUE(logged("texture model/none.TGA not found"));
}

TEST_F(Sprite3DTest, AMissingOrRefusedModelGivesNull) {
    put("model/bad.c3b", R"({"positions":[0,0,0],"indices":[0,0,7]})");
    // Blank content one byte over the limit, so the refusal has to come from the size and not from
    // the JSON.
    put("model/huge.c3b", std::string(engine::Mesh::kMaxBytes + 1, ' '));
    struct Case {
        const char* file;
        const char* line;
    };
    for (const Case& c : {Case{"model/none.c3b", "model model/none.c3b not found"},
                          Case{"model/bad.c3b", "model model/bad.c3b refused"},
                          Case{"model/huge.c3b", "larger than"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Sprite3D::create(c.file), nullptr);
        // The log keeps growing over the loop, so the expected lines differ enough that an earlier
        // case cannot satisfy a later one.
        EXPECT_TRUE(logged(c.line));
    }
}

}  // namespace
