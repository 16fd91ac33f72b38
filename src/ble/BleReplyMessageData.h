#pragma once

#include <cstdint>

#include "ble/BleCommonMessageData.h"

// A received frame with its group, command and reply key (group * 10000 + command).
class BleReplyMessageData : public BleCommonMessageData {
public:
    // Copies the frame (see BleCommonMessageData), marks it a reply and reads group (byte 7),
    // command (byte 9) and the key; those stay 0 when the copy is shorter than 10 bytes.
    void createMessageData(const unsigned char* frame, int size) override;

    int32_t group = 0;
    int32_t command = 0;
    int32_t replyKey = 0;
    int32_t tag = 0;  // set by the connection flow, read by nothing
};
