#pragma once

#include <string>

#include "platform/DataTolstatPluginBase.h"

// The analytics operations over the Java bridge (DataTolstatJni_). init() retains the plugin, so
// it stays for good.
class DataTolstatPlugin : public DataTolstatPluginBase {
public:
    void recordPage(std::string page) override;
    void recordCountEvent(std::string event) override;
    void recordCalculateEvent(std::string event, int value) override;
    void recordPropertyStringEvent(std::string event, std::string property) override;
    void recordPropertyIntEvent(std::string event, int value) override;
    bool init() override;
};
