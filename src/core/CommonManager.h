#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/AppConstants.h"
#include "core/DeviceInfo.h"
#include "core/FirmInfo.h"
#include "core/NoticeInfo.h"
#include "core/QuestionInfo.h"
#include "core/VersionCode.h"

// The app-wide state: the UI string table of the current language, the language and server
// region (taken from the phone on the first run, then from the user's choice), the region's API
// base, the dialog z-order counter, the controller's serial number and the lists of modules,
// firmware images, FAQ entries and notices. Main thread only.
class CommonManager {
public:
    // Reports a new controller serial number to the server; set by the server client.
    using SerialReporter = std::function<void(const std::string& sn)>;

    // The first call builds the hub (stored and first-run language and region), then runs init().
    static CommonManager* getInstance();
    // Tests: drops the hub so that the next getInstance() is a fresh start of the app.
    static void destroyInstance();

    virtual ~CommonManager();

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
    // when that file is missing; a language outside 0..4 reads the table of language 0).
    void loadingLangue();
    // The API base of `region`; a region outside 0..2 leaves the base as it is.
    void loadingRegion();
    // The text of `key`; a key the table lacks gives "" and is remembered as "".
    std::string getStringByName(const std::string& key);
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

    // Read and written directly by screens.
    int32_t dialogZOrder = 100;  // raised by one before each dialog or top-level layer is added
    int32_t language = LANGUAGE_CH;
    int32_t region = REGION_HK;

protected:
    CommonManager();

private:
    std::map<std::string, std::string> textMap;
    std::vector<DeviceInfo> deviceList;
    std::vector<FirmInfo> firmInfoList;
    std::vector<QuestionInfo> questionList;
    std::vector<NoticeInfo> noticeList;
    VersionCode sysVersion;
    VersionCode voiceVersion;
    std::string mainSN;
    std::string baseHttp;
    SerialReporter serialReporter_;
};
