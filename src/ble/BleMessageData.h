#pragma once

#include <cstdint>

// A frame seen as length, kind and bytes. Kinds 2001, 2002 and 2003 are known; 2003 is a reply.
struct BleMessageData {
    static constexpr int32_t kReply = 2003;

    virtual ~BleMessageData() = default;

    int32_t length = 0;                  // the frame's length byte (bytes held in `data`)
    int32_t kind = 0;
    const unsigned char* data = nullptr;
};
