#pragma once

// Kind of a queued robot message; sent as decimal text with "timeOut" when the message fails.
enum ReplyTimeOutType {
    REPLY_NONE = 0,
    REPLY_RESET = 1,
    REPLY_QUERY = 2,
    REPLY_SET_ID = 3,
    REPLY_GET_COLOR = 4,
    REPLY_FINISH_SET = 5,
    REPLY_SET_COLOR = 6,
    // 7 to 11: firmware transfer (check, start, data, last, finish); built by the firmware update.
    REPLY_CHECK_UPGRADE = 7,
    REPLY_START_UPGRADE = 8,
    REPLY_SEND_FIRM = 9,
    REPLY_LAST_UPGRADE = 10,
    REPLY_FINISH_UPGRADE = 11,
    REPLY_MAIN_SN = 12,
    REPLY_MAIN_VERSION = 13,
    REPLY_DEVICE_VERSION = 16,
    REPLY_RESET_MAIN = 17,
    REPLY_RESET_DEVICE = 18,
    REPLY_CHECK_DEVICE_OFF = 19,
    REPLY_CHECK_BLE = 20,
    REPLY_SCRATCH = 21,
};
