#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ui/BaseCsbLayer.h"

namespace engine {
class EventCustom;
class Node;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

// The scan screen ("res/csb/ble/bluetoothList.csb"), first inner screen of the connection host:
// scans while on screen and takes the first new device whose name contains "Orrin", without a
// choice for the user: it asks the link to connect 0.4 s later, tells its opener, and goes 0.7 s
// after the pick. After that first pick it takes no further report, refresh included.
class BluetoothList : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/ble/bluetoothList.csb";
    static constexpr const char* kControllerPrefix = "Orrin";

    using Chosen = std::function<void(const std::string& address, const std::string& displayName)>;

    static BluetoothList* create();

    void initUI() override;
    void initData() override;
    void initClick() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void setChosen(Chosen chosen) { chosen_ = std::move(chosen); }
    void eventCallback(engine::EventCustom* event);
    // One found-device text, "name&address": split at "&", the first two parts taken.
    void addBluetoothList(const std::string& text);
    // Picks the controller at `address`: connect, tell the opener, go.
    void addBluetoothItem(const std::string& address, const std::string& displayName);
    void scan();
    static bool discontains(const std::string& text, const std::string& part);

    bool hasPicked() const { return picked_; }
    const std::map<std::string, std::string>& getSeenDevices() const { return seenDevices_; }

private:
    void take(std::string_view text);
    void onRefresh();
    void spin(float secondsPerTurn);

    Chosen chosen_;
    std::map<std::string, std::string> seenDevices_;
    engine::ui::ListView* listView = nullptr;
    engine::ui::Button* refresh_ = nullptr;
    engine::Node* icon_ = nullptr;
    bool picked_ = false;
};
