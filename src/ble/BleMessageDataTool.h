#pragma once

// Check byte of outgoing frames.
class BleMessageDataTool {
public:
    static BleMessageDataTool* getInstance();

    // XOR of the first `len` bytes; 0 when len is below 1.
    unsigned char getCheckMessageDataValue(int len, const unsigned char* data) const;

private:
    BleMessageDataTool() = default;
};
