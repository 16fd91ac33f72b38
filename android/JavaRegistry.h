#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "android/JavaCall.h"
#include "android/JavaValue.h"

namespace android {

// The Java static methods native code can reach, by (class path, method name, JNI signature).
// Stand-ins and tests register, replace and remove them; every call is recorded.
//
// The record keeps the newest calls (kKeptCalls of them) and counts every call per method, so a
// long run holds a bounded record. Readers that follow it take what is new since their cursor.
class JavaRegistry {
public:
    using Method = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    static constexpr const char* kDefaultPackage = "com/tolvex/orrin/";
    // Calls (and, apart, misses) kept for reading back; older ones are only counted.
    static constexpr size_t kKeptCalls = 4096;
    using CallVisitor = std::function<void(const JavaCall& call)>;

    // The registry of the Java layer stand-in (JavaLayer owns it).
    static JavaRegistry* getInstance();

    // The app's Java package ("com/tolvex/orrin/"); dots become slashes, a trailing slash is
    // added. Classes registered under the old package move to the new one.
    void setAppPackage(const std::string& package);
    std::string appPackage() const;
    // Full class path of a class of the app's package, e.g. "cpp/BluetoothUtils".
    std::string appClass(const std::string& subPath) const;

    // Adds or replaces a method; false for a malformed signature or an empty name.
    bool registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        Method method);
    void removeMethod(const std::string& classPath, const std::string& name);
    void removeMethod(const std::string& classPath, const std::string& name, const std::string& signature);
    void removeClass(const std::string& classPath);
    // Removes every method and forgets the calls.
    void clear();

    // Changes whenever a method is added, replaced or removed, or the app package moves: what was
    // looked up before may have gone.
    uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

    bool hasClass(const std::string& classPath) const;
    bool hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) const;
    // A copy of the method, empty when missing.
    Method find(const std::string& classPath, const std::string& name, const std::string& signature) const;

    void recordCall(JavaCall call);
    void recordMiss(JavaCall call);
    // Calls that reached a method, in order: the kept ones.
    std::vector<JavaCall> calls() const;
    // Lookups and calls that found no method (or a differing signature): the kept ones.
    std::vector<JavaCall> misses() const;
    // Kept calls of one method; the class is its full path or its plain name ("BluetoothUtils").
    std::vector<JavaCall> callsTo(const std::string& className, const std::string& method) const;
    // Every call of that method since the last clear, kept or not.
    size_t countCalls(const std::string& className, const std::string& method) const;
    void clearCalls();

    // Calls recorded so far, clears included; a cursor at this value has seen everything.
    uint64_t callTotal() const;
    uint64_t missTotal() const;
    // Visits the calls recorded after `cursor` that are still kept, oldest first, and moves the
    // cursor past them. Returns how many went out of the record unseen (not counting what a clear
    // took). The visitor must not call into the registry.
    uint64_t visitCallsSince(uint64_t& cursor, const CallVisitor& visit) const;
    uint64_t visitMissesSince(uint64_t& cursor, const CallVisitor& visit) const;

    static std::string normalisePackage(const std::string& package);
    static bool classMatches(const std::string& classPath, const std::string& className);

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    mutable std::mutex mutex_;
    std::string package_ = kDefaultPackage;
    // The newest records of one kind and how many there were.
    struct Record {
        std::deque<JavaCall> kept;
        uint64_t total = 0;
        uint64_t clearedAt = 0;
        void add(JavaCall call);
        void clear();
        uint64_t visitSince(uint64_t& cursor, const CallVisitor& visit) const;
    };

    std::map<Key, Method> methods_;
    std::atomic<uint64_t> generation_{0};
    Record calls_;
    Record misses_;
    // Every call per (class path, method), for counts beyond what is kept.
    std::map<std::pair<std::string, std::string>, size_t> callCounts_;
};

}  // namespace android
