#pragma once
// The customer signed in to this running copy of the client: one process-wide record, held in
// memory only, filled from a login reply and emptied by logout. Every request reads its user
// fields from here, from the main thread and from background threads, so every field access
// holds the record's lock. A text the platform would leave unset ("nil") reads as "".
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

class User {
public:
    static std::shared_ptr<User> sharedInstance();
    // Fills the shared record from a login reply and marks it signed in. Throws the
    // NamedException "LoginException" ("数据格式异常，请重试") for anything but a dictionary,
    // leaving the record as it was.
    static std::shared_ptr<User> initWithDic(const nlohmann::json& dic);
    // Clears every field of the customer and signs out; always true. The located city and
    // the last login's origin (isHeadLogoClick) are device data and stay.
    static bool logout();
    // "数据格式异常，请重试": a login reply that is no dictionary.
    static std::string formatErrorText();
    // Back to the state of a fresh process (all empty, numbers 0, flags off).
    static void reset();

    std::string userId() const { return get(&Fields::userId); }
    void setUserId(std::string v) { set(&Fields::userId, std::move(v)); }
    std::string custId() const { return get(&Fields::custId); }
    void setCustId(std::string v) { set(&Fields::custId, std::move(v)); }
    std::string loginId() const { return get(&Fields::loginId); }
    void setLoginId(std::string v) { set(&Fields::loginId, std::move(v)); }
    std::string realName() const { return get(&Fields::realName); }
    void setRealName(std::string v) { set(&Fields::realName, std::move(v)); }
    std::string sexNumber() const { return get(&Fields::sexNumber); }
    void setSexNumber(std::string v) { set(&Fields::sexNumber, std::move(v)); }
    std::string bithtday() const { return get(&Fields::bithtday); }
    void setBithtday(std::string v) { set(&Fields::bithtday, std::move(v)); }
    std::string custFamilyName() const { return get(&Fields::custFamilyName); }
    void setCustFamilyName(std::string v) { set(&Fields::custFamilyName, std::move(v)); }
    std::string custPersonalName() const { return get(&Fields::custPersonalName); }
    void setCustPersonalName(std::string v) { set(&Fields::custPersonalName, std::move(v)); }
    std::string email() const { return get(&Fields::email); }
    void setEmail(std::string v) { set(&Fields::email, std::move(v)); }
    std::string custPhoneNo() const { return get(&Fields::custPhoneNo); }
    void setCustPhoneNo(std::string v) { set(&Fields::custPhoneNo, std::move(v)); }
    std::string mobile() const { return get(&Fields::mobile); }
    void setMobile(std::string v) { set(&Fields::mobile, std::move(v)); }
    std::string cardTypeName() const { return get(&Fields::cardTypeName); }
    void setCardTypeName(std::string v) { set(&Fields::cardTypeName, std::move(v)); }
    std::string cardNo() const { return get(&Fields::cardNo); }
    void setCardNo(std::string v) { set(&Fields::cardNo, std::move(v)); }
    std::string headImgName() const { return get(&Fields::headImgName); }
    void setHeadImgName(std::string v) { set(&Fields::headImgName, std::move(v)); }
    std::string headImgUrl() const { return get(&Fields::headImgUrl); }
    void setHeadImgUrl(std::string v) { set(&Fields::headImgUrl, std::move(v)); }
    std::string availablePoint() const { return get(&Fields::availablePoint); }
    void setAvailablePoint(std::string v) { set(&Fields::availablePoint, std::move(v)); }
    std::string ffpStatus() const { return get(&Fields::ffpStatus); }
    void setFfpStatus(std::string v) { set(&Fields::ffpStatus, std::move(v)); }
    std::string locateCityName() const { return get(&Fields::locateCityName); }
    void setLocateCityName(std::string v) { set(&Fields::locateCityName, std::move(v)); }
    std::string currentLanguage() const { return get(&Fields::currentLanguage); }
    void setCurrentLanguage(std::string v) { set(&Fields::currentLanguage, std::move(v)); }
    std::string isHeadLogoClick() const { return get(&Fields::isHeadLogoClick); }
    void setIsHeadLogoClick(std::string v) { set(&Fields::isHeadLogoClick, std::move(v)); }
    int cardTypeId() const { return get(&Fields::cardTypeId); }
    void setCardTypeId(int v) { set(&Fields::cardTypeId, v); }
    int status() const { return get(&Fields::status); }
    void setStatus(int v) { set(&Fields::status, v); }
    int regType() const { return get(&Fields::regType); }
    void setRegType(int v) { set(&Fields::regType, v); }
    bool isFFP() const { return get(&Fields::isFFP); }
    void setIsFFP(bool v) { set(&Fields::isFFP, v); }
    bool isAlipay() const { return get(&Fields::isAlipay); }
    void setIsAlipay(bool v) { set(&Fields::isAlipay, v); }
    bool isLoggedIn() const { return get(&Fields::isLoggedIn); }
    void setIsLoggedIn(bool v) { set(&Fields::isLoggedIn, v); }
    bool isSinaLogin() const { return get(&Fields::isSinaLogin); }
    void setIsSinaLogin(bool v) { set(&Fields::isSinaLogin, v); }
    bool isZhiFuBaoLogin() const { return get(&Fields::isZhiFuBaoLogin); }
    void setIsZhiFuBaoLogin(bool v) { set(&Fields::isZhiFuBaoLogin, v); }
    bool isQQLogin() const { return get(&Fields::isQQLogin); }
    void setIsQQLogin(bool v) { set(&Fields::isQQLogin, v); }
    bool isWeiXinLogin() const { return get(&Fields::isWeiXinLogin); }
    void setIsWeiXinLogin(bool v) { set(&Fields::isWeiXinLogin, v); }

private:
    struct Fields {
        std::string userId;
        std::string custId;
        std::string loginId;
        std::string realName;
        std::string sexNumber;
        std::string bithtday;
        std::string custFamilyName;
        std::string custPersonalName;
        std::string email;
        std::string custPhoneNo;
        std::string mobile;
        std::string cardTypeName;
        std::string cardNo;
        std::string headImgName;
        std::string headImgUrl;
        std::string availablePoint;
        std::string ffpStatus;
        std::string locateCityName;
        std::string currentLanguage;
        std::string isHeadLogoClick;
        int cardTypeId = 0;
        int status = 0;
        int regType = 0;
        bool isFFP = false;
        bool isAlipay = false;
        bool isLoggedIn = false;
        bool isSinaLogin = false;
        bool isZhiFuBaoLogin = false;
        bool isQQLogin = false;
        bool isWeiXinLogin = false;
    };

    template <class T>
    T get(T Fields::*member) const {
        std::lock_guard lock(mutex_);
        return fields_.*member;
    }
    template <class T>
    void set(T Fields::*member, T value) {
        std::lock_guard lock(mutex_);
        fields_.*member = std::move(value);
    }

    mutable std::mutex mutex_;
    Fields fields_;
};
