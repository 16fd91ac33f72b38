/*
 * Keeps the settings in one map in memory, guarded by one mutex, and writes the whole map out on a
 * set or a delete that removed something. Public calls that touch the map take the lock and then
 * use the Locked helpers, which expect it held and must not lock again, as the mutex is not
 * recursive. Lookups, sets, deletes and flushes go through loadLocked first, so that path_ and
 * values_ belong together.
 */
#include "engine/platform/UserDefault.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredFile.h"

namespace engine {

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

std::string UserDefault::getFilePath() const { return FileUtils::getInstance()->getWritablePath() + kFileName; }

void UserDefault::loadLocked() {
    std::string path = getFilePath();
    // The path is compared on each access; when the writable folder has changed, values_ is
    // replaced by the store there, not merged with it.
    if (loaded_ && path == path_) return;
    path_ = path;
    values_ = StoredFile::readValueMap(path_);
    loaded_ = true;
}

// The pointer leads into values_ and holds only while the map keeps that entry, so callers convert
// the value before they release the lock.
const Value* UserDefault::findLocked(const std::string& key) {
    loadLocked();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool UserDefault::flushLocked() {
    FileUtils* files = FileUtils::getInstance();
    files->createDirectory(files->getWritablePath());
    if (files->writeValueMapToFile(values_, path_)) return true;
    log("UserDefault: cannot write %s", path_.c_str());
    return false;
}

void UserDefault::setLocked(const std::string& key, Value value) {
    loadLocked();
    values_[key] = std::move(value);
    // The setters return nothing, so a failed write shows only in the log; a caller who needs the
    // result calls flush().
    flushLocked();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A double holds every float value exactly, while a FLOAT is written with seven decimals,
    // which would turn 0.00000001f into 0.
    setLocked(key, Value(static_cast<double>(value)));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without the load, erase on a store not yet read would find nothing and the key would stay in
    // the file.
    loadLocked();
    if (values_.erase(key) > 0) flushLocked();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // On first use path_ is still empty until this load sets it.
    loadLocked();
    return flushLocked();
}

void UserDefault::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing is flushed here, so a value whose last write failed is lost.
    loaded_ = false;
    path_.clear();
    values_.clear();
}

}  // namespace engine
