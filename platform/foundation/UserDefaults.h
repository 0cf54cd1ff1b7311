#pragma once
// Persistent preferences of the application, one JSON file under Library/Preferences.
// Thread-safe; reads come from memory. Changes are written off the calling thread, coalesced:
// the sets of one main-loop turn (a tap's handling) make one write, queued when the turn ends
// (from another thread, at once). synchronize() writes what is pending and waits for it; so do
// a restart (before the in-memory copy is dropped) and the program's exit. synchronize()
// answers whether the file holds the values; a change that could not be written still reads
// back until the next start. A file that cannot be read is logged and kept aside (".damaged"
// added to its name), and the values start empty, as on a first start.
// "AppleLanguages" answers Locale::preferredLanguages() unless the application set it.
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace foundation {

class UserDefaults {
public:
    static UserDefaults& standard();

    nlohmann::json objectForKey(const std::string& key) const; // null when absent
    std::string stringForKey(const std::string& key) const;    // "" when absent or not text-like
    long long integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    nlohmann::json arrayForKey(const std::string& key) const;      // null unless an array
    nlohmann::json dictionaryForKey(const std::string& key) const; // null unless an object

    void setObject(const nlohmann::json& value, const std::string& key); // null removes
    void setString(const std::string& value, const std::string& key);
    void setInteger(long long value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void removeObject(const std::string& key);
    // Writes the file now (pending changes or not) and waits; false when it cannot be written.
    bool synchronize();

    // Writes what is pending, then forgets the in-memory copy; the next read loads the file.
    void reset();

private:
    UserDefaults() = default;
    void loadLocked() const;
    // On the writer queue: the values as they are now to the file, when changed or forced.
    bool flush(bool force);

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;       // changed since the last write
    bool writeQueued_ = false; // a write is on its way for the changes so far
};

} // namespace foundation
