#pragma once

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop PellarLocalStorage: native code calls none of its methods; it only reports saved ids.
class PellarLocalStorage : public JavaStandIn {
public:
    PellarLocalStorage();

    void install(JavaRegistry& registry) override {}
    void restoreDefaults() override {}

    // Java reporting a saved id: the native saveID at the next frame.
    void reportSavedId(int id);
};

}  // namespace android
