#include "platform/foundation/UserDefaults.h"

#include <iostream>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

namespace foundation {

namespace {
constexpr const char* kFileName = "com.lanyu.client.plist";
constexpr const char* kLanguagesKey = "AppleLanguages";

std::filesystem::path filePath() { return Sandbox::preferences() / kFileName; }

// Every write goes through this one queue, so the file always ends with the latest values.
SerialQueue& writer() {
    static SerialQueue* q = new SerialQueue(); // lives as long as the process, like its worker
    return *q;
}
} // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults* instance = [] {
        auto* d = new UserDefaults; // never destroyed: may be used while statics are torn down
        Sandbox::onRestart([d] { d->reset(); });
        return d;
    }();
    return *instance;
}

void UserDefaults::loadLocked() const {
    if (loaded_) return;
    loaded_ = true;
    values_ = nlohmann::json::object();
    const auto file = filePath();
    if (auto v = PropertyList::read(file); v && v->dictionary()) {
        values_ = v->toJson();
        return;
    }
    // A file still there could not be read (or holds no dictionary): kept aside, not overwritten
    // by the next change, so that it may be mended by hand and the reset is not silent.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) PropertyList::keepAside(file);
}

bool UserDefaults::flush(bool force) {
    nlohmann::json snapshot;
    {
        std::lock_guard lock(mutex_);
        writeQueued_ = false;
        if (!dirty_ && !force) return true;
        loadLocked();
        dirty_ = false;
        snapshot = values_;
    }
    return PropertyList::write(filePath(), Value::fromJson(snapshot));
}

nlohmann::json UserDefaults::objectForKey(const std::string& key) const {
    {
        std::lock_guard lock(mutex_);
        loadLocked();
        auto it = values_.find(key);
        if (it != values_.end()) return *it;
    }
    if (key == kLanguagesKey) return Locale::preferredLanguages();
    return nullptr;
}

std::string UserDefaults::stringForKey(const std::string& key) const {
    auto v = objectForKey(key);
    return v.is_string() || v.is_number() || v.is_boolean() ? values::stringValue(v) : std::string();
}

long long UserDefaults::integerForKey(const std::string& key) const {
    return values::longLongValue(objectForKey(key));
}

double UserDefaults::doubleForKey(const std::string& key) const {
    return values::doubleValue(objectForKey(key));
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return values::boolValue(objectForKey(key));
}

nlohmann::json UserDefaults::arrayForKey(const std::string& key) const {
    auto v = objectForKey(key);
    return v.is_array() ? v : nlohmann::json();
}

nlohmann::json UserDefaults::dictionaryForKey(const std::string& key) const {
    auto v = objectForKey(key);
    return v.is_object() ? v : nlohmann::json();
}

void UserDefaults::setObject(const nlohmann::json& value, const std::string& key) {
    bool queue;
    {
        std::lock_guard lock(mutex_);
        loadLocked();
        if (value.is_null()) values_.erase(key);
        else values_[key] = value;
        dirty_ = true;
        queue = !writeQueued_;
        writeQueued_ = true;
    }
    if (!queue) return;
    auto write = [this] { writer().async([this] { flush(false); }); };
    // On the main thread the write waits for the end of the turn, so the sets of one tap make one.
    if (RunLoop::isMainThread()) RunLoop::main().post(write);
    else write();
}

void UserDefaults::setString(const std::string& value, const std::string& key) { setObject(value, key); }
void UserDefaults::setInteger(long long value, const std::string& key) { setObject(value, key); }
void UserDefaults::setDouble(double value, const std::string& key) { setObject(value, key); }
void UserDefaults::setBool(bool value, const std::string& key) { setObject(value, key); }
void UserDefaults::removeObject(const std::string& key) { setObject(nullptr, key); }

bool UserDefaults::synchronize() {
    bool ok = false;
    writer().sync([&] { ok = flush(true); });
    return ok;
}

void UserDefaults::reset() {
    // A queued write whose turn never came (a loop reset between tests) is done here.
    writer().sync([this] { flush(false); });
    std::lock_guard lock(mutex_);
    loaded_ = false;
    values_ = nlohmann::json::object();
}

} // namespace foundation
