#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// XML property lists (plist version 1.0) to and from values, through TinyXML-2.
//
// Reading: the document is a <plist> element holding one dict or array (a bare dict or array root
// is accepted too). Types: dict, array, string, integer, real, true, false; date reads as its
// text; data reads as its Base64 text (blanks removed), not decoded. An integer reads as INTEGER,
// as UNSIGNED above the int range, and as DOUBLE beyond that; a real reads as DOUBLE.
// A document that is not XML, or whose root is not one container of the wanted kind, does not
// read at all (Unreadable, nothing). Inside it, a bad entry - an unknown element, a number that is
// not a number, a dict key without a value or a value without a key, stray text, containers
// nested deeper than kMaxDepth - is dropped from the container that holds it and the rest is read
// (Damaged), so one bad entry costs only itself.
//
// Writing: keys in every dict sorted by byte value, so the same values always give the same text.
// INTEGER/UNSIGNED as decimal integers, FLOAT as a real with seven decimals ("1.1000000"), DOUBLE
// as the shortest real that reads back to the same double, bool as <true/>/<false/>, a null value
// as an empty string, an int-keyed map as a dict with decimal keys. NUL characters cannot be
// stored in XML and are dropped; text made only of blanks, and control characters, go out as
// character references so they read back unchanged. Values nested deeper than kMaxDepth are
// refused. No DOCTYPE line is written; the reader does not need one.
class Plist {
public:
    static constexpr int kMaxDepth = 64;

    enum class Reading { Whole, Damaged, Unreadable };

    // `out` gets what reads (nothing when Unreadable).
    static Reading read(const char* data, size_t size, ValueMap& out);
    static Reading read(const char* data, size_t size, ValueVector& out);
    // What reads, whatever was dropped.
    static ValueMap parseValueMap(const char* data, size_t size);
    static ValueVector parseValueVector(const char* data, size_t size);

    // Return false (and leave `out` alone) when the value is not a container or nests too deep.
    static bool write(const ValueMap& root, std::string& out);
    static bool write(const ValueVector& root, std::string& out);
    static bool write(const Value& root, std::string& out);
};

}  // namespace engine
