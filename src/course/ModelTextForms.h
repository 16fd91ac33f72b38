#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color4B.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

// The text forms of a build-instruction file and the turn from the file's frame to the scene's.
//
// A form is numbers separated by commas inside parentheses: "(1.5,0,-2)". The text between the
// first "(" and the next ")" counts (from the start without "(", to the end without ")"); each
// component ends at the next comma, the last one takes the rest, missing ones are empty. A
// component reads as the longest decimal prefix after leading blanks (sign, digits, fraction,
// exponent), in any locale; no prefix, or a number beyond float range, reads 0.
class ModelTextForms {
public:
    static float readNumber(std::string_view text);
    static engine::Vec3 vector(std::string_view text);
    // The four components as written (x, y, z, w); not normalised.
    static engine::Quaternion quaternion(std::string_view text);
    // r, g, b, a from 0 to 1, each times 255 truncated; the byte is the low byte of that integer
    // (1.0 gives 255, 2.0 gives 254, -1 gives 1).
    static engine::Color4B color(std::string_view text);
    static uint8_t colorByte(float component);

    // Appends the pieces between separators: pieces between adjacent separators are empty names,
    // a separator at the very end adds nothing. An empty separator appends the whole text.
    static void split(const std::string& text, std::vector<std::string>& out, const std::string& separator);
    // How many pieces split() would append.
    static size_t pieceCount(const std::string& text, const std::string& separator);

    // The file's frame to the scene's: positions (x, y, -z); scales (-0.0254 x, 0.0254 y,
    // -0.0254 z); rotations (x, y, -z, -w).
    static engine::Vec3 scenePosition(const engine::Vec3& p) { return {p.x, p.y, -p.z}; }
    static engine::Vec3 sceneScale(const engine::Vec3& s) {
        return {-0.0254f * s.x, 0.0254f * s.y, -0.0254f * s.z};
    }
    static engine::Quaternion sceneRotation(const engine::Quaternion& q) { return {q.x, q.y, -q.z, -q.w}; }

private:
    // The form's components, as text views into `text`.
    static void components(std::string_view text, std::string_view* out, int count);
};
