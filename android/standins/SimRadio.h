#pragma once

#include <string>
#include <vector>

#include "android/standins/BleRadio.h"
#include "engine/base/Ref.h"
#include "sim/SimController.h"
#include "sim/SimRange.h"

namespace android {

class BleRadioListener;

// The simulated peers in range as the radio behind BluetoothUtils: our controllers and foreign
// devices (sim::SimRange). It starts with one controller, "Orrin-RC01" at C8:FD:19:4A:00:01.
// Scan results, link changes and notifications come out of step(dt), which the frame loop calls
// once per frame; nothing is reported from inside the call that caused it.
class SimRadio : public BleRadio {
public:
    static constexpr const char* kDefaultName = "Orrin-RC01";
    static constexpr const char* kDefaultAddress = "C8:FD:19:4A:00:01";

    SimRadio();
    ~SimRadio() override;
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;

    sim::SimRange& range() { return range_; }
    const sim::SimRange& range() const { return range_; }
    // The controller configured by default: the one selected, else the first in range; null when
    // none is in range.
    sim::SimController* selected();
    const sim::SimController* selected() const;
    // False (nothing changes) when no controller has that address.
    bool select(const std::string& address);
    // The selected controller; with none in range a stand-in that nothing can reach.
    sim::SimController& controller();
    const sim::SimController& controller() const;

    void setListener(BleRadioListener* listener) override { listener_ = listener; }
    // Each device in range is reported once per scan, when it is heard.
    void startScan() override;
    void stopScan() override { range_.stopScan(); }
    bool connect(const std::string& address) override { return range_.connect(address); }
    void disconnect() override { range_.disconnect(); }
    void write(const std::vector<uint8_t>& bytes) override { range_.write(bytes.data(), bytes.size()); }

    bool isScanning() const { return range_.isScanning(); }
    // Advances the peers' clock by dt seconds and reports what came due to the listener.
    void step(double dt);
    // Steps with every frame's dt from the engine scheduler, until detached or destroyed. Call it
    // again after a director reset.
    void attachToFrameLoop();
    void detachFromFrameLoop();
    bool isAttached() const { return ticker_ != nullptr; }

private:
    // The scheduler's handle for the per-frame step.
    class Ticker : public engine::Ref {};

    void report(const sim::SimOutput& output);

    sim::SimRange range_;
    std::string selected_;
    sim::SimController nobody_;
    BleRadioListener* listener_ = nullptr;
    Ticker* ticker_ = nullptr;
};

}  // namespace android
