#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ble/BaseBlueLayer.h"
#include "ble/FirmwareFrames.h"
#include "core/FirmInfo.h"
#include "core/FirmwareModule.h"

namespace engine {
class ClippingNode;
}
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

// The modal firmware update of the controller (kind 3) or of the module with id 1 (kind 1): check
// frame, image download, begin frame, numbered data frames, finish, run and reset, driven by the
// robot link's events and by timed steps on the layer itself. The link's own traffic (queue and
// keep-alive) is paused from create() until the screen goes.
//
// A reply counts only in the state that awaits it; anything else (other groups, duplicates, other
// commands, short status replies) is logged and changes nothing, so the pending resend or time-out
// bounds every state. Every failure ends in a dialog whose answer closes the screen and in an
// analytics value, and stores no version; success (reply 10) stores the offered version in memory
// and shows "Update complete", also when the target restarts and drops the link meanwhile.
class FirmwareUpdate : public BaseBlueLayer {
public:
    static constexpr const char* kLayout = "res/csb/set/firmwareUpgrade.csb";
    static constexpr const char* kStencil = "res/ui/setting/set_zhezhao_1.png";
    static constexpr const char* kName = "firmwareUpdate";
    // Larger images are refused before anything is sent.
    static constexpr long kMaxImageBytes = 16L * 1024 * 1024;
    // Sends of one control frame, and of the run frame after the first.
    static constexpr int kMaxSends = 4;
    static constexpr float kResendDelay = 0.5f;
    static constexpr float kPieceDelay = 0.03f;
    static constexpr float kDataTimeOut = 1.0f;
    static constexpr float kNextFrameDelay = 0.2f;
    static constexpr float kStepDelay = 0.5f;

    enum class State { Checking, Downloading, Preparing, Transferring, Finishing, Starting, Done, Failed };

    // Pauses the link's queue and keep-alive, then builds the screen for `module` (1 or 3; 2 has a
    // row of its own); autoreleased, not added anywhere. Null, the keep-alive asked back, when it
    // cannot be built.
    static FirmwareUpdate* create(FirmwareModule module);
    ~FirmwareUpdate() override;

    using BaseBlueLayer::init;
    // The layer's init, then initUI, initData(module) and initClick, once each. False without the
    // layout.
    virtual bool init(FirmwareModule module);
    void initUI() override;
    using BaseCsbLayer::initData;
    // The module's firmware record and row of the module table; sends the check frame.
    void initData(FirmwareModule module);
    void initClick() override;
    void eventCallback(engine::EventCustom* event) override;
    void onEnter() override;
    void onExit() override;

    // The frames (each replaces the control frame in flight, or is written at once).
    void checkUpgrade();
    // Reads the downloaded image, cuts it into data frames and sends the begin frame; an image
    // missing, unreadable, empty or over kMaxImageBytes fails the update.
    void checkFile();
    // The image at `path` as data frames; false, with the reason, for a missing, unreadable or empty
    // image or one over kMaxImageBytes.
    static bool loadImage(const std::string& path, const FirmwareFrames::Target& target,
                          FirmwareFrames::DataFrames& frames, std::string& why);
    void beginUpgrade();
    void finishUpgrade();
    // Writes the run frame and schedules its resend or the failure.
    void finishUpdate();
    // The reset frame of the screen's kind; nothing for a kind outside 1 to 3.
    void reset();
    void resetControl();
    void resetSensor();

    // The control frame in flight, up to kMaxSends times kResendDelay apart.
    void sendBleData();
    // The data frame in flight, in 20-byte pieces kPieceDelay apart, with its time-out.
    void sendFirmData();
    // The failure ending, while the layer runs.
    void finish();

    // What the screen stands at.
    State getState() const { return state_; }
    FirmwareModule getModule() const { return module_; }
    const FirmInfo& getFirmInfo() const { return info_; }
    const FirmwareFrames::Target& getTarget() const { return target_; }
    const FirmwareFrames::DataFrames& getDataFrames() const { return frames_; }
    // Data frames the target has accepted.
    size_t getDataIndex() const { return dataIndex_; }
    // Image bytes the target has accepted.
    size_t getBytesTaken() const { return bytesTaken_; }
    int getPercent() const { return percent_; }
    int getSendCount() const { return sendCount_; }
    const std::vector<uint8_t>& getControlFrame() const { return control_; }

    static const char* stateName(State state);

protected:
    FirmwareUpdate() = default;

private:
    // `step` after `delay` seconds, as an action of this layer.
    void later(float delay, std::function<void()> step);
    void resend();
    void record(int value) const;
    // A dialog titled "toast" on the running scene whose answer closes the screen.
    void showClosingDialog(const char* key, bool onlyOk);
    void fail(const char* key, bool onlyOk);
    void onReply(const uint8_t* frame);
    void onDisconnected();
    void acceptCheck();
    void acceptBegin();
    void acceptData(uint8_t status);
    void acceptFinish(uint8_t status);
    void acceptRun();
    // The success ending: the reset frame (unless the link is gone), the version, the dialog.
    void complete(bool linkUp);
    void storeVersion() const;
    void writePiece(size_t piece);
    void resumeKeepAlive();
    void setPercentShown(int percent);
    void ignore(const char* why, const uint8_t* frame) const;

    FirmInfo info_;
    engine::ui::Text* noticeText_ = nullptr;
    engine::ui::Text* percentText_ = nullptr;
    engine::ui::Slider* progress_ = nullptr;
    engine::Node* root_ = nullptr;
    engine::ClippingNode* clip_ = nullptr;

    std::vector<uint8_t> control_;
    FirmwareFrames::DataFrames frames_;
    FirmwareModule module_ = FIRMWARE_CONTROLLER;
    FirmwareFrames::Target target_;
    State state_ = State::Checking;
    int sendCount_ = 0;
    size_t dataIndex_ = 0;
    size_t bytesTaken_ = 0;
    int percent_ = 0;
    // The data frame in flight: its pieces, and how many have been written.
    size_t piecesTotal_ = 0;
    size_t piecesWritten_ = 0;
    // Run frames written since reply 8.
    int runSends_ = 0;
    bool completed_ = false;
    // The resend of the check frame written before the layer ran waits for onEnter.
    bool resendOnEnter_ = false;
    bool keepAliveOwed_ = false;
};
