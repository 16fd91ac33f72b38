// Texts the Java layer hands to native code: the sound and light levels the sensor blocks read,
// the recognised speech the voice block shows, the sign-in fields and picture paths. They arrive
// through the native callbacks as Java would send them (modified UTF-8, so never a NUL byte).
// Whatever they hold: the blocks run, a signed-in user reads back from the store as given, the
// avatar stays in the writable folder, and a photo request is answered once.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "android/JavaLayer.h"
#include "android/NativeMethods.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/network/HttpClient.h"
#include "engine/network/TransferWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "net/DialogBridge.h"
#include "net/RequestClock.h"
#include "platform/AudioService.h"
#include "platform/LoginService.h"
#include "platform/NativeHandlers.h"
#include "platform/ToolService.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "support/ProgramCanvas.h"

namespace {

namespace fs = std::filesystem;

// The two sensor hats store the level blocks into variables; the voice hat shows what was heard.
const char* const kProgram =
    "[{\"array\":[{\"Index\":16,\"TextField_1\":\"50\",\"BottomArray\":[{\"Index\":12,\"FileNode_2\":\"0\","
    "\"Text\":\"Variable A\",\"CentrArray\":[{\"Index\":19}]}]}],\"pointX\":0.0,\"pointY\":0.0},"
    "{\"array\":[{\"Index\":17,\"BottomArray\":[{\"Index\":12,\"FileNode_2\":\"1\",\"Text\":\"Variable B\","
    "\"CentrArray\":[{\"Index\":20}]}]}],\"pointX\":0.0,\"pointY\":300.0},"
    "{\"array\":[{\"Index\":21,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":15,\"FileNode_2\":\"7\"}]}],"
    "\"pointX\":0.0,\"pointY\":600.0}]";

bool loginDone = false;
std::string writable;

engine::Node* setUp() {
    engine::LogSink::getInstance()->toMemory(0);
    engine::Node* canvas = programCanvas("orrin-fuzz-java");
    writable = engine::FileUtils::getInstance()->getWritablePath();

    DialogBridge::Hooks hooks;
    hooks.showDialog = [](const std::string&, const std::string&) {};
    hooks.showLayer = [](const std::string&, int) {};
    hooks.removeLayer = [](const std::string& name) { loginDone = loginDone || name == DialogBridge::kLoadingLayer; };
    hooks.isSceneRunning = [] { return false; };
    DialogBridge::setHooks(hooks);
    // No request may leave the machine: this scheme fails before any connection is made.
    CommonManager::getInstance()->setBaseHttp("orrin-none://fuzz/");
    // Signed requests carry the time; a fixed one keeps every run of an input the same.
    RequestClock::fix(1700000000);
    engine::HttpClient::getInstance();
    registerNativeHandlers();
    LoginService::getInstance();
    AudioService::getInstance();
    ToolService::getInstance();
    return canvas;
}

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

// Until the network thread has handed its results to the main thread. Kept out of the coverage
// libFuzzer sees (plain C calls only, no instrumented templates): how often this turns is a matter
// of timing, not of the input.
__attribute__((no_sanitize("coverage"))) void waitForTheNetwork() {
    const std::time_t deadline = std::time(nullptr) + 20;
    while (engine::TransferWorker::inFlight() > 0) {
        if (std::time(nullptr) > deadline) __builtin_trap();
        ::usleep(50);
    }
}

// As a C string from the Java side: up to the first NUL.
std::string javaText(FuzzedDataProvider& input) {
    std::string text = input.ConsumeRandomLengthString(256);
    return text.substr(0, text.find('\0'));
}

void runSensorsAndSpeech(engine::Node* canvas, FuzzedDataProvider& input) {
    android::JavaLayer* java = android::JavaLayer::getInstance();
    java->sdkCommonUtils().settings().soundLevel = javaText(input);
    java->sdkCommonUtils().settings().lightLevel = javaText(input);
    java->voiceUitty().settings().answer = android::VoiceUitty::Answer::Text;
    java->voiceUitty().settings().recognised = javaText(input);

    ElementOperation* operation = ElementOperation::getInstance();
    operation->cleanAllElement();
    canvas->removeAllChildren();
    ProgrammingData::getInstance()->jsonLoadingByData(kProgram, canvas, true);
    operation->runElementArr();
    for (int i = 0; i < 6; ++i) {
        operation->myupdate(0.1f);
        frame();
    }
    operation->stopElementArr();
    operation->cleanAllElement();
    canvas->removeAllChildren();
}

void signIn(FuzzedDataProvider& input) {
    const std::string uid = javaText(input);
    const std::string name = javaText(input);
    const std::string picture = javaText(input);
    const int type = input.ConsumeIntegralInRange(-2, 8);
    loginDone = false;
    // Java's answer, on the main thread as Java makes it. The server login goes out and fails
    // before any connection; nothing else runs until the network thread is done with it, so that
    // its memory use never interleaves with the main thread's.
    Java_com_tolvex_orrin_login_LoginHelper_loginCallback(uid, name, picture, type);
    waitForTheNetwork();
    frame();  // the answer
    if (!loginDone) __builtin_trap();

    LoginService* login = LoginService::getInstance();
    const std::string avatar = login->avatarPath();
    if (!avatar.empty() && fs::path(avatar).parent_path() != fs::path(writable).parent_path()) __builtin_trap();
    login->saveUserInfo();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->reset();
    if (store->getStringForKey("uid") != uid || store->getStringForKey("uname") != name ||
        store->getStringForKey("upic") != picture || store->getIntegerForKey("utype") != type) {
        __builtin_trap();
    }
}

void photo(FuzzedDataProvider& input) {
    android::JavaLayer* java = android::JavaLayer::getInstance();
    java->keltool().settings().gallery = android::Keltool::PhotoAnswer::Silent;
    const std::string path = javaText(input);
    int answers = 0;
    bool picture = false;
    ToolService::getInstance()->usePhoto("photo.png", [&](bool ok) {
        ++answers;
        picture = ok;
    });
    java->keltool().reportPhoto(path);
    java->keltool().reportPhoto(path);
    for (int i = 0; i < 3; ++i) frame();
    if (answers != 1 || picture != !path.empty()) __builtin_trap();
    Java_com_tolvex_orrin_cpp_AppActivity_saveSucess(path);
    Java_com_tolvex_orrin_cpp_AppActivity_getContextss(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Node* canvas = setUp();
    android::JavaLayer::getInstance()->reset();
    FuzzedDataProvider input(data, size);
    runSensorsAndSpeech(canvas, input);
    signIn(input);
    photo(input);
    return 0;
}
