#pragma once

#include <string>
#include <vector>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop XunFeiUtils: the texts it was asked to speak.
class XunFeiUtils : public JavaStandIn {
public:
    XunFeiUtils();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override { spoken_.clear(); }

    const std::vector<std::string>& spoken() const { return spoken_; }

private:
    std::vector<std::string> spoken_;
};

}  // namespace android
