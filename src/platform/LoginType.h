#pragma once

// The account provider of a login; travels to the Java callback, into the server login
// ("login_type") and into the store ("utype").
enum LoginType : int {
    LOGIN_NONE = -1,
    LOGIN_TOLVEX = 4,
    LOGIN_QQ = 5,
    LOGIN_WECHAT = 6,
};
