/*
 * Gives each analytics operation an empty default, so a subclass that leaves one out drops those
 * events silently, while init() succeeds unless overridden.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"

// The analytics operations; the base records nothing.
class DataTolstatPluginBase : public engine::Ref {
public:
    virtual void recordPage(std::string) {}
    virtual void recordCountEvent(std::string) {}
    virtual void recordCalculateEvent(std::string, int) {}
    virtual void recordPropertyStringEvent(std::string, std::string) {}
    virtual void recordPropertyIntEvent(std::string, int) {}
    virtual bool init() { return true; }
};
