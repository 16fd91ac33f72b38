/*
 * Checks that a form body is split into ordered, still encoded fields and that lookups by name
 * behave.
 */
#include <gtest/gtest.h>

#include "sim/server/FormFields.h"

TEST(FormFields, SplitsRawPiecesInOrderWithoutDecoding) {
    // The empty piece at "&&" is dropped, "x=a=b" splits at its first "=", and "flag" gets an
    // empty value.
    const auto form = sim::FormFields::parse("con=A&act=b&&nick_name=&sn=12%2B3&x=a=b&flag");
    using Field = sim::FormFields::Field;
    const std::vector<Field> expected = {
        {"con", "A"}, {"act", "b"}, {"nick_name", ""}, {"sn", "12%2B3"}, {"x", "a=b"}, {"flag", ""},
    };
    EXPECT_EQ(form.fields(), expected);
    EXPECT_TRUE(form.has("nick_name"));
    EXPECT_FALSE(form.has("time"));
    EXPECT_EQ(form.value("missing"), "");
    EXPECT_TRUE(sim::FormFields::parse("").fields().empty());
}

TEST(FormFields, FirstOfRepeatedFieldsCounts) {
    const auto form = sim::FormFields::parse("id=1&id=2");
    EXPECT_EQ(form.value("id"), "1");
    EXPECT_EQ(form.fields().size(), 2u);
}
