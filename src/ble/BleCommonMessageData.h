#pragma once

#include <vector>

#include "ble/BleMessageData.h"

// A frame wrapper that holds its own copy of the bytes.
class BleCommonMessageData : public BleMessageData {
public:
    BleCommonMessageData() = default;
    BleCommonMessageData(const BleCommonMessageData& other);
    BleCommonMessageData& operator=(const BleCommonMessageData& other);

    // Copies the frame's byte-2 bytes, but never more than the `size` bytes the caller has, and
    // points `data` at the copy; `length` is the number of bytes copied.
    virtual void createMessageData(const unsigned char* frame, int size);

private:
    std::vector<unsigned char> bytes_;
};
