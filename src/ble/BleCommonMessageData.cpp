/*
 * Owns the frame bytes and re-points data at that copy after a fill, copy or assignment, so data
 * does not refer to another object's buffer.
 */
#include "ble/BleCommonMessageData.h"

#include <algorithm>

BleCommonMessageData::BleCommonMessageData(const BleCommonMessageData& other)
    : BleMessageData(other), bytes_(other.bytes_) {
    data = other.data ? bytes_.data() : nullptr;
}

BleCommonMessageData& BleCommonMessageData::operator=(const BleCommonMessageData& other) {
    if (this == &other) return *this;
    BleMessageData::operator=(other);
    bytes_ = other.bytes_;
    data = other.data ? bytes_.data() : nullptr;
    return *this;
}

void BleCommonMessageData::createMessageData(const unsigned char* frame, int size) {
    bytes_.clear();
    if (frame && size > 2) {
        // With byte 2 at 20 but size 14, 14 bytes are copied.
        const int count = std::min<int>(frame[2], size);
        bytes_.assign(frame, frame + count);
    }
    length = static_cast<int32_t>(bytes_.size());
    data = bytes_.empty() ? nullptr : bytes_.data();
}
