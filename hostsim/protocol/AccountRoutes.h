#pragma once
// Registration and passwords on the fake host, and the outside services' login pages: the three
// SMS-code requests (every code sent is kSmsCode), the phone registration (its login text
// deciphered under the field key) and the e-mail registration (split at its last "-"), the
// reset (the new password as its MD5 digest) and the change (both passwords deciphered under
// the request key pair the host issued). Each writes the account book the login reads, so the
// next login takes the new account or password. Refusals carry the host's texts.
// Standing in for WeChat's open platform (token, user) and for Weibo's (authorisation page with
// a link to the redirect page carrying a code, token, account) on the same server.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {
class AccountBook;
class FakeHost;
class HostProtocol;
struct Request;

inline constexpr const char* kSmsCode = "246810";
inline constexpr const char* kCodeWrongText = "验证码错误";
inline constexpr const char* kPhoneTakenText = "该手机号已注册";
inline constexpr const char* kEmailTakenText = "该邮箱已注册";
inline constexpr const char* kRegisterUnreadableText = "注册信息无法识别";
inline constexpr const char* kUnknownPhoneText = "该手机号未注册";
inline constexpr const char* kBadPhoneText = "手机号码格式不正确";

// A mainland mobile number as the airline's SMS gateway takes it: eleven digits, the first a 1.
bool isPhoneNumber(const std::string& phone);
inline constexpr const char* kCurrentPasswordWrongText = "当前密码错误";
// Phones ending in 8 get this coupon with their registration.
inline constexpr const char* kRegisterCouponText = "注册成功！50元优惠券已放入您的账户，请直接登录。";
// The stand-ins' account names.
inline constexpr const char* kWeiXinNickname = "微信旅客";
inline constexpr const char* kWeiboScreenName = "岚羽微博旅客";

class AccountHost {
public:
    using KeyPair = std::pair<std::string, std::string>;
    using PairsOf = std::function<std::deque<KeyPair>()>; // newest first

    static constexpr const char* kRegistCodePath =
        "tovane3g/remote/wr/regNewCustByPhone.wr?action=processGetValidateCode";
    static constexpr const char* kValidateCodePath = "tovane3g/remote/wr/custManage.wr?action=getValidateCode";
    static constexpr const char* kPhoneRegistPath = "tovane3g/remote/wr/regNewCustByPhone.wr?action=processRegist";
    static constexpr const char* kEmailRegistPath = "tovane3g/wl/u/register.wl";
    static constexpr const char* kResetPath = "tovane3g/remote/wr/custManage.wr?action=resetCustPassword";
    static constexpr const char* kModifyPath = "tovane3g/wl/u/modify.wl";
    static constexpr const char* kWeiXinTokenPath = "sns/oauth2/access_token";
    static constexpr const char* kWeiXinUserPath = "sns/userinfo";
    // Weibo's open platform under this prefix of the fake host.
    static constexpr const char* kWeiboRoot = "weibo/";

    AccountHost(CipherKeys keys, std::shared_ptr<AccountBook> book, PairsOf pairsOf);

    Reply registCode(const Request& r);
    Reply validateCode(const Request& r);
    Reply registByPhone(const Request& r);
    Reply registByEmail(const Request& r);
    Reply reset(const Request& r);
    Reply modify(const Request& r);

    // The loyalty code requests ("flag" "6") go to the host of the loyalty application when one
    // is set, since that host checks their codes.
    void setLoyaltyCodes(std::function<Reply(const Request&)> serve);

    // Whether a code was sent to that phone (and so kSmsCode is accepted for it).
    bool codeSentTo(const std::string& phone) const;

private:
    bool codeAccepted(const std::string& phone, const std::string& code) const;

    HostCipher cipher_;
    std::shared_ptr<AccountBook> book_;
    PairsOf pairsOf_;
    mutable std::mutex mutex_;
    std::set<std::string> codesSent_;
    std::function<Reply(const Request&)> loyaltyCodes_;
};

// Serves the paths above under the pairs `protocol` issued (tests) or one fixed pair (the demo).
std::shared_ptr<AccountHost> installAccountRoutes(FakeHost& host, CipherKeys keys, std::shared_ptr<AccountBook> book,
                                                  std::shared_ptr<HostProtocol> protocol);
std::shared_ptr<AccountHost> installAccountRoutes(FakeHost& host, CipherKeys keys, std::shared_ptr<AccountBook> book,
                                                  AccountHost::KeyPair pair);
// WeChat's and Weibo's stand-in services.
void installOutsideLoginRoutes(FakeHost& host);

} // namespace hostsim
