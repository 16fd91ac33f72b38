#pragma once

// Check of received frames.
class BleReplyMessageDataTool {
public:
    static BleReplyMessageDataTool* getInstance();

    // True when byte 3 equals the XOR of the frame's byte-2 bytes taken with byte 3 at 0. Byte 3 of
    // the caller's buffer is left at 0. `size` is the number of bytes received: a frame whose
    // length byte is below 4 or beyond `size` is false and left untouched.
    bool isReplyMessageDataCheckValueRight(unsigned char* frame, int size) const;

private:
    BleReplyMessageDataTool() = default;
};
