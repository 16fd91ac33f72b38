/*
 * Checks a received frame by recomputing its XOR over the length in byte 2 and comparing that with
 * byte 3.
 */
#include "ble/BleReplyMessageDataTool.h"

#include "ble/BleMessageDataTool.h"
#include "engine/base/Log.h"

BleReplyMessageDataTool* BleReplyMessageDataTool::getInstance() {
    static BleReplyMessageDataTool* instance = new BleReplyMessageDataTool();
    return instance;
}

bool BleReplyMessageDataTool::isReplyMessageDataCheckValueRight(unsigned char* frame, int size) const {
    if (!frame || size < 4) return false;
    const int length = frame[2];
    if (length < 4 || length > size) return false;
    const unsigned char received = frame[3];
    // Byte 3 lies inside the XORed range; left in place, it would make a matching frame compute to
    // 0.
    frame[3] = 0;
    const unsigned char computed = BleMessageDataTool::getInstance()->getCheckMessageDataValue(length, frame);
    engine::log("device=%d,soft=%d", received, computed);
    return received == computed;
}
