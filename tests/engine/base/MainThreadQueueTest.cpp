/*
 * Posts numbered tasks from a worker thread and runs them on the test thread, checking order and
 * what a task posted by a task does.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"

TEST(MainThreadQueue, RunsTasksFromOtherThreadsInOrderAndDefersReposts) {
    engine::MainThreadQueue queue;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) queue.post([&seen, i] { seen.push_back(i); });
    });
    // Joining first makes all three posts precede the next one.
    worker.join();
    queue.post([&] { queue.post([&] { seen.push_back(99); }); });
    queue.runPending();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    queue.runPending();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 99}));
    EXPECT_TRUE(queue.empty());
}
