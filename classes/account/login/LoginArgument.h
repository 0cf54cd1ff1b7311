#pragma once
// What a password login sends: the typed name and password, and the bind flag of the login
// text. A plain record, copied freely.
#include <string>

class LoginArgument {
public:
    const std::string& loginId() const { return loginId_; }
    void setLoginId(std::string v) { loginId_ = std::move(v); }
    const std::string& loginPwd() const { return loginPwd_; }
    void setLoginPwd(std::string v) { loginPwd_ = std::move(v); }
    // "0" unless a caller sets another value.
    const std::string& bindStr() const { return bindStr_; }
    void setBindStr(std::string v) { bindStr_ = std::move(v); }
    // Kept for callers; the engine sends the device identifier it reads itself.
    const std::string& deviceId() const { return deviceId_; }
    void setDeviceId(std::string v) { deviceId_ = std::move(v); }

private:
    std::string loginId_;
    std::string loginPwd_;
    std::string bindStr_ = "0";
    std::string deviceId_;
};
