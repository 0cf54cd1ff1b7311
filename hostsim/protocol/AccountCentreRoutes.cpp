/*
 * Plays the airline's account centre: coupons, system parameters, profile changes, avatars, SMS
 * codes, an application with enciphered fields, and three linked HTML pages. Installing it creates
 * one AccountCentreHost, which the registered routes share and keep alive. A request to a handler
 * or page first uses up a fault queued for its path, if there is one; otherwise the handler
 * answers from state guarded by one mutex. Handlers that take in fields record them for
 * lastAccepted(). An application passes only after an SMS code was asked for with the same phone
 * number.
 */
#include "hostsim/protocol/AccountCentreRoutes.h"

#include <algorithm>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/AccountRoutes.h"
#include "hostsim/protocol/HostProtocol.h"
#include "hostsim/sample/Images.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {
namespace {
using nlohmann::json;

// The synchronous requests carry their fields in the query, the others in the body.
std::string accountField(const Request& r, const std::string& name) {
    // An empty form value counts as absent, so the query is still asked.
    std::string v = r.field(name);
    if (!v.empty()) return v;
    auto it = r.query.find(name);
    return it == r.query.end() ? std::string() : it->second;
}

// Lets a value be compared as text whether it was stored as a string or a number: "2" and 2 both
// give "2". Strings are taken out directly because dump() would put quotes round them.
std::string accountText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

// The root a page's links and the avatars' addresses start from: the address the client used.
std::string accountRoot(const Request& r) {
    // The Host header carries the port too, so links lead back to the address the client reached.
    // The root ends in "/", so what is appended to it should not begin with one.
    const std::string host = r.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/";
}

// Title and body go in unescaped, so callers pass text that is already valid markup.
std::string centrePage(const std::string& title, const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title + "</h1>" +
           body + "</body></html>";
}

std::vector<std::string> defaultAvatars() {
    std::vector<std::string> names;
    // Gives "head_1.png" to "head_13.png", without leading zeros.
    for (int i = 1; i <= 13; ++i) names.push_back("head_" + std::to_string(i) + ".png");
    return names;
}
} // namespace

// `pairsOf` is kept as a function and called for each application, so key pairs issued after
// installation are tried as well.
AccountCentreHost::AccountCentreHost(CipherKeys keys, PairsOf pairsOf)
    : cipher_(std::move(keys)), pairsOf_(std::move(pairsOf)), avatars_(defaultAvatars()) {
    sysParms_["REGISTER_TIP_COUPON"] = {"50", "注册成功即送50元优惠券，可在“我的优惠券”中查看"};
}

void AccountCentreHost::addCoupon(const std::string& userId, json coupon) {
    std::lock_guard lock(mutex_);
    coupons_[userId].push_back(std::move(coupon));
}

// Changes which names are listed and may be saved from now on. Picture routes are registered once,
// at installation, for the names held then.
void AccountCentreHost::setAvatars(std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    avatars_ = std::move(names);
}

void AccountCentreHost::setSysParm(const std::string& key, std::string value, std::string remark) {
    std::lock_guard lock(mutex_);
    sysParms_[key] = {std::move(value), std::move(remark)};
}

// Faults queue up per path: two calls make the next two requests fail, in the order given. The
// path must be spelled as it was when its route was registered.
void AccountCentreHost::failNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    faults_[path].push_back(std::move(reply));
}

std::optional<Reply> AccountCentreHost::takeFault(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    // A path whose faults are used up keeps its empty queue, hence the second test.
    if (it == faults_.end() || it->second.empty()) return std::nullopt;
    Reply r = std::move(it->second.front());
    it->second.pop_front();
    return r;
}

// Keeps only the latest fields of each path. It takes mutex_ itself, so a handler must have
// released the lock before calling it; the inner blocks in coupons(), avatarSave() and smsCode()
// are there for that.
void AccountCentreHost::accept(const std::string& path, json fields) {
    std::lock_guard lock(mutex_);
    accepted_[path] = std::move(fields);
}

json AccountCentreHost::lastAccepted(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = accepted_.find(path);
    // An empty object, not null, when nothing was accepted on the path, so a caller can look for
    // fields in it straight away.
    return it == accepted_.end() ? json::object() : it->second;
}

std::string AccountCentreHost::savedAvatar(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = savedAvatars_.find(userId);
    return it == savedAvatars_.end() ? std::string() : it->second;
}

Reply AccountCentreHost::coupons(const Request& r) {
    const std::string userId = accountField(r, "userId");
    if (userId.empty()) return Reply::json({{"ifSuccess", "N"}, {"errCode", kAccountCentreNotSignedInText}});
    const std::string group = accountField(r, "statusStr");
    std::vector<std::string> wanted;
    // The client asks for a group, not a single status: "2,4" selects coupons of either status and
    // "3" those of that one. Other texts, "2" or "4,2" among them, are refused.
    if (group == "2,4") wanted = {"2", "4"};
    else if (group == "3") wanted = {"3"};
    else return Reply::json({{"ifSuccess", "N"}, {"errCode", "查询条件有误"}});
    json list = json::array();
    {
        std::lock_guard lock(mutex_);
        // An unknown user gets an empty list here and so a successful reply with numSum 0. A
        // coupon without STATUS reads as empty text and falls in neither group.
        for (const auto& c : coupons_[userId])
            if (std::find(wanted.begin(), wanted.end(), accountText(c.value("STATUS", json()))) != wanted.end())
                list.push_back(c);
    }
    accept(kCouponPath, {{"userId", userId}, {"statusStr", group}});
    return Reply::json({{"ifSuccess", "Y"}, {"numSum", list.size()}, {"youhuiquanInfoList", list}});
}

Reply AccountCentreHost::sysParm(const Request& r) {
    const std::string key = accountField(r, "paraKey");
    std::lock_guard lock(mutex_);
    auto it = sysParms_.find(key);
    if (it == sysParms_.end()) return Reply::json({{"errCode", "参数不存在"}});
    // The id is the entry's position counted from 1: the one built-in parameter alone is "P1".
    // Adding parameters can shift it, so it is no lasting identifier.
    return Reply::json({{"id", "P" + std::to_string(std::distance(sysParms_.begin(), it) + 1)},
                        {"paraKey", key},
                        {"paraValue", it->second.first},
                        {"remark", it->second.second}});
}

Reply AccountCentreHost::changeInfo(const Request& r) {
    if (accountField(r, "custId").empty())
        return Reply::json({{"statusCode", "N"}, {"statusDescription", kAccountCentreNotSignedInText}});
    // Fields the client left out are recorded as empty text, so a test finds all eight names. The
    // values are only recorded; no account is changed here.
    json fields = json::object();
    for (const char* name : {"custId", "sex", "cellphoneNo", "cardTypeId", "cardNo", "birthday", "email", "familyName"})
        fields[name] = accountField(r, name);
    accept(kChangeInfoPath, fields);
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", "修改成功"}});
}

Reply AccountCentreHost::avatarList(const Request& r) {
    const std::string root = accountRoot(r) + kAvatarImagePrefix;
    json list = json::array();
    std::lock_guard lock(mutex_);
    for (const auto& name : avatars_) list.push_back({{"imgName", name}, {"userImgUrl", root + name}});
    return Reply::json({{"statusCode", "Y"}, {"userImgList", list}});
}

Reply AccountCentreHost::avatarSave(const Request& r) {
    const std::string userId = accountField(r, "userId");
    const std::string name = accountField(r, "imgUrl");
    if (userId.empty()) return Reply::json({{"ifSuccess", "N"}, {"statusDescription", kAccountCentreNotSignedInText}});
    {
        std::lock_guard lock(mutex_);
        // Only a name currently on offer may be saved. Check and save share one lock, so
        // setAvatars() cannot replace the list between them.
        if (std::find(avatars_.begin(), avatars_.end(), name) == avatars_.end())
            return Reply::json({{"ifSuccess", "N"}, {"statusDescription", kAccountCentreUnknownAvatarText}});
        savedAvatars_[userId] = name;
    }
    accept(kAvatarSavePath, {{"userId", userId}, {"imgUrl", name}});
    return Reply::json({{"ifSuccess", "Y"}});
}

Reply AccountCentreHost::smsCode(const Request& r) {
    const std::string phone = accountField(r, "phoneNo");
    if (!isPhoneNumber(phone))
        return Reply::json({{"statusCode", "N"}, {"statusDescription", kBadPhoneText}});
    {
        std::lock_guard lock(mutex_);
        // Remembers that this number asked for a code; apply() looks it up by the same phone text.
        // Asking again just stores the same code anew.
        codesSent_[phone] = kSmsCode;
    }
    accept(kSmsCodePath, {{"phoneNo", phone}, {"flag", accountField(r, "flag")}, {"userId", accountField(r, "userId")}});
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
}

// Checks in a fixed order that decides which refusal the client sees: stray user fields,
// deciphering, the SMS code, then the plain fields. Nothing is recorded unless all of them pass.
Reply AccountCentreHost::apply(const Request& r) {
    auto refuse = [](const char* text) { return Reply::json({{"ifSuccess", "N"}, {"description", text}}); };
    // The application travels without the signed-in user's fields.
    for (const char* name : {"userId", "loginId", "usersIdFk"})
        if (r.form.count(name)) return refuse(kAccountCentreUnreadableText);
    static const char* const sealed[] = {"phoneNo", "cardNo", "email", "familyName", "personalName"};
    std::optional<json> opened;
    // The request does not say which key pair enciphered it, so each issued pair is tried in turn.
    // A pair is accepted only if all five fields open under it, and the first such pair ends the
    // search.
    for (const auto& pair : pairsOf_()) {
        const std::string key = HostCipher::shorten(pair.first);
        // Made anew for each pair, so that fields opened under a pair that later failed do not mix
        // with the next one's.
        json fields = json::object();
        bool all = true;
        for (const char* name : sealed) {
            auto plain = cipher_.decryptField(r.field(name), key);
            if (!plain) {
                all = false;
                break;
            }
            fields[name] = *plain;
        }
        if (all) {
            opened = std::move(fields);
            break;
        }
    }
    if (!opened) return refuse(kAccountCentreUnreadableText);
    json& fields = *opened;
    // These four travel in plain text and join the opened fields only now; an absent one becomes
    // empty text and is refused by the checks below.
    for (const char* name : {"validateCode", "cardType", "applyType", "origin"}) fields[name] = r.field(name);
    const std::string phone = fields["phoneNo"].get<std::string>();
    {
        std::lock_guard lock(mutex_);
        auto sent = codesSent_.find(phone);
        // Fails both for a number that never asked for a code and for a code that differs. The
        // phone number compared is the deciphered one, which must equal the text given to
        // smsCode().
        if (sent == codesSent_.end() || sent->second != fields["validateCode"].get<std::string>())
            return refuse(kAccountCentreWrongCodeText);
    }
    if (fields["cardType"].get<std::string>().empty() || fields["cardNo"].get<std::string>().empty() ||
        fields["applyType"] != "0" || fields["origin"] != "5")
        return refuse(kAccountCentreUnreadableText);
    accept(kApplyPath, fields);
    return Reply::json({{"ifSuccess", "Y"}, {"value", kAccountCentreAppliedText}});
}

namespace {
std::shared_ptr<AccountCentreHost> accountCentreRoutes(FakeHost& host, std::shared_ptr<AccountCentreHost> ah) {
    // Wraps a handler as a route. The closure holds `ah` by shared pointer, but `path` as a bare
    // pointer, so it must be a string that outlives the host, as the class's constants do.
    auto serve = [&host, ah](const char* path, Reply (AccountCentreHost::*handler)(const Request&)) {
        host.route(path, [ah, path, handler](const Request& r) {
            // A queued fault replaces the handler altogether: the request is not recorded and
            // changes no state.
            if (auto fault = ah->takeFault(path)) return *fault;
            return ((*ah).*handler)(r);
        });
    };
    serve(AccountCentreHost::kCouponPath, &AccountCentreHost::coupons);
    serve(AccountCentreHost::kSysParmPath, &AccountCentreHost::sysParm);
    serve(AccountCentreHost::kChangeInfoPath, &AccountCentreHost::changeInfo);
    serve(AccountCentreHost::kAvatarListPath, &AccountCentreHost::avatarList);
    serve(AccountCentreHost::kAvatarSavePath, &AccountCentreHost::avatarSave);
    serve(AccountCentreHost::kSmsCodePath, &AccountCentreHost::smsCode);
    serve(AccountCentreHost::kApplyPath, &AccountCentreHost::apply);
    int shade = 0;
    for (const auto& name : ah->avatars()) {
        // Gives each picture its own colour: the first name gets 40 and 160, the second 55 and
        // 145. From the twelfth on 200 - c is negative and the cast wraps it: c = 205 gives 251.
        const auto c = static_cast<std::uint8_t>(40 + 15 * shade++);
        host.route("GET", std::string(AccountCentreHost::kAvatarImagePrefix) + name,
                   Reply::bytes(solidPng(50, 50, c, static_cast<std::uint8_t>(200 - c), 150), "image/png"));
    }
    // The body is built for each request from that request's root, so the links follow the Host
    // header, and dates in it follow the clock.
    auto page = [&host, ah](const char* path, std::string title, std::function<std::string(const std::string&)> body) {
        host.route("GET", path, [ah, path, title, body](const Request& r) {
            if (auto fault = ah->takeFault(path)) return *fault;
            return Reply::text(200, centrePage(title, body(accountRoot(r))), {{"Content-Type", "text/html; charset=utf-8"}});
        });
    };
    page(AccountCentreHost::kCentrePath, "璞罗会员中心", [](const std::string& root) {
        return "<p>可用积分 1200</p><a href=\"" + root + AccountCentreHost::kCentreDetailPath + "\">积分明细</a> <a href=\"" +
               root + AccountCentreHost::kCentreRulePath + "\">会员权益</a>";
    });
    page(AccountCentreHost::kCentreDetailPath, "积分明细", [](const std::string& root) {
        return "<p>" + sampleAddDays(sampleToday(), -30) + " 北京-上海 +600</p><a href=\"" + root + AccountCentreHost::kCentreRulePath +
               "\">查看会员权益</a>";
    });
    page(AccountCentreHost::kCentreRulePath, "会员权益", [](const std::string&) {
        return std::string("<p>优先值机，额外行李额</p>");
    });
    return ah;
}
} // namespace

std::shared_ptr<AccountCentreHost> installAccountCentre(FakeHost& host, CipherKeys keys,
                                                        std::shared_ptr<HostProtocol> protocol) {
    // Held weakly, so the routes do not keep the protocol alive. Once it is gone there are no
    // pairs to try, and applications are refused as unreadable.
    std::weak_ptr<HostProtocol> weak = protocol;
    auto pairsOf = [weak]() -> std::deque<AccountCentreHost::KeyPair> {
        auto p = weak.lock();
        return p ? p->issuedPairs() : std::deque<AccountCentreHost::KeyPair>{};
    };
    return accountCentreRoutes(host, std::make_shared<AccountCentreHost>(std::move(keys), pairsOf));
}

// For use without a HostProtocol: the one pair given is copied and stays the only one tried.
std::shared_ptr<AccountCentreHost> installAccountCentre(FakeHost& host, CipherKeys keys, AccountCentreHost::KeyPair pair) {
    auto pairsOf = [pair]() { return std::deque<AccountCentreHost::KeyPair>{pair}; };
    return accountCentreRoutes(host, std::make_shared<AccountCentreHost>(std::move(keys), pairsOf));
}

// Appends five coupons to the user's list, so a second call for the same user would list them
// twice.
void fillSampleCoupons(AccountCentreHost& host, const std::string& userId) {
    // Days counted from today on the host's clock: when a coupon was issued and when it runs out.
    const std::string today = sampleToday();
    // `issued` and `expires` are days from today, negative for the past. The ID takes its year
    // from the day of issue, not from today: on 2026-01-15, a coupon issued 30 days before is
    // "LY2025 0001 A".
    auto coupon = [&](const char* serial, const char* money, int issued, int expires, const char* status, const char* range) {
        const std::string issuedAt = sampleAddDays(today, issued) + " 09:00:00";
        return json{{"ID", "LY" + issuedAt.substr(0, 4) + " " + serial},
                    {"BATCH_ID", 3001},
                    {"COMP_ID", 1},
                    {"MCLS_ID", 0},
                    {"QUAN_MONEY", money},
                    {"VALID_DATE", sampleAddDays(today, expires) + " 23:59:59"},
                    {"INVALID_MONEY", 0},
                    {"STATUS", status},
                    {"UNUSE_MONEY", money},
                    {"REQ_TIME", issuedAt},
                    {"ATV_TIME", issuedAt},
                    {"APP_RANGE", range}};
    };
    // Both groups that coupons() serves get entries: "2,4" lists the first three, "3" the last
    // two. Only the two of status "2" have an end date still to come.
    host.addCoupon(userId, coupon("0001 A", "50", -30, 60, "2", "岚羽航空国内航线经济舱"));
    host.addCoupon(userId, coupon("0002 B", "100", -10, 120, "2", "岚羽航空国内及港澳台航线全舱位，节假日除外，每单限用一张"));
    host.addCoupon(userId, coupon("0107 C", "30", -100, -9, "4", "岚羽航空国内航线"));
    host.addCoupon(userId, coupon("0311 D", "80", -200, -20, "3", "岚羽航空全部航线"));
    host.addCoupon(userId, coupon("0520 E", "20", -300, -120, "3", "岚羽航空国内航线经济舱"));
}

} // namespace hostsim
