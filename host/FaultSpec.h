#pragma once

#include <string>
#include <vector>

namespace sim {
class SimController;
struct ServerFault;
}  // namespace sim

namespace host {

// The words after "robot fault" and after the route of "server fault": the parser checks them
// (no target), the runner applies them (host/README.md lists the forms).
class FaultSpec {
public:
    // silent | drop N | delay SECONDS | duplicate N [GAP] | truncate N BYTES | corrupt N |
    // drop-after N | fail-discovery | inject HEX | none; N is a count or "every". With a
    // controller the fault is set on it; false with `error` for bad words (or an inject while
    // the link is down).
    static bool robot(const std::vector<std::string>& words, sim::SimController* controller, std::string& error);
    // refuse | stall MS | status CODE | empty | not-json | bad-signature | none.
    static bool server(const std::vector<std::string>& words, sim::ServerFault* fault, std::string& error);
};

}  // namespace host
