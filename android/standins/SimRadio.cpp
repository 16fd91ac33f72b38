/*
 * Drives a simulated radio range and turns what comes out of it into BleRadioListener calls.
 * Commands go to range_, and their results surface in step, which passes on the found texts first
 * and then the outputs through report. The default controller is looked up by address on each use,
 * so no pointer to a peer is kept.
 */
#include "android/standins/SimRadio.h"

#include "android/standins/BleRadioListener.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace android {

SimRadio::SimRadio() {
    range_.addController(kDefaultName, kDefaultAddress);
    nobody_.setAdvertising(false);
}

// The scheduled lambda captures this, so it must be gone before the members are.
SimRadio::~SimRadio() { detachFromFrameLoop(); }

sim::SimController* SimRadio::selected() {
    // selected_ may name no controller in range; the first one then answers and selected_ stays as
    // it is.
    if (sim::SimController* chosen = range_.controller(selected_)) return chosen;
    const std::vector<sim::SimController*> all = range_.controllers();
    return all.empty() ? nullptr : all.front();
}

const sim::SimController* SimRadio::selected() const { return const_cast<SimRadio*>(this)->selected(); }

bool SimRadio::select(const std::string& address) {
    if (!range_.controller(address)) return false;
    selected_ = address;
    return true;
}

sim::SimController& SimRadio::controller() {
    sim::SimController* chosen = selected();
    return chosen ? *chosen : nobody_;
}

const sim::SimController& SimRadio::controller() const { return const_cast<SimRadio*>(this)->controller(); }

void SimRadio::attachToFrameLoop() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // ticker_ is the key the schedule is found by, so attaching twice doesn't step twice a frame.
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

void SimRadio::startScan() { range_.startScan(); }

void SimRadio::step(double dt) {
    // Time moves on without a listener too; what came due is then dropped.
    sim::SimRange::Step due = range_.step(dt);
    if (!listener_) return;
    for (const std::string& text : due.found) listener_->onFoundText(text);
    for (const sim::SimOutput& output : due.outputs) report(output);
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
        // A failure has to arrive as a negative number, since 0, 1 and 2 report readiness: -3 is
        // passed on, while 0 or 5 becomes -1.
        case Kind::DiscoveryFailed: listener_->onCharacteristics(output.code < 0 ? output.code : -1); break;
        case Kind::Disconnected: listener_->onDisconnected(); break;
    }
}

}  // namespace android
