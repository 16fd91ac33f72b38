/*
 * Turns the text forms into numbers, vectors, quaternions, colours and name lists. The numeric
 * forms share one path: components() cuts the text into views without copying, and readNumber()
 * turns each view into a float. Malformed input raises no error but reads as 0, so callers cannot
 * tell it from a written zero.
 */
#include "course/ModelTextForms.h"

#include <charconv>
#include <cmath>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

float ModelTextForms::readNumber(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p)) ++p;
    // The sign is taken here because from_chars accepts no "+". Only one is allowed: " -1.5e2x"
    // reads -150, while "+-3" reads 0.
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Only a digit or a point may start the number, so from_chars never reads "inf" or "nan"; its
    // general form is then exactly the decimal prefix (a hexadecimal form it does not take).
    if (p == end || !(isDigit(*p) || *p == '.')) return 0.0f;
    float value = 0.0f;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0f;
    return negative ? -value : value;
}

// "(1.5,0,-2)" with count 3 gives "1.5", "0" and "-2"; "(7)" gives "7" and two empty views. The
// views are valid only as long as the caller's text.
void ModelTextForms::components(std::string_view text, std::string_view* out, int count) {
    const size_t open = text.find('(');
    const size_t begin = open == std::string_view::npos ? 0 : open + 1;
    const size_t close = text.find(')', begin);
    std::string_view rest = text.substr(begin, close == std::string_view::npos ? std::string_view::npos : close - begin);
    bool more = true;
    for (int i = 0; i < count; ++i) {
        if (!more) {
            out[i] = std::string_view();
            continue;
        }
        // The last component does not look for a comma: of "(1,2,3,4)" with count 3 it takes
        // "3,4", which readNumber then reads as 3.
        const size_t comma = i + 1 < count ? rest.find(',') : std::string_view::npos;
        if (comma == std::string_view::npos) {
            out[i] = rest;
            more = false;
        } else {
            out[i] = rest.substr(0, comma);
            rest = rest.substr(comma + 1);
        }
    }
}

engine::Vec3 ModelTextForms::vector(std::string_view text) {
    std::string_view c[3];
    components(text, c, 3);
    return {readNumber(c[0]), readNumber(c[1]), readNumber(c[2])};
}

engine::Quaternion ModelTextForms::quaternion(std::string_view text) {
    std::string_view c[4];
    components(text, c, 4);
    return {readNumber(c[0]), readNumber(c[1]), readNumber(c[2]), readNumber(c[3])};
}

uint8_t ModelTextForms::colorByte(float component) {
    // The truncated product can lie far outside every integer type: its low byte comes from fmod,
    // which is exact for whole numbers.
    const double whole = std::trunc(double(component) * 255.0);
    if (!std::isfinite(whole)) return 0;
    double low = std::fmod(whole, 256.0);
    // fmod keeps the sign of its first operand: -1 gives -255, and adding 256 gives 1.
    if (low < 0) low += 256.0;
    return static_cast<uint8_t>(low);
}

// A missing component reads 0, alpha included: "(1,0.5,0)" gives 255, 127, 0, 0.
engine::Color4B ModelTextForms::color(std::string_view text) {
    std::string_view c[4];
    components(text, c, 4);
    return {colorByte(readNumber(c[0])), colorByte(readNumber(c[1])), colorByte(readNumber(c[2])),
            colorByte(readNumber(c[3]))};
}

void ModelTextForms::split(const std::string& text, std::vector<std::string>& out, const std::string& separator) {
    // An empty separator is found at every position without moving it forward, so the loop below
    // would not end.
    if (separator.empty()) {
        if (!text.empty()) out.push_back(text);
        return;
    }
    size_t position = 0;
    for (size_t found = text.find(separator); found != std::string::npos; found = text.find(separator, position)) {
        out.emplace_back(text, position, found - position);
        position = found + separator.size();
    }
    // Only text left after the last separator is added: "a,,b," gives "a", "" and "b", and an
    // empty text gives nothing.
    if (position != text.size()) out.emplace_back(text, position);
}

// Follows the same steps as split() without building strings, so a limit can be checked
// beforehand. A change to one must be made in the other, or the count no longer matches.
size_t ModelTextForms::pieceCount(const std::string& text, const std::string& separator) {
    if (separator.empty()) return text.empty() ? 0 : 1;
    size_t pieces = 0;
    size_t position = 0;
    for (size_t found = text.find(separator); found != std::string::npos; found = text.find(separator, position)) {
        ++pieces;
        position = found + separator.size();
    }
    return pieces + (position != text.size() ? 1 : 0);
}
