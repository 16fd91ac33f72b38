#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataTolstatPlugin;

// Usage analytics for the Java layer's analytics service: page, count, value and property events
// under the literal names the screens give. Fire and forget; main thread only; lives from first
// use to process end.
class DataTolstatService : public engine::Ref {
public:
    static DataTolstatService* getInstance();

    bool init();

    void recordPage(const std::string& page);
    void recordCountEvent(const std::string& event);
    void recordCalculateEvent(const std::string& event, int value);
    void recordPropertyEvent(const std::string& event, const std::string& property);
    // Records nothing: the analytics service takes no integer properties from the app.
    void recordPropertyEvent(const std::string& event, int value);

    DataTolstatPlugin* getPlugin() const { return plugin; }

protected:
    DataTolstatService() = default;

private:
    DataTolstatPlugin* plugin = nullptr;
};
