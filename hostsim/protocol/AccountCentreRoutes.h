#pragma once
// The signed-in customer's account services on the fake host: coupons by status group, the
// system parameters (the registration coupon tip among them), the personal-information change,
// the preset avatars (catalogue, pictures, the saved choice), the loyalty application with its
// SMS code, and the loyalty centre's pages. The application's five personal fields are
// deciphered under the field key of a key pair the host issued (the first text without its
// characters at positions 3 and 6), newest pair first; an application the host cannot read,
// without the SMS code it sent or with the signed-in user's fields is refused. A test can add
// coupons and avatars, make the next answer on a path anything a real host sends, and read back
// what was accepted.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
class HostProtocol;
struct Request;

class AccountCentreHost {
public:
    using KeyPair = std::pair<std::string, std::string>;
    using PairsOf = std::function<std::deque<KeyPair>()>; // newest first

    static constexpr const char* kCouponPath = "tovane3g/remote/wr/coupon.wr?action=queryYouhuiquanCust";
    static constexpr const char* kSysParmPath = "tovane3g/remote/wr/act.wr?action=processGetSysparamHasRemark";
    static constexpr const char* kChangeInfoPath =
        "tovane3g/remote/wr/modifyCustInfoService.wr?action=processModifyCustInfo_G_500_I_400";
    static constexpr const char* kAvatarListPath = "tovane3g/wl/u/getAllUserImgList.wl";
    static constexpr const char* kAvatarSavePath = "tovane3g/remote/wr/userImg.wr?action=saveOrUpdata_G_500_I_400";
    static constexpr const char* kAvatarImagePrefix = "images/avatars/";
    static constexpr const char* kSmsCodePath = "tovane3g/remote/wr/custManage.wr?action=getValidateCode";
    static constexpr const char* kApplyPath = "ZOzedevidIruvurir/m/applyPumhRemote/applyPumh";
    static constexpr const char* kCentrePath = "point/point.ws?action=showPointMenu";
    static constexpr const char* kCentreDetailPath = "point/point.ws?action=showPointDetail";
    static constexpr const char* kCentreRulePath = "point/point.ws?action=showPointRule";
    // The SMS code the host sends for an application.
    static constexpr const char* kSmsCode = "246810";

    AccountCentreHost(CipherKeys keys, PairsOf pairsOf);

    // A coupon of a user ("STATUS" "2" usable, "3" used, "4" expired), in listing order.
    void addCoupon(const std::string& userId, nlohmann::json coupon);
    // The avatars offered: names, each served as a PNG picture under kAvatarImagePrefix.
    void setAvatars(std::vector<std::string> names);
    const std::vector<std::string>& avatars() const { return avatars_; }
    void setSysParm(const std::string& key, std::string value, std::string remark);

    // The next request on `path` gets `reply` as it stands (one per call, in order).
    void failNext(const std::string& path, Reply reply);
    // The fields of the last accepted request on `path` (deciphered for an application).
    nlohmann::json lastAccepted(const std::string& path) const;
    // The saved avatar and personal information of a user (null when none was saved).
    std::string savedAvatar(const std::string& userId) const;

    Reply coupons(const Request& r);
    Reply sysParm(const Request& r);
    Reply changeInfo(const Request& r);
    Reply avatarList(const Request& r);
    Reply avatarSave(const Request& r);
    Reply smsCode(const Request& r);
    Reply apply(const Request& r);
    std::optional<Reply> takeFault(const std::string& path);

private:
    void accept(const std::string& path, nlohmann::json fields);

    HostCipher cipher_;
    PairsOf pairsOf_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<nlohmann::json>> coupons_;
    std::vector<std::string> avatars_;
    std::map<std::string, std::pair<std::string, std::string>> sysParms_;
    std::map<std::string, std::deque<Reply>> faults_;
    std::map<std::string, nlohmann::json> accepted_;
    std::map<std::string, std::string> savedAvatars_;
    std::map<std::string, std::string> codesSent_; // phone -> code
};

// Serves the account paths on `host`, under the pairs `protocol` issued (tests) or one fixed
// pair (the demo host).
std::shared_ptr<AccountCentreHost> installAccountCentre(FakeHost& host, CipherKeys keys,
                                                        std::shared_ptr<HostProtocol> protocol);
std::shared_ptr<AccountCentreHost> installAccountCentre(FakeHost& host, CipherKeys keys, AccountCentreHost::KeyPair pair);
// The demo's coupons for a user, dated from today on the host's clock: two usable (running
// out in two and four months), one that ran out nine days ago, two used.
void fillSampleCoupons(AccountCentreHost& host, const std::string& userId);

inline constexpr const char* kAccountCentreNotSignedInText = "用户未登录";
inline constexpr const char* kAccountCentreUnknownAvatarText = "头像不存在";
inline constexpr const char* kAccountCentreWrongCodeText = "验证码错误";
inline constexpr const char* kAccountCentreUnreadableText = "申请信息无法识别";
inline constexpr const char* kAccountCentreAppliedText = "您的璞罗会员申请已提交，请等待审核";

} // namespace hostsim
