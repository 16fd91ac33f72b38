/*
 * Carries calls from native code to the registered Java methods and manages the handles those
 * calls pass. Objects are owned by two maps keyed by their own address, refs_ for local and
 * globals_ for global references, and a handle counts as live only while one of them holds its
 * address. mutex_ guards these maps and the pinned copies; it is not recursive, so live() expects
 * it held while track() takes it itself. The callStatic methods go through invoke(), which checks
 * the call, turns its arguments into values and runs the target with the lock released.
 */
#include "android/JavaEnv.h"

#include <cstring>

#include "android/JavaByteArray.h"
#include "android/JavaClass.h"
#include "android/JavaRegistry.h"
#include "android/JavaSignature.h"
#include "android/JavaString.h"
#include "engine/base/Log.h"

namespace android {

namespace {

using Kind = JavaSignature::Kind;

// Comparing length with the room left after start avoids the sum start + length, which could
// overflow int32_t. With size 10 and start 8, a length of 2 fits and 3 does not; start 10 with
// length 0 is accepted as an empty region.
bool regionFits(size_t size, int32_t start, int32_t length) {
    if (start < 0 || length < 0) return false;
    return static_cast<size_t>(start) <= size && static_cast<size_t>(length) <= size - static_cast<size_t>(start);
}

}  // namespace

JavaEnv::JavaEnv(JavaRegistry& registry) : registry_(registry) {}

JavaEnv::~JavaEnv() = default;

// The caller must hold mutex_. The pointer serves only as a map key until it is found, so a handle
// missing from both maps yields null without being dereferenced. A live object of another type
// also yields null, through dynamic_cast.
template <class T>
T* JavaEnv::live(const JavaObject* object) const {
    if (!object) return nullptr;
    auto it = refs_.find(object);
    if (it != refs_.end()) return dynamic_cast<T*>(it->second.get());
    auto global = globals_.find(object);
    return global == globals_.end() ? nullptr : dynamic_cast<T*>(global->second.get());
}

// Stores the object under its own address. The raw pointer is read first because the move leaves
// object empty. Locks mutex_, so it must not be called with the lock held.
JavaObject* JavaEnv::track(std::unique_ptr<JavaObject> object) {
    JavaObject* raw = object.get();
    std::lock_guard<std::mutex> lock(mutex_);
    refs_.emplace(raw, std::move(object));
    return raw;
}

JavaClass* JavaEnv::findClass(const std::string& path) {
    if (!registry_.hasClass(path)) return nullptr;
    return static_cast<JavaClass*>(track(std::make_unique<JavaClass>(path)));
}

JavaString* JavaEnv::newStringUtf(const std::string& utf8) {
    return static_cast<JavaString*>(track(std::make_unique<JavaString>(utf8)));
}

JavaString* JavaEnv::newStringUtf(const char* utf8) {
    return utf8 ? newStringUtf(std::string(utf8)) : nullptr;
}

std::string JavaEnv::getStringUtf(const JavaObject* string) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const JavaString* s = live<JavaString>(string);
    return s ? s->utf8() : std::string();
}

JavaByteArray* JavaEnv::newByteArray(int32_t length) {
    if (length < 0) return nullptr;
    return static_cast<JavaByteArray*>(track(std::make_unique<JavaByteArray>(static_cast<size_t>(length))));
}

int32_t JavaEnv::getArrayLength(const JavaObject* array) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const JavaByteArray* a = live<JavaByteArray>(array);
    return a ? static_cast<int32_t>(a->bytes().size()) : 0;
}

bool JavaEnv::setByteArrayRegion(JavaObject* array, int32_t start, int32_t length, const int8_t* bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    JavaByteArray* a = live<JavaByteArray>(array);
    if (!a || !regionFits(a->bytes().size(), start, length) || (length > 0 && !bytes)) {
        engine::log("JavaEnv: byte array region %d+%d out of range", start, length);
        return false;
    }
    if (length > 0) std::memcpy(a->bytes().data() + start, bytes, static_cast<size_t>(length));
    return true;
}

bool JavaEnv::getByteArrayRegion(const JavaObject* array, int32_t start, int32_t length, int8_t* out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const JavaByteArray* a = live<JavaByteArray>(array);
    if (!a || !regionFits(a->bytes().size(), start, length) || (length > 0 && !out)) {
        engine::log("JavaEnv: byte array region %d+%d out of range", start, length);
        return false;
    }
    if (length > 0) std::memcpy(out, a->bytes().data() + start, static_cast<size_t>(length));
    return true;
}

// Each call pins its own copy, so one array can have several at once, and writes to a copy reach
// the array only when it is released with CopyBack or Commit.
int8_t* JavaEnv::getByteArrayElements(JavaObject* array) {
    std::lock_guard<std::mutex> lock(mutex_);
    JavaByteArray* a = live<JavaByteArray>(array);
    if (!a) return nullptr;
    size_t n = a->bytes().size();
    // One byte more, so that an empty array still gets a distinct pointer.
    std::unique_ptr<int8_t[]> copy(new int8_t[n + 1]());
    if (n) std::memcpy(copy.get(), a->bytes().data(), n);
    int8_t* raw = copy.get();
    pins_.emplace(raw, Pin{array, std::move(copy), n});
    return raw;
}

void JavaEnv::releaseByteArrayElements(JavaObject* array, int8_t* elements, ReleaseMode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pins_.find(elements);
    if (it == pins_.end() || it->second.array != array) {
        engine::log("JavaEnv: released elements that were not pinned");
        return;
    }
    if (mode != Abort) {
        // The array may have been deleted while pinned; then there is nothing to copy back to.
        if (JavaByteArray* a = live<JavaByteArray>(array)) {
            // The smaller of the two lengths keeps the copy within both buffers, should the vector
            // have been resized since the pin.
            size_t n = std::min(a->bytes().size(), it->second.length);
            if (n) std::memcpy(a->bytes().data(), elements, n);
        }
    }
    // Commit keeps the pin, so the caller can go on using elements and must release them again
    // later; CopyBack and Abort free the copy here, which leaves elements dangling.
    if (mode != Commit) pins_.erase(it);
}

void JavaEnv::deleteLocalRef(JavaObject* object) {
    if (!object) return;
    // Declared before the lock so that it is destroyed after it: locals go in reverse order, and
    // the object's destructor thus runs with mutex_ free.
    std::unique_ptr<JavaObject> doomed;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = refs_.find(object);
    if (it == refs_.end()) {
        engine::log("JavaEnv: deleteLocalRef of an unknown reference");
        return;
    }
    doomed = std::move(it->second);
    refs_.erase(it);
}

bool JavaEnv::isLiveRef(const JavaObject* object) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return object && refs_.count(object) > 0;
}

size_t JavaEnv::localRefCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refs_.size();
}

// Builds a second JavaClass with the same path, so the result has its own address and outlives the
// reference it came from. live() also accepts a global reference as the source.
JavaClass* JavaEnv::newGlobalRef(const JavaClass* cls) {
    std::lock_guard<std::mutex> lock(mutex_);
    const JavaClass* c = live<JavaClass>(cls);
    if (!c) return nullptr;
    auto global = std::make_unique<JavaClass>(c->path());
    JavaClass* raw = global.get();
    globals_.emplace(raw, std::move(global));
    return raw;
}

void JavaEnv::deleteGlobalRef(JavaClass* cls) {
    if (!cls) return;
    std::unique_ptr<JavaClass> doomed;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = globals_.find(cls);
    if (it == globals_.end()) return;
    doomed = std::move(it->second);
    globals_.erase(it);
}

size_t JavaEnv::globalRefCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return globals_.size();
}

size_t JavaEnv::pinnedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pins_.size();
}

// The checks run in a fixed order: signature, return type, class reference, argument count, each
// argument, then the lookup. The first failure records a miss and returns a default JavaValue; the
// recorded call holds just the arguments converted so far, so a mismatch at index 2 leaves two of
// them.
JavaValue JavaEnv::invoke(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args,
                          CallKind kind) {
    lastCallReached_ = false;
    JavaCall call{method.classPath, method.name, method.signature, {}};
    auto miss = [&](const char* why) {
        engine::log("JavaEnv: %s %s.%s%s", why, method.classPath.c_str(), method.name.c_str(),
                    method.signature.c_str());
        registry_.recordMiss(call);
        return JavaValue();
    };

    JavaSignature sig;
    if (!JavaSignature::parse(method.signature, sig)) return miss("malformed signature");
    bool kindFits = false;
    switch (kind) {
        case CallKind::Void: kindFits = sig.result() == Kind::Void; break;
        case CallKind::Boolean: kindFits = sig.result() == Kind::Boolean; break;
        case CallKind::Int: kindFits = sig.result() == Kind::Int; break;
        case CallKind::Float: kindFits = sig.result() == Kind::Float; break;
        case CallKind::Object:
            kindFits = sig.result() == Kind::String || sig.result() == Kind::ByteArray || sig.result() == Kind::Object;
            break;
    }
    if (!kindFits) return miss("call does not fit the return type of");

    {
        // Held while handles are resolved and their contents copied into values, so that another
        // thread cannot delete an object halfway through. The scope ends before the target runs,
        // because a target that uses this env would otherwise block on mutex_.
        std::lock_guard<std::mutex> lock(mutex_);
        JavaClass* c = live<JavaClass>(cls);
        if (!c || c->path() != method.classPath) {
            registry_.recordMiss(call);
            engine::log("JavaEnv: no live class reference for %s", method.classPath.c_str());
            return JavaValue();
        }
        if (args.size() != sig.parameters().size()) {
            registry_.recordMiss(call);
            engine::log("JavaEnv: %zu arguments for %s.%s%s", args.size(), method.classPath.c_str(),
                        method.name.c_str(), method.signature.c_str());
            return JavaValue();
        }
        for (size_t i = 0; i < args.size(); ++i) {
            const JavaArg& arg = args[i];
            Kind want = sig.parameters()[i];
            bool fits = false;
            JavaValue value;
            if (arg.type == JavaArg::Type::Boolean && want == Kind::Boolean) {
                fits = true;
                value = JavaValue::rawBoolean(arg.boolean);
            } else if (arg.type == JavaArg::Type::Int && want == Kind::Int) {
                fits = true;
                value = JavaValue(arg.integer);
            } else if (arg.type == JavaArg::Type::Float && want == Kind::Float) {
                fits = true;
                value = JavaValue(arg.real);
            } else if (arg.type == JavaArg::Type::Object &&
                       (want == Kind::String || want == Kind::ByteArray || want == Kind::Object)) {
                // A null handle fits String, ByteArray and Object parameters alike. A non-null one
                // that is no longer live matches neither branch below and ends as a miss.
                if (!arg.object) {
                    fits = true;
                    value = JavaValue::null();
                } else if (const JavaString* s = live<JavaString>(arg.object);
                           s && (want == Kind::String || want == Kind::Object)) {
                    fits = true;
                    value = JavaValue(s->utf8());
                } else if (const JavaByteArray* a = live<JavaByteArray>(arg.object);
                           a && (want == Kind::ByteArray || want == Kind::Object)) {
                    fits = true;
                    // Bytes change from signed to unsigned here with their bit pattern kept: -1
                    // becomes 255.
                    value = JavaValue(std::vector<uint8_t>(a->bytes().begin(), a->bytes().end()));
                }
            }
            if (!fits) {
                registry_.recordMiss(call);
                engine::log("JavaEnv: argument %zu does not fit %s.%s%s", i, method.classPath.c_str(),
                            method.name.c_str(), method.signature.c_str());
                return JavaValue();
            }
            call.args.push_back(std::move(value));
        }
    }

    // find() returns a copy of the callable, so it stays valid if the method is removed or
    // replaced while it runs.
    JavaRegistry::Method target = registry_.find(method.classPath, method.name, method.signature);
    if (!target) return miss("no static method");
    // Set and recorded before the target runs, so a target that throws still counts as reached,
    // though the caller gets a default value.
    lastCallReached_ = true;
    registry_.recordCall(call);
    try {
        return target(call.args);
    } catch (...) {
        engine::log("JavaEnv: %s.%s threw", method.classPath.c_str(), method.name.c_str());
        return JavaValue();
    }
}

void JavaEnv::callStaticVoidMethod(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args) {
    invoke(cls, method, args, CallKind::Void);
}

uint8_t JavaEnv::callStaticBooleanMethod(JavaClass* cls, const JavaMethodId& method,
                                         const std::vector<JavaArg>& args) {
    JavaValue r = invoke(cls, method, args, CallKind::Boolean);
    return r.rawBoolean();
}

int32_t JavaEnv::callStaticIntMethod(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args) {
    return invoke(cls, method, args, CallKind::Int).asInt();
}

float JavaEnv::callStaticFloatMethod(JavaClass* cls, const JavaMethodId& method, const std::vector<JavaArg>& args) {
    return invoke(cls, method, args, CallKind::Float).asFloat();
}

JavaObject* JavaEnv::callStaticObjectMethod(JavaClass* cls, const JavaMethodId& method,
                                            const std::vector<JavaArg>& args) {
    JavaValue r = invoke(cls, method, args, CallKind::Object);
    // The signature is parsed again because invoke() returns just the value. The declared return
    // type decides what may come back: bytes from a method declared to return a string give null.
    JavaSignature sig;
    JavaSignature::parse(method.signature, sig);
    Kind result = sig.result();
    if (r.type() == JavaValue::Type::String && (result == Kind::String || result == Kind::Object)) {
        return newStringUtf(r.asString());
    }
    if (r.type() == JavaValue::Type::Bytes && (result == Kind::ByteArray || result == Kind::Object)) {
        const std::vector<uint8_t>& bytes = r.asBytes();
        JavaByteArray* array = newByteArray(static_cast<int32_t>(bytes.size()));
        if (array && !bytes.empty()) {
            setByteArrayRegion(array, 0, static_cast<int32_t>(bytes.size()),
                               reinterpret_cast<const int8_t*>(bytes.data()));
        }
        return array;
    }
    return nullptr;
}

}  // namespace android
