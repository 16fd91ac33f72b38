#include "core/CommonManager.h"

#include <tinyxml2.h>

#include "core/AppSettings.h"
#include "core/PhoneLocale.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"

namespace {

CommonManager* s_instance = nullptr;

const char* const kResourceSuffixes[kLanguageCount] = {"", "_hk", "_en", "_ru", "_sp"};

constexpr float kDesignWidth = 2048.0f;
constexpr float kDesignCentre = 1024.0f;

float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

// Left edge, centre or right edge, whichever side of the design's centre x lies.
float anchoredX(float x, float width) {
    if (x < kDesignCentre) return x;
    if (x == kDesignCentre) return width / 2.0f;
    return x - kDesignWidth + width;
}

bool isLanguage(int32_t value) { return value >= 0 && value < kLanguageCount; }

// First-run language from the phone's language number; -1 keeps the stored one.
int32_t languageOfPhone(int phoneLanguage) {
    switch (phoneLanguage) {
        case 0:
            return LANGUAGE_EN;
        case 1:
            return LANGUAGE_CH;
        case 7:
            return LANGUAGE_RU;
        case 19:
            return LANGUAGE_HK;
        default:
            return -1;
    }
}

}  // namespace

CommonManager* CommonManager::getInstance() {
    if (!s_instance) {
        s_instance = new CommonManager();
        s_instance->init();
    }
    return s_instance;
}

void CommonManager::destroyInstance() {
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

CommonManager::CommonManager() {
    auto* store = engine::UserDefault::getInstance();

    language = store->getIntegerForKey("language", LANGUAGE_CH);
    if (!store->getBoolForKey("phoneLanguage", false)) {
        store->setBoolForKey("phoneLanguage", true);
        int32_t chosen = languageOfPhone(PhoneLocale::getCurrentLanguage());
        if (chosen >= 0) language = chosen;
        store->setIntegerForKey("language", language);
    }

    region = store->getIntegerForKey("region", REGION_HK);
    if (!store->getBoolForKey("phoneRegion", false)) {
        store->setBoolForKey("phoneRegion", true);
        region = PhoneLocale::getCurrentCountryGroup() == 3 ? REGION_RU : REGION_HK;
        store->setIntegerForKey("region", region);
    }
}

CommonManager::~CommonManager() = default;

bool CommonManager::init() {
    loadingLangue();
    baseHttp = AppSettings::getInstance()->getApiBase(region);
    return true;
}

void CommonManager::loadingLangue() {
    textMap.clear();
    // A stored value outside the tables would index past them.
    const std::string& table = languageFiles[isLanguage(language) ? language : LANGUAGE_CH];
    std::string path = "res/" + table;
    engine::log("file = %s", path.c_str());

    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) path = languageFiles[LANGUAGE_CH];
    std::string text = files->getStringFromFile(path);
    if (text.empty()) return;

    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return;
    for (const auto* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const char* name = item->Attribute("name");
        if (!name || !*name) continue;
        const char* value = item->GetText();
        textMap.insert_or_assign(std::string(name), std::string(value ? value : ""));
    }
}

void CommonManager::loadingRegion() {
    if (region < 0 || region >= kRegionCount) return;
    baseHttp = AppSettings::getInstance()->getApiBase(region);
}

std::string CommonManager::getStringByName(const std::string& key) { return textMap[key]; }

std::string CommonManager::getResByName(const std::string& name) const { return getResByName(name, "png"); }

std::string CommonManager::getResByName(const std::string& name, const std::string& extension) const {
    if (!isLanguage(language)) return name;
    return name + kResourceSuffixes[language] + "." + extension;
}

void CommonManager::setLangueType(LangueType type) {
    language = type;
    engine::UserDefault::getInstance()->setIntegerForKey("language", language);
}

void CommonManager::setRegionType(RegionType type) {
    region = type;
    engine::UserDefault::getInstance()->setIntegerForKey("region", region);
}

void CommonManager::setMainSN(const std::string& sn) {
    if (sn == mainSN) return;
    mainSN = sn;
    if (serialReporter_) serialReporter_(sn);
}

std::vector<DeviceInfo> CommonManager::getDeviceList() const { return deviceList; }
void CommonManager::setDeviceList(const std::vector<DeviceInfo>& list) { deviceList = list; }
std::vector<FirmInfo> CommonManager::getFirmInfoList() const { return firmInfoList; }
void CommonManager::setFirmInfoList(const std::vector<FirmInfo>& list) { firmInfoList = list; }
std::vector<QuestionInfo> CommonManager::getQuestionList() const { return questionList; }
void CommonManager::setQuestionList(const std::vector<QuestionInfo>& list) { questionList = list; }
std::vector<NoticeInfo> CommonManager::getNoticeList() const { return noticeList; }
void CommonManager::setNoticeList(const std::vector<NoticeInfo>& list) { noticeList = list; }
VersionCode CommonManager::getSysVersion() const { return sysVersion; }
void CommonManager::setSysVersion(const VersionCode& version) { sysVersion = version; }
VersionCode CommonManager::getVoiceVersion() const { return voiceVersion; }
void CommonManager::setVoiceVersion(const VersionCode& version) { voiceVersion = version; }
std::string CommonManager::getBaseHttp() const { return baseHttp; }
void CommonManager::setBaseHttp(const std::string& base) { baseHttp = base; }

engine::Vec2 CommonManager::changePos(const engine::Vec2& pos, bool anchored, bool toRight) const {
    float width = visibleWidth();
    if (!anchored) return {pos.x / kDesignWidth * width, pos.y};
    if (toRight) return {pos.x - kDesignWidth + width, pos.y};
    return {anchoredX(pos.x, width), pos.y};
}

engine::Vec2 CommonManager::adapPos(const engine::Vec2& pos) const {
    float width = visibleWidth();
    return {pos.x / kDesignWidth * width - width / 2.0f + kDesignCentre, pos.y};
}

engine::Vec2 CommonManager::convertPos(const engine::Vec2& pos) const {
    return {pos.x + kDesignCentre - visibleWidth() / 2.0f, pos.y};
}

void CommonManager::changeCsb(engine::Node* node, bool recursive) const {
    if (!node) return;
    auto* director = engine::Director::getInstance();
    float width = director->getVisibleSize().width;
    node->setContentSize(director->getVisibleSize());
    for (engine::Node* child : node->getChildren()) {
        child->setPositionX(child->getPositionX() / kDesignWidth * width);
        if (recursive) changeCsb(child, true);
    }
}

void CommonManager::changeCsbTitle(engine::Node* node) const {
    if (!node) return;
    float width = visibleWidth();
    for (engine::Node* child : node->getChildren()) {
        child->setPositionX(anchoredX(child->getPositionX(), width));
    }
}
