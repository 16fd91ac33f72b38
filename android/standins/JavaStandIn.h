#pragma once

#include <functional>
#include <string>
#include <vector>

#include "android/JavaRegistry.h"
#include "android/JavaValue.h"

namespace android {

// A desktop stand-in for one Java class of the app: registers its static methods, answers from
// settings the host and tests change, and calls native methods back on a later frame.
class JavaStandIn {
public:
    using Args = std::vector<JavaValue>;

    // subPath is the class inside the app's package, e.g. "cpp/BluetoothUtils".
    explicit JavaStandIn(std::string subPath) : subPath_(std::move(subPath)) {}
    virtual ~JavaStandIn() = default;
    JavaStandIn(const JavaStandIn&) = delete;
    JavaStandIn& operator=(const JavaStandIn&) = delete;

    const std::string& subPath() const { return subPath_; }

    // Registers (or re-registers) the class's methods under the registry's app package.
    virtual void install(JavaRegistry& registry) = 0;
    // Default settings; forgets what it recorded.
    virtual void restoreDefaults() = 0;

protected:
    void add(JavaRegistry& registry, const std::string& name, const std::string& signature,
             JavaRegistry::Method method) const;
    // Runs a native callback on the engine's main thread at the next frame, never inside the
    // call that caused it; dropped when the Java layer is reset before then.
    static void deliver(std::function<void()> task);

private:
    std::string subPath_;
};

}  // namespace android
