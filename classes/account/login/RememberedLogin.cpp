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

} // namespace

std::string RememberedLogin::userName() { return deciphered(kUserName); }

std::string RememberedLogin::password() { return deciphered(kUserPwd); }

bool RememberedLogin::hasStoredChoice() {
    const auto& defaults = foundation::UserDefaults::standard();
    return !defaults.objectForKey(kBothUnSelect).is_null() || !defaults.objectForKey(kIsRememberUserName).is_null();
}

void RememberedLogin::storeAttempt(const std::string& name, bool rememberUserName, bool autoLogin) {
    // Automatic login is off until the host accepts this attempt's password: a refusal, or a
    // kill before the reply, must not leave the flag on with no password behind it. First,
    // so that no moment has the flag on beside the password dropped below.
    writeFlag(false, kIsAutoLogin);
    writeFlag(rememberUserName, kIsRememberUserName);
    const bool keepName = autoLogin || rememberUserName;
    writeFlag(!keepName, kBothUnSelect);
    storeCipher(kUserName, keepName ? name : std::string());
    // Whatever this attempt types stays unstored until the host accepts it.
    storeCipher(kUserPwd, std::string());
}

void RememberedLogin::storeAcceptedPassword(const std::string& password, bool autoLogin) {
    // The password first, the flag after it: the flag is never on without the password kept.
    if (!storeCipher(kUserPwd, autoLogin ? password : std::string())) return;
    if (autoLogin && !password.empty()) writeFlag(true, kIsAutoLogin);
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
    writeFlag(true, kIsRememberUserName);
    storeCipher(kUserName, name);
    storeCipher(kUserPwd, std::string());
}

void RememberedLogin::forgetAtLogout() {
    writeFlag(false, kIsAutoLogin);
    CacheUtil::setValueByKey(kUserPwd, std::string());
}
