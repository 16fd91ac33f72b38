#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "android/standins/BleRadio.h"
#include "engine/base/Ref.h"
#include "sim/SimController.h"

namespace android {

class BleRadioListener;

// The simulated robot controller as the radio behind BluetoothUtils. Scan results, link changes
// and notifications come out of step(dt), which the frame loop calls once per frame; nothing is
// reported from inside the call that caused it.
class SimRadio : public BleRadio {
public:
    SimRadio();
    ~SimRadio() override;
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;

    // The controller behind the radio, for configuration, faults and records.
    sim::SimController& controller() { return controller_; }
    const sim::SimController& controller() const { return controller_; }

    void setListener(BleRadioListener* listener) override { listener_ = listener; }
    // Each advertised device is reported once per scan, on the next step.
    void startScan() override;
    void stopScan() override { scanning_ = false; }
    bool connect(const std::string& address) override { return controller_.connect(address); }
    void disconnect() override { controller_.disconnect(); }
    void write(const std::vector<uint8_t>& bytes) override { controller_.write(bytes.data(), bytes.size()); }

    bool isScanning() const { return scanning_; }
    // Advances the controller's clock by dt seconds and reports what came due to the listener.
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

    sim::SimController controller_;
    BleRadioListener* listener_ = nullptr;
    bool scanning_ = false;
    std::set<std::string> reported_;
    Ticker* ticker_ = nullptr;
};

}  // namespace android
