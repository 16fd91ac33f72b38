/*
 * Checks that the crash reporter records channel and start calls in order with their arguments.
 */
#include <gtest/gtest.h>

#include "engine/app/CrashReporter.h"

using engine::CrashReporter;

TEST(CrashReporter, KeepsTheCallsInOrder) {
    CrashReporter& r = *CrashReporter::getInstance();
    // The reporter is a shared instance, so calls recorded earlier would upset the count; the
    // reset at the end leaves it empty again.
    r.reset();
    EXPECT_FALSE(r.isStarted());
    r.setChannel("android_cn");
    r.start("7f1c0a94e2", true);
    ASSERT_EQ(r.calls().size(), 2u);
    EXPECT_EQ(r.calls()[0].kind, CrashReporter::Call::SetChannel);
    EXPECT_EQ(r.calls()[0].text, "android_cn");
    EXPECT_EQ(r.calls()[1].kind, CrashReporter::Call::Start);
    EXPECT_EQ(r.calls()[1].text, "7f1c0a94e2");
    EXPECT_TRUE(r.calls()[1].flag);
    EXPECT_EQ(r.channel(), "android_cn");
    EXPECT_TRUE(r.isStarted());
    r.reset();
    EXPECT_TRUE(r.calls().empty());
}
