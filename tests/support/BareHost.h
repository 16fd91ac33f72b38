#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "host/HostApp.h"

namespace testing_support {

// A host without server, robot or app, with a render view and a shots folder of its own, for
// scenario tests on a scene of their own: its scenarios launch nothing by themselves. Gone with
// its shots, the engine, the store and the Java layer reset.
class BareHost {
public:
    BareHost();
    ~BareHost();
    BareHost(const BareHost&) = delete;
    BareHost& operator=(const BareHost&) = delete;

    // False when the host could not be set up.
    bool ok() const { return ok_; }
    host::HostApp& app() { return *app_; }
    // Ends in "/".
    const std::string& shotsDir() const { return shots_; }
    // The scenario's exit status.
    int run(const std::string& text);
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    std::ostringstream out;

private:
    std::string shots_;
    std::unique_ptr<host::HostApp> app_;
    bool ok_ = false;
};

}  // namespace testing_support
