/*
 * Drives Bluetooth, location and picture functions through static Java methods and logs the calls.
 * Questions go through askBool and plain commands through tell, which fix the signature so that
 * callers pass only a name; calls with an argument spell out their own. Both write functions end
 * in writeArray, after they have settled how many bytes to send. The only state kept between calls
 * is the method handle inside writeArray.
 */
#include "platform/BluetoothJNI.h"

#include <algorithm>
#include <cstdint>

#include "android/JavaEnv.h"
#include "android/JavaMethodHandle.h"
#include "android/JniHelper.h"
#include "engine/base/Log.h"

using android::JniHelper;
using android::JavaValue;

namespace {

std::string bluetoothUtils() { return JniHelper::appClass("cpp/BluetoothUtils"); }
std::string keltool() { return JniHelper::appClass("sdk_utils/Keltool"); }

// Works only for Java methods without parameters that return a boolean, as "()Z" is fixed here.
bool askBool(const char* method) {
    const bool answer = JniHelper::callStaticBooleanMethod(bluetoothUtils(), method, "()Z");
    engine::log("BluetoothJNI %s: %d", method, answer ? 1 : 0);
    return answer;
}

void tell(const char* method) {
    JniHelper::callStaticVoidMethod(bluetoothUtils(), method, "()V");
    engine::log("BluetoothJNI %s", method);
}

// Every robot write comes here: the method is looked up once, and the bytes go straight into the
// Java array.
void writeArray(const unsigned char* bytes, size_t count, size_t chosen) {
    static android::JavaMethodHandle method("cpp/BluetoothUtils", "writeDataToDevice", "([B)V");
    // If the method cannot be resolved, nothing is sent, yet the log line below still appears.
    if (const android::JniMethodInfo* info = method.resolve()) {
        android::JavaEnv* env = info->env;
        const auto n = static_cast<int32_t>(count);
        android::JavaByteArray* array = env->newByteArray(n);
        // Copies the bytes into the Java array, so the caller's buffer is not needed after this
        // function returns.
        env->setByteArrayRegion(array, 0, n, reinterpret_cast<const int8_t*>(bytes));
        env->callStaticVoidMethod(info->classID, info->methodID, {android::JavaArg(array)});
        // Local references otherwise last until control returns to Java, so repeated writes from
        // one long native call would pile them up.
        env->deleteLocalRef(array);
    }
    engine::log("BluetoothJNI writeDataToDevice: length %zu, array %zu", chosen, count);
}

}  // namespace

bool BluetoothJNI_checkLocationPermission() { return askBool("checkLocationPermission"); }

void BluetoothJNI_requestLocationPermission() { tell("requestLocationPermission"); }

bool BluetoothJNI_isGPSEnable() { return askBool("GPSisOPen"); }

void BluetoothJNI_enableGPS() { tell("openGPS"); }

void BluetoothJNI_startScan() {
    // Start and stop share one Java method; the boolean chooses between them.
    JniHelper::callStaticVoidMethod(bluetoothUtils(), "scanLeDevice", "(Z)V", {JavaValue(true)});
    engine::log("BluetoothJNI startScan");
}

void BluetoothJNI_stopScan() {
    JniHelper::callStaticVoidMethod(bluetoothUtils(), "scanLeDevice", "(Z)V", {JavaValue(false)});
    engine::log("BluetoothJNI stopScan");
}

void BluetoothJNI_connect(const std::string& address) {
    // Java returns a boolean here, so the signature ends in "Z" and the boolean call is needed
    // even though the answer is dropped.
    JniHelper::callStaticBooleanMethod(bluetoothUtils(), "connect", "(Ljava/lang/String;)Z", {JavaValue(address)});
    engine::log("BluetoothJNI connect %s", address.c_str());
}

void BluetoothJNI_resumeConnect(const std::string& address) {
    JniHelper::callStaticVoidMethod(bluetoothUtils(), "reConnect", "(Ljava/lang/String;)V", {JavaValue(address)});
    engine::log("BluetoothJNI resumeConnect %s", address.c_str());
}

void BluetoothJNI_disconnect() { tell("disconnect"); }

void BluetoothJNI_close() { tell("close"); }

void BluetoothJNI_writeDataToDevice(const std::vector<unsigned char>& frame) {
    if (frame.empty()) {
        engine::log("BluetoothJNI writeDataToDevice: empty buffer");
        return;
    }
    size_t chosen = 2;
    // A frame starting with 0x50 carries its length in byte 2, and 20 is used when that byte is 0
    // or absent. Other frames send 2 bytes. So 0x50, 1, 7 and more sends up to 7 bytes.
    if (frame[0] == 0x50) chosen = frame.size() > 2 && frame[2] != 0 ? frame[2] : 20;
    // The minimum keeps the read inside the frame: a stated length of 30 in a 12-byte frame sends
    // 12, and the log shows both numbers.
    writeArray(frame.data(), std::min(chosen, frame.size()), chosen);
}

void BluetoothJNI_writeDataToDeviceBySize(const unsigned char* bytes, int n) {
    // A count of 0 with a valid pointer passes this check and sends an empty array.
    if (!bytes || n < 0) {
        engine::log("BluetoothJNI writeDataToDeviceBySize: nothing to write");
        return;
    }
    writeArray(bytes, static_cast<size_t>(n), static_cast<size_t>(n));
}

bool BluetoothJNI_isBluetoothEnable() { return askBool("isBluetoothEnable"); }

void BluetoothJNI_enableBluetooth() { tell("enableBluetooth"); }

bool BluetoothJNI_isCanWrite() { return askBool("isCanWrite"); }

bool BluetoothJNI_isCanRead() { return askBool("isCanRead"); }

void BluetoothJNI_openCamera(const std::string& text) {
    JniHelper::callStaticVoidMethod(keltool(), "camera", "(Ljava/lang/String;)V", {JavaValue(text)});
    engine::log("BluetoothJNI openCamera %s", text.c_str());
}

void BluetoothJNI_usePhoto(const std::string& text) {
    JniHelper::callStaticVoidMethod(keltool(), "gallery", "(Ljava/lang/String;)V", {JavaValue(text)});
    engine::log("BluetoothJNI usePhoto %s", text.c_str());
}
