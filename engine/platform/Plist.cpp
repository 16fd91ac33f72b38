/*
 * Turns plist XML into Value trees and Value trees back into plist XML. Reading parses the bytes
 * with tinyxml2, picks the root element, then walks it with two mutually recursive functions; one
 * damage flag is passed by reference through the whole walk, so a bad entry deep down is dropped
 * but still reported at the top. Writing mirrors this by appending text recursively to a string
 * that reaches the caller only if the whole tree was written. Both directions count nesting the
 * same way against Plist::kMaxDepth, but the reader drops a container that is too deep while the
 * writer refuses the whole document.
 */
#include "engine/platform/Plist.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// An empty string counts as blank. The scan ends at the first NUL, so a std::string holding one is
// judged only up to there.
bool isBlank(const char* s) {
    for (; *s; ++s) {
        if (!std::isspace(static_cast<unsigned char>(*s))) return false;
    }
    return true;
}

// Concatenated text of an element that may hold text and comments only.
bool textOf(const XMLElement* e, std::string& out) {
    out.clear();
    for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        if (const auto* t = n->ToText()) {
            out += t->Value();
        } else if (!n->ToComment()) {
            return false;
        }
    }
    return true;
}

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

template <typename T>
bool parseWhole(const std::string& text, T& v) {
    std::string s = trimmed(text);
    const char* p = s.data();
    const char* end = p + s.size();
    if (p < end && *p == '+') ++p;
    if (p == end) return false;
    auto r = std::from_chars(p, end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// Picks the narrowest type that holds the number: 7 becomes an int, 3000000000 an unsigned int,
// 5000000000 and -3000000000 a double.
bool readInteger(const std::string& text, Value& out) {
    long long v = 0;
    if (parseWhole(text, v)) {
        if (v >= INT_MIN && v <= INT_MAX) {
            out = Value(static_cast<int>(v));
        } else if (v > 0 && v <= static_cast<long long>(UINT_MAX)) {
            out = Value(static_cast<unsigned int>(v));
        } else {
            out = Value(static_cast<double>(v));
        }
        return true;
    }
    // Digits beyond the 64-bit range still read as a number.
    double d = 0;
    std::string s = trimmed(text);
    // Keeps "1.5" and "1e5", which parse as doubles, from passing as integers. A lone sign gets
    // through here, since no characters follow it, but parseWhole then refuses it.
    bool digitsOnly = !s.empty() && std::all_of(s.begin() + (s[0] == '-' || s[0] == '+'), s.end(),
                                                [](unsigned char c) { return std::isdigit(c); });
    if (digitsOnly && parseWhole(text, d)) {
        out = Value(d);
        return true;
    }
    return false;
}

// Declared ahead because readChildren and readValue call each other.
bool readValue(const XMLElement* e, int depth, bool& damaged, Value& out);

// Walks a dict (isDict) or an array; `map` or `vector` receives the entries that read. A bad entry
// is dropped and sets `damaged`; false only when the container itself nests too deep.
bool readChildren(const XMLElement* e, int depth, bool isDict, bool& damaged, ValueMap& map, ValueVector& vector) {
    if (depth >= Plist::kMaxDepth) return false;
    std::string pendingKey;
    bool haveKey = false;
    for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        if (const auto* t = n->ToText()) {
            // Blank text between entries is just layout. Other stray text, and CDATA even when
            // blank, marks damage, but the walk goes on.
            if (t->CData() || !isBlank(t->Value())) damaged = true;
            continue;
        }
        const XMLElement* child = n->ToElement();
        if (!child) continue;  // comments and the like
        if (isDict && std::strcmp(child->Name(), "key") == 0) {
            // A key where a value was due leaves the one before without its value.
            if (haveKey) damaged = true;
            // A key with an element inside it is not usable, so the value after it finds no key
            // and is dropped too.
            haveKey = textOf(child, pendingKey);
            if (!haveKey) damaged = true;
            continue;
        }
        Value v;
        // A nested container that lost some of its own entries still counts as good here; the loss
        // shows only in `damaged`.
        const bool good = readValue(child, depth + 1, damaged, v);
        // The value is read even when its key is missing, then thrown away. Clearing haveKey after
        // a bad value stops the next value from being stored under the wrong key.
        if (!good || (isDict && !haveKey)) {
            damaged = true;
            haveKey = false;
            continue;
        }
        if (isDict) {
            // When a key occurs twice the later value replaces the earlier one, and this is not
            // counted as damage.
            map[pendingKey] = std::move(v);
            haveKey = false;
        } else {
            vector.push_back(std::move(v));
        }
    }
    // The last key had no value after it.
    if (haveKey) damaged = true;
    return true;
}

// Builds one Value from one element; false means the caller must drop it. `depth` is the level of
// this element itself, so it goes to readChildren unchanged, and readChildren adds one for the
// children.
bool readValue(const XMLElement* e, int depth, bool& damaged, Value& out) {
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
        bool isDict = name[0] == 'd';
        ValueMap map;
        ValueVector vector;
        if (!readChildren(e, depth, isDict, damaged, map, vector)) return false;
        out = isDict ? Value(std::move(map)) : Value(std::move(vector));
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        if (e->FirstChildElement()) return false;
        out = Value(name[0] == 't');
        return true;
    }
    std::string text;
    if (!textOf(e, text)) return false;
    // Dates stay plain text, and text is not trimmed, so blanks around a string survive.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
        out = Value(std::move(text));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) return readInteger(text, out);
    if (std::strcmp(name, "real") == 0) {
        double d = 0;
        if (!parseWhole(text, d)) return false;
        out = Value(d);
        return true;
    }
    if (std::strcmp(name, "data") == 0) {
        // Encoded data is often wrapped over several lines, so its white space is removed. The
        // text is not decoded, and as it becomes an ordinary string it is written back as
        // "string", not "data".
        text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
                   text.end());
        out = Value(std::move(text));
        return true;
    }
    return false;
}

// The root element of a plist document, or null when it is not one of the wanted kind.
const XMLElement* rootOf(const tinyxml2::XMLDocument& doc, const char* wanted) {
    if (doc.Error()) return nullptr;
    const XMLElement* root = doc.RootElement();
    if (!root) return nullptr;
    if (std::strcmp(root->Name(), "plist") == 0) {
        const XMLElement* body = root->FirstChildElement();
        if (!body || body->NextSiblingElement()) return nullptr;
        root = body;
    }
    return std::strcmp(root->Name(), wanted) == 0 ? root : nullptr;
}

// Writes one byte as a hexadecimal reference: a space becomes "&#x20;", a carriage return "&#xd;".
void appendReference(std::string& out, unsigned char c) {
    char buf[8];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int>(c), 16);
    out += "&#x";
    out.append(buf, r.ptr);
    out += ';';
}

void appendEscaped(std::string& out, const std::string& text) {
    // The reader drops text that is only blanks, so such text goes out as references.
    if (!text.empty() && isBlank(text.c_str()) && text.find('\0') == std::string::npos) {
        for (unsigned char c : text) appendReference(out, c);
        return;
    }
    // The byte must be unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // fall under the 0x20 test below.
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\t':
        case '\n': out += static_cast<char>(c); break;
        // XML cannot hold a NUL, even as a reference, so it is left out.
        case 0: break;
        default:
            if (c < 0x20) {
                // Kept as character references; a raw CR would be turned into LF by the reader.
                appendReference(out, c);
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

// The text stands directly between the tags, as textOf would take any added line break or indent
// for part of the value. Only the text is escaped, not the tag.
void appendElement(std::string& out, int indent, const char* tag, const std::string& text) {
    out.append(static_cast<size_t>(indent), '\t');
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += tag;
    out += ">\n";
}

template <typename T>
std::string numberText(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Writes seven decimals, so 0.5f becomes "0.5000000". The reader turns "real" into a double, so a
// float does not come back as a float.
std::string floatText(float f) {
    // Fixed notation needs up to 39 integer digits for a float.
    char buf[80];
    auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 7);
    if (r.ec != std::errc()) return numberText(f);
    return std::string(buf, r.ptr);
}

// With `empty` set the tag closes itself, and the caller must then leave out closeTag.
void openTag(std::string& out, int indent, const char* tag, bool empty) {
    out.append(static_cast<size_t>(indent), '\t');
    out += '<';
    out += tag;
    out += empty ? "/>\n" : ">\n";
}

void closeTag(std::string& out, int indent, const char* tag) {
    out.append(static_cast<size_t>(indent), '\t');
    out += "</";
    out += tag;
    out += ">\n";
}

bool writeValue(std::string& out, const Value& v, int indent, int depth);

// On failure `out` keeps the part already written; writeDocument throws that text away.
bool writeVector(std::string& out, const ValueVector& vec, int indent, int depth) {
    if (depth >= Plist::kMaxDepth) return false;
    openTag(out, indent, "array", vec.empty());
    for (const Value& item : vec) {
        if (!writeValue(out, item, indent + 1, depth + 1)) return false;
    }
    if (!vec.empty()) closeTag(out, indent, "array");
    return true;
}

template <typename Map, typename KeyText>
bool writeDict(std::string& out, const Map& map, int indent, int depth, KeyText keyText) {
    if (depth >= Plist::kMaxDepth) return false;
    std::vector<const typename Map::value_type*> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.push_back(&entry);
    // Sorting makes equal maps give equal text whatever order the map iterates in. Keys are
    // compared before they become text, so integer keys go 2, 10 and not "10", "2". The pointers
    // refer into `map`, which must stay unchanged meanwhile.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    openTag(out, indent, "dict", entries.empty());
    for (const auto* entry : entries) {
        appendElement(out, indent + 1, "key", keyText(entry->first));
        if (!writeValue(out, entry->second, indent + 1, depth + 1)) return false;
    }
    if (!entries.empty()) closeTag(out, indent, "dict");
    return true;
}

bool writeMap(std::string& out, const ValueMap& map, int indent, int depth) {
    return writeDict(out, map, indent, depth, [](const std::string& k) { return k; });
}

// Keys become decimal text, and since the reader builds only string-keyed maps, such a map reads
// back as a ValueMap.
bool writeIntKeyMap(std::string& out, const ValueMapIntKey& map, int indent, int depth) {
    return writeDict(out, map, indent, depth, [](int k) { return std::to_string(k); });
}

bool writeValue(std::string& out, const Value& v, int indent, int depth) {
    switch (v.getType()) {
    // An empty value still takes its place, so array positions and dict keys are kept; it reads
    // back as an empty string.
    case Value::Type::NONE: appendElement(out, indent, "string", ""); return true;
    case Value::Type::BOOLEAN: openTag(out, indent, v.asBool() ? "true" : "false", true); return true;
    case Value::Type::INTEGER:
    case Value::Type::UNSIGNED: appendElement(out, indent, "integer", v.asString()); return true;
    case Value::Type::FLOAT: appendElement(out, indent, "real", floatText(v.asFloat())); return true;
    case Value::Type::DOUBLE: appendElement(out, indent, "real", numberText(v.asDouble())); return true;
    case Value::Type::STRING: appendElement(out, indent, "string", v.asString()); return true;
    case Value::Type::VECTOR: return writeVector(out, v.asValueVector(), indent, depth);
    case Value::Type::MAP: return writeMap(out, v.asValueMap(), indent, depth);
    case Value::Type::INT_KEY_MAP: return writeIntKeyMap(out, v.asIntKeyMap(), indent, depth);
    }
    return false;
}

template <typename Writer>
bool writeDocument(std::string& out, Writer writeBody) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    if (!writeBody(text)) return false;
    text += "</plist>\n";
    out = std::move(text);
    return true;
}

template <typename Root>
Plist::Reading readDocument(const char* data, size_t size, bool wantDict, Root& out) {
    out.clear();
    if (!data || size == 0) return Plist::Reading::Unreadable;
    // Entity processing turns the writer's references back into characters, and the white space
    // mode keeps blanks and line breaks inside strings.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    doc.Parse(data, size);
    const XMLElement* root = rootOf(doc, wantDict ? "dict" : "array");
    if (!root) return Plist::Reading::Unreadable;
    ValueMap map;
    ValueVector vector;
    bool damaged = false;
    readChildren(root, 0, wantDict, damaged, map, vector);
    // Must be decided at compile time, since only one of the two assignments compiles for a given
    // Root.
    if constexpr (std::is_same_v<Root, ValueMap>) {
        out = std::move(map);
    } else {
        out = std::move(vector);
    }
    return damaged ? Plist::Reading::Damaged : Plist::Reading::Whole;
}

}  // namespace

Plist::Reading Plist::read(const char* data, size_t size, ValueMap& out) { return readDocument(data, size, true, out); }

Plist::Reading Plist::read(const char* data, size_t size, ValueVector& out) {
    return readDocument(data, size, false, out);
}

// Drops the Reading result, so an unreadable document looks the same as an empty dict; call read
// to tell them apart.
ValueMap Plist::parseValueMap(const char* data, size_t size) {
    ValueMap map;
    read(data, size, map);
    return map;
}

ValueVector Plist::parseValueVector(const char* data, size_t size) {
    ValueVector vector;
    read(data, size, vector);
    return vector;
}

bool Plist::write(const ValueMap& root, std::string& out) {
    return writeDocument(out, [&](std::string& text) { return writeMap(text, root, 0, 0); });
}

bool Plist::write(const ValueVector& root, std::string& out) {
    return writeDocument(out, [&](std::string& text) { return writeVector(text, root, 0, 0); });
}

// Only a container can be the root. For any other type this returns false and leaves `out`
// untouched.
bool Plist::write(const Value& root, std::string& out) {
    switch (root.getType()) {
    case Value::Type::MAP: return write(root.asValueMap(), out);
    case Value::Type::VECTOR: return write(root.asValueVector(), out);
    case Value::Type::INT_KEY_MAP:
        return writeDocument(out, [&](std::string& text) { return writeIntKeyMap(text, root.asIntKeyMap(), 0, 0); });
    default: return false;
    }
}

}  // namespace engine
