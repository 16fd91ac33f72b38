#pragma once

#include <string>

#include "engine/base/Ref.h"

// The login plugin's operations with their default answers: nothing happens, checkWx says true.
class LoginPluginBase : public engine::Ref {
public:
    virtual void tolLogin() {}
    virtual void qqLogin() {}
    virtual void wchatLogin() {}
    virtual void logout(int type) {}
    virtual void share(std::string title, std::string text, std::string imagePath, std::string link, int a, int b) {}
    virtual bool checkWx() { return true; }
    virtual bool init() { return true; }
};
