#include "android/standins/SimRadio.h"

#include "android/standins/BleRadioListener.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace android {

SimRadio::SimRadio() = default;

SimRadio::~SimRadio() { detachFromFrameLoop(); }

void SimRadio::attachToFrameLoop() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!ticker_) ticker_ = new Ticker();
    // Also after a director reset dropped the schedule.
    if (!scheduler->isUpdateScheduled(ticker_)) {
        scheduler->schedulePerFrame([this](float dt) { step(dt); }, ticker_, 0, false);
    }
}

void SimRadio::detachFromFrameLoop() {
    if (!ticker_) return;
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(ticker_);
    ticker_->release();
    ticker_ = nullptr;
}

void SimRadio::startScan() {
    scanning_ = true;
    reported_.clear();
}

void SimRadio::step(double dt) {
    if (scanning_ && listener_) {
        for (const std::string& text : controller_.scan()) {
            if (!reported_.insert(text).second) continue;
            const size_t split = text.rfind('&');
            if (split == std::string::npos) {
                listener_->onDeviceFound(text, "");
            } else {
                listener_->onDeviceFound(text.substr(0, split), text.substr(split + 1));
            }
        }
    }
    for (const sim::SimOutput& output : controller_.step(dt)) report(output);
}

void SimRadio::report(const sim::SimOutput& output) {
    if (!listener_) return;
    using Kind = sim::SimOutput::Kind;
    switch (output.kind) {
        case Kind::Notification: listener_->onBytesReceived(output.bytes); break;
        case Kind::Connected: listener_->onConnected(output.name, output.address); break;
        case Kind::ReadReady: listener_->onCharacteristics(1); break;
        case Kind::WriteReady: listener_->onCharacteristics(2); break;
        case Kind::AllReady: listener_->onCharacteristics(0); break;
        case Kind::DiscoveryFailed: listener_->onCharacteristics(output.code < 0 ? output.code : -1); break;
        case Kind::Disconnected:
            // A device that went away may be found again by the next scan.
            reported_.clear();
            listener_->onDisconnected();
            break;
    }
}

}  // namespace android
