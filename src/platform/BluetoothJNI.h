#pragma once

#include <string>
#include <vector>

// Native calls into the Java class BluetoothUtils (and the camera and gallery of Keltool). Each
// looks its static method up on every call; a missing method is logged and gives false or nothing.

bool BluetoothJNI_checkLocationPermission();
void BluetoothJNI_requestLocationPermission();
bool BluetoothJNI_isGPSEnable();
void BluetoothJNI_enableGPS();
void BluetoothJNI_startScan();
void BluetoothJNI_stopScan();
// Success arrives later through the deviceConnected callback; Java's answer is dropped.
void BluetoothJNI_connect(const std::string& address);
void BluetoothJNI_resumeConnect(const std::string& address);
void BluetoothJNI_disconnect();
void BluetoothJNI_close();
// Writes a frame whose length comes from its own bytes: byte 0 of 0x50 gives byte 2 (0 meaning
// 20), any other byte 0 gives 2. Never more than the buffer holds.
void BluetoothJNI_writeDataToDevice(const std::vector<unsigned char>& frame);
// Writes the first n bytes.
void BluetoothJNI_writeDataToDeviceBySize(const unsigned char* bytes, int n);
bool BluetoothJNI_isBluetoothEnable();
void BluetoothJNI_enableBluetooth();
bool BluetoothJNI_isCanWrite();
bool BluetoothJNI_isCanRead();
void BluetoothJNI_openCamera(const std::string& text);
void BluetoothJNI_usePhoto(const std::string& text);
