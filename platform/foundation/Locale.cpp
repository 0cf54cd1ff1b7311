/*
 * Keeps process-wide language, region and time-zone settings in one mutex-guarded state, where an
 * empty value means not set. Getters work out their fallback when called, so the region identifier
 * follows later changes of the language list until it is set itself. Resetting just empties the
 * state, which brings the fallbacks back.
 */
#include "platform/foundation/Locale.h"

#include <cstdlib>
#include <mutex>

namespace foundation {

namespace {
struct State {
    std::mutex mutex;
    std::vector<std::string> languages;
    std::string identifier;
    std::string timeZone;
};
State& state() {
    // Never destroyed: background jobs may read it while the process exits.
    static State* s = new State;
    return *s;
}

// The region format that a device set to this language shows by default.
std::string identifierFor(const std::string& lang) {
    if (lang == "zh-Hans") return "zh_CN";
    if (lang == "zh-Hant") return "zh_TW";
    if (lang == "en") return "en_US";
    if (lang == "ja") return "ja_JP";
    // Other tags only swap separators: "pt-BR" becomes "pt_BR", and "fr" stays "fr" with no region
    // added.
    std::string id = lang;
    for (char& c : id)
        if (c == '-') c = '_';
    return id;
}
} // namespace

std::vector<std::string> Locale::preferredLanguages() {
    std::lock_guard lock(state().mutex);
    if (state().languages.empty()) return {"zh-Hans"};
    return state().languages;
}

void Locale::setPreferredLanguages(std::vector<std::string> langs) {
    std::lock_guard lock(state().mutex);
    state().languages = std::move(langs);
}

std::string Locale::currentIdentifier() {
    {
        std::lock_guard lock(state().mutex);
        if (!state().identifier.empty()) return state().identifier;
    }
    // The lock is released first because preferredLanguages() takes the same non-recursive mutex.
    // Its result is never empty, so front() is valid.
    return identifierFor(preferredLanguages().front());
}

void Locale::setCurrentIdentifier(const std::string& id) {
    std::lock_guard lock(state().mutex);
    state().identifier = id;
}

std::string Locale::timeZoneId() {
    {
        std::lock_guard lock(state().mutex);
        if (!state().timeZone.empty()) return state().timeZone;
    }
    const char* tz = std::getenv("TZ");
    if (tz && *tz) {
        std::string s = tz;
        if (s[0] == ':') s.erase(0, 1); // POSIX "TZ=:Area/City"
        // A lone ":" leaves nothing and falls through to the default below.
        if (!s.empty()) return s;
    }
    return "Asia/Shanghai";
}

void Locale::setTimeZoneId(const std::string& tz) {
    std::lock_guard lock(state().mutex);
    state().timeZone = tz;
}

void Locale::reset() {
    std::lock_guard lock(state().mutex);
    state().languages.clear();
    state().identifier.clear();
    state().timeZone.clear();
}

} // namespace foundation
