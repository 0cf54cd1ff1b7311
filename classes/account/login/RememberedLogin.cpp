#include "classes/account/login/RememberedLogin.h"

#include "classes/common/CacheUtil.h"
#include "classes/common/DESEncrytion.h"
#include "platform/foundation/UserDefaults.h"

namespace {
std::string deciphered(const char* key) {
    const auto stored = CacheUtil::getValueByKey(key);
    if (!stored || stored->empty()) return {};
    return DESEncrytion::decryptWithText(*stored).value_or(std::string());
}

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
    return RememberedLogin::password().empty() || storeCipher(RememberedLogin::kUserPwd, std::string());
}

} // namespace

std::string RememberedLogin::userName() { return deciphered(kUserName); }

std::string RememberedLogin::password() { return deciphered(kUserPwd); }

bool RememberedLogin::hasStoredChoice() {
    const auto& defaults = foundation::UserDefaults::standard();
    return !defaults.objectForKey(kBothUnSelect).is_null() || !defaults.objectForKey(kIsRememberUserName).is_null();
}

void RememberedLogin::storeAttempt(const std::string& name, bool rememberUserName, bool autoLogin) {
    // Whatever this attempt types stays unstored until the host accepts it, and a password kept
    // before goes first, so that it never sits beside another name. The choices are stored as
    // made, also when the host then refuses: a start that finds automatic login on with no
    // password turns it off without a word. A password that cannot be dropped turns it off now
    // and keeps the name it belongs to.
    const bool dropped = dropKeptPassword();
    const bool keepName = autoLogin || rememberUserName;
    if (dropped) storeCipher(kUserName, keepName ? name : std::string());
    writeFlag(autoLogin && dropped, kIsAutoLogin);
    writeFlag(rememberUserName, kIsRememberUserName);
    writeFlag(!keepName, kBothUnSelect);
}

void RememberedLogin::storeAcceptedPassword(const std::string& password, bool autoLogin) {
    if (autoLogin) storeCipher(kUserPwd, password);
}

void RememberedLogin::passwordChanged(const std::optional<std::string>& forName, const std::string& newPassword) {
    if (password().empty()) return;
    if (forName && userName() != *forName) return;
    if (!storeCipher(kUserPwd, newPassword)) forgetKeptPassword();
}

void RememberedLogin::forgetKeptPassword() {
    // Either suffices; the flag also covers a password store that cannot be written at all.
    writeFlag(false, kIsAutoLogin);
    storeCipher(kUserPwd, std::string());
}

void RememberedLogin::storeRegisteredName(const std::string& name) {
    writeFlag(false, kIsAutoLogin);
    // A password that cannot be dropped keeps its own name rather than sit beside the new one.
    if (!dropKeptPassword()) return;
    writeFlag(true, kIsRememberUserName);
    storeCipher(kUserName, name);
}

void RememberedLogin::forgetAtLogout() {
    writeFlag(false, kIsAutoLogin);
    CacheUtil::setValueByKey(kUserPwd, std::string());
}
