#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// printf-style line to the engine log (LogSink); not even formatted when nobody listens.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Stand-in for the Android log: lines are printed and kept so tests can read them.
class AndroidLog {
public:
    enum Priority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };
    struct Line {
        int priority;
        std::string tag;
        std::string text;
    };

    static AndroidLog* getInstance();

    void write(int priority, const std::string& tag, const std::string& text);
    void print(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 4, 5)));

    const std::vector<Line>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    static constexpr size_t kMaxLines = 4096;
    std::vector<Line> lines_;
};

}  // namespace engine
