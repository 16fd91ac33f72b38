#pragma once

#include "platform/LoginPluginBase.h"

// The login plugin over the Java bridge: each operation calls its LoginJNI_ function. init()
// retains the plugin once more, so after its creation's end-of-frame release it stays for good.
class LoginPlugin : public LoginPluginBase {
public:
    static LoginPlugin* create();

    void tolLogin() override;
    void qqLogin() override;
    void wchatLogin() override;
    void logout(int type) override;
    // The image goes to Java as "files/" followed by the given path.
    void share(std::string title, std::string text, std::string imagePath, std::string link, int a, int b) override;
    bool init() override;
};
