/*
 * Keeps the table of callable Java methods, keyed by class path, name and signature, and a log of
 * calls and misses. Changes to the table raise generation_, by which holders of a looked-up method
 * notice that it may be stale. The log holds the latest entries while running totals go on
 * counting, so a reader with a cursor can fetch what is new and learn how many entries it lost.
 * One non-recursive mutex guards both table and log.
 */
#include "android/JavaRegistry.h"

#include <algorithm>

#include "android/JavaLayer.h"
#include "android/JavaSignature.h"

namespace android {

JavaRegistry* JavaRegistry::getInstance() { return &JavaLayer::getInstance()->registry(); }

// Turns dots into slashes and ends a non-empty result with one: "com.example.app" becomes
// "com/example/app/". An empty package stays empty, so appClass() then returns the sub-path
// unchanged.
std::string JavaRegistry::normalisePackage(const std::string& package) {
    std::string out;
    for (char c : package) out += c == '.' ? '/' : c;
    while (!out.empty() && out.front() == '/') out.erase(out.begin());
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

bool JavaRegistry::classMatches(const std::string& classPath, const std::string& className) {
    if (classPath == className) return true;
    // Ensures that at is at least 1, since the character before it is read below. For "a/b/Foo",
    // "Foo" gives at 4 with a slash at 3 and matches, while "oo" gives at 5 with 'F' before it and
    // does not.
    if (className.size() >= classPath.size()) return false;
    size_t at = classPath.size() - className.size();
    return classPath[at - 1] == '/' && classPath.compare(at, std::string::npos, className) == 0;
}

void JavaRegistry::setAppPackage(const std::string& package) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string next = normalisePackage(package);
    if (next == package_) return;
    std::map<Key, Method> moved;
    for (auto& [key, method] : methods_) {
        const std::string& path = std::get<0>(key);
        // A non-empty package_ ends in a slash, so "a/b/" does not catch a class in "a/bc/".
        // Methods outside the old package keep their keys.
        if (!package_.empty() && path.compare(0, package_.size(), package_) == 0) {
            moved[{next + path.substr(package_.size()), std::get<1>(key), std::get<2>(key)}] = std::move(method);
        } else {
            moved[key] = std::move(method);
        }
    }
    methods_.swap(moved);
    package_ = next;
    ++generation_;
}

std::string JavaRegistry::appPackage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return package_;
}

std::string JavaRegistry::appClass(const std::string& subPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return package_ + subPath;
}

bool JavaRegistry::registerMethod(const std::string& classPath, const std::string& name,
                                  const std::string& signature, Method method) {
    JavaSignature parsed;
    if (classPath.empty() || name.empty() || !method || !JavaSignature::parse(signature, parsed)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    methods_[{classPath, name, signature}] = std::move(method);
    ++generation_;
    return true;
}

void JavaRegistry::removeMethod(const std::string& classPath, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = methods_.begin(); it != methods_.end();) {
        if (std::get<0>(it->first) == classPath && std::get<1>(it->first) == name) {
            it = methods_.erase(it);
            ++generation_;
        } else {
            ++it;
        }
    }
}

void JavaRegistry::removeMethod(const std::string& classPath, const std::string& name, const std::string& signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (methods_.erase({classPath, name, signature}) > 0) ++generation_;
}

void JavaRegistry::removeClass(const std::string& classPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = methods_.begin(); it != methods_.end();) {
        if (std::get<0>(it->first) == classPath) {
            it = methods_.erase(it);
            ++generation_;
        } else {
            ++it;
        }
    }
}

void JavaRegistry::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.clear();
    ++generation_;
    calls_.clear();
    misses_.clear();
    callCounts_.clear();
}

bool JavaRegistry::hasClass(const std::string& classPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keys sort by class path first and an empty name sorts before the others, so this lands on
    // the first method of the class if it has one.
    auto it = methods_.lower_bound({classPath, "", ""});
    return it != methods_.end() && std::get<0>(it->first) == classPath;
}

bool JavaRegistry::hasMethod(const std::string& classPath, const std::string& name,
                             const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return methods_.count({classPath, name, signature}) > 0;
}

JavaRegistry::Method JavaRegistry::find(const std::string& classPath, const std::string& name,
                                        const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = methods_.find({classPath, name, signature});
    return it == methods_.end() ? Method() : it->second;
}

void JavaRegistry::Record::add(JavaCall call) {
    if (kept.size() == kKeptCalls) kept.pop_front();
    kept.push_back(std::move(call));
    ++total;
}

// total is left alone, so positions keep rising and cursors held by readers stay valid; clearedAt
// marks the entries up to here as removed on purpose.
void JavaRegistry::Record::clear() {
    kept.clear();
    clearedAt = total;
}

// Positions count entries since the start, and first is that of kept[0]. With total 10, four kept
// and cursor 3, first is 6: entries 3 to 5 are reported as dropped, 6 to 9 are visited and cursor
// becomes 10. Had a clear happened at 5, only entry 5 would count as dropped.
uint64_t JavaRegistry::Record::visitSince(uint64_t& cursor, const CallVisitor& visit) const {
    const uint64_t first = total - kept.size();
    // What a clear took away was not dropped.
    const uint64_t lostFrom = std::max(cursor, clearedAt);
    const uint64_t dropped = first > lostFrom ? first - lostFrom : 0;
    for (uint64_t at = std::max(cursor, first); at < total; ++at) visit(kept[static_cast<size_t>(at - first)]);
    cursor = total;
    return dropped;
}

void JavaRegistry::recordCall(JavaCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted first, because the move below may empty the strings the key is built from.
    ++callCounts_[{call.classPath, call.method}];
    calls_.add(std::move(call));
}

void JavaRegistry::recordMiss(JavaCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    misses_.add(std::move(call));
}

std::vector<JavaCall> JavaRegistry::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {calls_.kept.begin(), calls_.kept.end()};
}

std::vector<JavaCall> JavaRegistry::misses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {misses_.kept.begin(), misses_.kept.end()};
}

std::vector<JavaCall> JavaRegistry::callsTo(const std::string& className, const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<JavaCall> out;
    for (const JavaCall& call : calls_.kept) {
        if (call.method == method && classMatches(call.classPath, className)) out.push_back(call);
    }
    return out;
}

size_t JavaRegistry::countCalls(const std::string& className, const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t count = 0;
    // Sums the per-method counters, so calls that have already fallen out of the kept log are
    // included, unlike in callsTo().
    for (const auto& [key, n] : callCounts_) {
        if (key.second == method && classMatches(key.first, className)) count += n;
    }
    return count;
}

void JavaRegistry::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    misses_.clear();
    callCounts_.clear();
}

uint64_t JavaRegistry::callTotal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.total;
}

uint64_t JavaRegistry::missTotal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return misses_.total;
}

uint64_t JavaRegistry::visitCallsSince(uint64_t& cursor, const CallVisitor& visit) const {
    // The visitor runs with mutex_ held, so it must not call registry methods that take the lock
    // again.
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.visitSince(cursor, visit);
}

uint64_t JavaRegistry::visitMissesSince(uint64_t& cursor, const CallVisitor& visit) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return misses_.visitSince(cursor, visit);
}

}  // namespace android
