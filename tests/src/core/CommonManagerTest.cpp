/*
 * Checks how CommonManager starts up and what it hands out afterwards: language and region, text
 * tables, resource names, the API base, the serial number and the layout functions. The first
 * getInstance call reads the store, asks the phone where needed and loads the table, so each
 * condition that start-up depends on has to be set before it. A second start within one test needs
 * restart or destroyInstance. Setters and loaders are separate steps, and several tests pin down
 * that a setter alone leaves the loaded table or base as it was.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "AppCoreFixture.h"
#include "engine/base/LogSink.h"
#include "engine/scene/Node.h"

using engine::UserDefault;
using engine::Vec2;

namespace {

// Indexed by language number, so the order has to stay that of the LANGUAGE_ constants. The
// fallback test also uses these codes as the texts of its tables.
const char* const kCodes[] = {"ch", "hk", "en", "ru", "sp"};

class CommonManagerTest : public AppCoreFixture {
protected:
    UserDefault* store() { return UserDefault::getInstance(); }
};

struct FirstRunCase {
    const char* tag;
    const char* country;
    int language;
    int region;
};

// Without this overload gtest prints the raw bytes of the struct, pointers included, which change
// from run to run. It has to be in the namespace of the type to be found.
void PrintTo(const FirstRunCase& c, std::ostream* out) { *out << '"' << c.tag << "\" \"" << c.country << '"'; }

class FirstRunTest : public CommonManagerTest, public ::testing::WithParamInterface<FirstRunCase> {};

// Test names must not depend on addresses: each case runs in its own process.
std::string alnum(std::string text) {
    for (char& ch : text) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold. "ru-RU" becomes "ru_RU".
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return text;
}

// gtest wants unique names of letters, digits and underscores. The index keeps them apart even if
// two cases clean up to the same text, and the case with an empty tag and country becomes
// "Tag__Country__11".
std::string firstRunName(const ::testing::TestParamInfo<FirstRunCase>& info) {
    return "Tag_" + alnum(info.param.tag) + "_Country_" + alnum(info.param.country) + "_" +
           std::to_string(info.index);
}

}  // namespace

TEST_P(FirstRunTest, PhoneLocaleChoosesLanguageAndRegionOnce) {
    const FirstRunCase& c = GetParam();
    setPhone(c.tag, c.country);
    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->language, c.language);
    EXPECT_EQ(hub->region, c.region);
    // The default of -1 keeps a missing key from passing for a stored 0, which is a valid
    // language.
    EXPECT_EQ(store()->getIntegerForKey("language", -1), c.language);
    EXPECT_EQ(store()->getIntegerForKey("region", -1), c.region);
    EXPECT_TRUE(store()->getBoolForKey("phoneLanguage"));
    EXPECT_TRUE(store()->getBoolForKey("phoneRegion"));
    EXPECT_EQ(languageQueries_, 1);
    EXPECT_EQ(countryQueries_, 1);

    // A second start reads the store and asks the phone nothing.
    restart();
    // The counters are cleared after the restart and the phone now reports another locale. For the
    // case "ru-RU" with "US", asking again would give LANGUAGE_CH and REGION_RU instead of the
    // stored pair.
    languageQueries_ = countryQueries_ = 0;
    setPhone("zh-CN", "RU");
    hub = CommonManager::getInstance();
    EXPECT_EQ(hub->language, c.language);
    EXPECT_EQ(hub->region, c.region);
    EXPECT_EQ(languageQueries_, 0);
    EXPECT_EQ(countryQueries_, 0);
}

// The tag sets the language and the country sets the region, independently of each other. The
// whole tag counts: "de-DE" gives English but "de-DK" gives Chinese with the same country. "es-ES"
// gives Chinese although LANGUAGE_SP exists. The country is compared with its case, so "ru" ends
// at REGION_HK where "RU" gives REGION_RU.
INSTANTIATE_TEST_SUITE_P(Phones, FirstRunTest,
                         ::testing::Values(FirstRunCase{"ru-RU", "RU", LANGUAGE_RU, REGION_RU},
                                           FirstRunCase{"ru-RU", "US", LANGUAGE_RU, REGION_HK},
                                           FirstRunCase{"fr-FR", "FR", LANGUAGE_CH, REGION_HK},
                                           FirstRunCase{"es-ES", "ES", LANGUAGE_CH, REGION_HK},
                                           FirstRunCase{"de-DK", "DE", LANGUAGE_CH, REGION_HK},
                                           FirstRunCase{"de-DE", "DE", LANGUAGE_EN, REGION_HK},
                                           FirstRunCase{"en-GB", "GB", LANGUAGE_EN, REGION_HK},
                                           FirstRunCase{"en-US", "US", LANGUAGE_EN, REGION_HK},
                                           FirstRunCase{"zh-CN", "CN", LANGUAGE_CH, REGION_HK},
                                           FirstRunCase{"zh-TW", "TW", LANGUAGE_HK, REGION_HK},
                                           FirstRunCase{"zh-HK", "HK", LANGUAGE_HK, REGION_HK},
                                           FirstRunCase{"", "", LANGUAGE_EN, REGION_HK},
                                           FirstRunCase{"ja-JP", "ru", LANGUAGE_CH, REGION_HK}),
                         firstRunName);

TEST_F(CommonManagerTest, StoredChoicesWinOverThePhone) {
    // These two flags mark the phone as already asked. With them set, the stored numbers stand and
    // neither phone query is made.
    store()->setBoolForKey("phoneLanguage", true);
    store()->setBoolForKey("phoneRegion", true);
    store()->setIntegerForKey("language", LANGUAGE_SP);
    store()->setIntegerForKey("region", REGION_US);
    setPhone("ru-RU", "RU");
    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->language, LANGUAGE_SP);
    EXPECT_EQ(hub->region, REGION_US);
    EXPECT_EQ(languageQueries_ + countryQueries_, 0);
    EXPECT_EQ(hub->getBaseHttp(), AppSettings::getInstance()->getApiBase(REGION_US));
    EXPECT_EQ(hub->dialogZOrder, 100);
    EXPECT_EQ(hub->getMainSN(), "");
}

TEST_F(CommonManagerTest, UnmappedPhoneLanguageKeepsTheStoredOne) {
    // The phoneLanguage flag is left unset, so the phone is asked, but "it-IT" maps to no language
    // and the stored number survives. This is what separates an unmapped tag from one mapped to a
    // default.
    store()->setIntegerForKey("language", LANGUAGE_RU);
    setPhone("it-IT", "IT");
    EXPECT_EQ(CommonManager::getInstance()->language, LANGUAGE_RU);
    EXPECT_EQ(store()->getIntegerForKey("language"), LANGUAGE_RU);
}

TEST_F(CommonManagerTest, LoadsTheTableOfTheLanguage) {
    setPhone("ru-RU", "RU");
    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->getStringByName("btn_cancel"), "Отмена");

    // Changes the language number and the store at once, so getResByName follows straight away.
    // The texts stay those of the loaded table until loadingLangue reads the new one.
    hub->setLangueType(LANGUAGE_EN);
    EXPECT_EQ(hub->getStringByName("btn_cancel"), "Отмена") << "setLangueType does not reload";
    EXPECT_EQ(hub->getResByName("res/bg/lbg"), "res/bg/lbg_en.png");
    EXPECT_EQ(store()->getIntegerForKey("language"), LANGUAGE_EN);

    hub->loadingLangue();
    EXPECT_EQ(hub->getStringByName("btn_cancel"), "Cancel");
}

TEST_F(CommonManagerTest, MissingKeyGivesEmptyTextEveryTime) {
    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->getStringByName("no such key"), "");
    // Asked twice because a miss must leave nothing behind that would change the next answer.
    EXPECT_EQ(hub->getStringByName("no such key"), "");
    EXPECT_EQ(hub->getStringByName(""), "");
}

TEST_F(CommonManagerTest, MissingTableFallsBackOnTheChineseOneAndReadsItsRules) {
    // Resources of their own: only ch.xml, with the corner cases of the format.
    std::string root = temp_ + "resources";
    writeFile(root + "/res/data/ch.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<whatever>\n"
              "  <string name=\"toast\">first</string>\n"
              "  <text name=\"toast\">second</text>\n"
              "  <string name=\"\">nameless</string>\n"
              "  <string>no name at all</string>\n"
              "  <string name=\"empty\"></string>\n"
              "  <string name=\"amp\">Tom &amp; Jerry &lt;3</string>\n"
              "  <string name=\"spaced\">  two  spaces  </string>\n"
              "</whatever>\n");
    useResourceRoot(root);
    // With the flag set the stored English is kept, and since there is no en.xml the Chinese table
    // is read instead. The language number stays English, so a fallback changes the texts but not
    // the choice.
    store()->setBoolForKey("phoneLanguage", true);
    store()->setIntegerForKey("language", LANGUAGE_EN);

    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->language, LANGUAGE_EN);
    EXPECT_EQ(hub->getStringByName("toast"), "second") << "a later element of the same name wins";
    EXPECT_EQ(hub->getStringByName("empty"), "");
    EXPECT_EQ(hub->getStringByName("amp"), "Tom & Jerry <3");
    EXPECT_EQ(hub->getStringByName("spaced"), "  two  spaces  ");
    // An element without a name attribute is dropped, and its text does not become a key.
    EXPECT_EQ(hub->getStringByName("no name at all"), "");
}

TEST_F(CommonManagerTest, MalformedOrAbsentTablesGiveAnEmptyTable) {
    std::string root = temp_ + "resources";
    // The toast element comes before the break, yet its text must not be used: a table that fails
    // to parse is rejected as a whole. There is no ch.xml here to fall back on, so the result is
    // empty.
    writeFile(root + "/res/data/en.xml", "<resources><string name=\"toast\">cut");
    useResourceRoot(root);
    store()->setBoolForKey("phoneLanguage", true);
    store()->setIntegerForKey("language", LANGUAGE_EN);
    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->getStringByName("toast"), "");

    hub->setLangueType(LANGUAGE_RU);  // neither ru.xml nor ch.xml exists
    hub->loadingLangue();
    EXPECT_EQ(hub->getStringByName("toast"), "");
}

// A table that does not read counts as missing: the texts fall back, so dialogs keep a title and a
// text, and one line says so.
TEST_F(CommonManagerTest, ATableThatDoesNotReadFallsBackWithOneLogLine) {
    const std::string table = "<resources><string name=\"toast\">%s</string><string name=\"networkError\">%s!</string></resources>";
    // Fills both places with the word. Once the first %s is replaced, the same search finds the
    // second, so good("ch") gives the texts "ch" and "ch!". The word itself must not contain %s.
    auto good = [&](const std::string& word) {
        std::string text = table;
        text.replace(text.find("%s"), 2, word);
        text.replace(text.find("%s"), 2, word);
        return text;
    };
    struct Case {
        const char* what;
        int language;
        std::string damaged;  // the table of `language`
        const char* shown;    // the title then shown
    };
    // The binary case passes its length of 17 because it holds zero bytes, and a plain literal
    // would end after the first 8. The last case damages the fallback table itself, so the texts
    // then come from the hk one.
    const Case cases[] = {
        {"truncated", LANGUAGE_EN, "<resources><string name=\"toast\">Noti", "ch"},
        {"binary", LANGUAGE_EN, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff", 17), "ch"},
        {"empty", LANGUAGE_EN, "", "ch"},
        {"without entries", LANGUAGE_EN, "<resources><string>Notice</string><string name=\"\">x</string></resources>", "ch"},
        {"the fallback itself", LANGUAGE_CH, "<resources>", "hk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance of c from the start of the array is its index, which gives each case a
        // resource folder of its own, "resources-0/" and so on. No case can then read a table left
        // by another.
        const std::string root = temp_ + "resources-" + std::to_string(&c - cases) + "/";
        for (int language : {LANGUAGE_CH, LANGUAGE_HK}) writeFile(root + "res/" + languageFiles[language], good(kCodes[language]));
        // Has to come after the good tables are written. In the last case it replaces the good ch
        // table, and the other way round the damage would be lost.
        writeFile(root + "res/" + languageFiles[c.language], c.damaged);
        useResourceRoot(root);
        store()->setBoolForKey("phoneLanguage", true);
        store()->setIntegerForKey("language", c.language);
        engine::LogSink::getInstance()->toMemory(100);
        // Emptied just before the start, so the count below covers the lines of this case alone.
        engine::LogSink::getInstance()->clear();

        CommonManager* hub = CommonManager::getInstance();
        EXPECT_EQ(hub->getStringByName("toast"), c.shown);
        EXPECT_EQ(hub->getStringByName("networkError"), std::string(c.shown) + "!");
        int lines = 0;
        // The comparison gives 0 or 1, so the sum is the number of matching lines. It has to be
        // exactly one, even though two texts were looked up.
        for (const std::string& line : engine::LogSink::getInstance()->lines()) lines += line.find("does not read") != std::string::npos;
        EXPECT_EQ(lines, 1);
        // Without this the next round would get the same instance back, with the table of this
        // case still loaded.
        CommonManager::destroyInstance();
    }
    engine::LogSink::getInstance()->toConsole();
}

TEST_F(CommonManagerTest, StoredLanguageOutsideTheTablesReadsTableZero) {
    store()->setBoolForKey("phoneLanguage", true);
    // 7 lies beyond the tables. The number is kept as it is, the texts come from table 0, and
    // resource names get neither suffix nor extension.
    store()->setIntegerForKey("language", 7);
    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->language, 7);
    EXPECT_EQ(hub->getStringByName("btn_cancel"), "取消");
    EXPECT_EQ(hub->getResByName("res/bg/lbg"), "res/bg/lbg");
}

// Language 0 adds just the extension, and 1 to 4 put their code before it. Outside that range the
// name comes back bare, without even ".png" or ".plist".
TEST_F(CommonManagerTest, ResourceNamesCarryTheLanguageSuffix) {
    struct Case {
        int language;
        const char* picture;
        const char* plist;
    };
    const Case cases[] = {
        {0, "res/bg/lbg.png", "courseInfo.plist"},        {1, "res/bg/lbg_hk.png", "courseInfo_hk.plist"},
        {2, "res/bg/lbg_en.png", "courseInfo_en.plist"},  {3, "res/bg/lbg_ru.png", "courseInfo_ru.plist"},
        {4, "res/bg/lbg_sp.png", "courseInfo_sp.plist"},  {5, "res/bg/lbg", "courseInfo"},
        {-1, "res/bg/lbg", "courseInfo"},
    };
    CommonManager* hub = CommonManager::getInstance();
    for (const Case& c : cases) {
        // Set directly on the field, with no reload, since getResByName looks at the current
        // number on each call.
        hub->language = c.language;
        EXPECT_EQ(hub->getResByName("res/bg/lbg"), c.picture) << c.language;
        EXPECT_EQ(hub->getResByName("courseInfo", "plist"), c.plist) << c.language;
    }
}

TEST_F(CommonManagerTest, RegionPicksTheApiBaseOnlyWhenAskedTo) {
    // Has to be set before the first getInstance, which picks the base during start-up. It is
    // given without a closing slash, and the hub returns it with one.
    AppSettings::getInstance()->setApiBase(REGION_RU, "http://127.0.0.1:4242");
    setPhone("ru-RU", "RU");
    CommonManager* hub = CommonManager::getInstance();
    EXPECT_EQ(hub->getBaseHttp(), "http://127.0.0.1:4242/");

    hub->setRegionType(REGION_HK);
    EXPECT_EQ(store()->getIntegerForKey("region", -1), REGION_HK);
    EXPECT_EQ(hub->getBaseHttp(), "http://127.0.0.1:4242/") << "setRegionType leaves the base";
    hub->loadingRegion();
    EXPECT_EQ(hub->getBaseHttp(), AppSettings::kDefaultApiBases[REGION_HK]);

    // An unknown region leaves the base from the previous load in place. At start-up there is no
    // earlier base, which is why the next test expects an empty one.
    hub->region = 3;
    hub->loadingRegion();
    EXPECT_EQ(hub->getBaseHttp(), AppSettings::kDefaultApiBases[REGION_HK]) << "unknown region keeps the base";
}

TEST_F(CommonManagerTest, UnknownStoredRegionLeavesTheBaseEmpty) {
    store()->setBoolForKey("phoneRegion", true);
    store()->setIntegerForKey("region", 9);
    EXPECT_EQ(CommonManager::getInstance()->getBaseHttp(), "");
}

TEST_F(CommonManagerTest, OnlyANewSerialNumberIsReported) {
    CommonManager* hub = CommonManager::getInstance();
    std::vector<std::string> reported;
    // Becomes the current number without being announced later, when the reporter is set. Of the
    // three calls that follow, the repeated one is silent, so two reports remain.
    hub->setMainSN("before any reporter");  // kept, nothing to report to
    hub->setSerialReporter([&](const std::string& sn) { reported.push_back(sn); });
    hub->setMainSN("170912000304 5");
    hub->setMainSN("170912000304 5");
    hub->setMainSN("other");
    EXPECT_EQ(reported, (std::vector<std::string>{"170912000304 5", "other"}));
    EXPECT_EQ(hub->getMainSN(), "other");
}

TEST_F(CommonManagerTest, GettersReturnCopiesAndSettersReplace) {
    CommonManager* hub = CommonManager::getInstance();
    DeviceInfo motor;
    motor.sn = "1709120003045";
    motor.id = 1;
    motor.type = 17091;
    hub->setDeviceList({motor});
    auto list = hub->getDeviceList();
    // Alters the returned list alone. The hub must still answer 1, as callers are not meant to
    // reach its list this way.
    list[0].id = 9;
    EXPECT_EQ(hub->getDeviceList().at(0).id, 1);
    hub->setDeviceList({});
    EXPECT_TRUE(hub->getDeviceList().empty());

    VersionCode v{0, 1, 2, 3};
    hub->setSysVersion(v);
    EXPECT_EQ(hub->getSysVersion(), v);
    // The voice version still has its default value, so setting the system version must not spill
    // over into it.
    EXPECT_EQ(hub->getVoiceVersion(), VersionCode{});
}

// Layout functions: identity at the design width; worked examples at 2730.
struct LayoutCase {
    float width;
    Vec2 in;
    Vec2 anchoredLeft;   // changePos(in, true, false)
    Vec2 anchoredRight;  // changePos(in, true, true)
    Vec2 spread;         // changePos(in, false, false)
    Vec2 adap;
    Vec2 convert;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << "W " << c.width << ", x " << c.in.x; }

class LayoutTest : public CommonManagerTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, MovesOnlyX) {
    const LayoutCase& c = GetParam();
    setVisibleWidth(c.width);
    // If the width had not taken effect, the expected values of the wide rows would be compared
    // with results for some other width, so the test stops here.
    ASSERT_FLOAT_EQ(engine::Director::getInstance()->getVisibleSize().width, c.width);
    CommonManager* hub = CommonManager::getInstance();
    // x is compared with a tolerance because scaling gives fractions such as 2532.7148, while y
    // has to come back exactly as it went in.
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && a.y == b.y; };
    EXPECT_PRED2(near, hub->changePos(c.in, true, false), c.anchoredLeft);
    EXPECT_PRED2(near, hub->changePos(c.in, true, true), c.anchoredRight);
    EXPECT_PRED2(near, hub->changePos(c.in, false, false), c.spread);
    // When the second argument is false the third has no effect, so both calls are held to the
    // same column.
    EXPECT_PRED2(near, hub->changePos(c.in, false, true), c.spread);
    EXPECT_PRED2(near, hub->adapPos(c.in), c.adap);
    EXPECT_PRED2(near, hub->convertPos(c.in), c.convert);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LayoutTest,
    ::testing::Values(LayoutCase{2048, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}},
                      LayoutCase{2048, {1024, 1}, {1024, 1}, {1024, 1}, {1024, 1}, {1024, 1}, {1024, 1}},
                      LayoutCase{2048, {1900, 2}, {1900, 2}, {1900, 2}, {1900, 2}, {1900, 2}, {1900, 2}},
                      LayoutCase{2730, {1024, 100}, {1365, 100}, {1706, 100}, {1365, 100}, {1024, 100}, {683, 100}},
                      LayoutCase{2730, {1900, 0}, {2582, 0}, {2582, 0}, {2532.7148f, 0}, {2191.7148f, 0}, {1559, 0}},
                      LayoutCase{2730, {512, 0}, {512, 0}, {1194, 0}, {682.5f, 0}, {341.5f, 0}, {171, 0}},
                      LayoutCase{2730, {0, 0}, {0, 0}, {682, 0}, {0, 0}, {-341, 0}, {-341, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        // Gives names such as "Width2730_X1024". They stay unique as long as no two rows share
        // both width and whole x.
        return "Width" + std::to_string(static_cast<int>(info.param.width)) + "_X" +
               std::to_string(static_cast<int>(info.param.in.x));
    });

TEST_F(CommonManagerTest, ChangeCsbSpreadsChildrenOverTheVisibleWidth) {
    setVisibleWidth(2730);
    CommonManager* hub = CommonManager::getInstance();
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandChild = engine::Node::create();
    child->setPosition(512, 40);
    grandChild->setPosition(1024, 50);
    child->addChild(grandChild);
    root->addChild(child);

    // With false the root takes the visible width and its direct children are spread, 512 going to
    // 682.5. The children keep their own size and the grandchild is not touched.
    hub->changeCsb(root, false);
    EXPECT_FLOAT_EQ(root->getContentSize().width, 2730);
    EXPECT_FLOAT_EQ(root->getContentSize().height, 1536);
    EXPECT_FLOAT_EQ(child->getPositionX(), 682.5f);
    EXPECT_FLOAT_EQ(child->getPosition().y, 40);
    EXPECT_FLOAT_EQ(grandChild->getPositionX(), 1024) << "not recursive";
    EXPECT_FLOAT_EQ(child->getContentSize().width, 0);

    // With true the step goes one level deeper: the child also takes the full width, and the
    // grandchild moves from 1024 to 1365.
    hub->changeCsb(root, true);
    EXPECT_FLOAT_EQ(child->getContentSize().width, 2730);
    EXPECT_FLOAT_EQ(grandChild->getPositionX(), 1365);
    // A null root has to be accepted quietly; getting to the end of the test is the check.
    hub->changeCsb(nullptr, true);
}

TEST_F(CommonManagerTest, ChangeCsbTitleKeepsButtonsAtTheirEdges) {
    setVisibleWidth(2730);
    CommonManager* hub = CommonManager::getInstance();
    engine::Node* bar = engine::Node::create();
    // One button each for the left, the middle and the right. They move as changePos does when
    // anchored left: 100 stays, 1024 goes to 1365 and 1900 to 2582.
    const float xs[] = {100, 1024, 1900};
    for (float x : xs) {
        engine::Node* button = engine::Node::create();
        button->setPosition(x, 1400);
        bar->addChild(button);
    }
    hub->changeCsbTitle(bar);
    EXPECT_FLOAT_EQ(bar->getChildren()[0]->getPositionX(), 100);
    EXPECT_FLOAT_EQ(bar->getChildren()[1]->getPositionX(), 1365);
    EXPECT_FLOAT_EQ(bar->getChildren()[2]->getPositionX(), 2582);
    EXPECT_FLOAT_EQ(bar->getChildren()[2]->getPosition().y, 1400);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 0) << "the bar's own size stays";

    engine::Node* empty = engine::Node::create();
    hub->changeCsbTitle(empty);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}
