#pragma once
// The login choices and credentials kept on the device between launches: the two choices and
// "bothUnSelect" in user defaults, the name and the password as field ciphers in the cache
// (the password in the keychain behind it). A password is written only after the host has
// accepted it, and only for automatic login; a new attempt or a logout drops it. Automatic login
// may be on with no password behind it (a refused attempt); the start then turns it off.
#include <optional>
#include <string>

class RememberedLogin {
public:
    static constexpr const char* kIsAutoLogin = "isAutoLogin";
    static constexpr const char* kIsRememberUserName = "isRememberUserName";
    static constexpr const char* kBothUnSelect = "bothUnSelect";
    static constexpr const char* kUserName = "userName";
    static constexpr const char* kUserPwd = "userPwd";

    // Deciphered; "" when nothing (or no cipher) is stored.
    static std::string userName();
    static std::string password();
    // Whether either choice has ever been stored (not on first use).
    static bool hasStoredChoice();

    // A login attempt: the two choices as made, "bothUnSelect" and the name (kept when either
    // choice is on); any password kept so far is dropped first, this attempt's waits for
    // acceptance. When the kept one cannot be dropped, the name stays and automatic login is off.
    static void storeAttempt(const std::string& name, bool rememberUserName, bool autoLogin);
    // The host accepted the password: kept when automatic login was chosen.
    static void storeAcceptedPassword(const std::string& password, bool autoLogin);
    // A reset or change took effect: a password kept for automatic login (of `forName`, when
    // given) becomes the new one, so the next launch does not sign in with the old.
    // When the new one cannot be kept, the old one goes as forgetKeptPassword() says.
    static void passwordChanged(const std::optional<std::string>& forName, const std::string& newPassword);
    // The kept password no longer signs in (the host refused it, or a change could not keep
    // the new one): it is dropped and automatic login turned off, so that no later start sends it.
    static void forgetKeptPassword();
    // A new account: automatic login is off, a password kept for an earlier name goes (it would
    // show beside the new name), then the new name is remembered; when that password cannot be
    // dropped, the earlier name stays with it.
    static void storeRegisteredName(const std::string& name);
    // Logout: automatic login off and the password gone; the name stays.
    static void forgetAtLogout();
};
