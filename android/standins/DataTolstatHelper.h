#pragma once

#include <string>
#include <vector>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop DataTolstatHelper: keeps every analytics event it is given.
class DataTolstatHelper : public JavaStandIn {
public:
    struct Event {
        std::string kind;  // the Java method: "recordPage", "recordCountEvent", ...
        std::string name;
        std::string property;
        int value = 0;
    };

    DataTolstatHelper();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override { events_.clear(); }

    const std::vector<Event>& events() const { return events_; }
    size_t count(const std::string& kind, const std::string& name) const;

private:
    std::vector<Event> events_;
};

}  // namespace android
