#pragma once

#include <string>
#include <vector>

#include "sim/SimFirmware.h"

namespace sim {
class SimController;
struct SimFault;
struct SimRequestFault;
struct ServerFault;
enum class SimRequest;
}  // namespace sim

namespace host {

// The words after "robot fault" and after the route of "server fault": the parser checks them
// (no target), the runner applies them (host/README.md lists the forms).
class FaultPlan {
public:
    // silent | drop N | delay SECONDS | duplicate N [GAP] | truncate N BYTES | corrupt N |
    // drop-after N | fail-discovery | inject HEX | none; N is a count or "every". With a
    // controller the fault is set on it; false with `error` for bad words (or an inject while
    // the link is down).
    static bool robot(const std::vector<std::string>& words, sim::SimController* controller, std::string& error);
    // The faults of one kind of request (after "robot fault on REQUEST"): silent | drop N |
    // delay SECONDS | duplicate N [GAP] | truncate N BYTES | corrupt N | inject HEX (an
    // unsolicited frame after each reply) | answer HEX (in place of each reply) | drop-link (when
    // the next such request arrives) | none. With a fault record it is set there.
    static bool request(const std::vector<std::string>& words, sim::SimRequestFault* fault, std::string& error);
    // The faults of one step of the firmware update (after "robot fault on fw-STEP"): those of
    // `request`, and `refuse N` (status 1, fw-data and fw-finish), `from K` (fw-data: only blocks
    // from index K on are touched); the reset answers nothing, so fw-reset takes only silent,
    // drop-link and none. With a fault record it is set there.
    static bool firmware(sim::SimFirmware::Step step, const std::vector<std::string>& words,
                         sim::SimFirmware::Fault* fault, std::string& error);
    // The firmware step a REQUEST word of "robot fault on" names ("fw-check" ... "fw-reset"); false
    // for the other requests.
    static bool firmwareStepOf(const std::string& word, sim::SimFirmware::Step& step);
    // Link-up faults (after "robot fault link"): silent | delay SECONDS | early-ready | no-ready |
    // fail-discovery | drop | none.
    static bool link(const std::vector<std::string>& words, sim::SimFault* faults, std::string& error);
    // The request a REQUEST word of "robot fault on" names.
    static sim::SimRequest requestOf(const std::string& word);
    // refuse | stall MS | status CODE | empty | not-json | bad-signature | throttle BPS |
    // truncate BYTES | corrupt OFFSET | none.
    static bool server(const std::vector<std::string>& words, sim::ServerFault* fault, std::string& error);
};

}  // namespace host
