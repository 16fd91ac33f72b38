#include <gtest/gtest.h>

#include <string>

#include "core/TextTable.h"

TEST(TextTableTest, FillsPastWhatWasAnnouncedAndForgetsEveryEarlierKeyOnRefill) {
    TextTable table;
    EXPECT_EQ(table.find("toast"), nullptr);

    table.refill(0);  // announced none, given 2,000: the index grows as it fills
    for (int i = 0; i < 2000; ++i) table.put("key_" + std::to_string(i), "text " + std::to_string(i));
    table.put("key_7", "later");  // a later entry of the same name wins
    EXPECT_EQ(table.size(), 2000u);
    for (int i : {0, 1, 999, 1999}) {
        ASSERT_NE(table.find("key_" + std::to_string(i)), nullptr) << i;
        EXPECT_EQ(*table.find("key_" + std::to_string(i)), "text " + std::to_string(i));
    }
    EXPECT_EQ(*table.find("key_7"), "later");
    EXPECT_EQ(table.find("key_2000"), nullptr);

    // The next table reuses the entries in place; nothing of the first one is found any more.
    table.refill(table.size());
    table.put("key_5", "five");
    table.put("", "nameless");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(*table.find("key_5"), "five");
    EXPECT_EQ(*table.find(""), "nameless");
    EXPECT_EQ(table.find("key_0"), nullptr);
    EXPECT_EQ(table.find("key_7"), nullptr);

    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("key_5"), nullptr);
}
