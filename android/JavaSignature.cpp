/*
 * Parses a JNI method signature: the parameters between the brackets, then the result. Each field
 * type goes through readType, which calls itself for array elements and moves a shared position
 * forward past what it has read. The result is built in a local object, so a malformed text leaves
 * the caller's output untouched.
 */
#include "android/JavaSignature.h"

namespace android {

namespace {

// Reads one field type at text[pos]; advances pos. False when malformed.
bool readType(const std::string& text, size_t& pos, JavaSignature::Kind& kind, bool allowVoid) {
    using Kind = JavaSignature::Kind;
    if (pos >= text.size()) return false;
    char c = text[pos++];
    switch (c) {
        case 'V':
            kind = Kind::Void;
            return allowVoid;
        case 'Z': kind = Kind::Boolean; return true;
        case 'I': kind = Kind::Int; return true;
        case 'F': kind = Kind::Float; return true;
        case 'B':
        case 'C':
        case 'S':
        case 'J':
        case 'D': kind = Kind::Other; return true;
        case 'L': {
            size_t end = text.find(';', pos);
            if (end == std::string::npos || end == pos) return false;
            std::string name = text.substr(pos, end - pos);
            pos = end + 1;
            kind = name == "java/lang/String" ? Kind::String : Kind::Object;
            return true;
        }
        case '[': {
            size_t start = pos;
            Kind element;
            if (!readType(text, pos, element, false)) return false;
            // Only "[B" counts as a byte array: its element took one character, and that was 'B'.
            // "[[B" takes two and "[I" has another letter, so both become Object.
            bool bytes = pos - start == 1 && text[start] == 'B';
            kind = bytes ? Kind::ByteArray : Kind::Object;
            return true;
        }
        default: return false;
    }
}

}  // namespace

bool JavaSignature::parse(const std::string& text, JavaSignature& out) {
    JavaSignature sig;
    size_t pos = 0;
    if (text.empty() || text[pos++] != '(') return false;
    while (pos < text.size() && text[pos] != ')') {
        Kind kind;
        if (!readType(text, pos, kind, false)) return false;
        sig.parameters_.push_back(kind);
    }
    if (pos >= text.size()) return false;
    ++pos;  // ')'
    // Void is allowed here alone, so "()V" parses while "(V)V" fails in the loop above.
    if (!readType(text, pos, sig.result_, true)) return false;
    // Leftover text makes the signature malformed, as in "()VI".
    if (pos != text.size()) return false;
    out = std::move(sig);
    return true;
}

}  // namespace android
