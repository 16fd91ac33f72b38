/*
 * Keeps the app's shared state: the language and its text table, the server region and base
 * address, the modules, the firmware offers and the notices. The constructor settles language and
 * region, then init() loads the table and the base. Bluetooth replies change the module list, and
 * commands go out through the Bluetooth classes. setLangueType() and setRegionType() change and
 * store the number only; loadingLangue() or loadingRegion() must follow to bring in the new texts
 * or base. Downloads report through a callback. The last methods fit positions designed for a
 * width of 2048 to the visible width.
 */
#include "core/CommonManager.h"

#include <tinyxml2.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

#include "ble/BleReplyMessageData.h"
#include "ble/BlueCommon.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/AppSettings.h"
#include "core/KelTool.h"
#include "core/PackageInstall.h"
#include "core/PhoneLocale.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/network/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "net/KelHttpClient.h"
#include "net/RequestClock.h"

namespace {

CommonManager* s_instance = nullptr;

const char* const kResourceSuffixes[kLanguageCount] = {"", "_hk", "_en", "_ru", "_sp"};

constexpr float kDesignWidth = 2048.0f;
constexpr float kDesignCentre = 1024.0f;

float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

// Left edge, centre or right edge, whichever side of the design's centre x lies.
float anchoredX(float x, float width) {
    // With a visible width of 2400, 200 stays 200, 1024 becomes 1200, and 1800 becomes 1800 - 2048
    // + 2400 = 2152, still 248 from the right edge.
    if (x < kDesignCentre) return x;
    if (x == kDesignCentre) return width / 2.0f;
    return x - kDesignWidth + width;
}

bool isLanguage(int32_t value) { return value >= 0 && value < kLanguageCount; }

// The attribute "name" of a table entry, mostly its first and only one.
const char* keyOf(const tinyxml2::XMLElement* item) {
    const tinyxml2::XMLAttribute* first = item->FirstAttribute();
    if (first && std::strcmp(first->Name(), "name") == 0) return first->Value();
    return item->Attribute("name");
}

// Bytes a module-query reply must hold (identity in bytes 10 to 16) and a colour reply (10, 11).
constexpr int32_t kModuleReplyLength = 17;
constexpr int32_t kColourReplyLength = 12;
// Bytes a reply must hold to name its sender (byte 5).
constexpr int32_t kSenderIdEnd = 6;

// An optional sign and the leading digits; 0 when there are none; saturates at the int range.
int32_t leadingInt(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at one past INT_MAX, so the next multiplication cannot overflow and "-2147483648"
        // still comes out exact. "12b" gives 12, and "-" gives 0.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int32_t>(value);
}

std::string textOf(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// A server-given firmware name must stay a file of the writable folder itself.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The image comes from a web server: "http://" or "https://" and a host.
bool isWebAddress(const std::string& address) {
    std::string lower;
    for (size_t i = 0; i < address.size() && i < 8; ++i) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(address[i])));
    }
    const size_t scheme = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    return scheme > 0 && address.size() > scheme;
}

// One download with a downloader of its own, kept alive by its callbacks until one has run.
void startDownload(const std::string& address, const std::string& path, const std::string& identifier,
                   const std::string& postData, std::function<void(bool)> done) {
    auto downloader = std::make_shared<engine::Downloader>();
    auto finish = [downloader, done](bool ok) {
        downloader->onFileTaskSuccess = nullptr;
        downloader->onTaskError = nullptr;
        done(ok);
    };
    downloader->onFileTaskSuccess = [finish](const engine::DownloadTask&) { finish(true); };
    downloader->onTaskError = [finish](const engine::DownloadTask&, int, int, const std::string&) { finish(false); };
    downloader->createDownloadFileTask(address, path, identifier, postData);
}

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
        // The pointer is set before init() runs, so a getInstance() call made from within init()
        // gets this object instead of creating another.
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
    // The flag makes the phone's language count once: later starts use the stored number, so a
    // language the user picked is not overwritten. A phone language that languageOfPhone() does
    // not know leaves the number read above.
    if (!store->getBoolForKey("phoneLanguage", false)) {
        store->setBoolForKey("phoneLanguage", true);
        int32_t chosen = languageOfPhone(PhoneLocale::getCurrentLanguage());
        if (chosen >= 0) language = chosen;
        store->setIntegerForKey("language", language);
    }

    region = store->getIntegerForKey("region", REGION_HK);
    // Also done once. Unlike the language, the region is replaced here whatever was stored: group
    // 3 gives REGION_RU and every other group REGION_HK.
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
    // A stored value outside the tables would index past them.
    const int32_t chosen = isLanguage(language) ? language : LANGUAGE_CH;
    std::string path = "res/" + languageFiles[chosen];
    engine::log("file = %s", path.c_str());

    auto* files = engine::FileUtils::getInstance();
    const bool exists = files->isFileExist(path);
    if (exists && readLanguageTable(path)) return;
    // A table that does not read counts as missing. Should the Chinese one not read either, any
    // other table is better than dialogs without a title or a text.
    std::vector<int32_t> fallbacks = {LANGUAGE_CH};
    for (int32_t other = 0; other < kLanguageCount; ++other) {
        if (other != LANGUAGE_CH) fallbacks.push_back(other);
    }
    for (int32_t fallback : fallbacks) {
        // A file that exists but failed has already been read, so its language is passed over; a
        // missing one is tried here under the name without "res/". With Russian chosen and its
        // file unreadable, the order is 0, 1, 2, 4.
        if (exists && fallback == chosen) continue;
        if (!readLanguageTable(languageFiles[fallback])) continue;
        if (exists || fallback != LANGUAGE_CH) {
            engine::log("language table %s does not read; using %s", path.c_str(), languageFiles[fallback].c_str());
        }
        return;
    }
    textMap.clear();
    engine::log("language table %s does not read, nor does any other; texts stay empty", path.c_str());
}

// The table becomes the file's when it parses and names at least one entry; it is left empty
// otherwise.
bool CommonManager::readLanguageTable(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = nullptr;
    if (!text.empty() && doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS) root = doc.RootElement();
    if (!root) {
        textMap.clear();
        return false;
    }
    // The tables of all languages hold about as many entries: the last one's count sizes the next.
    textMap.refill(textMap.size());
    for (const auto* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const char* name = keyOf(item);
        if (!name || !*name) continue;
        const char* value = item->GetText();
        // A later element of the same name replaces the earlier value.
        textMap.put(name, value ? value : "");
    }
    return !textMap.empty();
}

void CommonManager::loadingRegion() {
    if (region < 0 || region >= kRegionCount) return;
    baseHttp = AppSettings::getInstance()->getApiBase(region);
}

// The result refers into the table or to one shared empty text, so an unknown key still yields a
// valid reference. Copy it before calling loadingLangue(), which rebuilds the table.
const std::string& CommonManager::getStringByName(const std::string& key) const {
    static const std::string missing;
    const std::string* found = textMap.find(key);
    return found ? *found : missing;
}

std::string CommonManager::getResByName(const std::string& name) const { return getResByName(name, "png"); }

// "btn" with "png" becomes "btn.png" in simplified Chinese and "btn_en.png" in English. With a
// language number outside the tables the bare name comes back, without an extension.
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
    // Stored before the report, so a reporter that sets the same number again returns at the test
    // above instead of looping.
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

// Adds the module named by a query reply; false for a reply that is too short or a serial already
// listed. The serial is bytes 10 to 15, each converted by KelTool, then byte 16 in plain decimal.
// isAlive() compares it as text, so changing the format would stop duplicates from being found.
bool CommonManager::addDevice(const BleReplyMessageData& reply) {
    if (!reply.data || reply.length < kModuleReplyLength) return false;
    const unsigned char* b = reply.data;
    std::string sn;
    for (int i = 10; i <= 15; ++i) {
        sn += KelTool::intToString(b[i]);
        engine::log("sn = %s", sn.c_str());
    }
    sn += std::to_string(b[16]);
    engine::log("sn = %s", sn.c_str());
    KelTool::kelLog("sn == %s", sn.c_str());
    if (isAlive(sn)) return false;
    DeviceInfo info;
    info.sn = sn;
    // The next position serves as a first id, 3 for a list of two. changeId() puts the id from a
    // reply into the last entry, so it has to run for this module before another is added.
    info.id = static_cast<int32_t>(deviceList.size()) + 1;
    info.colorId = 0;
    info.colorId2 = 0;
    // Bytes 1, 2 and 35 give 1000 + 20 + 3 = 1023, as the division drops the last digit of byte
    // 12.
    info.type = b[10] * 1000 + b[11] * 10 + b[12] / 10;
    deviceList.push_back(info);
    return true;
}

void CommonManager::changeColor(const BleReplyMessageData& reply) {
    if (!reply.data || reply.length < kColourReplyLength) return;
    const unsigned char* b = reply.data;
    for (DeviceInfo& device : deviceList) {
        if (device.id != b[5]) continue;
        device.colorId = b[10];
        device.colorId2 = b[11];
        if (motorColorHandler_) {
            // Called through a copy, so the running function survives a handler that replaces
            // motorColorHandler_. The loop is left right afterwards, which matters because a
            // handler may also change the list.
            const MotorColorHandler handler = motorColorHandler_;
            handler(b[10]);
        }
        return;
    }
}

void CommonManager::changeColor(int32_t id, int32_t colorId) {
    for (DeviceInfo& device : deviceList) {
        if (device.id != id) continue;
        device.colorId = colorId;
        device.colorId2 = 0;
        return;
    }
}

void CommonManager::changeId(const BleReplyMessageData& reply) {
    if (!reply.data || reply.length < kSenderIdEnd || deviceList.empty()) return;
    deviceList.back().id = reply.data[5];
}

void CommonManager::addDevice(int32_t colorId) {
    DeviceInfo info;
    info.colorId = colorId;
    deviceList.push_back(info);
}

// An id no module has gives a default DeviceInfo. Ids are not kept unique here, so of two equal
// ones the earlier entry is found.
DeviceInfo CommonManager::getDeviceInfo(int32_t id) const {
    for (const DeviceInfo& device : deviceList) {
        if (device.id == id) return device;
    }
    return DeviceInfo();
}

DeviceInfo CommonManager::getDeviceInfo(int64_t id) const {
    // Without this test the cast could turn 4294967297 into 1 and find module 1.
    if (id < INT32_MIN || id > INT32_MAX) return DeviceInfo();
    return getDeviceInfo(static_cast<int32_t>(id));
}

std::vector<DeviceInfo> CommonManager::getDeviceByType(int32_t type) const {
    std::vector<DeviceInfo> out;
    for (const DeviceInfo& device : deviceList) {
        if (device.type == type) out.push_back(device);
    }
    return out;
}

void CommonManager::setVersion(int32_t id, const VersionCode& version) {
    if (id == -1) return;
    for (DeviceInfo& device : deviceList) {
        if (device.id == id) {
            device.version = version;
            return;
        }
    }
}

VersionCode CommonManager::getVersionCode(FirmwareModule module, int32_t id) const {
    if (module == FIRMWARE_CONTROLLER) return sysVersion;
    if (module == FIRMWARE_MODULE && id != -1) {
        for (const DeviceInfo& device : deviceList) {
            if (device.id == id) return device.version;
        }
    }
    return VersionCode();
}

bool CommonManager::isAlive(const std::string& sn) const {
    for (const DeviceInfo& device : deviceList) {
        if (device.sn == sn) return true;
    }
    return false;
}

// Missing texts become empty and a missing module number becomes 0. Entries are appended without a
// check for duplicates, and getFirmwareByType() returns the first match, so an earlier offer for
// the same module hides a later one.
void CommonManager::addFirmware(const engine::ValueMap& map) {
    FirmInfo info;
    auto module = map.find("firmware_module");
    info.firmware_module = module == map.end() ? 0 : module->second.asInt();
    info.module_name = textOf(map, "module_name");
    info.module_en_name = textOf(map, "module_en_name");
    info.firm_version = textOf(map, "firm_version");
    info.file_name = textOf(map, "file_name");
    info.down_address = textOf(map, "down_address");
    // The reply reader hands the server's "updata_content" over as "content".
    info.content = textOf(map, "content");
    firmInfoList.push_back(info);
}

FirmInfo CommonManager::getFirmwareByType(FirmwareModule module) const {
    for (const FirmInfo& info : firmInfoList) {
        if (info.firmware_module == module) return info;
    }
    return FirmInfo();
}

// False when there is no offer or it has no version. The controller is compared by sysVersion, any
// other module by the first entry of the module list, or by a default VersionCode when that list
// is empty. Any difference counts, a lower offered version included.
bool CommonManager::checkFirmwareUpdate(FirmwareModule module) {
    const FirmInfo info = getFirmwareByType(module);
    if (info.firm_version.empty()) return false;
    VersionCode installed;
    if (module == FIRMWARE_CONTROLLER) {
        installed = getSysVersion();
    } else if (!deviceList.empty()) {
        installed = deviceList.front().version;
    }
    const VersionCode offered = getVersionCodeByStr(info.firm_version);
    engine::log("infocode.1 = %d 2= %d. 3 = %d 4 = %d", offered.part1, offered.part2, offered.part3, offered.part4);
    return offered != installed;
}

// "1.2.3" becomes 0, 1, 2, 3 and "1.2" becomes 0, 1, 2, 0. The first part is not read from the
// text, and pieces after the third are ignored.
VersionCode CommonManager::getVersionCodeByStr(const std::string& text) {
    std::vector<std::string> pieces;
    split(text, ".", pieces);
    VersionCode code;
    code.part1 = 0;
    code.part2 = pieces.size() > 0 ? leadingInt(pieces[0]) : 0;
    code.part3 = pieces.size() > 1 ? leadingInt(pieces[1]) : 0;
    code.part4 = pieces.size() > 2 ? leadingInt(pieces[2]) : 0;
    return code;
}

void CommonManager::split(const std::string& text, const std::string& separator, std::vector<std::string>& list) {
    // An empty separator would match without moving start, so the loop below would not end.
    if (separator.empty()) {
        list.push_back(text);
        return;
    }
    // Appends to list without clearing it. Neighbouring separators give empty pieces: "a..b" split
    // at "." adds "a", "" and "b".
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        list.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    list.push_back(text.substr(start));
}

void CommonManager::downFirmware(const FirmInfo& info, DownloadCallback callback) {
    if (!isPlainFileName(info.file_name)) {
        engine::log("downFirmware: refused file name \"%s\"", info.file_name.c_str());
        if (callback) callback(false);
        return;
    }
    if (!isWebAddress(info.down_address)) {
        engine::log("downFirmware: refused address");
        if (callback) callback(false);
        return;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + info.file_name;
    // An older image of that name is removed first, so the size test after the download cannot
    // mistake it for the new one.
    if (files->isFileExist(path)) files->removeFile(path);
    // The callback holds its own copy of the path and no pointer to the manager, so neither info
    // nor the manager has to outlive the download.
    startDownload(info.down_address, path, info.module_name, "", [callback, path](bool ok) {
        auto* files = engine::FileUtils::getInstance();
        // An empty image can never be flashed.
        if (ok && files->getFileSize(path) <= 0) {
            files->removeFile(path);
            ok = false;
        }
        if (callback) callback(ok);
        if (ok) engine::log("downFirmware: %s", path.c_str());
    });
}

// With flag set, the request carries a signed form and the finished file is installed as a
// package; without it the form is empty and the file is left as downloaded.
void CommonManager::downFile(const std::string& name, const std::string& address, DownloadCallback callback,
                             bool flag) {
    engine::log("downfile name = %s", name.c_str());
    if (!KelTool::isSafeEntryName(name)) {
        engine::log("downFile: refused name \"%s\"", name.c_str());
        if (callback) callback(false);
        return;
    }
    std::string postData;
    if (flag) {
        // The form carries the auth code, so it is never logged.
        const std::string time = std::to_string(RequestClock::now());
        postData = KelHttpClient::signedForm("CourseDownload", "downloads", time,
                                             {"user_id=1", "id=2", "date=" + time});
    }
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    startDownload(address, path, name, postData, [callback, path, flag](bool ok) {
        if (ok) {
            engine::log("downFile: %s", path.c_str());
            // A package that does not unpack is a failed download.
            if (flag && !PackageInstall::install(path, KelTool::basename(path) + "/")) ok = false;
        }
        if (callback) callback(ok);
    });
}

// An index past the end is ignored, so an outdated one does no harm to the list.
void CommonManager::setNoticeReady(size_t index, bool ready) {
    if (index < noticeList.size()) noticeList[index].isReady = ready;
}

bool CommonManager::getNoticeIsReady() const {
    for (const NoticeInfo& notice : noticeList) {
        if (notice.isReady) return true;
    }
    return false;
}

// Sends a colour command for a listed module and records the colour at once, without waiting for a
// reply. An unknown id sends nothing.
void CommonManager::setColor(int id, int colorId) {
    DeviceInfo* device = nullptr;
    for (DeviceInfo& d : deviceList) {
        if (d.id == id) {
            device = &d;
            break;
        }
    }
    if (!device || device->id == -1) return;
    unsigned char frame[12] = {0x50, 0x02, 0x0C, 0x00, static_cast<unsigned char>(id), 0x00, 0x01, 0x02, 0x02, 0x01,
                               static_cast<unsigned char>(colorId), 0x00};
    // Byte 3 makes the XOR of all twelve bytes zero. 0x5E is the XOR of the fixed ones, so
    // changing a fixed byte needs a new constant. Id 1 and colour 3 give 0x01 ^ 0x03 ^ 0x5E =
    // 0x5C.
    frame[3] = static_cast<unsigned char>(frame[4] ^ frame[10] ^ 0x5E);
    BlueService::getInstance()->sendBytes(frame, 12);
    // The write may have changed the list (a "sendData" listener); look the module up again.
    for (DeviceInfo& d : deviceList) {
        if (d.id == id) {
            d.colorId = colorId;
            d.colorId2 = 0;
            break;
        }
    }
}

void CommonManager::changeVoice(int value) {
    const unsigned char v = static_cast<unsigned char>(value);
    // Same rule as in setColor(): 0x52 is the XOR of the fixed bytes, so value 5 gives 0x57 in
    // byte 3 and the whole frame comes to zero. In both frames byte 2 equals the frame's length.
    unsigned char frame[11] = {0x50, 0x02, 0x0B, static_cast<unsigned char>(v ^ 0x52), 0x00, 0x00,
                               0x01, 0x02, 0x01, 0x09, v};
    BlueService::getInstance()->sendBytes(frame, 11);
}

void CommonManager::changeSpeed(int port, int speed) { BlueDataManager::getInstance()->sendScrathData(port, speed); }

// Takes one step per call: the first requirement not met, in the order Bluetooth, GPS, location
// permission, is asked for and the method returns. Nothing here resumes it, so it has to be called
// again to get further. With all met, an existing connection leads to the disconnect dialog, and
// otherwise the scan host goes onto the running scene.
void CommonManager::initBlue() {
    BlueService* service = BlueService::getInstance();
    if (!service->isBluetoothEnable()) {
        service->enableBluetooth();
        return;
    }
    if (!service->isGPSEnable()) {
        service->enableGPS();
        return;
    }
    if (!service->checkLocationPermission()) {
        service->requestLocationPermission();
        return;
    }
    if (service->getIsConnected()) {
        // The answer goes through getInstance() rather than a captured this, so it does not depend
        // on the present object still existing.
        service->showDialog(getStringByName("toast"), getStringByName("ble_disconnect_initiative"),
                            [](int button) { CommonManager::getInstance()->onDisconnectConfirmed(button); }, false,
                            "dialog");
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    BlueCommon* host = BlueCommon::create(BLUE_TYPE_SCAN);
    if (scene && host) scene->addChild(host, 1);
}

void CommonManager::onDisconnectConfirmed(int button) {
    if (button == 1) BlueService::getInstance()->disconnect();
}
// Turns a design position into a visible one. With a width of 2400 and no anchoring, 512 scales to
// 600; with toRight, 1800 becomes 2152; otherwise anchoredX() picks the side. toRight has no
// effect unless anchored is set.
engine::Vec2 CommonManager::changePos(const engine::Vec2& pos, bool anchored, bool toRight) const {
    float width = visibleWidth();
    if (!anchored) return {pos.x / kDesignWidth * width, pos.y};
    if (toRight) return {pos.x - kDesignWidth + width, pos.y};
    return {anchoredX(pos.x, width), pos.y};
}

// Scales like changePos(), then shifts so that the design centre stays at 1024: for a width of
// 2400, 512 becomes 600 - 1200 + 1024 = 424.
engine::Vec2 CommonManager::adapPos(const engine::Vec2& pos) const {
    float width = visibleWidth();
    return {pos.x / kDesignWidth * width - width / 2.0f + kDesignCentre, pos.y};
}

// The shift of adapPos() without its scaling: for a width of 2400, 512 becomes 336, and the
// visible centre 1200 becomes 1024.
engine::Vec2 CommonManager::convertPos(const engine::Vec2& pos) const {
    return {pos.x + kDesignCentre - visibleWidth() / 2.0f, pos.y};
}

// Scales from the current positions, so it should run once per layout: for a width of 2400, a
// second call would take 512 from 600 on to 703.125. With recursive set, every descendant also
// gets the full visible size.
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

// Moves the direct children only and resizes nothing. It too starts from the current positions, so
// at widths other than 2048 a second call would shift right-hand children again.
void CommonManager::changeCsbTitle(engine::Node* node) const {
    if (!node) return;
    float width = visibleWidth();
    for (engine::Node* child : node->getChildren()) {
        child->setPositionX(anchoredX(child->getPositionX(), width));
    }
}
