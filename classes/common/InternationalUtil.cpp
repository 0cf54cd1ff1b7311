/*
 * Keeps the strings bundle and the stored language choice together. At start initUserLanguage()
 * loads the folder named by getFilePath(), which also makes and stores a first choice;
 * setUserlanguage() later replaces both. The bundle is shared behind a mutex, whereas the choice
 * is read from the user defaults on each call. The codes for hosts and date pickers are derived
 * from that choice, not from the bundle.
 */
#include "classes/common/InternationalUtil.h"

#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr const char* kUserLanguage = "userLanguage";

// Written on the start-up thread and on main, read from any thread: every access holds the
// mutex, and readers keep their own reference to the bundle they got.
std::mutex gInternationalUtilMutex;
std::shared_ptr<foundation::Bundle> gBundle;

void setBundle(std::shared_ptr<foundation::Bundle> b) {
    // The restart hook is registered once, however often the language changes. It stands outside
    // the lock because reset() takes the same mutex.
    static std::once_flag joined;
    // A restarted process starts without a loaded bundle.
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { InternationalUtil::reset(); }); });
    std::lock_guard lock(gInternationalUtilMutex);
    gBundle = std::move(b);
}

std::shared_ptr<foundation::Bundle> bundleAt(const std::string& path) {
    // An empty path gives a null bundle, which makes localized() fall back to its default text.
    return path.empty() ? nullptr : foundation::Bundle::atPath(path);
}

std::string lprojPath(const std::string& language) {
    auto main = foundation::Bundle::main();
    return main && !language.empty() ? main->pathForLocalization(language) : std::string();
}
} // namespace

std::string localized(const std::string& key, const std::string& defaultText) {
    auto b = InternationalUtil::bundle();
    return b ? b->localizedString(key, defaultText, "International") : defaultText;
}

std::shared_ptr<foundation::Bundle> InternationalUtil::bundle() {
    std::lock_guard lock(gInternationalUtilMutex);
    return gBundle;
}

void InternationalUtil::initUserLanguage() { setBundle(bundleAt(getFilePath())); }

std::string InternationalUtil::getFilePath() {
    auto& defaults = foundation::UserDefaults::standard();
    std::string stored = defaults.stringForKey(kUserLanguage);
    if (stored.empty()) {
        const auto preferred = defaults.arrayForKey("AppleLanguages");
        std::string first;
        // The preference may be missing or of another type, so its shape is checked before the
        // first entry is read.
        if (preferred.is_array() && !preferred.empty() && preferred[0].is_string())
            first = preferred[0].get<std::string>();
        // Only an exact name is taken over: "ja" stays "ja", while "fr" or no preference becomes
        // "zh-Hans".
        stored = (first == "zh-Hant" || first == "en" || first == "ja") ? first : "zh-Hans";
        // Stored at once, so that userLanguage() and the codes derived from it agree with the
        // folder returned here.
        defaults.setString(stored, kUserLanguage);
        defaults.synchronize();
    }
    return lprojPath(stored);
}

std::vector<Language> InternationalUtil::supportLanguages() {
    return {
        {"简体中文", "zh-Hans", "zh_CN"},
        {"繁體中文", "zh-Hant", "zh_HK"},
        {"English", "en", "en_US"},
        {"日本語", "ja", "ja_JP"},
    };
}

std::string InternationalUtil::userLanguage() {
    return foundation::UserDefaults::standard().stringForKey(kUserLanguage);
}

std::string InternationalUtil::userLanguageforHttp() {
    const std::string stored = userLanguage();
    // "zh-Hant" gives "zh_HK"; an unknown or empty choice falls through to "zh_CN".
    for (const auto& l : supportLanguages())
        if (l.forSISName == stored) return l.forURLName;
    return "zh_CN";
}

bool InternationalUtil::setUserlanguage(const std::string& forSISName) {
    setBundle(bundleAt(lprojPath(forSISName)));
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setString(forSISName, kUserLanguage);
    const bool kept = defaults.synchronize();
    // Posted last, so that observers reading texts or the choice find the new language. It goes
    // out even when the write failed, since the bundle has already changed.
    foundation::NotificationCenter::defaultCenter().post("changeLanguage");
    return kept;
}

std::string InternationalUtil::getCurrLocale() {
    // These codes differ from the ones for hosts: "zh-Hant" is "zh_Hant_TW" here, and an unknown
    // choice gives "en_US" rather than "zh_CN".
    const std::string stored = userLanguage();
    if (stored == "zh-Hans") return "zh_CN";
    if (stored == "zh-Hant") return "zh_Hant_TW";
    if (stored == "en") return "en_US";
    if (stored == "ja") return "ja_JP";
    return "en_US";
}

void InternationalUtil::reset() {
    std::lock_guard lock(gInternationalUtilMutex);
    // Drops only this reference; a reader still holding the bundle can finish with it.
    gBundle.reset();
}
