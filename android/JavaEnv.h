#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "android/JavaArg.h"
#include "android/JavaByteArray.h"
#include "android/JavaClass.h"
#include "android/JavaMethodId.h"
#include "android/JavaObject.h"
#include "android/JavaString.h"
#include "android/JavaValue.h"

namespace android {

class JavaRegistry;

// The native side's view of the Java layer: makes and releases local references, converts
// strings and byte arrays, and calls static methods of the registry. Every object it hands out
// is a local reference it tracks, so tests can assert that native code released what it took.
class JavaEnv {
public:
    // How releaseByteArrayElements treats the pinned copy.
    enum ReleaseMode { CopyBack = 0, Commit = 1, Abort = 2 };

    explicit JavaEnv(JavaRegistry& registry);
    ~JavaEnv();
    JavaEnv(const JavaEnv&) = delete;
    JavaEnv& operator=(const JavaEnv&) = delete;

    // A local reference to a class that has at least one registered method, else null.
    JavaClass* findClass(const std::string& path);

    JavaString* newStringUtf(const std::string& utf8);
    // Null for a null pointer.
    JavaString* newStringUtf(const char* utf8);
    // "" for null or for a handle that is not a live string.
    std::string getStringUtf(const JavaObject* string) const;

    // Null for a negative length.
    JavaByteArray* newByteArray(int32_t length);
    // 0 for null or a handle that is not a live array.
    int32_t getArrayLength(const JavaObject* array) const;
    // Out-of-range regions change nothing and answer false (Java would throw).
    bool setByteArrayRegion(JavaObject* array, int32_t start, int32_t length, const int8_t* bytes);
    bool getByteArrayRegion(const JavaObject* array, int32_t start, int32_t length, int8_t* out) const;
    // A pinned copy of the elements; release it with releaseByteArrayElements.
    int8_t* getByteArrayElements(JavaObject* array);
    void releaseByteArrayElements(JavaObject* array, int8_t* elements, ReleaseMode mode);

    // Releases a local reference; null and unknown handles are ignored.
    void deleteLocalRef(JavaObject* object);
    bool isLiveRef(const JavaObject* object) const;
    size_t localRefCount() const;

    // A global reference to the class of a live class reference (null otherwise): it stays valid
    // until deleteGlobalRef and is not counted among the local references.
    JavaClass* newGlobalRef(const JavaClass* cls);
    // Null and unknown handles are ignored.
    void deleteGlobalRef(JavaClass* cls);
    size_t globalRefCount() const;
    size_t pinnedCount() const;

    // Calls a static method. A method that is missing, whose signature differs, whose return
    // type does not fit the call, or whose arguments do not fit its signature yields the
    // default (nothing, 0, false, null) and lastCallReached() turns false.
    void callStaticVoidMethod(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args = {});
    // The raw Java boolean; only 1 means true.
    uint8_t callStaticBooleanMethod(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args = {});
    int32_t callStaticIntMethod(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args = {});
    float callStaticFloatMethod(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args = {});
    // A new local reference (string or byte array), or null.
    JavaObject* callStaticObjectMethod(JavaClass* cls, const JavaMethodId& method,
                                       const std::vector<JavaArg>& args = {});
    // Whether the last call reached a method (meaningful on the calling thread only).
    bool lastCallReached() const { return lastCallReached_.load(); }

private:
    enum class CallKind { Void, Boolean, Int, Float, Object };

    JavaValue invoke(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args, CallKind kind);
    JavaObject* track(std::unique_ptr<JavaObject> object);
    template <class T>
    T* live(const JavaObject* object) const;

    struct Pin {
        JavaObject* array;
        std::unique_ptr<int8_t[]> copy;
        size_t length;
    };

    JavaRegistry& registry_;
    mutable std::mutex mutex_;
    std::unordered_map<const JavaObject*, std::unique_ptr<JavaObject>> refs_;
    std::unordered_map<const JavaObject*, std::unique_ptr<JavaClass>> globals_;
    std::map<const int8_t*, Pin> pins_;
    std::atomic<bool> lastCallReached_{false};
};

}  // namespace android
