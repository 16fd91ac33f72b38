#pragma once

#include <string>
#include <vector>

namespace engine {

// The crash-reporting agent. Headless it only keeps what it was told, in order.
class CrashReporter {
public:
    struct Call {
        enum Kind { SetChannel, Start };
        Kind kind;
        std::string text;  // the channel, or the app ID
        bool flag = false;
    };

    static CrashReporter* getInstance();

    void setChannel(const std::string& channel);
    void start(const std::string& appId, bool flag);

    const std::vector<Call>& calls() const { return calls_; }
    const std::string& channel() const { return channel_; }
    const std::string& appId() const { return appId_; }
    bool isStarted() const { return started_; }

    void reset();

private:
    std::vector<Call> calls_;
    std::string channel_;
    std::string appId_;
    bool started_ = false;
};

}  // namespace engine
