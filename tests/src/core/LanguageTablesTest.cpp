/*
 * Checks the language tables from two sides against one list of keys kept in a fixture file. One
 * side goes through CommonManager, which must be given a language and told to load it before a
 * text can be looked up. The other parses the XML files directly, because a lookup by key shows
 * neither a duplicate nor an extra entry. A last test compares a few texts word for word, which
 * would expose tables in the wrong order or language.
 */
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "AppCoreFixture.h"

namespace {

// The fixture's list: one key a line, "pattern%d first last" for numbered keys, "#" comments.
std::vector<std::string> appKeys() {
    // An unreadable fixture file gives an empty list here, without an error of its own.
    std::vector<std::string> keys;
    std::ifstream in(std::string(ORRIN_FIXTURES_DIR) + "/core/language_keys.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t pattern = line.find("%d");
        if (pattern == std::string::npos) {
            keys.push_back(line);
            continue;
        }
        // The two numbers are taken from the end of the line, so the text after "%d" may itself
        // hold spaces. For "btn_%d 1 3", pattern is 4, lastSpace 8 and firstSpace 6: head is
        // "btn_", tail is empty, and the keys are btn_1, btn_2 and btn_3.
        size_t lastSpace = line.rfind(' ');
        size_t firstSpace = line.rfind(' ', lastSpace - 1);
        // stoi stops at the first character that is no digit, so "1 3" reads as 1.
        int first = std::stoi(line.substr(firstSpace + 1));
        int last = std::stoi(line.substr(lastSpace + 1));
        std::string head = line.substr(0, pattern);
        std::string tail = line.substr(pattern + 2, firstSpace - pattern - 2);
        for (int i = first; i <= last; ++i) keys.push_back(head + std::to_string(i) + tail);
    }
    return keys;
}

std::vector<std::string> tableNames(const std::string& file) {
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile(file.c_str()), tinyxml2::XML_SUCCESS) << file;
    std::vector<std::string> names;
    // A file that fails to load has already been reported above; the empty list then also fails
    // the caller's comparison instead of crashing on a null root.
    if (!doc.RootElement()) return names;
    for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // An element without a name is kept as "", so it turns up as an unwanted key rather than
        // vanishing. Building a string from the null pointer would be undefined.
        names.push_back(e->Attribute("name") ? e->Attribute("name") : "");
    }
    return names;
}

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

class LanguageTablesTest : public AppCoreFixture {};

}  // namespace

TEST_F(LanguageTablesTest, EveryKeyTheAppUsesHasATextInAllFiveTables) {
    const std::vector<std::string> keys = appKeys();
    // Without this floor, an empty or cut-off list would let the loops below pass with nothing
    // checked.
    ASSERT_GT(keys.size(), 200u);
    engine::UserDefault::getInstance()->setBoolForKey("phoneLanguage", true);
    CommonManager* hub = CommonManager::getInstance();
    for (int language = 0; language < kLanguageCount; ++language) {
        hub->setLangueType(static_cast<LangueType>(language));
        hub->loadingLangue();
        for (const std::string& key : keys) {
            // A text of nothing but spaces or line breaks counts as missing, just like an empty
            // one.
            EXPECT_FALSE(blank(hub->getStringByName(key))) << languageFiles[language] << ": " << key;
        }
    }
}

TEST_F(LanguageTablesTest, TablesHoldTheSameKeysOnceEach) {
    const std::vector<std::string> keys = appKeys();
    const std::set<std::string> wanted(keys.begin(), keys.end());
    // The set drops repeats, so the sizes differ as soon as one key is listed twice, for example
    // as a plain line and again inside a numbered range.
    EXPECT_EQ(wanted.size(), keys.size()) << "the fixture lists a key twice";
    for (const std::string& file : languageFiles) {
        std::vector<std::string> names = tableNames(std::string(ORRIN_RES_DIR) + "/" + file);
        std::set<std::string> unique(names.begin(), names.end());
        EXPECT_EQ(unique.size(), names.size()) << file << " defines a key twice";
        // Equality works both ways: a key missing from the table fails, and so does one the
        // fixture doesn't list.
        EXPECT_EQ(unique, wanted) << file;
    }
}

TEST_F(LanguageTablesTest, TablesAreWrittenInTheirOwnLanguage) {
    // A few texts a reader can check at a glance.
    const char* cancel[kLanguageCount] = {"取消", "取消", "Cancel", "Отмена", "Cancelar"};
    const char* notice[kLanguageCount] = {"提示", "提示", "Notice", "Внимание", "Aviso"};
    const char* region[kLanguageCount] = {"俄罗斯服务器", "俄羅斯伺服器", "Russian server", "Сервер в России",
                                          "Servidor de Rusia"};
    engine::UserDefault::getInstance()->setBoolForKey("phoneLanguage", true);
    CommonManager* hub = CommonManager::getInstance();
    for (int language = 0; language < kLanguageCount; ++language) {
        hub->setLangueType(static_cast<LangueType>(language));
        hub->loadingLangue();
        EXPECT_EQ(hub->getStringByName("btn_cancel"), cancel[language]);
        EXPECT_EQ(hub->getStringByName("toast"), notice[language]);
        EXPECT_EQ(hub->getStringByName(regionKeys[REGION_RU]), region[language]);
        // A language's own name is the same in each table, so this text doesn't depend on the
        // loop.
        EXPECT_EQ(hub->getStringByName(languageKeys[LANGUAGE_RU]), "Русский");
    }
}
