/*
 * Checks the registry's call record, which keeps the latest kKeptCalls calls while its totals go
 * on counting those pushed out. A reader holds a cursor, and each visit hands over the calls since
 * then, moves the cursor on and returns how many were lost in between. The numbers passed as
 * arguments identify the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/JavaRegistry.h"

using android::JavaCall;
using android::JavaRegistry;

namespace {

JavaCall callTo(const std::string& method, int n) {
    return JavaCall{"com/tolvex/orrin/cpp/BluetoothUtils", method, "(I)V", {android::JavaValue(n)}};
}

// Moves the caller's cursor and overwrites dropped, so two visits in a row give the new calls and
// then none.
std::vector<int> visited(const JavaRegistry& registry, uint64_t& cursor, uint64_t& dropped) {
    std::vector<int> seen;
    dropped = registry.visitCallsSince(cursor, [&](const JavaCall& call) { seen.push_back(call.args.at(0).asInt()); });
    return seen;
}

TEST(JavaRegistryTest, TheCallRecordIsBoundedAndReadFromACursorButCountsEveryCall) {
    JavaRegistry registry;
    uint64_t cursor = 0;
    uint64_t dropped = 0;
    registry.recordCall(callTo("write", 0));
    registry.recordCall(callTo("write", 1));
    EXPECT_EQ(visited(registry, cursor, dropped), (std::vector<int>{0, 1}));
    EXPECT_EQ(visited(registry, cursor, dropped), std::vector<int>{});

    // Ten more than fit, all unseen by the cursor: of the values 2 to many + 1, the first ten, 2
    // to 11, are pushed out and 12 is the oldest kept.
    const int many = static_cast<int>(JavaRegistry::kKeptCalls) + 10;
    for (int i = 2; i < many + 2; ++i) registry.recordCall(callTo(i % 2 ? "write" : "close", i));
    EXPECT_EQ(registry.calls().size(), JavaRegistry::kKeptCalls);
    EXPECT_EQ(registry.callTotal(), static_cast<uint64_t>(many + 2));
    // The per-method counts include calls no longer kept.
    EXPECT_EQ(registry.countCalls("BluetoothUtils", "write") + registry.countCalls("BluetoothUtils", "close"),
              static_cast<size_t>(many + 2));
    // A reader that fell behind learns how many went by unseen, then reads the kept ones.
    const std::vector<int> rest = visited(registry, cursor, dropped);
    EXPECT_EQ(dropped, 10u);
    ASSERT_EQ(rest.size(), JavaRegistry::kKeptCalls);
    EXPECT_EQ(rest.front(), 12);
    EXPECT_EQ(rest.back(), many + 1);

    // What a clear takes is not counted as dropped; the cursor goes on from there.
    registry.clearCalls();
    EXPECT_EQ(registry.countCalls("BluetoothUtils", "write"), 0u);
    registry.recordCall(callTo("write", 7));
    EXPECT_EQ(visited(registry, cursor, dropped), std::vector<int>{7});
    EXPECT_EQ(dropped, 0u);
}

}  // namespace
