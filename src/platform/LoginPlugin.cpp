/*
 * Forwards the login operations to the Java bridge, changing only the shared image's path.
 */
#include "platform/LoginPlugin.h"

#include "platform/LoginJNI.h"

LoginPlugin* LoginPlugin::create() { return engine::createObject<LoginPlugin>(); }

void LoginPlugin::tolLogin() { LoginJNI_tolLogin(); }

void LoginPlugin::qqLogin() { LoginJNI_qqLogin(); }

void LoginPlugin::wchatLogin() { LoginJNI_wchatLogin(); }

void LoginPlugin::logout(int type) { LoginJNI_logout(type); }

void LoginPlugin::share(std::string title, std::string text, std::string imagePath, std::string link, int a, int b) {
    // An imagePath of "a.png" reaches Java as "files/a.png"; an empty one as "files/".
    LoginJNI_shareTo(title, text, "files/" + imagePath, link, a, b);
}

bool LoginPlugin::init() {
    retain();
    return true;
}
