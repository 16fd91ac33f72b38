/*
 * Formats printf-style lines and hands them to the shared LogSink. The engine log skips all work
 * when the sink wants nothing, while AndroidLog formats regardless, since it also keeps its own
 * bounded history.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/LogSink.h"

namespace engine {

namespace {

// Measures first, then formats into a string of that size. The first pass uses a copy because
// vsnprintf consumes its va_list. Empty output and format errors both give an empty string.
std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace

void log(const char* format, ...) {
    LogSink* sink = LogSink::getInstance();
    if (!sink->wanted()) return;
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    sink->write(line);
}

AndroidLog* AndroidLog::getInstance() {
    static AndroidLog instance;
    return &instance;
}

// At 4096 lines the oldest 2048 go together, so shifting the vector is rare.
void AndroidLog::write(int priority, const std::string& tag, const std::string& text) {
    // Kept whatever the sink: tests read the Android log back.
    if (lines_.size() == kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.push_back({priority, tag, text});
    LogSink* sink = LogSink::getInstance();
    if (sink->wanted()) sink->write("[" + tag + "] " + text);
}

void AndroidLog::print(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    write(priority, tag ? tag : "", text);
}

}  // namespace engine
