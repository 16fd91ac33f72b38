/*
 * Turns JSON text into a mesh of positions, triangle indices and a bounding box. Parsing checks
 * size, syntax and array shapes before copying any element, then checks each element as it is
 * copied. Every failure goes through one helper, so a refused mesh comes back empty with a reason.
 */
#include "engine/3d/Mesh.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cfloat>
#include <cmath>

namespace engine {

namespace {

bool finiteFloat(const rapidjson::Value& v, float& out) {
    if (!v.IsNumber()) return false;
    const double d = v.GetDouble();
    // A value such as 1e39 is finite as a double but beyond the float range, so it must be refused
    // before the cast.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = float(d);
    return true;
}

// Clears what was already copied, so a failure halfway leaves no partial mesh; returning false
// lets callers refuse in one statement.
bool refuse(Mesh& mesh, std::string& reason, std::string why) {
    mesh = Mesh();
    reason = std::move(why);
    return false;
}

}  // namespace

bool Mesh::parse(const char* bytes, size_t size, Mesh& mesh, std::string& reason) {
    mesh = Mesh();
    if (size > kMaxBytes) return refuse(mesh, reason, "larger than " + std::to_string(kMaxBytes) + " bytes");
    rapidjson::Document json;
    // The iterative parser keeps deeply nested input from exhausting the call stack.
    json.Parse<rapidjson::kParseIterativeFlag>(bytes, size);
    if (json.HasParseError()) {
        return refuse(mesh, reason,
                      std::string(rapidjson::GetParseError_En(json.GetParseError())) + " at " +
                          std::to_string(json.GetErrorOffset()));
    }
    if (!json.IsObject()) return refuse(mesh, reason, "not an object");
    const auto positions = json.FindMember("positions");
    const auto indices = json.FindMember("indices");
    if (positions == json.MemberEnd() || !positions->value.IsArray()) return refuse(mesh, reason, "no \"positions\" array");
    if (indices == json.MemberEnd() || !indices->value.IsArray()) return refuse(mesh, reason, "no \"indices\" array");
    const auto& p = positions->value;
    const auto& i = indices->value;
    // Seven numbers are refused, while an empty array passes and leaves the box empty.
    if (p.Size() % 3 != 0) return refuse(mesh, reason, "positions not in threes");
    if (i.Size() % 3 != 0) return refuse(mesh, reason, "indices not in threes");
    const size_t vertices = p.Size() / 3;
    if (vertices > kMaxVertices) return refuse(mesh, reason, "more than " + std::to_string(kMaxVertices) + " vertices");
    mesh.positions.reserve(vertices);
    for (rapidjson::SizeType k = 0; k < p.Size(); k += 3) {
        Vec3 v;
        if (!finiteFloat(p[k], v.x) || !finiteFloat(p[k + 1], v.y) || !finiteFloat(p[k + 2], v.z)) {
            return refuse(mesh, reason, "position " + std::to_string(k / 3) + " not finite numbers");
        }
        mesh.positions.push_back(v);
        mesh.box.add(v);
    }
    mesh.indices.reserve(i.Size());
    for (rapidjson::SizeType k = 0; k < i.Size(); ++k) {
        // IsUint rejects negative numbers and fractions. Nine position numbers make three
        // vertices, so only 0 to 2 pass; without vertices no index does.
        if (!i[k].IsUint() || i[k].GetUint() >= vertices) {
            return refuse(mesh, reason, "index " + std::to_string(k) + " out of range");
        }
        mesh.indices.push_back(i[k].GetUint());
    }
    return true;
}

}  // namespace engine
