#pragma once
// The login choices and credentials kept on the device between launches: the two choices and
// "bothUnSelect" in user defaults, the name and the password as field ciphers in the cache
// (the password in the keychain behind it). A password is written only after the host has
// accepted it, and only for automatic login; a new attempt or a logout drops it. Automatic login
// may be on with no password behind it (a refused attempt); the start then turns it off.
// Every writer answers whether the disk took what it wrote. When it did not, automatic login is
// off for the rest of the run (the disk may still hold what was to be replaced): no password is
// filled in or sent until an attempt stores all its choices again.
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
    // The password kept for automatic login; "" while automatic login is off.
    static std::string password();
    // The stored choice, unless this run turned it off.
    static bool autoLoginOn();
    // Whether either choice has ever been stored (not on first use).
    static bool hasStoredChoice();

    // A login attempt: the two choices as made, "bothUnSelect" and the name (kept when either
    // choice is on); any password kept so far is dropped first, this attempt's waits for
    // acceptance. When the kept one cannot be dropped, the name stays and automatic login is off.
    // False when any of it was refused: this attempt then keeps no password.
    static bool storeAttempt(const std::string& name, bool rememberUserName, bool autoLogin);
    // The host accepted the password: kept when automatic login was chosen and the attempt was
    // stored. False when it could not be kept: automatic login is then turned off.
    static bool storeAcceptedPassword(const std::string& password, bool autoLogin);
    // A reset or change took effect: a password kept for automatic login (of `forName`, when
    // given) becomes the new one, so the next launch does not sign in with the old.
    // When the new one cannot be kept, the old one goes as forgetKeptPassword() says, and false
    // is returned: automatic login is then off.
    static bool passwordChanged(const std::optional<std::string>& forName, const std::string& newPassword);
    // The kept password no longer signs in (the host refused it, or a change could not keep
    // the new one): it is dropped and automatic login turned off, so that no later start sends it.
    // False when neither could be written.
    static bool forgetKeptPassword();
    // A new account: automatic login is off, a password kept for an earlier name goes (it would
    // show beside the new name), then the new name is remembered; when that password cannot be
    // dropped, the earlier name stays with it. False when any of it was refused.
    static bool storeRegisteredName(const std::string& name);
    // Logout: automatic login off for this run and on disk, and the password gone; the name
    // stays unless neither could be written, when dropping it keeps the next start from signing
    // in. False when the next start may still sign in.
    static bool forgetAtLogout();
};
