#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// What the platform's share service published, kept in memory by the app server: the stand-in
// posts each share as JSON (title, text, link, kind, target, picture_name, picture in Base64).
// Thread-safe; ids count from 1 and are never reused while the board lives.
class ShareBoard {
public:
    // Largest request body a publish may have.
    static constexpr size_t kMaxBody = 16u * 1024u * 1024u;

    struct Share {
        int id = 0;
        std::string title;
        std::string text;
        std::string link;
        int kind = 0;
        int target = 0;
        std::string pictureName;
        std::string picture;  // the PNG's bytes
    };
    struct Outcome {
        int status = 200;
        std::string body;
        std::string note;  // for the request record
    };

    // 413 over kMaxBody; 400 for anything but an object with those fields of those types, or a
    // picture that is not Base64 of a PNG; else the share is kept: {"error":0,"info":{"id":N}}.
    Outcome publish(const std::string& body);
    // {"error":0,"info":[{"id", "target", "kind", "title", "text", "link", "picture_name",
    // "picture_bytes", "picture_md5"}, ...]}, oldest first.
    Outcome list() const;
    // "all", or an id in decimal digits; an unknown or malformed id gets 404 / 400.
    Outcome remove(const std::string& id);

    std::vector<Share> shares() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Share> shares_;
    int nextId_ = 1;
};

}  // namespace sim
