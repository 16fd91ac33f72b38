#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ble/BaseBlueLayer.h"
#include "ble/ReplyTimeOutType.h"

class BleReplyMessageData;

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

// The connect-and-initialise screen ("res/csb/ble/bluetoothConnet.csb"), second inner screen of the
// connection host. Once the link is fully connected and has reported "dataInterWork" it resets the
// modules, numbers them one by one as they answer the query (ids 1, 2, ... in answer order), reads
// each one's colour, the controller's version and each module's version, then finish(): serial
// request, keep-alive on, the update offers and the analytics, and the finished callback (or its
// own removal).
//
// It acts only on the answer to the request it has in flight, and only once that request was
// written: late, doubled or foreign replies change nothing. An answer too short to read, or from
// another module, is asked again up to kMaxReasks times and then counts as that request's
// time-out. The enumeration ends, as on a query time-out, after kMaxIdleAnswers answers in a row
// that add no module, or at kMaxModules modules. A watchdog ends the flow as a lost link after
// kWatchdogSeconds without progress (paused while a battery dialog waits for its answer).
class BlueConnet : public BaseBlueLayer {
public:
    static constexpr const char* kLayout = "res/csb/ble/bluetoothConnet.csb";
    static constexpr float kWatchdogSeconds = 15.0f;
    static constexpr int kMaxReasks = 3;
    static constexpr int kMaxIdleAnswers = 10;
    static constexpr int kMaxModules = 254;

    // The request the flow waits on.
    struct Request {
        ReplyTimeOutType kind = REPLY_NONE;
        int moduleId = 0;   // the module asked (colour, version; the id given for setId)
        int replyKey = 0;   // group * 10000 + command of its answer
        bool written = false;
        int reasks = 0;
        std::array<unsigned char, 7> identity{};  // setId's
    };

    // Null when the layout does not load.
    static BlueConnet* create();
    BlueConnet();
    ~BlueConnet() override;

    bool init() override;
    void initUI() override;
    void eventCallback(engine::EventCustom* event) override;
    void onEnterTransitionDidFinish() override;

    // The flow's steps.
    void reset();
    void chaxun();
    void getAllColor();
    void getColor();
    void finish();
    void setBlueName(const std::string& name);
    void peizhi();
    void getVersion() {}
    void finishSetting();

    void setFinished(std::function<void()> finished) { finished_ = std::move(finished); }
    bool getStarted() const { return started; }
    int getVersionIndex() const { return versionIndex; }
    int getColourIndex() const { return colourIndex; }
    const Request& getRequest() const { return request_; }
    // Seconds since the flow last moved on.
    float getIdleSeconds() const { return idle_; }
    bool isAwaitingBattery() const { return awaitingBattery_; }

private:
    void tick(float dt);
    void tryStart();
    void progress() { idle_ = 0.0f; }
    void ask(ReplyTimeOutType kind, int moduleId = 0);
    void send(const Request& request);
    void noteWritten(const unsigned char* bytes);
    void onReply(const BleReplyMessageData& reply);
    void onTimeOut(int type);
    void reask();
    void endEnumeration();
    void linkLost();
    void batteryDialog(const char* key);
    void dialog(const char* key, std::function<void(int)> callback, const char* okKey = nullptr);
    void record(int value);
    void status(const char* key);
    int moduleCount() const;

    std::function<void()> finished_;
    engine::ui::Text* statusText = nullptr;
    std::array<unsigned char, 7> pendingIdentity{};
    bool hasPendingIdentity = false;
    bool started = false;
    int versionIndex = 0;
    int colourIndex = 0;

    bool interWork_ = false;
    bool ending_ = false;
    bool awaitingBattery_ = false;
    float idle_ = 0.0f;
    int idleAnswers_ = 0;
    Request request_;
};
