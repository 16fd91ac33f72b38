#pragma once

#include "shell/PendingScreen.h"

// The user-info screen, pending: its real screen (with logout and account removal) comes with the
// settings.
class UserInfoLayer : public PendingScreen {
public:

    // Null when it cannot be built. The caller adds it to the running scene.
    static UserInfoLayer* create() { return createPending<UserInfoLayer>(); }
    UserInfoLayer() : PendingScreen("UserInfoLayer") {}
};
