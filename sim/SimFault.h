#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "sim/SimReceived.h"

namespace sim {

// How replies go wrong. Counters: 0 off, N > 0 the next N replies, SimFault::kEvery every reply.
struct SimReplyFault {
    bool silent = false;        // no replies at all (they are dropped)
    int dropReplies = 0;        // replies lost on the way
    double replyDelay = 0.0;    // extra seconds before a reply arrives
    int duplicateReplies = 0;   // replies that arrive twice
    double duplicateGap = 0.0;  // seconds between a reply and its copy
    int truncateReplies = 0;    // replies cut to `truncateTo` bytes
    int truncateTo = 0;
    int corruptReplies = 0;     // replies whose check byte is flipped
};

// What goes wrong with one kind of request, besides the faults on every reply.
struct SimRequestFault : SimReplyFault {
    // Every such request is answered with these bytes instead of its own answer, also one the
    // controller would not answer (empty: its own answer).
    std::vector<uint8_t> answer;
    // An unsolicited notification right after each reply to such a request.
    std::vector<uint8_t> after;
    // The link drops when the next such request arrives; it is not carried out.
    bool dropLink = false;
};

// Ways the simulated controller misbehaves. The reply faults of the base touch only replies whose
// key is `onlyKey` (0: any); those of `onRequest` only the replies to that kind of request.
struct SimFault : SimReplyFault {
    static constexpr int kEvery = -1;

    int onlyKey = 0;
    std::map<SimRequest, SimRequestFault> onRequest;

    // The link drops right after this many further writes reached the controller (-1: never).
    int dropLinkAfterWrites = -1;

    // Link-up faults, for the connections that follow.
    bool failDiscovery = false;  // service discovery reports a failure (code -1) after "connected"
    bool linkSilent = false;     // a connection is accepted, then nothing comes
    double linkDelay = 0.0;      // extra seconds between the link events
    bool earlyReady = false;     // discovery done (code 0) comes before read and write ready
    bool noReady = false;        // discovery done never comes
    bool dropInDiscovery = false;  // the link drops after read ready, before write ready
};

}  // namespace sim
