/*
 * Scripts the local app server from `server ...` scenario lines: canned replies, faults for one
 * action, one file or everything, and the accounts the login knows. `table()` ties each command's
 * words and argument patterns to a handler. A handler gets the server from `serverOf`, builds a
 * fault with `faultOf` if it needs one, applies the change and logs a note. The server call comes
 * after the checks, so a handler that returns false has left the server as it was and put the
 * reason in `failure`. The handlers keep no state of their own.
 */
#include "host/commands/ServerCommands.h"

#include "host/FaultPlan.h"
#include "host/HostApp.h"
#include "host/ScenarioCommand.h"
#include "sim/server/AppServer.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// Null means no server runs and `failure` already says so; callers test the pointer and return
// false without adding to the message.
sim::AppServer* serverOf(HostApp& app, std::string& failure) {
    if (!app.server()) failure = "server: the local server is not running";
    return app.server();
}

// The fault words from `first` on; the parser has checked them.
bool faultOf(const ScenarioCommand& command, size_t first, sim::ServerFault& fault, std::string& failure) {
    // `first` skips the command's own slot and the arguments before the fault: 3 after CON and
    // ACT, 2 after PATH, 1 for the global fault. It must not exceed `args.size()`, or the range is
    // invalid.
    const std::vector<std::string> words(command.args.begin() + static_cast<std::ptrdiff_t>(first), command.args.end());
    if (FaultPlan::server(words, &fault, failure)) return true;
    // FaultPlan's reason is read on the right before the result replaces it, so the message keeps
    // both the command and the cause.
    failure = "server " + command.args[0] + ": " + failure;
    return false;
}

// `args[3]` is the whole rest of the line. The log gives its length instead of the body:
// `{"error": 7}` is noted as 12 bytes.
bool reply(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    if (!server) return false;
    const auto& args = command.args;
    server->setReply(args[1], args[2], args[3]);
    app.log().add("note", "server reply " + args[1] + "_" + args[2] + " (" + std::to_string(args[3].size()) + " bytes)");
    return true;
}

// The `||` stops at a null server, so `faultOf` runs only with a server there and cannot overwrite
// the message from `serverOf`.
bool routeFault(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    sim::ServerFault fault;
    if (!server || !faultOf(command, 3, fault, failure)) return false;
    server->setFault(command.args[1], command.args[2], fault);
    app.log().add("note", "server fault " + command.args[1] + "_" + command.args[2] + ": " + fault.describe());
    return true;
}

// The fault is the only argument here, so its words start at index 1, where the other two fault
// handlers have a name.
bool globalFault(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    sim::ServerFault fault;
    if (!server || !faultOf(command, 1, fault, failure)) return false;
    server->setGlobalFault(fault);
    app.log().add("note", "server fault all: " + fault.describe());
    return true;
}

// Keyed by a download path, not by an action's CON/ACT pair, so the fault words start at index 2.
bool fileFault(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    sim::ServerFault fault;
    if (!server || !faultOf(command, 2, fault, failure)) return false;
    server->setFileFault(command.args[1], fault);
    app.log().add("note", "server file-fault " + command.args[1] + ": " + fault.describe());
    return true;
}

// The log line names the user id only; the uuid is left out of it.
bool account(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    if (!server) return false;
    server->setAccount(command.args[1], command.args[2]);
    app.log().add("note", "server account " + command.args[1]);
    return true;
}

// Undoes a login entry by user id alone; the uuid is not needed.
bool accountRemove(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    if (!server) return false;
    server->removeAccount(command.args[1]);
    app.log().add("note", "server account " + command.args[1] + " removed");
    return true;
}

// Takes no arguments, so the command parameter is unnamed.
bool clear(HostApp& app, const ScenarioCommand&, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    if (!server) return false;
    server->clearOverrides();
    app.log().add("note", "server clear");
    return true;
}

}  // namespace

// Argument patterns must stay in the order the handlers index them: the first pattern is
// `args[1]`, however many words the command has, because `args[0]` belongs to the command itself.
std::vector<CommandDef> ServerCommands::table() {
    return {
        {"server reply", {"CON:W", "ACT:W", "JSON:R"}, Phase::Setup, &reply, "LoginZan user_login {\"error\": 7}",
         "the API action CON/ACT answers JSON (the rest of the line, status 200), over the data folder; `{{base}}` "
         "in it is the server's address"},
        {"server fault", {"CON:W", "ACT:W", "FAULT:SF"}, Phase::Setup, &routeFault, "NoticeZan zan_notice stall 500",
         "requests to that action meet FAULT"},
        {"server fault all", {"FAULT:SF"}, Phase::Setup, &globalFault, "status 500",
         "every request meets FAULT, but where a fault of its own is set (`none` exempts one). So an action named "
         "`all` cannot have a fault of its own"},
        {"server file-fault", {"PATH:W", "FAULT:SF"}, Phase::Setup, &fileFault, "/notice/n1.png status 404",
         "downloads of PATH (`/notice/n1.png`, doubled slashes folded) meet FAULT"},
        {"server clear", {}, Phase::Setup, &clear, "", "the replies and faults set so far are gone"},
        {"server account", {"UID:W", "UUID:W"}, Phase::Setup, &account, "42 u-42",
         "the login knows the user id UID and answers its uuid UUID (the data folder's `accounts.json` holds "
         "\"10001\", the Java stand-in's user, and \"42\"); any user id it does not know is refused (error 2001)"},
        {"server account-remove", {"UID:W"}, Phase::Setup, &accountRemove, "10001",
         "the login no longer knows UID"},
    };
}

}  // namespace host
