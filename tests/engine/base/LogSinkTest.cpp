/*
 * Switches the shared log sink between memory and console and checks which lines it keeps. Text
 * reaches it through engine::log and through AndroidLog, which also holds its own record. The sink
 * is a singleton, so its mode outlives a test unless it is put back.
 */
#include "engine/base/LogSink.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace {

// Restores console mode even when an assertion ends the test early.
struct ConsoleAfter : ::testing::Test {
    ~ConsoleAfter() override { engine::LogSink::getInstance()->toConsole(); }
};

using LogSinkTest = ConsoleAfter;

TEST_F(LogSinkTest, MemoryKeepsTheNewestLinesInOrder) {
    auto* sink = engine::LogSink::getInstance();
    sink->toMemory(2);
    engine::log("one %d", 1);
    engine::log("two %d", 2);
    engine::log("three %d", 3);
    EXPECT_EQ(sink->lines(), (std::vector<std::string>{"two 2", "three 3"}));
    sink->clear();
    EXPECT_TRUE(sink->lines().empty());
}

TEST_F(LogSinkTest, AMemoryThatKeepsNothingIsNotWantedAndTheAndroidLogStillRecords) {
    auto* sink = engine::LogSink::getInstance();
    sink->toMemory(0);
    EXPECT_FALSE(sink->wanted());
    engine::log("%s", "dropped");
    EXPECT_TRUE(sink->lines().empty());

    auto* android = engine::AndroidLog::getInstance();
    android->clear();
    android->write(engine::AndroidLog::Debug, "tag", "kept");
    ASSERT_EQ(android->lines().size(), 1u);
    EXPECT_EQ(android->lines()[0].text, "kept");

    sink->toMemory(4);
    android->write(engine::AndroidLog::Debug, "tag", "seen");
    // A line arriving through AndroidLog carries its tag in brackets.
    EXPECT_EQ(sink->lines(), (std::vector<std::string>{"[tag] seen"}));
    sink->toConsole();
    EXPECT_TRUE(sink->wanted());
    EXPECT_TRUE(sink->lines().empty());
}

}  // namespace
