#pragma once

#include <cstdint>
#include <vector>

// One message waiting in the send queue; copied in and out by value.
struct BleData {
    std::vector<unsigned char> data;  // the bytes to write
    int32_t len = 0;                  // bytes of `data` to write
    float delay = 0.0f;               // pause before the queue acts again
    float maxTimeOut = 0.0f;          // reply wait after each write
    int32_t retry = 1;                // writes still allowed, the first included
    int32_t replyCode = 0;            // reply key awaited; 0 for none
    bool needReply = false;
    int32_t replyType = 0;            // ReplyTimeOutType
};
