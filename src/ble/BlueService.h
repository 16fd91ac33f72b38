#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class BluePlugin;

// 1 keeps the next link-lost dialog from showing; 0 otherwise.
enum disconnectState : int32_t {
    DISCONNECT_STATE_NORMAL = 0,
    DISCONNECT_STATE_QUIET = 1,
};

// 107 after a disconnect the app asked for.
enum BluetoothConnectStatus : int32_t {
    BLUETOOTH_STATUS_NONE = 0,
    BLUETOOTH_STATUS_DISCONNECTED = 107,
};

// The app's view of the BLE link to the robot's controller: link state from the Java callbacks,
// the robot events, frame writes and the adapter and location queries. Main thread only.
class BlueService : public engine::Ref {
public:
    // A dialog's result: 1 for OK, 0 for Cancel.
    using DialogCallback = std::function<void(int)>;
    // How the UI shows a confirmation dialog (title and text already localised).
    using DialogHandler = std::function<void(const std::string& title, const std::string& text,
                                             DialogCallback callback, bool onlyOk, const std::string& name)>;

    // Creates the service and its plugin on first use, and installs the BluetoothUtils natives.
    static BlueService* getInstance();
    // Points the BluetoothUtils native methods at this service (again, after the slots were cleared).
    static void installNativeMethods();

    virtual bool init();
    // The flag alone: the controller reported the link up (characteristics not looked at).
    virtual bool getLinkUp() const { return isConnected; }
    virtual bool getCanWrite() const { return canWrite; }
    virtual void setCanWrite(bool value) { canWrite = value; }
    virtual bool getCanRead() const { return canRead; }
    virtual void setCanRead(bool value) { canRead = value; }
    virtual disconnectState getDisconnectState() const { return curDisconnectState; }
    virtual void setDisconnectState(disconnectState state) { curDisconnectState = state; }
    virtual BluetoothConnectStatus getCurStatusOfBluetooth() const { return curStatusOfBluetooth; }
    virtual void setCurStatusOfBluetooth(BluetoothConnectStatus status) { curStatusOfBluetooth = status; }

    // Fully connected: link up and both characteristics ready.
    bool getIsConnected() const { return isConnected && canWrite && canRead; }

    void scan();
    void stopScan();
    void connect(const std::string& address);
    bool isBluetoothEnable();
    void enableBluetooth();
    bool checkLocationPermission();
    void requestLocationPermission();
    bool isGPSEnable();
    void enableGPS();
    // While the link is up: ask the radio to disconnect and forget the modules.
    void disconnect();

    // Fully connected: writes the frame (length from its own bytes, never past its end) and raises
    // "sendData". Otherwise the not-connected prompt.
    void sendBytes(const std::vector<unsigned char>& frame);
    // Link up: writes n bytes and raises "sendData". Otherwise the not-connected prompt. The bytes
    // are copied before anything else runs, so they may lie in a buffer the write's listeners change.
    void sendBytes(const unsigned char* bytes, int n);
    void printByteArray(const unsigned char*) {}

    // Java callbacks.
    void foundedDeviceChanged(const std::string& text);
    void deviceConnected(const std::string& name, const std::string& address);
    // 1 read ready, 2 write ready, 0 discovery done, -1/-2 failed; other codes are ignored.
    void didDiscoverCharacteristicsForService(int code);
    // A notification of `size` bytes.
    void bytesReceived(unsigned char* frame, int size);
    void deviceDisconnected();

    // Dialogs go through the handler set here (tests, the host); without one, the dialog factory.
    void setDialogHandler(DialogHandler handler) { dialogHandler_ = std::move(handler); }
    void showDialog(const std::string& title, const std::string& text, DialogCallback callback, bool onlyOk,
                    const std::string& name);

    BluePlugin* getPlugin() const { return plugin; }

private:
    BlueService() = default;
    void showNotConnected();

    BluePlugin* plugin = nullptr;
    bool isConnected = false;
    bool canWrite = false;
    bool canRead = false;
    disconnectState curDisconnectState = DISCONNECT_STATE_NORMAL;
    BluetoothConnectStatus curStatusOfBluetooth = BLUETOOTH_STATUS_NONE;
    std::vector<std::string> textList;
    DialogHandler dialogHandler_;
    // The bytes of the write under way, kept from one write to the next.
    std::vector<unsigned char> written_;
    bool writing_ = false;
};
