#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/AppConstants.h"
#include "core/DeviceInfo.h"
#include "core/FirmInfo.h"
#include "core/FirmwareModule.h"
#include "core/NoticeInfo.h"
#include "core/QuestionInfo.h"
#include "core/TextTable.h"
#include "core/VersionCode.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"

class BleReplyMessageData;

namespace engine {
class Node;
}

// The app-wide state: the UI string table of the current language, the language and server
// region (taken from the phone on the first run, then from the user's choice), the region's API
// base, the dialog z-order counter, the controller's serial number and the lists of modules,
// firmware images, FAQ entries and notices. Main thread only.
class CommonManager : public engine::Ref {
public:
    // Reports a new controller serial number to the server; set by the server client.
    using SerialReporter = std::function<void(const std::string& sn)>;
    // Tells the block editor a module reported its colour; set by the editor.
    using MotorColorHandler = std::function<void(int colorId)>;
    using DownloadCallback = std::function<void(bool success)>;

    // The first call builds the hub (stored and first-run language and region), then runs init().
    static CommonManager* getInstance();
    // Tests: drops the hub so that the next getInstance() is a fresh start of the app.
    static void destroyInstance();

    ~CommonManager() override;

    // Loads the string table and takes the API base of the region; always true.
    virtual bool init();
    virtual std::vector<DeviceInfo> getDeviceList() const;
    virtual void setDeviceList(const std::vector<DeviceInfo>& list);
    virtual std::vector<FirmInfo> getFirmInfoList() const;
    virtual void setFirmInfoList(const std::vector<FirmInfo>& list);
    virtual std::vector<QuestionInfo> getQuestionList() const;
    virtual void setQuestionList(const std::vector<QuestionInfo>& list);
    virtual std::vector<NoticeInfo> getNoticeList() const;
    virtual void setNoticeList(const std::vector<NoticeInfo>& list);
    virtual VersionCode getSysVersion() const;
    virtual void setSysVersion(const VersionCode& version);
    virtual VersionCode getVoiceVersion() const;
    virtual void setVoiceVersion(const VersionCode& version);
    virtual std::string getBaseHttp() const;
    virtual void setBaseHttp(const std::string& base);

    // Rebuilds the string table from the table file of `language` under "res" ("data/ch.xml"
    // when that file is missing or does not read, then any other table that reads; a language
    // outside 0..4 reads the table of language 0).
    void loadingLangue();
    // The API base of `region`; a region outside 0..2 leaves the base as it is.
    void loadingRegion();
    // The text of `key`; "" for a key the table lacks. Good until the table is loaded again.
    const std::string& getStringByName(const std::string& key) const;
    // name + language suffix + ".png"; `name` unchanged for a language outside 0..4.
    std::string getResByName(const std::string& name) const;
    // name + language suffix + "." + extension; `name` unchanged for a language outside 0..4.
    std::string getResByName(const std::string& name, const std::string& extension) const;
    // Set and store; neither reloads anything.
    void setLangueType(LangueType type);
    void setRegionType(RegionType type);
    // A serial number other than the current one is kept and reported; an equal one does nothing.
    void setMainSN(const std::string& sn);
    std::string getMainSN() const { return mainSN; }
    void setSerialReporter(SerialReporter reporter) { serialReporter_ = std::move(reporter); }

    // --- modules reported by the controller
    // Adds the module of a module-query reply (serial in bytes 10 to 16); false, adding nothing,
    // when that serial is listed or the reply is too short to hold it.
    bool addDevice(const BleReplyMessageData& reply);
    // The module whose id is reply byte 5 takes colour byte 10 and second colour byte 11.
    void changeColor(const BleReplyMessageData& reply);
    // The module with this id takes the colour; its second colour is cleared. Nothing is sent.
    void changeColor(int32_t id, int32_t colorId);
    // The last listed module takes reply byte 5 as its id; nothing for an empty list or a reply
    // too short to hold it.
    void changeId(const BleReplyMessageData& reply);
    // Appends a module of that colour with no serial, id -1 and type -1.
    void addDevice(int32_t colorId);
    // The number of listed modules.
    int32_t getId() const { return static_cast<int32_t>(deviceList.size()); }
    void clearDevice() { deviceList.clear(); }
    // The first module with this id, else the empty record (id -1, type -1).
    DeviceInfo getDeviceInfo(int32_t id) const;
    // The same for a 64-bit id; one outside the 32-bit range matches no module.
    DeviceInfo getDeviceInfo(int64_t id) const;
    std::vector<DeviceInfo> getDeviceByType(int32_t type) const;
    void setVersion(int32_t id, const VersionCode& version);
    // 3: the controller's version; 1 with an id: that module's; otherwise all 0.
    VersionCode getVersionCode(FirmwareModule module, int32_t id) const;
    bool isAlive(const std::string& sn) const;
    void setMotorColorHandler(MotorColorHandler handler) { motorColorHandler_ = std::move(handler); }

    // --- firmware offered by the server
    // Appends one entry of the server's firmware list.
    void addFirmware(const engine::ValueMap& map);
    void clearFirmware() { firmInfoList.clear(); }
    // The first entry for that kind, else an empty record.
    FirmInfo getFirmwareByType(FirmwareModule module) const;
    // True when an offer exists and differs from the installed version (an older one counts).
    bool checkFirmwareUpdate(FirmwareModule module);
    // "a.b.c" gives {0, a, b, c}; missing pieces are 0, pieces after the third are ignored.
    static VersionCode getVersionCodeByStr(const std::string& text);
    // Appends the pieces of `text` between separators, empty ones included.
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& list);
    // Downloads the image into the writable folder under its file_name, which must be a plain
    // file name; the callback (when set) gets true once a non-empty image is stored.
    void downFirmware(const FirmInfo& info, DownloadCallback callback);
    // Downloads `address` into the writable folder under `name` (no absolute name, no ".."
    // component). With `flag` the signed course form is posted and the package installed into its
    // folder (see PackageInstall).
    // The callback, when set, gets the outcome.
    void downFile(const std::string& name, const std::string& address, DownloadCallback callback, bool flag);

    // --- notices
    void setNoticeReady(size_t index, bool ready);
    bool getNoticeIsReady() const;

    // --- direct robot commands and the connection entry
    // Writes the module-colour frame at once and records the colour; nothing for an unlisted id.
    void setColor(int id, int colorId);
    // Writes the controller's volume frame.
    void changeVoice(int value);
    // Queues a raw speed message on channel `port`.
    void changeSpeed(int port, int speed);
    // The title bar's Bluetooth button: asks for Bluetooth, location and permission in turn, then
    // offers to disconnect a connected robot or opens the connection host.
    void initBlue();
    void onDisconnectConfirmed(int button);
    // Layout for the 2048-wide design, W being the director's visible width at the call; only x
    // changes. Not anchored: x / 2048 * W. Anchored to the right: x - 2048 + W. Anchored, not to
    // the right: x below 1024 stays, 1024 becomes W / 2, above 1024 becomes x - 2048 + W.
    engine::Vec2 changePos(const engine::Vec2& pos, bool anchored, bool toRight) const;
    // x / 2048 * W - W / 2 + 1024: spread over the visible width, in a centred 2048-wide layout.
    engine::Vec2 adapPos(const engine::Vec2& pos) const;
    // x + 1024 - W / 2: from the visible left edge into a centred 2048-wide layout.
    engine::Vec2 convertPos(const engine::Vec2& pos) const;
    // Gives the node the visible size and spreads each child's x (x / 2048 * W); with `recursive`
    // each child is treated the same way in turn.
    void changeCsb(engine::Node* node, bool recursive) const;
    // Keeps each child at the left edge, the centre or the right edge (the anchored rule).
    void changeCsbTitle(engine::Node* node) const;

    // Read and written directly by screens.
    int32_t dialogZOrder = 100;  // raised by one before each dialog or top-level layer is added
    int32_t language = LANGUAGE_CH;
    int32_t region = REGION_HK;

protected:
    CommonManager();

private:
    bool readLanguageTable(const std::string& path);

    TextTable textMap;
    std::vector<DeviceInfo> deviceList;
    std::vector<FirmInfo> firmInfoList;
    std::vector<QuestionInfo> questionList;
    std::vector<NoticeInfo> noticeList;
    VersionCode sysVersion;
    VersionCode voiceVersion;
    std::string mainSN;
    std::string baseHttp;
    SerialReporter serialReporter_;
    MotorColorHandler motorColorHandler_;
};
