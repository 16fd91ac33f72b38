#include <gtest/gtest.h>

#include "android/JavaEnv.h"
#include "android/JavaRegistry.h"

using android::JavaEnv;
using android::JavaRegistry;
using android::JavaValue;

namespace {

// A private env over a private registry: nothing here touches the Java layer singleton.
class JavaEnvTest : public ::testing::Test {
protected:
    // Must stay above env, which is constructed from it; members are initialised in the order they
    // are declared.
    JavaRegistry registry;
    JavaEnv env{registry};
};

TEST_F(JavaEnvTest, StringsRoundTripAsUtf8) {
    // The last text has a zero byte in the middle and an explicit length of 3, so it survives only
    // if the length is carried along rather than found by looking for the terminator.
    for (const std::string& text : {std::string(), std::string("abc"), std::string("语音识别失败"),
                                   std::string("a\0b", 3)}) {
        android::JavaString* s = env.newStringUtf(text);
        EXPECT_EQ(env.getStringUtf(s), text);
        env.deleteLocalRef(s);
    }
    // The cast selects the pointer form. A null pointer gives a null reference, not an empty
    // string.
    EXPECT_EQ(env.newStringUtf(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(env.getStringUtf(nullptr), "");
    // A byte array is not a string.
    android::JavaByteArray* a = env.newByteArray(3);
    EXPECT_EQ(env.getStringUtf(a), "");
    env.deleteLocalRef(a);
    EXPECT_EQ(env.localRefCount(), 0u);
}

TEST_F(JavaEnvTest, ByteArrayLengthAndRegions) {
    android::JavaByteArray* a = env.newByteArray(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(env.getArrayLength(a), 5);
    const int8_t in[] = {1, 2, 3, -1, 0x50};
    EXPECT_TRUE(env.setByteArrayRegion(a, 0, 5, in));
    int8_t out[5] = {};
    // Start 1 and length 3 copy 2, 3 and -1, so out[2] also shows that the sign of a byte is kept.
    EXPECT_TRUE(env.getByteArrayRegion(a, 1, 3, out));
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], -1);

    struct Range {
        int32_t start, length;
        // The expected answer for an array of five. An empty range at the very end (5, 0) fits,
        // but one starting beyond it (6, 0) does not. The last entry would overflow a 32-bit start
        // + length, so a plain sum could wrongly pass it.
        bool fits;
    } ranges[] = {{0, 5, true}, {5, 0, true}, {4, 2, false}, {-1, 1, false}, {0, -1, false}, {6, 0, false},
                  {2147483647, 1, false}};
    for (const Range& r : ranges) {
        int8_t buf[8] = {};
        // The read comes first, so a range that fits is written back with its own bytes; for a
        // refused range both calls must say no.
        EXPECT_EQ(env.getByteArrayRegion(a, r.start, r.length, buf), r.fits) << r.start << "+" << r.length;
        EXPECT_EQ(env.setByteArrayRegion(a, r.start, r.length, buf), r.fits) << r.start << "+" << r.length;
    }
    EXPECT_EQ(env.newByteArray(-1), nullptr);
    EXPECT_EQ(env.getArrayLength(nullptr), 0);
    env.deleteLocalRef(a);
}

TEST_F(JavaEnvTest, PinnedElementsFollowTheReleaseMode) {
    android::JavaByteArray* a = env.newByteArray(2);
    int8_t* e = env.getByteArrayElements(a);
    // Written to the pinned elements and then given up by Abort, so the array keeps the 0 it was
    // created with.
    e[0] = 9;
    env.releaseByteArrayElements(a, e, JavaEnv::Abort);
    int8_t b[2];
    env.getByteArrayRegion(a, 0, 2, b);
    EXPECT_EQ(b[0], 0);

    e = env.getByteArrayElements(a);
    e[0] = 7;
    // Commit copies the elements back but keeps them pinned, which is why e may still be written
    // to below; CopyBack copies and ends the pin.
    env.releaseByteArrayElements(a, e, JavaEnv::Commit);
    EXPECT_EQ(env.pinnedCount(), 1u);
    e[1] = 8;
    env.releaseByteArrayElements(a, e, JavaEnv::CopyBack);
    EXPECT_EQ(env.pinnedCount(), 0u);
    env.getByteArrayRegion(a, 0, 2, b);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[1], 8);

    // Released twice, or released after the array went: ignored.
    env.releaseByteArrayElements(a, e, JavaEnv::CopyBack);
    e = env.getByteArrayElements(a);
    // The array goes while its elements are still pinned, and the late release must not leave a
    // pin behind.
    env.deleteLocalRef(a);
    env.releaseByteArrayElements(a, e, JavaEnv::CopyBack);
    EXPECT_EQ(env.pinnedCount(), 0u);
}

TEST_F(JavaEnvTest, LocalReferencesAreTrackedAndStaleHandlesAreHarmless) {
    android::JavaString* s = env.newStringUtf("x");
    android::JavaByteArray* a = env.newByteArray(1);
    EXPECT_EQ(env.localRefCount(), 2u);
    env.deleteLocalRef(s);
    // The second delete must not take away the count that belongs to a, so 1 is expected below,
    // not 0.
    env.deleteLocalRef(s);
    env.deleteLocalRef(nullptr);
    EXPECT_EQ(env.localRefCount(), 1u);
    EXPECT_FALSE(env.isLiveRef(s));
    EXPECT_EQ(env.getStringUtf(s), "");
    env.deleteLocalRef(a);
    EXPECT_EQ(env.getArrayLength(a), 0);
    EXPECT_EQ(env.localRefCount(), 0u);
}

TEST_F(JavaEnvTest, CallsNeedALiveClassOfTheMethod) {
    // Counts real runs of the handler; 1 at the end proves that the two refused calls did not
    // reach it.
    int runs = 0;
    registry.registerMethod("a/B", "m", "()V", [&](const auto&) {
        ++runs;
        return JavaValue();
    });
    registry.registerMethod("a/C", "m", "()V", [](const auto&) { return JavaValue(); });
    android::JavaClass* b = env.findClass("a/B");
    android::JavaClass* c = env.findClass("a/C");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(env.findClass("a/Missing"), nullptr);
    // The class reference is live but belongs to a/C, while the method names a/B. Both classes
    // have a method m with the same signature, so only the class tells them apart.
    env.callStaticVoidMethod(c, {"a/B", "m", "()V"});
    EXPECT_FALSE(env.lastCallReached());
    env.callStaticVoidMethod(b, {"a/B", "m", "()V"});
    EXPECT_TRUE(env.lastCallReached());
    env.deleteLocalRef(b);
    // The same call as the one that worked, now through a deleted reference.
    env.callStaticVoidMethod(b, {"a/B", "m", "()V"});
    EXPECT_FALSE(env.lastCallReached());
    EXPECT_EQ(runs, 1);
    env.deleteLocalRef(c);
}

TEST_F(JavaEnvTest, AGlobalClassReferenceOutlivesItsLocalOne) {
    int runs = 0;
    registry.registerMethod("a/B", "m", "()V", [&](const auto&) {
        ++runs;
        return JavaValue();
    });
    android::JavaClass* local = env.findClass("a/B");
    android::JavaClass* global = env.newGlobalRef(local);
    ASSERT_NE(global, nullptr);
    // From here on the global reference alone keeps the class usable.
    env.deleteLocalRef(local);
    EXPECT_EQ(env.localRefCount(), 0u);
    EXPECT_EQ(env.globalRefCount(), 1u);
    env.callStaticVoidMethod(global, {"a/B", "m", "()V"});
    EXPECT_TRUE(env.lastCallReached());
    // Only live class references have globals.
    EXPECT_EQ(env.newGlobalRef(local), nullptr);
    EXPECT_EQ(env.newGlobalRef(nullptr), nullptr);
    env.deleteGlobalRef(global);
    // Deleting twice must leave the count at 0 rather than wrap below it.
    env.deleteGlobalRef(global);
    EXPECT_EQ(env.globalRefCount(), 0u);
    env.callStaticVoidMethod(global, {"a/B", "m", "()V"});
    EXPECT_FALSE(env.lastCallReached());
    EXPECT_EQ(runs, 1);
}

TEST_F(JavaEnvTest, ObjectResultsBecomeNewLocalReferences) {
    registry.registerMethod("a/B", "bytes", "()[B", [](const auto&) { return JavaValue(std::vector<uint8_t>{1, 2}); });
    // The handler returns bytes although its signature names a string, to test the check on the
    // result.
    registry.registerMethod("a/B", "wrong", "()Ljava/lang/String;",
                            [](const auto&) { return JavaValue(std::vector<uint8_t>{1}); });
    android::JavaClass* b = env.findClass("a/B");
    android::JavaObject* r = env.callStaticObjectMethod(b, {"a/B", "bytes", "()[B"});
    EXPECT_EQ(env.getArrayLength(r), 2);
    // A byte array where the signature promises a string comes back as null.
    EXPECT_EQ(env.callStaticObjectMethod(b, {"a/B", "wrong", "()Ljava/lang/String;"}), nullptr);
    env.deleteLocalRef(r);
    env.deleteLocalRef(b);
    // The refused result must not have left a reference behind; r and b were the only ones to
    // delete.
    EXPECT_EQ(env.localRefCount(), 0u);
}

}  // namespace
