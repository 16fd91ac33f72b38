/*
 * XORs bytes into a one-byte check value, through one shared instance that is built on first use
 * and kept.
 */
#include "ble/BleMessageDataTool.h"

BleMessageDataTool* BleMessageDataTool::getInstance() {
    static BleMessageDataTool* instance = new BleMessageDataTool();
    return instance;
}

unsigned char BleMessageDataTool::getCheckMessageDataValue(int len, const unsigned char* data) const {
    unsigned char value = 0;
    if (!data) return 0;
    for (int i = 0; i < len; ++i) value ^= data[i];
    return value;
}
