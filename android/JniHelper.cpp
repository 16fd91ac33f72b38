/*
 * Carries C++ values to Java static methods and brings the answer back. A one-shot call looks the
 * method up by its three strings, turns the arguments into env arguments, runs a small callable
 * for the result type and then releases the local references it took. A call through a kept handle
 * skips the string lookup and shares the rest. When getStaticMethodInfo fails, it logs, records a
 * miss and the caller gets a fallback value, so code that must tell a real zero from a missing
 * method passes `found`.
 */
#include "android/JniHelper.h"

#include "android/JavaEnv.h"
#include "android/JavaLayer.h"
#include "android/JavaMethodHandle.h"
#include "android/JavaRegistry.h"
#include "engine/base/Log.h"

namespace android {

namespace {

// Arguments as env arguments; strings and byte arrays become local references kept in `made`.
std::vector<JavaArg> convert(JavaEnv* env, const std::vector<JavaValue>& args, std::vector<JavaObject*>& made) {
    std::vector<JavaArg> out;
    out.reserve(args.size());
    for (const JavaValue& v : args) {
        switch (v.type()) {
            // A raw boolean is flattened here: asBool is true for 1 only, so a value made with
            // rawBoolean(2) is passed on as false.
            case JavaValue::Type::Boolean: out.emplace_back(JavaArg(v.asBool())); break;
            case JavaValue::Type::Int: out.emplace_back(JavaArg(v.asInt())); break;
            case JavaValue::Type::Float: out.emplace_back(JavaArg(v.asFloat())); break;
            case JavaValue::Type::String: {
                JavaObject* s = env->newStringUtf(v.asString());
                // The object is listed in `made` as well as passed on, because callWith releases
                // from that list once the call is over.
                made.push_back(s);
                out.emplace_back(JavaArg(s));
                break;
            }
            case JavaValue::Type::Bytes: {
                const std::vector<uint8_t>& bytes = v.asBytes();
                JavaObject* a = env->newByteArray(static_cast<int32_t>(bytes.size()));
                env->setByteArrayRegion(a, 0, static_cast<int32_t>(bytes.size()),
                                        reinterpret_cast<const int8_t*>(bytes.data()));
                made.push_back(a);
                out.emplace_back(JavaArg(a));
                break;
            }
            case JavaValue::Type::Void:
            // A void value still takes up its place, as a null reference, so the arguments after
            // it keep their positions.
            case JavaValue::Type::Null: out.emplace_back(JavaArg(static_cast<JavaObject*>(nullptr))); break;
        }
    }
    return out;
}

// Converts and calls; releases the arguments' local references.
template <class Result, class Call>
Result callWith(const JniMethodInfo& info, const std::vector<JavaValue>& args, bool* found, Call call) {
    std::vector<JavaObject*> made;
    std::vector<JavaArg> jargs = convert(info.env, args, made);
    Result result = call(info, jargs);
    // Asked before anything else is called through this env, since it answers for the latest call.
    if (found) *found = info.env->lastCallReached();
    for (JavaObject* o : made) info.env->deleteLocalRef(o);
    return result;
}

// Looks up, converts and calls; releases every local reference taken on the way.
template <class Result, class Call>
Result oneShot(const std::string& classPath, const std::string& methodName, const std::string& signature,
               const std::vector<JavaValue>& args, bool* found, Result fallback, Call call) {
    JniMethodInfo info;
    // A failed lookup has already let go of the class reference, so this path has nothing to
    // release.
    if (!JniHelper::getStaticMethodInfo(info, classPath, methodName, signature)) {
        if (found) *found = false;
        return fallback;
    }
    Result result = callWith<Result>(info, args, found, call);
    // The class reference goes last, because the call above still reaches it through `info`.
    info.env->deleteLocalRef(info.classID);
    return result;
}

// Calls through a kept method; a missing one gives the fallback.
template <class Result, class Call>
Result throughHandle(JavaMethodHandle& method, const std::vector<JavaValue>& args, bool* found, Result fallback,
                     Call call) {
    // The info comes from the handle, so unlike in oneShot the class reference is not released
    // here and stays for later calls.
    const JniMethodInfo* info = method.resolve();
    if (!info) {
        if (found) *found = false;
        return fallback;
    }
    return callWith<Result>(*info, args, found, call);
}

std::string callForString(const JniMethodInfo& info, std::vector<JavaArg>& a) {
    JavaObject* r = info.env->callStaticObjectMethod(info.classID, info.methodID, a);
    // The text is copied out before the reference is released. A null answer ends up as "", the
    // same as an empty Java string.
    std::string text = info.env->getStringUtf(r);
    info.env->deleteLocalRef(r);
    return text;
}

}  // namespace

JavaEnv* JniHelper::getEnv() { return &JavaLayer::getInstance()->env(); }

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const std::string& classPath, const std::string& methodName,
                                    const std::string& signature) {
    JavaEnv* env = getEnv();
    JavaRegistry& registry = JavaLayer::getInstance()->registry();
    // The attempt has no arguments, because the lookup is not given them; a miss recorded here
    // shows just the three strings.
    JavaCall attempt{classPath, methodName, signature, {}};
    JavaClass* cls = env->findClass(classPath);
    if (!cls) {
        engine::log("JniHelper: class %s not found", classPath.c_str());
        registry.recordMiss(attempt);
        return false;
    }
    // The signature must match too: asking for "(I)V" when the method is registered as "(F)V"
    // counts as missing.
    if (!registry.hasMethod(classPath, methodName, signature)) {
        engine::log("JniHelper: static method %s.%s%s not found", classPath.c_str(), methodName.c_str(),
                    signature.c_str());
        registry.recordMiss(attempt);
        // The class was found, so its reference has to go before false is returned: callers
        // release classID only after a success.
        env->deleteLocalRef(cls);
        return false;
    }
    // `info` is written only once everything was found; from here on the caller owns the class
    // reference.
    info.env = env;
    info.classID = cls;
    info.methodID = JavaMethodId{classPath, methodName, signature};
    return true;
}

std::string JniHelper::appClass(const std::string& subPath) {
    return JavaLayer::getInstance()->registry().appClass(subPath);
}

std::string JniHelper::toUtf8(JavaObject* string) { return getEnv()->getStringUtf(string); }

std::vector<uint8_t> JniHelper::toBytes(JavaObject* array) {
    JavaEnv* env = getEnv();
    int32_t n = env->getArrayLength(array);
    std::vector<uint8_t> out(static_cast<size_t>(n));
    if (n > 0) env->getByteArrayRegion(array, 0, n, reinterpret_cast<int8_t*>(out.data()));
    return out;
}

void JniHelper::callStaticVoidMethod(const std::string& classPath, const std::string& methodName,
                                     const std::string& signature, const std::vector<JavaValue>& args, bool* found) {
    // The shared template needs a result type, so a void call hands an int 0 around and drops it.
    oneShot<int>(classPath, methodName, signature, args, found, 0, [](const JniMethodInfo& info, std::vector<JavaArg>& a) {
        info.env->callStaticVoidMethod(info.classID, info.methodID, a);
        return 0;
    });
}

bool JniHelper::callStaticBooleanMethod(const std::string& classPath, const std::string& methodName,
                                        const std::string& signature, const std::vector<JavaValue>& args,
                                        bool* found) {
    return oneShot<bool>(classPath, methodName, signature, args, found, false,
                         [](const JniMethodInfo& info, std::vector<JavaArg>& a) {
                             // Compares with 1 instead of testing for non-zero, so a Java answer
                             // of 2 comes back as false.
                             return info.env->callStaticBooleanMethod(info.classID, info.methodID, a) == 1;
                         });
}

int32_t JniHelper::callStaticIntMethod(const std::string& classPath, const std::string& methodName,
                                       const std::string& signature, const std::vector<JavaValue>& args,
                                       bool* found) {
    // The fallback 0 may also be a real answer; only `found` tells the two apart.
    return oneShot<int32_t>(classPath, methodName, signature, args, found, 0,
                            [](const JniMethodInfo& info, std::vector<JavaArg>& a) {
                                return info.env->callStaticIntMethod(info.classID, info.methodID, a);
                            });
}

float JniHelper::callStaticFloatMethod(const std::string& classPath, const std::string& methodName,
                                       const std::string& signature, const std::vector<JavaValue>& args,
                                       bool* found) {
    return oneShot<float>(classPath, methodName, signature, args, found, 0.0f,
                          [](const JniMethodInfo& info, std::vector<JavaArg>& a) {
                              return info.env->callStaticFloatMethod(info.classID, info.methodID, a);
                          });
}

std::string JniHelper::callStaticStringMethod(const std::string& classPath, const std::string& methodName,
                                              const std::string& signature, const std::vector<JavaValue>& args,
                                              bool* found) {
    return oneShot<std::string>(classPath, methodName, signature, args, found, std::string(), callForString);
}

std::string JniHelper::callStaticStringMethod(JavaMethodHandle& method, const std::vector<JavaValue>& args,
                                              bool* found) {
    // Differs from the overload above only in where the method info comes from; the conversion,
    // the call and the release are the same.
    return throughHandle<std::string>(method, args, found, std::string(), callForString);
}

}  // namespace android
