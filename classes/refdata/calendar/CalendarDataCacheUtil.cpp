/*
 * Keeps one default dictionary in memory and writes it through to its file when a value is set,
 * while other named dictionaries are read from disk at each use and rewritten whole. One shared
 * state holds the settings, the default file's name and the default dictionary. Value lookups and
 * setValueByKey go through loadData first, which finds the file name in the settings and fills the
 * memory copy once; clearData empties all three, so the next use loads again.
 */
#include "classes/refdata/calendar/CalendarDataCacheUtil.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;
using foundation::Value;

namespace {

constexpr const char* kPathSetting = "APP_DATA_CACHE_PATH";

struct State {
    // Recursive because loadData, while holding it, calls getSettingByKey and through it
    // loadSettingData, which both lock it again on the same thread.
    std::recursive_mutex mutex;
    std::map<std::string, std::string> settings;
    std::string defaultFileName;
    // Unset means not loaded yet; an empty dictionary means loaded without entries.
    std::optional<Value::Dictionary> defaults;
};

State& state() {
    static State s;
    static std::once_flag joined;
    // A restart drops what was held in memory; the files stay.
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { CalendarDataCacheUtil::clearData(); }); });
    return s;
}

// Only plain names inside Documents: a name never leads the store elsewhere.
std::optional<fs::path> pathFor(const std::string& fileName) {
    // Normalising first folds inner steps: "a/../b" becomes "b" and is accepted, while "a/../../b"
    // becomes "../b" and is refused for its leading "..".
    fs::path rel = fs::path(fileName).lexically_normal();
    if (fileName.empty() || rel.is_absolute() || rel.empty() || *rel.begin() == "..") return std::nullopt;
    return foundation::Sandbox::documents() / rel;
}

bool write(const Value::Dictionary& dict, const std::string& fileName) {
    auto path = pathFor(fileName);
    return path && foundation::KeyedArchiver::archiveRootObject(Value(dict), *path);
}

std::optional<Value::Dictionary> read(const std::string& fileName) {
    auto path = pathFor(fileName);
    if (!path) return std::nullopt;
    auto v = foundation::KeyedArchiver::unarchiveObjectWithFile(*path);
    // A file whose root is some other kind of value counts as unreadable, just like one that does
    // not load.
    if (!v || !v->dictionary()) return std::nullopt;
    return *v->dictionary();
}

bool isDefault(const std::string& fileName) {
    // The stored name is empty until loadData has set it, so callers load before asking.
    return fileName.empty() || fileName == state().defaultFileName;
}

} // namespace

void CalendarDataCacheUtil::loadSettingData() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.settings.empty()) s.settings[kPathSetting] = "appDataCache.properties";
}

std::optional<std::string> CalendarDataCacheUtil::getSettingByKey(const std::string& key) {
    loadSettingData();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.settings.find(key);
    if (it == s.settings.end()) return std::nullopt;
    return it->second;
}

void CalendarDataCacheUtil::loadData() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.defaults) return;
    s.defaultFileName = getSettingByKey(kPathSetting).value_or("appDataCache.properties");
    auto path = pathFor(s.defaultFileName);
    if (auto dict = read(s.defaultFileName)) {
        s.defaults = std::move(*dict);
    } else {
        // The empty map stays in memory after a failed read, so lookups miss and the file is not
        // tried again until clearData.
        s.defaults = Value::Dictionary{};
        // An unreadable file may be one the application cache is writing right now; only a
        // missing file is created here, so its entries are never replaced by an empty map.
        std::error_code ec;
        if (path && !fs::exists(*path, ec)) write(*s.defaults, s.defaultFileName);
    }
}

void CalendarDataCacheUtil::clearData() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.defaults.reset();
    s.defaultFileName.clear();
    s.settings.clear();
}

Value CalendarDataCacheUtil::getValueByKey(const std::string& key) {
    if (key.empty()) return Value();
    loadData();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.defaults->find(key);
    return it == s.defaults->end() ? Value() : it->second;
}

Value CalendarDataCacheUtil::getValueByKey(const std::string& key, const std::string& fileName) {
    auto dict = getDicByCacheFile(fileName);
    auto it = dict.find(key);
    return it == dict.end() ? Value() : it->second;
}

CalendarDataCacheUtil::Dictionary CalendarDataCacheUtil::getDicByCacheFile(const std::string& fileName) {
    loadData();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The caller gets a copy; changing it alters neither the memory nor the file.
    if (isDefault(fileName)) return *s.defaults;
    if (auto dict = read(fileName)) return *dict;
    Dictionary empty;
    write(empty, fileName);
    return empty;
}

bool CalendarDataCacheUtil::setDicWith(const Dictionary& dictionary, const std::string& fileName) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return write(dictionary, fileName);
}

bool CalendarDataCacheUtil::setValueByKey(const std::string& key, const std::optional<Value>& value,
                                          const std::string& fileName) {
    if (key.empty()) return false;
    loadData();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (isDefault(fileName)) {
        (*s.defaults)[key] = value.value_or(Value(""));
        return write(*s.defaults, s.defaultFileName);
    }
    // Reading, changing one entry and writing back happen under one lock, so two threads setting
    // different keys in the same file both keep their entry.
    Dictionary dict = read(fileName).value_or(Dictionary{});
    dict[key] = value.value_or(Value(""));
    return write(dict, fileName);
}

// An absent value is stored as an empty text; the key is not removed. True tells that the memory
// copy took the value: unlike the overload with a file name, this one does not report how the
// write went.
bool CalendarDataCacheUtil::setValueByKey(const std::string& key, const std::optional<Value>& value) {
    if (key.empty()) return false;
    loadData();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    (*s.defaults)[key] = value.value_or(Value(""));
    write(*s.defaults, s.defaultFileName);
    return true;
}
