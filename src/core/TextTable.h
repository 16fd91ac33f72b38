#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The UI texts by key: entries in one array in the order they were first put, found through a flat
// open-addressing index sized for the count announced. Filling the table again reuses the strings
// of the entries before in place, so reading a language table anew allocates next to nothing.
class TextTable {
public:
    // Empties the table for about `expected` entries.
    void refill(size_t expected);
    void clear() { refill(0); }
    // Adds `key`, or replaces its text.
    void put(std::string_view key, std::string_view text);
    // Null when the table lacks `key`; good until the table is filled again.
    const std::string* find(std::string_view key) const;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    struct Entry {
        std::string key;
        std::string text;
    };
    static uint64_t hashOf(std::string_view key);
    void grow();

    std::vector<Entry> entries_;  // the first count_ are the table; the rest keep their strings
    size_t count_ = 0;
    // 0: empty; else the hash's upper half, then the entry's index + 1.
    std::vector<uint64_t> slots_;
    size_t mask_ = 0;
};
