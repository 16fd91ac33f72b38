/*
 * Caches one looked-up static method and returns the cached copy until the registry's generation
 * number moves on.
 */
#include "android/JavaMethodHandle.h"

#include <utility>

#include "android/JavaEnv.h"
#include "android/JavaLayer.h"
#include "android/JniHelper.h"

namespace android {

JavaMethodHandle::JavaMethodHandle(std::string subPath, std::string name, std::string signature)
    : subPath_(std::move(subPath)), name_(std::move(name)), signature_(std::move(signature)) {}

const JniMethodInfo* JavaMethodHandle::resolve() {
    JavaLayer* java = JavaLayer::getInstance();
    // Read before the lookup, so a change to the table during it leaves an older number here and
    // the next call looks up again.
    const uint64_t generation = java->registry().generation();
    if (resolved_ && generation == generation_) return &info_;
    if (info_.env) info_.env->deleteGlobalRef(info_.classID);
    info_ = JniMethodInfo();
    resolved_ = false;
    JniMethodInfo found;
    if (!JniHelper::getStaticMethodInfo(found, JniHelper::appClass(subPath_), name_, signature_)) return nullptr;
    info_.env = found.env;
    // The global reference comes first, as it needs the local one still live.
    info_.classID = found.env->newGlobalRef(found.classID);
    found.env->deleteLocalRef(found.classID);
    info_.methodID = std::move(found.methodID);
    generation_ = generation;
    resolved_ = true;
    return &info_;
}

}  // namespace android
