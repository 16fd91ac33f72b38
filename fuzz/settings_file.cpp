// "res/config/app_settings.json" is read once at launch; a damaged file must still give settings of
// the right form. Any bytes: every value is its default or a value of the checked form, and the
// bases end in "/".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/AppSettings.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

bool isBase(const std::string& base) { return base.size() > 1 && base.back() == '/'; }

void check(const AppSettings& settings) {
    for (int region = 0; region < AppSettings::kApiBaseCount; ++region) {
        if (!isBase(settings.getApiBase(region)) || !isBase(settings.getHelpWebBase(region))) __builtin_trap();
    }
    if (!AppSettings::isSigningSuffix(settings.getSigningSuffix())) __builtin_trap();
    if (!AppSettings::isFieldMarks(settings.getFieldMarks())) __builtin_trap();
    if (!AppSettings::isCrashReporterId(settings.getCrashReporterId())) __builtin_trap();
    for (const std::string* text : {&settings.getDebugTag(), &settings.getShareLink(), &settings.getJavaPackage()}) {
        if (text->empty()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path file = [] {
        engine::LogSink::getInstance()->toMemory(0);
        const fs::path root = fs::temp_directory_path() / "orrin-fuzz-settings";
        fs::create_directories(root / "res" / "config");
        engine::FileUtils::getInstance()->setResourceRoot(root.string());
        return root / AppSettings::kFileName;
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AppSettings* settings = AppSettings::getInstance();
    settings->load();
    check(*settings);
    settings->loadFromText(std::string(reinterpret_cast<const char*>(data), size));
    check(*settings);
    return 0;
}
