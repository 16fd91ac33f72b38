// Found-device texts come from any device nearby. Input: chunks of [n][n bytes], each a text handed
// to BlueService::foundedDeviceChanged while the scan screen is on; a length byte of 0xFF steps a
// few frames instead. The screen connects at most once, and only to the address of a text whose
// name holds "Orrin": the first such text with an address.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "ble/BlueService.h"
#include "ble/BluetoothList.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "fuzz/support/ByteReader.h"
#include "fuzz/support/ScreensSetUp.h"

namespace {

engine::Scene* scene = nullptr;

void setUpOnce() {
    if (scene) return;
    scene = fuzz_support::screensSetUp("orrin-fuzz-found");
}

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 64); }

// The address the screen may take from this text ("" none), as its rule reads it: the text up to
// its first zero byte, split at "&", a name holding the prefix and a second part.
std::string eligible(const std::string& text) {
    const std::string shown(text.c_str());
    const size_t amp = shown.find('&');
    if (amp == std::string::npos) return "";
    const std::string name = shown.substr(0, amp);
    const size_t next = shown.find('&', amp + 1);
    const std::string address = shown.substr(amp + 1, next == std::string::npos ? std::string::npos : next - amp - 1);
    return name.find(BluetoothList::kControllerPrefix) == std::string::npos ? "" : address;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    android::JavaLayer::getInstance()->reset();
    BlueService::installNativeMethods();
    const engine::RefPtr<BluetoothList> screen(BluetoothList::create());
    if (!screen) __builtin_trap();
    scene->addChild(screen.get());
    frame();

    std::string expected;
    fuzz_support::forEachChunk(
        data, size,
        [&](const uint8_t* bytes, size_t n) {
            const std::string text(reinterpret_cast<const char*>(bytes), n);
            if (expected.empty()) expected = eligible(text);
            BlueService::getInstance()->foundedDeviceChanged(text);
        },
        [] {
            for (int i = 0; i < 8; ++i) frame();
        });
    for (int i = 0; i < 64; ++i) frame();

    const auto connects = android::JavaLayer::getInstance()->registry().callsTo("BluetoothUtils", "connect");
    if (connects.size() > 1) __builtin_trap();
    if (expected.empty() != connects.empty()) __builtin_trap();
    if (!connects.empty() && connects[0].args.at(0).asString() != expected) __builtin_trap();
    if (screen->getParent()) screen->removeFromParent();
    frame();
    engine::AndroidLog::getInstance()->clear();
    return 0;
}
