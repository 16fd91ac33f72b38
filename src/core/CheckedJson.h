#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

// The one JSON parse of the app, for every text that comes from files, the server or downloads:
// iterative (the parser itself never recurses) and with a limit on how deep arrays and objects may
// nest, so a document that later code walks cannot be deeper than that code expects.
class CheckedJson {
public:
    // Parses `size` bytes into `document`; false (and `document` left null) when the text is not
    // one JSON value or nests deeper than `maxDepth` containers (the root counts as depth 1).
    static bool parse(const char* data, size_t size, int maxDepth, rapidjson::Document& document);
    static bool parse(const std::string& text, int maxDepth, rapidjson::Document& document) {
        return parse(text.data(), text.size(), maxDepth, document);
    }
};
