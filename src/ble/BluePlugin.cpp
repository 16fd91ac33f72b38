/*
 * Hands each radio request straight to one Bluetooth bridge function and returns its answer
 * unchanged. No link state or buffer is kept here, so a query asks the bridge afresh each time,
 * and nothing checks the link, an address or a length first. The link check before a write is done
 * in BlueService.
 */
#include "ble/BluePlugin.h"

#include "platform/BluetoothJNI.h"

BluePlugin* BluePlugin::create() { return engine::createObject<BluePlugin>(); }

bool BluePlugin::init() {
    BluePluginBase::init();
    return true;
}

void BluePlugin::scan() { BluetoothJNI_startScan(); }
void BluePlugin::stopScan() { BluetoothJNI_stopScan(); }
void BluePlugin::connect(const std::string& address) { BluetoothJNI_connect(address); }
void BluePlugin::resumeConnect(const std::string& address) { BluetoothJNI_resumeConnect(address); }
void BluePlugin::disconnect() { BluetoothJNI_disconnect(); }
void BluePlugin::bluetoothClose() { BluetoothJNI_close(); }
bool BluePlugin::isBluetoothEnable() { return BluetoothJNI_isBluetoothEnable(); }
void BluePlugin::enableBluetooth() { BluetoothJNI_enableBluetooth(); }
bool BluePlugin::isCanRead() { return BluetoothJNI_isCanRead(); }
bool BluePlugin::isCanWrite() { return BluetoothJNI_isCanWrite(); }
void BluePlugin::sendBytes(const std::vector<unsigned char>& frame) { BluetoothJNI_writeDataToDevice(frame); }
// Takes n as given, while the vector form above leaves the length to the frame's own bytes.
void BluePlugin::sendBytes(const unsigned char* bytes, int n) { BluetoothJNI_writeDataToDeviceBySize(bytes, n); }
bool BluePlugin::checkLocationPermission() { return BluetoothJNI_checkLocationPermission(); }
void BluePlugin::requestLocationPermission() { BluetoothJNI_requestLocationPermission(); }
bool BluePlugin::isGPSEnable() { return BluetoothJNI_isGPSEnable(); }
void BluePlugin::enableGPS() { BluetoothJNI_enableGPS(); }
