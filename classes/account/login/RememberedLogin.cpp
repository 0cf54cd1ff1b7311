#include "classes/account/login/RememberedLogin.h"

#include <atomic>
#include <mutex>

#include "classes/common/CacheUtil.h"
#include "classes/common/DESEncrytion.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

namespace {
// Set when a write that keeps the disk from signing in again was refused: what this run shows
// and sends may not follow the stored flag. A restart reads the disk afresh.
std::atomic<bool> gOffForRun{false};

void setOffForRun(bool off) {
    static std::once_flag joined;
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { gOffForRun = false; }); });
    gOffForRun = off;
}

std::string deciphered(const char* key) {
    const auto stored = CacheUtil::getValueByKey(key);
    if (!stored || stored->empty()) return {};
    return DESEncrytion::decryptWithText(*stored).value_or(std::string());
}

// What the key store holds, whether automatic login is on or not.
std::string keptPassword() { return deciphered(RememberedLogin::kUserPwd); }

bool storeCipher(const char* key, const std::string& plain) {
    return CacheUtil::setValueByKey(key, DESEncrytion::encryptWithText(plain).value_or(std::string()));
}

bool writeFlag(bool flag, const char* key) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(flag, key);
    return defaults.synchronize();
}

// Every writer of the name calls this first: a kept password must be gone before another name
// is stored, or a kill between the two writes leaves it filled in beside that name. False when
// one is kept and could not be dropped; the name must then stay as it is.
bool dropKeptPassword() {
    return keptPassword().empty() || storeCipher(RememberedLogin::kUserPwd, std::string());
}

} // namespace

std::string RememberedLogin::userName() { return deciphered(kUserName); }

std::string RememberedLogin::password() { return autoLoginOn() ? keptPassword() : std::string(); }

bool RememberedLogin::autoLoginOn() {
    return !gOffForRun && foundation::UserDefaults::standard().boolForKey(kIsAutoLogin);
}

bool RememberedLogin::hasStoredChoice() {
    const auto& defaults = foundation::UserDefaults::standard();
    return !defaults.objectForKey(kBothUnSelect).is_null() || !defaults.objectForKey(kIsRememberUserName).is_null();
}

bool RememberedLogin::storeAttempt(const std::string& name, bool rememberUserName, bool autoLogin) {
    // Whatever this attempt types stays unstored until the host accepts it, and a password kept
    // before goes first, so that it never sits beside another name. The choices are stored as
    // made, also when the host then refuses: a start that finds automatic login on with no
    // password turns it off without a word. A password that cannot be dropped, or a name that
    // cannot be written, turns it off now and keeps the name the disk has.
    const bool dropped = dropKeptPassword();
    const bool keepName = autoLogin || rememberUserName;
    const bool named = dropped && storeCipher(kUserName, keepName ? name : std::string());
    bool stored = writeFlag(autoLogin && named, kIsAutoLogin);
    stored = writeFlag(rememberUserName, kIsRememberUserName) && stored;
    stored = writeFlag(!keepName, kBothUnSelect) && stored && named;
    // Only an attempt the disk took whole may keep a password; one that did ends an earlier
    // refusal's hold, as the disk again holds exactly what this run shows.
    setOffForRun(!stored);
    return stored;
}

bool RememberedLogin::storeAcceptedPassword(const std::string& password, bool autoLogin) {
    if (!autoLogin || gOffForRun) return true;
    if (storeCipher(kUserPwd, password)) return true;
    // The attempt dropped the earlier one: the flag alone now says there is none.
    forgetKeptPassword();
    setOffForRun(true);
    return false;
}

bool RememberedLogin::passwordChanged(const std::optional<std::string>& forName, const std::string& newPassword) {
    if (keptPassword().empty()) return true;
    if (forName && userName() != *forName) return true;
    // A password left by a logout that could not drop it is not renewed but dropped again.
    if (gOffForRun) return forgetKeptPassword();
    if (storeCipher(kUserPwd, newPassword)) return true;
    forgetKeptPassword();
    return false;
}

bool RememberedLogin::forgetKeptPassword() {
    // Either suffices; the flag also covers a password store that cannot be written at all.
    const bool flagOff = writeFlag(false, kIsAutoLogin);
    const bool dropped = dropKeptPassword();
    if (!flagOff) setOffForRun(true);
    return flagOff || dropped;
}

bool RememberedLogin::storeRegisteredName(const std::string& name) {
    const bool flagOff = writeFlag(false, kIsAutoLogin);
    if (!flagOff) setOffForRun(true);
    // A password that cannot be dropped keeps its own name rather than sit beside the new one.
    if (!dropKeptPassword()) return false;
    const bool remembered = writeFlag(true, kIsRememberUserName);
    return storeCipher(kUserName, name) && remembered && flagOff;
}

bool RememberedLogin::forgetAtLogout() {
    setOffForRun(true);
    // The drop is written even when nothing reads back: a key store that cannot be read may
    // still hold the password for the next start.
    const bool flagOff = writeFlag(false, kIsAutoLogin);
    const bool dropped = CacheUtil::setValueByKey(kUserPwd, std::string());
    if (flagOff || dropped) return true;
    // A start signs in only with a name and a password: without the name it does not.
    return storeCipher(kUserName, std::string());
}
