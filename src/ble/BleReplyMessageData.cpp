/*
 * Reads the reply fields from the base class's copy, made first; group 32 and command 4 give
 * 320004.
 */
#include "ble/BleReplyMessageData.h"

void BleReplyMessageData::createMessageData(const unsigned char* frame, int size) {
    BleCommonMessageData::createMessageData(frame, size);
    kind = kReply;
    group = command = replyKey = 0;
    if (length >= 10) {
        group = data[7];
        command = data[9];
        replyKey = group * 10000 + command;
    }
}
