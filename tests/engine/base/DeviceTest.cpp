/*
 * Checks which addresses the device agrees to open and how it answers and counts locale queries.
 * Device is a shared instance, so the tests reset it before they count.
 */
#include <gtest/gtest.h>

#include "engine/base/Device.h"

using engine::Device;

namespace {

TEST(Device, OnlyWebAddressesOpen) {
    Device& d = *Device::getInstance();
    d.reset();
    struct Case {
        const char* url;
        // Accepted are http and https in either letter case, with a host and without spaces or
        // line breaks; a missing scheme or an empty host is refused.
        bool opens;
    } cases[] = {
        {"http://example.invalid/notice", true},
        {"https://example.invalid", true},
        {"HTTPS://example.invalid/a?b=c", true},
        {"", false},
        {"http://", false},
        {"http:///path", false},
        {"ftp://example.invalid", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"example.invalid", false},
        {"http://exa mple.invalid", false},
        {"http://example.invalid/\n", false},
    };
    size_t opened = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(d.openURL(c.url), c.opens) << c.url;
        // A bool adds 0 or 1, so this counts the accepted addresses; the rest must be in the
        // refused list.
        opened += c.opens;
    }
    EXPECT_EQ(d.openedURLs().size(), opened);
    EXPECT_EQ(d.refusedURLs().size(), std::size(cases) - opened);
    EXPECT_EQ(d.openedURLs().front(), "http://example.invalid/notice");
}

TEST(Device, LocaleQueriesAnswerTheSettingsAndAreCounted) {
    Device& d = *Device::getInstance();
    d.reset();
    EXPECT_EQ(d.currentLanguageTag(), "en-US");
    d.setLanguageTag("zh-Hans-CN");
    d.setCountryCode("RU");
    EXPECT_EQ(d.currentLanguageTag(), "zh-Hans-CN");
    EXPECT_EQ(d.currentCountryCode(), "RU");
    // The tag was read twice, before and after the change, and the country once; setting a value
    // does not count.
    EXPECT_EQ(d.languageQueries(), 2);
    EXPECT_EQ(d.countryQueries(), 1);
    // Brings back the default settings as well as the counters.
    d.reset();
    EXPECT_EQ(d.languageQueries(), 0);
    EXPECT_EQ(d.currentCountryCode(), "US");
}

}  // namespace
