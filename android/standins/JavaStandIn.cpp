#include "android/standins/JavaStandIn.h"

#include "android/JavaLayer.h"

namespace android {

void JavaStandIn::add(JavaRegistry& registry, const std::string& name, const std::string& signature,
                      JavaRegistry::Method method) const {
    registry.registerMethod(registry.appClass(subPath_), name, signature, std::move(method));
}

void JavaStandIn::deliver(std::function<void()> task) { JavaLayer::getInstance()->deliver(std::move(task)); }

}  // namespace android
