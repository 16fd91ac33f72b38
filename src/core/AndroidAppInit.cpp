/*
 * Connects the platform services and then creates the launch delegate, which a single process-wide
 * holder owns. The other two functions read and empty that holder.
 */
#include "core/AndroidAppInit.h"

#include <memory>
#include <string>

#include "android/JavaLayer.h"
#include "core/AppSettings.h"
#include "core/LaunchDelegate.h"
#include "core/PhoneLocale.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "net/KelHttpClient.h"
#include "platform/NativeHandlers.h"

namespace {

// The process-wide owner of the one delegate.
std::unique_ptr<LaunchDelegate>& holder() {
    // Created on the first call; returning a reference lets callers replace or empty the pointer
    // itself.
    static std::unique_ptr<LaunchDelegate> delegate;
    return delegate;
}

void connectPlatform() {
    // The lambdas ask the device when they are called, not here.
    PhoneLocale::setQueries([] { return engine::Device::getInstance()->currentLanguageTag(); },
                            [] { return engine::Device::getInstance()->currentCountryCode(); });
    android::JavaLayer::getInstance()->registry().setAppPackage(AppSettings::getInstance()->getJavaPackage());
    registerNativeHandlers();
    KelHttpClient::installSerialReporter();
}

}  // namespace

void androidAppInit(android::JavaEnv* env) {
    (void)env;
    engine::AndroidLog::getInstance()->write(engine::AndroidLog::Debug, "main", __func__);
    // Runs first, so the delegate's constructor finds the platform connected.
    connectPlatform();
    // The new delegate takes over before the old one is destroyed.
    holder().reset(new LaunchDelegate());
}

LaunchDelegate* heldLaunchDelegate() { return holder().get(); }

// Until the next androidAppInit, heldLaunchDelegate then returns null; a repeated call does
// nothing.
void releaseLaunchDelegate() { holder().reset(); }
