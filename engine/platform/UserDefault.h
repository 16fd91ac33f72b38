#pragma once

#include <mutex>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// The key-value settings store. It lives in the writable folder as the plist "UserDefault.xml"
// (a dict of typed values), is read on first use, and every set or delete rewrites the file
// whole and atomically, so what was set survives a restart. A missing file reads as empty. A file
// that does not read is kept aside (see StoredFile) and the store starts empty; one with bad
// entries is kept aside too and keeps every other entry. A stored value of another kind is
// converted the way Value converts (a stored "12" reads as the integer 12). Floats are stored as
// doubles, so they read back exactly. When the writable path changes, the next access reads the store there.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes the store now; false when the file could not be written (the values stay in memory
    // and go out with the next write).
    bool flush();
    std::string getFilePath() const;

    // Tests: forget what is in memory, so the next access reads the file again (a "restart").
    void reset();

private:
    UserDefault() = default;

    const Value* findLocked(const std::string& key);
    void setLocked(const std::string& key, Value value);
    void loadLocked();
    bool flushLocked();

    std::mutex mutex_;
    bool loaded_ = false;
    std::string path_;
    ValueMap values_;
};

}  // namespace engine
