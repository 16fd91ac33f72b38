/*
 * Runs a firmware transfer as a state machine over a request-and-reply link. Sending a frame also
 * schedules an action on the layer, such as a resend or a time-out, and the awaited reply stops
 * all pending actions before the next step, so an old timer cannot fire in a later state. Control
 * frames share one buffer and one send counter, while data frames are picked by index and written
 * in timed pieces. Failures pass through fail() and success through complete(), and both show the
 * dialog that closes the screen.
 */
#include "settings/FirmwareUpdate.h"

#include <new>

#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/LogSink.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventCustom.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/DataTolstatService.h"
#include "ui/DialogFactory.h"

namespace {

// These are compared with byte 9 of a reply in onReply(), and each is accepted in one state only.
constexpr uint8_t kCheckReply = 2;
constexpr uint8_t kBeginReply = 4;
constexpr uint8_t kDataReply = 6;
constexpr uint8_t kFinishReply = 8;
constexpr uint8_t kRunReply = 10;
// Replies 6 and 8 carry their status in byte 10.
constexpr int kStatusReplyLength = 11;

const std::string& text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }

// Asked before hex dumps are built, so that the strings cost nothing when no one reads the log.
bool logWanted() { return engine::LogSink::getInstance()->wanted(); }

// A step after a delay: what a delay followed by a call does, in one action.
class Later final : public engine::ActionInterval {
public:
    static Later* create(float delay, std::function<void()> step) {
        return engine::createObject<Later>(delay, std::move(step));
    }
    bool init(float delay, std::function<void()> step) {
        step_ = std::move(step);
        return initWithDuration(delay);
    }
    Later* clone() const override { return create(getDuration(), step_); }
    void update(float t) override {
        if (t < 1.0f || fired_) return;
        // Raised before the call, so the step runs once even if update() is called again at the
        // end. The step may itself stop the layer's actions, as resend() does when it ends in
        // fail().
        fired_ = true;
        step_();
    }

private:
    std::function<void()> step_;
    bool fired_ = false;
};

// Writes the pieces of one data frame, piece k once k times the piece delay has passed since it
// started (piece 0 goes before it): as a delay of its own for each piece would, in one action.
class PieceTimer final : public engine::ActionInterval {
public:
    static PieceTimer* create(size_t pieces, std::function<void(size_t)> write) {
        return engine::createObject<PieceTimer>(pieces, std::move(write));
    }
    bool init(size_t pieces, std::function<void(size_t)> write) {
        pieces_ = pieces;
        write_ = std::move(write);
        // Three pieces last 2 * 0.03 = 0.06 seconds: piece 1 is due at 0.03 and piece 2 at 0.06.
        return initWithDuration(pieces > 1 ? static_cast<float>(pieces - 1) * FirmwareUpdate::kPieceDelay : 0.0f);
    }
    PieceTimer* clone() const override { return create(pieces_, write_); }
    void update(float) override {
        // A loop rather than a single test, so a slow frame catches up: if 0.07 seconds pass at
        // once, pieces 1 and 2 are both written, in order.
        while (next_ < pieces_ && getElapsed() >= static_cast<float>(next_) * FirmwareUpdate::kPieceDelay) {
            write_(next_++);
        }
    }

private:
    size_t pieces_ = 0;
    // Starts at 1 because sendFirmData() writes piece 0 itself.
    size_t next_ = 1;
    std::function<void(size_t)> write_;
};

}  // namespace

const char* FirmwareUpdate::stateName(State state) {
    switch (state) {
        case State::Checking: return "checking";
        case State::Downloading: return "downloading";
        case State::Preparing: return "preparing";
        case State::Transferring: return "transferring";
        case State::Finishing: return "finishing";
        case State::Starting: return "starting";
        case State::Done: return "done";
        case State::Failed: return "failed";
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // about a new state that has no name here.
    return "?";
}

FirmwareUpdate* FirmwareUpdate::create(FirmwareModule module) {
    // Comes before the screen is built because init() already sends the check frame.
    BlueDataManager::getInstance()->stopCheckBlueOff();
    auto* screen = new (std::nothrow) FirmwareUpdate();
    if (!screen) {
        BlueDataManager::getInstance()->setCheckBle(true);
        return nullptr;
    }
    // From here the screen gives the keep-alive back, whichever way it goes.
    screen->keepAliveOwed_ = true;
    if (!screen->init(module)) {
        // The destructor turns the keep-alive back on, so this path needs no call of its own.
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

FirmwareUpdate::~FirmwareUpdate() { resumeKeepAlive(); }

void FirmwareUpdate::resumeKeepAlive() {
    // Both onExit() and the destructor come here; the flag lets only the first of them switch the
    // keep-alive on.
    if (!keepAliveOwed_) return;
    keepAliveOwed_ = false;
    BlueDataManager::getInstance()->setCheckBle(true);
}

bool FirmwareUpdate::init(FirmwareModule module) {
    if (!engine::Layer::init()) return false;
    setName(kName);
    setContentSize(engine::Director::getInstance()->getWinSize());
    // The widgets must be found before initData(), which writes the notice text. If the link is
    // already down, initData() leaves the state at Failed with a dialog showing, and init() still
    // returns true.
    initUI();
    if (!root_) return false;
    initData(module);
    initClick();
    return true;
}

void FirmwareUpdate::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, visible.height)) {
        addChild(dim);
    }
    engine::Sprite* stencil = engine::Sprite::create(kStencil);
    clip_ = engine::ClippingNode::create(stencil);
    // Leaving early here or below keeps root_ null, which init() takes as failure.
    if (!clip_) return;
    if (stencil) stencil->setPosition(visible.width * 0.5f, 768.0f);
    // Only where the stencil's alpha is above one half does the content show.
    clip_->setAlphaThreshold(0.5f);
    clip_->setInverted(false);
    addChild(clip_);

    root_ = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!root_) return;
    root_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root_->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    clip_->addChild(root_);

    noticeText_ = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("tx", this));
    engine::Node* background = KelTool::getNodeByName("txbg", this);
    const int language = CommonManager::getInstance()->language;
    if (background && language != LANGUAGE_CH && language != LANGUAGE_HK) {
        // Other scripts need the wider box.
        engine::Size size = background->getContentSize();
        size.width *= 1.4f;
        background->setContentSize(size);
        // A child's position is relative to the box, so the text goes to half the new width: a box
        // of 500 becomes 700 and the text moves to 350. A text outside the box takes the box's own
        // x instead.
        if (noticeText_ && noticeText_->getParent() == background) {
            noticeText_->setPosition(size.width * 0.5f, noticeText_->getPositionY());
        } else if (noticeText_) {
            noticeText_->setPositionX(background->getPositionX());
        }
    }
    // The cast gives null for a missing node as well as for one of another type, and the later
    // uses test for it.
    percentText_ = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("jindu", this));
    if (percentText_) percentText_->setString("0%");
    progress_ = dynamic_cast<engine::ui::Slider*>(KelTool::getNodeByName("progress", this));
    if (progress_) {
        progress_->setTouchEnabled(false);
        progress_->setPercent(0);
    }
    if (auto* upgrade = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("upgrade", this))) {
        upgrade->setString(text("ble_upgrading_toast2"));
    }
}

void FirmwareUpdate::initData(FirmwareModule module) {
    module_ = module;
    info_ = CommonManager::getInstance()->getFirmwareByType(module);
    target_ = FirmwareFrames::targetOf(module);
    if (target_.noticeKey && noticeText_) noticeText_->setString(text(target_.noticeKey));
    // Needs info_ and target_ set above, since the check frame is built from both. It only fills
    // control_; the next call sends it.
    checkUpgrade();
    sendBleData();
}

void FirmwareUpdate::initClick() {
    BaseCsbLayer::initClick();
    for (const char* name : {"deviceConnected", "deviceDisconnected", "sendData", "ReceiveData"}) {
        addBlueEventListener(name);
    }
}

void FirmwareUpdate::onEnter() {
    BaseBlueLayer::onEnter();
    if (resendOnEnter_) {
        resendOnEnter_ = false;
        // A reply may have moved the state on before entry, and then there is nothing left to
        // resend. A failure before entry has already cleared the flag.
        if (state_ == State::Checking) later(kResendDelay, [this] { resend(); });
    }
}

void FirmwareUpdate::onExit() {
    resumeKeepAlive();
    // The base removes the listeners bound to this layer, and only those: screens below keep theirs.
    BaseBlueLayer::onExit();
}

// Since the step is an action of the layer, stopAllActions() cancels it; that is how replies and
// failures drop a pending resend or time-out.
void FirmwareUpdate::later(float delay, std::function<void()> step) { runAction(Later::create(delay, std::move(step))); }

// Values by caller: 0 success, 1 link lost, 2 control frame unanswered, 3 download failed, 4 data
// block refused or a run frame unanswered, 6 no download address, 7 finish refused, 8 image
// unusable, 9 data reply timed out.
void FirmwareUpdate::record(int value) const {
    DataTolstatService::getInstance()->recordCalculateEvent(target_.eventName, value);
}

void FirmwareUpdate::showClosingDialog(const char* key, bool onlyOk) {
    // The dialog may outlive the screen, so its answer must not hold a plain pointer to it.
    engine::WeakPtr<FirmwareUpdate> self(this);
    DialogFactory::getInstance()->showDialog(
        text("toast"), text(key),
        [self](int) {
            if (self) self->removeFromParentAndCleanup(true);
        },
        nullptr, onlyOk, "dialog");
}

void FirmwareUpdate::fail(const char* key, bool onlyOk) {
    // Pending resends and time-outs go first, or they would carry on behind the dialog. Once the
    // state is Failed, onReply() ignores late replies and a lost link brings no second dialog.
    stopAllActions();
    resendOnEnter_ = false;
    state_ = State::Failed;
    showClosingDialog(key, onlyOk);
}

void FirmwareUpdate::finish() {
    if (!isRunning()) return;
    fail("update failed1", true);
}

// --- frames

void FirmwareUpdate::checkUpgrade() {
    control_ = FirmwareFrames::check(target_, CommonManager::getVersionCodeByStr(info_.firm_version));
}

void FirmwareUpdate::beginUpgrade() {
    // Size and XOR come from the loaded image, so frames_ must be built before this.
    control_ = FirmwareFrames::begin(target_, frames_.imageSize(), frames_.imageXor());
}

void FirmwareUpdate::finishUpgrade() {
    control_ = FirmwareFrames::finish(target_, frames_.imageSize(), frames_.imageXor());
}

void FirmwareUpdate::finishUpdate() {
    const std::vector<uint8_t> run = FirmwareFrames::run(target_);
    // Lets onReply() refuse a run reply that comes before any run frame was written.
    ++runSends_;
    later(kStepDelay, [this] {
        record(4);
        // sendCount_ is 0 after the finish reply and grows only with repeats. The run frame is
        // therefore written once and then up to four times more, and the update fails 0.5 seconds
        // after the fifth unanswered one, about 2.5 seconds after the first.
        if (sendCount_ >= kMaxSends) {
            finish();
        } else {
            finishUpdate();
            ++sendCount_;
        }
    });
    BlueService::getInstance()->sendBytes(run.data(), static_cast<int>(run.size()));
}

void FirmwareUpdate::reset() {
    if (module_ < 1 || module_ > 3) return;
    const std::vector<uint8_t> frame = FirmwareFrames::reset(target_.targetId, target_.resetCommand);
    BlueService::getInstance()->sendBytes(frame.data(), static_cast<int>(frame.size()));
}

void FirmwareUpdate::resetControl() {
    // Same target as reset(), but with a fixed command in place of the one in target_.
    const std::vector<uint8_t> frame = FirmwareFrames::reset(target_.targetId, 9);
    BlueService::getInstance()->sendBytes(frame.data(), static_cast<int>(frame.size()));
}

void FirmwareUpdate::resetSensor() {
    const std::vector<uint8_t> frame = FirmwareFrames::reset(target_.targetId, 10);
    BlueService::getInstance()->sendBytes(frame.data(), static_cast<int>(frame.size()));
}

void FirmwareUpdate::checkFile() {
    if (state_ != State::Downloading) {
        engine::log("checkFile: ignored while %s", stateName(state_));
        return;
    }
    std::string why;
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + info_.file_name;
    // The whole image is checked and cut up before the begin frame goes out, so an unusable file
    // never starts a transfer.
    if (!loadImage(path, target_, frames_, why)) {
        KelTool::kelLog("checkFile: %s", why.c_str());
        record(8);
        finish();
        return;
    }
    if (logWanted()) {
        for (size_t i = 0; i < frames_.count(); ++i) {
            engine::log("str == %s", FirmwareFrames::hexGroups(frames_.frame(i), frames_.frameLength(i)).c_str());
        }
        engine::log("bin 大小== %ld", static_cast<long>(frames_.imageSize()));
    }
    // Gives the begin frame its own full count of sends.
    sendCount_ = 0;
    stopAllActions();
    beginUpgrade();
    // Set before the send: sendBleData() can end in fail(), and a state written after it would
    // overwrite Failed.
    state_ = State::Preparing;
    sendBleData();
}

bool FirmwareUpdate::loadImage(const std::string& path, const FirmwareFrames::Target& target,
                               FirmwareFrames::DataFrames& frames, std::string& why) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        why = "no image at " + path;
        return false;
    }
    const long size = files->getFileSize(path);
    // Tested before the file is read, so an oversized image is never loaded into memory. Exactly
    // 16777216 bytes is still accepted.
    if (size <= 0 || size > kMaxImageBytes) {
        why = "image of " + std::to_string(size) + " bytes";
        return false;
    }
    const engine::FileUtils::Data data = files->getDataFromFile(path);
    // Catches a failed or partial read, whose bytes would otherwise be cut into frames as if
    // complete.
    if (static_cast<long>(data.size()) != size) {
        why = "image unreadable";
        return false;
    }
    frames.build(target, data.data(), data.size());
    return true;
}

// --- sending

void FirmwareUpdate::sendBleData() {
    if (!BlueService::getInstance()->getIsConnected()) {
        fail("update failed2", false);
        return;
    }
    // Counts sends already made. Without a reply they go out at 0, 0.5, 1.0 and 1.5 seconds, and
    // the fifth call at 2.0 seconds gives up.
    if (sendCount_ >= kMaxSends) {
        KelTool::kelLog("%s", text("Send bleData").c_str());
        record(2);
        finish();
        return;
    }
    ++sendCount_;
    // Before the layer runs its actions wait, keeping it alive: the first resend starts on entry.
    if (isRunning()) {
        later(kResendDelay, [this] { resend(); });
    } else {
        resendOnEnter_ = true;
    }
    BlueService::getInstance()->sendBytes(control_);
}

void FirmwareUpdate::resend() {
    // The same control_ bytes go out again, so a new control frame must be stored there before its
    // first send.
    KelTool::kelLog("try again");
    KelTool::kelLog("fucid = %2d", control_.size() > 9 ? control_[9] : 0);
    sendBleData();
}

void FirmwareUpdate::sendFirmData() {
    if (!BlueService::getInstance()->getIsConnected()) {
        record(1);
        fail("update failed2", true);
        return;
    }
    // Byte 2 of a frame holds its full length, so one frame has at most 255 bytes.
    const size_t length = frames_.frame(dataIndex_)[2];
    piecesTotal_ = FirmwareFrames::pieceCount(length);
    piecesWritten_ = 0;
    // A frame of one piece needs no timer, as the writePiece(0) below sends all of it.
    if (piecesTotal_ > 1) runAction(PieceTimer::create(piecesTotal_, [this](size_t k) { writePiece(k); }));
    // Covers the time the pieces take plus one second for the reply: three pieces give 3 * 0.03 +
    // 1.0 = 1.09 seconds. A data frame is not resent, so running out ends the update.
    later(static_cast<float>(piecesTotal_) * kPieceDelay + kDataTimeOut, [this] {
        record(9);
        fail("update failed4", true);
    });
    writePiece(0);
}

void FirmwareUpdate::writePiece(size_t piece) {
    const uint8_t* frame = frames_.frame(dataIndex_);
    const size_t length = frame[2];
    // Pieces start at multiples of the piece size, and the last may be shorter: a frame of 50
    // bytes goes out as 20, 20 and 10.
    const size_t count = FirmwareFrames::pieceLength(length, piece);
    const uint8_t* bytes = frame + piece * FirmwareFrames::kPieceSize;
    if (logWanted()) engine::log("printByteArray str=%s", FirmwareFrames::hexGroups(bytes, count).c_str());
    // onReply() compares this with piecesTotal_ to tell whether the block has fully gone out.
    ++piecesWritten_;
    BlueService::getInstance()->sendBytes(bytes, static_cast<int>(count));
}

// --- replies

void FirmwareUpdate::eventCallback(engine::EventCustom* event) {
    if (!event) return;
    const std::string& name = event->getEventName();
    if (name == "ReceiveData") {
        // The event's user data is read as raw frame bytes; a null pointer is turned away in
        // onReply().
        onReply(static_cast<const uint8_t*>(event->getUserData()));
    } else if (name == "deviceDisconnected") {
        onDisconnected();
    }
}

void FirmwareUpdate::ignore(const char* why, const uint8_t* frame) const {
    if (!logWanted()) return;
    const size_t length = frame ? frame[2] : 0;
    engine::log("firmwareUpdate: %s ignored while %s: %s", why, stateName(state_),
                frame ? FirmwareFrames::hexGroups(frame, length).c_str() : "");
}

void FirmwareUpdate::onReply(const uint8_t* frame) {
    // The link hands on only whole frames with a good check byte, its length in byte 2.
    if (!frame || frame[2] < FirmwareFrames::kHeaderSize) return;
    const int length = frame[2];
    if (frame[7] != target_.group) {
        ignore("a frame of another group", frame);
        return;
    }
    // An accepted reply returns from its case. A break leads to the ignore() at the end, which
    // only logs, so the pending timer keeps running.
    switch (frame[9]) {
        case kCheckReply:
            if (state_ != State::Checking) break;
            acceptCheck();
            return;
        case kBeginReply:
            if (state_ != State::Preparing) break;
            acceptBegin();
            return;
        case kDataReply:
            // Only the answer to the block just written, once all of it has gone out.
            if (state_ != State::Transferring || piecesTotal_ == 0 || piecesWritten_ < piecesTotal_ ||
                length < kStatusReplyLength) {
                break;
            }
            acceptData(frame[10]);
            return;
        case kFinishReply:
            // The length is tested before byte 10 is read, since a shorter frame has no status
            // there.
            if (state_ != State::Finishing || length < kStatusReplyLength) break;
            acceptFinish(frame[10]);
            return;
        case kRunReply:
            if (state_ != State::Starting || runSends_ == 0) break;
            acceptRun();
            return;
        default:
            break;
    }
    ignore("reply", frame);
}

void FirmwareUpdate::acceptCheck() {
    sendCount_ = 0;
    stopAllActions();
    control_.clear();
    if (info_.down_address.empty()) {
        record(6);
        fail("update failed3", true);
        return;
    }
    // Set before the download starts, because the callback does nothing in any other state.
    state_ = State::Downloading;
    engine::WeakPtr<FirmwareUpdate> self(this);
    // No timer of this layer runs during the download: the callback or a lost link moves the state
    // on.
    CommonManager::getInstance()->downFirmware(info_, [self](bool ok) {
        FirmwareUpdate* screen = self.get();
        // The screen may have closed, or failed on a lost link, while the download was running.
        if (!screen || screen->state_ != State::Downloading) return;
        if (ok) {
            screen->checkFile();
        } else {
            screen->record(3);
            screen->finish();
        }
    });
}

void FirmwareUpdate::acceptBegin() {
    sendCount_ = 0;
    stopAllActions();
    control_.clear();
    state_ = State::Transferring;
    // The transfer starts from the first block, with nothing counted as accepted yet.
    dataIndex_ = 0;
    bytesTaken_ = 0;
    sendFirmData();
}

void FirmwareUpdate::acceptData(uint8_t status) {
    sendCount_ = 0;
    stopAllActions();
    // A nonzero status ends the update at once; the block is not tried again.
    if (status != 0) {
        record(4);
        finish();
        return;
    }
    // Uses the index of the block just accepted, so it must come before the increment.
    bytesTaken_ += frames_.imageBytes(dataIndex_);
    ++dataIndex_;
    // Whole percent, rounded down: 3 of 8 frames show 300 / 8 = 37, and 100 appears only with the
    // last one.
    setPercentShown(static_cast<int>(dataIndex_ * 100 / frames_.count()));
    // With no block in flight, a repeated reply during the pause before the next one is ignored
    // instead of advancing the index twice.
    piecesTotal_ = 0;
    piecesWritten_ = 0;
    if (dataIndex_ < frames_.count()) {
        later(kNextFrameDelay, [this] { sendFirmData(); });
        return;
    }
    // Replaces control_ with the finish frame, which then has the full count of sends because
    // sendCount_ was cleared above.
    finishUpgrade();
    state_ = State::Finishing;
    sendBleData();
}

void FirmwareUpdate::acceptFinish(uint8_t status) {
    sendCount_ = 0;
    stopAllActions();
    if (status != 0) {
        record(7);
        finish();
        return;
    }
    control_.clear();
    state_ = State::Starting;
    // Until finishUpdate() runs half a second later, this zero keeps an early run reply from
    // counting.
    runSends_ = 0;
    later(kStepDelay, [this] { finishUpdate(); });
}

void FirmwareUpdate::acceptRun() {
    record(0);
    // Cancels the repeat that finishUpdate() scheduled, which would otherwise send another run
    // frame or report failure.
    stopAllActions();
    state_ = State::Done;
    // If the link drops within this half second, onDisconnected() completes the update instead,
    // without the reset frame.
    later(kStepDelay, [this] { complete(true); });
}

void FirmwareUpdate::complete(bool linkUp) {
    // The timer from acceptRun() and a disconnect can both lead here; the version is stored and
    // the dialog shown only once.
    if (completed_) return;
    completed_ = true;
    stopAllActions();
    if (linkUp) reset();
    storeVersion();
    showClosingDialog("Update complete", true);
}

void FirmwareUpdate::storeVersion() const {
    CommonManager* common = CommonManager::getInstance();
    const VersionCode version = CommonManager::getVersionCodeByStr(info_.firm_version);
    // The controller's version is kept as the system version, not under a device id.
    if (module_ == FIRMWARE_CONTROLLER) {
        common->setSysVersion(version);
        return;
    }
    // A module's version goes under the first listed module; with none there is nowhere to keep it.
    const std::vector<DeviceInfo> devices = common->getDeviceList();
    if (!devices.empty()) common->setVersion(devices.front().id, version);
}

void FirmwareUpdate::onDisconnected() {
    // This screen's dialog stays: the link shows none of its own for this loss.
    BlueService::getInstance()->setDisconnectState(DISCONNECT_STATE_QUIET);
    switch (state_) {
        case State::Done:
            // The target restarting after its update.
            complete(false);
            return;
        // The failure dialog is already up, so nothing more is recorded or shown.
        case State::Failed:
            return;
        // In the other states a lost link ends the update, even between two data blocks.
        default:
            record(1);
            finish();
            return;
    }
}

void FirmwareUpdate::setPercentShown(int percent) {
    // Skips redrawing an unchanged number: with 400 frames, four in a row share the same percent.
    if (percent == percent_) return;
    percent_ = percent;
    if (progress_) progress_->setPercent(percent);
    if (percentText_) percentText_->setString(std::to_string(percent) + "%");
}
