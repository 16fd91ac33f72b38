/*
 * Checks that the free event functions land on the matching methods of the Java helper class, with
 * the exact JNI signature and arguments, using one table row per function.
 */
#include <gtest/gtest.h>

#include "platform/DataTolstatJni.h"
#include "support/JavaBridgeCheck.h"

using android::JavaValue;
using testsupport::appClass;
using testsupport::voidCall;

// The signature has to match the argument types, since JNI finds a method by name and signature
// together: a text with an int needs (Ljava/lang/String;I)V, two texts need two String entries.
// The value -4 shows that the sign survives the trip.
TEST(DataTolstatJniTest, EachEventReachesItsJavaMethodOrIsDropped) {
    const std::string helper = appClass("common/DataTolstatHelper");
    const JavaValue none;
    testsupport::checkJavaBridge({
        {"page", voidCall([] { DataTolstatJni_recordPage("MainScene"); }), helper, "recordPage",
         "(Ljava/lang/String;)V", {JavaValue("MainScene")}, none, none, none},
        {"count", voidCall([] { DataTolstatJni_recordCountEvent("btn_set"); }), helper, "recordCountEvent",
         "(Ljava/lang/String;)V", {JavaValue("btn_set")}, none, none, none},
        {"value", voidCall([] { DataTolstatJni_recordCalculateEvent("share_choice", 3); }), helper,
         "recordCalculateEvent", "(Ljava/lang/String;I)V", {JavaValue("share_choice"), JavaValue(int32_t(3))}, none,
         none, none},
        {"string property", voidCall([] { DataTolstatJni_recordPropertyStringEvent("login", "tolvex"); }), helper,
         "recordPropertyStringEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
         {JavaValue("login"), JavaValue("tolvex")}, none, none, none},
        {"int property", voidCall([] { DataTolstatJni_recordPropertyIntEvent("kind", -4); }), helper,
         "recordPropertyIntEvent", "(Ljava/lang/String;I)V", {JavaValue("kind"), JavaValue(int32_t(-4))}, none, none,
         none},
    });
}
