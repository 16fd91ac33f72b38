#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"

namespace host {

class EventLog;

// Tells the log what the share card's pop-ups and the platform's share service do, read at every
// poll of the log:
// - "picker" lines for the value pickers on the running scene (SexChoice, AgeChoice, DateChoice,
//   TimeChoice): "AgeChoice opened at 3", "AgeChoice value 8" whenever the value at rest changed,
//   "AgeChoice result 8" when it hands its value over, "AgeChoice cancelled" when it closed without;
// - "share" lines for each share handed to the service ("target 3: TEXT") and how publishing it
//   ended ("target 3 published as 2", "target 3 publish failed (status 500)").
class ShareWatch {
public:
    explicit ShareWatch(EventLog& log);
    ~ShareWatch();
    ShareWatch(const ShareWatch&) = delete;
    ShareWatch& operator=(const ShareWatch&) = delete;

    void attach();
    void detach();
    void poll();

    struct Kind;

private:
    // One picker followed from poll to poll.
    struct Followed {
        const Kind* kind = nullptr;
        engine::WeakPtr<engine::Node> node;
        bool open = false;
        bool answered = false;
        std::string value;
    };
    void followPickers();
    void followShares();

    EventLog& log_;
    bool attached_ = false;
    std::vector<Followed> pickers_;
    // What a picker's wrapped callback reports to; gone with the watch, so a late one says nothing.
    std::shared_ptr<std::function<void(Followed*, const std::string&)>> sink_;
    // Shares seen, and the publish state last told for each.
    std::vector<std::string> published_;
};

}  // namespace host
