#pragma once

#include <string>

// The Java bridge of the login service: static methods of LoginHelper (package "login") and
// ShareSDKUtils (package "sdk_utils"), looked up on every call. A missing login method counts as a
// failed provider login: LoginService::loginError(-1). The Java answers come back through the
// native methods loginCallback and loginError, which LoginService::init connects.
void LoginJNI_tolLogin();
void LoginJNI_qqLogin();
void LoginJNI_wchatLogin();
void LoginJNI_facebookLogin();
void LoginJNI_twitterLogin();
void LoginJNI_logout(int type);
void LoginJNI_shareTo(const std::string& title, const std::string& text, const std::string& imagePath,
                      const std::string& link, int a, int b);
