#pragma once

#include <string>
#include <vector>

namespace android {
class SimRadio;
}

namespace host {

// The answers of the Java-layer stand-ins and the host's own settings, by the names the
// scenario command "set NAME VALUE" uses (host/README.md lists them).
class HostSettings {
public:
    struct Setting {
        const char* name;
        const char* values;  // what VALUE may be, for the README and error messages
        const char* meaning;
    };

    static const std::vector<Setting>& all();
    static bool isKnown(const std::string& name);
    // Applies one setting; false with `error` set for an unknown name or a bad value. `robot` may
    // be null when no simulated robot is plugged in (the robot settings then fail).
    static bool apply(const std::string& name, const std::string& value, android::SimRadio* robot,
                      std::string& error);
};

}  // namespace host
