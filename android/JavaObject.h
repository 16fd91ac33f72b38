#pragma once

namespace android {

// A Java object as native code sees it. Handles are pointers owned by the JavaEnv that made them
// (local references); native code releases them with JavaEnv::deleteLocalRef.
class JavaObject {
public:
    virtual ~JavaObject() = default;
};

}  // namespace android
