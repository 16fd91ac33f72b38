#include "android/JavaRegistry.h"

#include "android/JavaLayer.h"
#include "android/JavaSignature.h"

namespace android {

JavaRegistry* JavaRegistry::getInstance() { return &JavaLayer::getInstance()->registry(); }

std::string JavaRegistry::normalisePackage(const std::string& package) {
    std::string out;
    for (char c : package) out += c == '.' ? '/' : c;
    while (!out.empty() && out.front() == '/') out.erase(out.begin());
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

bool JavaRegistry::classMatches(const std::string& classPath, const std::string& className) {
    if (classPath == className) return true;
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
}

bool JavaRegistry::hasClass(const std::string& classPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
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

void JavaRegistry::recordCall(JavaCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

void JavaRegistry::recordMiss(JavaCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    misses_.push_back(std::move(call));
}

std::vector<JavaCall> JavaRegistry::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<JavaCall> JavaRegistry::misses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return misses_;
}

std::vector<JavaCall> JavaRegistry::callsTo(const std::string& className, const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<JavaCall> out;
    for (const JavaCall& call : calls_) {
        if (call.method == method && classMatches(call.classPath, className)) out.push_back(call);
    }
    return out;
}

size_t JavaRegistry::countCalls(const std::string& className, const std::string& method) const {
    return callsTo(className, method).size();
}

void JavaRegistry::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    misses_.clear();
}

}  // namespace android
