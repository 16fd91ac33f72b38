/*
 * Turns each analytics event into one static Java call. The public functions differ only in the
 * Java method name, the JNI signature and the arguments; record() does the call and reports an
 * event that found no method.
 */
#include "platform/DataTolstatJni.h"

#include "android/JniHelper.h"
#include "engine/base/Log.h"

using android::JavaValue;
using android::JniHelper;

namespace {

// The signature must match args in number, order and type, because JNI finds the Java method by
// name and signature together. The event text is used only for the log line.
void record(const char* method, const char* signature, const std::vector<JavaValue>& args, const std::string& event) {
    bool found = true;
    JniHelper::callStaticVoidMethod(JniHelper::appClass("common/DataTolstatHelper"), method, signature, args, &found);
    if (!found) engine::log("DataTolstatJni %s dropped: %s", method, event.c_str());
}

}  // namespace

void DataTolstatJni_recordPage(const std::string& page) {
    record("recordPage", "(Ljava/lang/String;)V", {JavaValue(page)}, page);
}

void DataTolstatJni_recordCountEvent(const std::string& event) {
    record("recordCountEvent", "(Ljava/lang/String;)V", {JavaValue(event)}, event);
}

void DataTolstatJni_recordCalculateEvent(const std::string& event, int value) {
    // "I" in the signature is Java's 32-bit int, hence the int32_t.
    record("recordCalculateEvent", "(Ljava/lang/String;I)V", {JavaValue(event), JavaValue(int32_t(value))}, event);
}

void DataTolstatJni_recordPropertyStringEvent(const std::string& event, const std::string& property) {
    record("recordPropertyStringEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
           {JavaValue(event), JavaValue(property)}, event);
}

void DataTolstatJni_recordPropertyIntEvent(const std::string& event, int value) {
    record("recordPropertyIntEvent", "(Ljava/lang/String;I)V", {JavaValue(event), JavaValue(int32_t(value))}, event);
}
