/*
 * Stores strings in entries_ in insertion order and finds them through slots_, a hash index with
 * linear probing. refill resets the count and the index, put fills them and find reads them. At
 * least half the slots stay empty, so a probe for an absent key ends at an empty one. Entries are
 * never removed singly, so no probe chain gets a hole.
 */
#include "core/TextTable.h"

#include <algorithm>
#include <functional>

namespace {

constexpr size_t kMinSlots = 16;
constexpr size_t kSpareEntries = 64;  // reused strings kept beyond what the next fill asked for

size_t slotsFor(size_t entries) {
    // Doubling from 16 keeps the size a power of two, which lets mask_ replace a modulo; 100
    // entries give 256 slots.
    size_t slots = kMinSlots;
    while (slots < entries * 2) slots *= 2;  // at most half full
    return slots;
}

}  // namespace

uint64_t TextTable::hashOf(std::string_view key) { return std::hash<std::string_view>()(key); }

void TextTable::refill(size_t expected) {
    count_ = 0;
    // Limits what a large earlier fill leaves behind: with 100 expected, more than 264 kept
    // entries are cut to 164.
    if (entries_.size() > expected * 2 + kSpareEntries) entries_.resize(expected + kSpareEntries);
    slots_.assign(slotsFor(expected), 0);
    mask_ = slots_.size() - 1;
}

void TextTable::put(std::string_view key, std::string_view text) {
    // Grows before probing, so the loop below always meets an empty slot. With 16 slots, the ninth
    // entry triggers it.
    if (slots_.empty() || (count_ + 1) * 2 > slots_.size()) grow();
    const uint64_t hash = hashOf(key);
    const uint64_t tag = hash & ~uint64_t(0xffffffff);
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const uint64_t slot = slots_[i];
        if (slot == 0) {
            const size_t index = count_++;
            if (index < entries_.size()) {
                entries_[index].key.assign(key);
                entries_[index].text.assign(text);
            } else {
                entries_.push_back({std::string(key), std::string(text)});
            }
            // Storing index + 1 keeps the first entry's slot from reading as empty when its tag is
            // zero.
            slots_[i] = tag | (index + 1);
            return;
        }
        Entry& entry = entries_[(slot & 0xffffffff) - 1];
        // Comparing the tag first spares most string comparisons; the key still decides, since
        // different keys can share a tag.
        if ((slot & ~uint64_t(0xffffffff)) == tag && entry.key == key) {
            entry.text.assign(text);
            return;
        }
    }
}

const std::string* TextTable::find(std::string_view key) const {
    // Also covers a table never filled, whose slots_ has no element to probe.
    if (count_ == 0) return nullptr;
    const uint64_t hash = hashOf(key);
    const uint64_t tag = hash & ~uint64_t(0xffffffff);
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const uint64_t slot = slots_[i];
        if (slot == 0) return nullptr;
        const Entry& entry = entries_[(slot & 0xffffffff) - 1];
        if ((slot & ~uint64_t(0xffffffff)) == tag && entry.key == key) return &entry.text;
    }
}

// More entries than announced: twice the index, every entry placed again.
void TextTable::grow() {
    // Passing the old slot count as the entry count is what doubles the index: 16 slots become 32.
    slots_.assign(slotsFor(std::max(count_ + 1, slots_.size())), 0);
    mask_ = slots_.size() - 1;
    // Hashes are computed again because a slot keeps only the upper half, while the position comes
    // from the low bits. Keys are already distinct, so none are compared.
    for (size_t index = 0; index < count_; ++index) {
        const uint64_t hash = hashOf(entries_[index].key);
        size_t i = hash & mask_;
        while (slots_[i] != 0) i = (i + 1) & mask_;
        slots_[i] = (hash & ~uint64_t(0xffffffff)) | (index + 1);
    }
}
