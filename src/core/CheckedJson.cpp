/*
 * Builds a JSON document through an event handler that counts open containers. The reader sends
 * its events to the handler, which passes them to the document until one would open a container
 * too deep. A refused event ends the parse with an error, and the caller gets false and a null
 * document.
 */
#include "core/CheckedJson.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

// Hands every parse event on to the document and refuses to open a container past the limit.
class DepthLimitedHandler {
public:
    DepthLimitedHandler(rapidjson::Document& document, int maxDepth) : document_(document), maxDepth_(maxDepth) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(str, length, copy);
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) { return document_.String(str, length, copy); }
    bool StartObject() { return open() && document_.StartObject(); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return document_.Key(str, length, copy); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return open() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    // Counts before comparing, and the matching end event counts back down. With a limit of 2,
    // "[[1]]" passes, while the third bracket of "[[[1]]]" raises the depth to 3 and stops the
    // reader.
    bool open() { return ++depth_ <= maxDepth_; }

    rapidjson::Document& document_;
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace

bool CheckedJson::parse(const char* data, size_t size, int maxDepth, rapidjson::Document& document) {
    bool parsed = false;
    auto generator = [&](rapidjson::Document& target) {
        rapidjson::MemoryStream bytes(data, size);
        // This stream skips a UTF-8 byte order mark at the start, which the reader would otherwise
        // reject.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
        rapidjson::Reader reader;
        DepthLimitedHandler handler(target, maxDepth);
        parsed = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError();
        return parsed;
    };
    // Clears the old value first, because Populate() takes over a new one only when the generator
    // returns true.
    document.SetNull();
    document.Populate(generator);
    if (!parsed) document.SetNull();
    return parsed;
}
