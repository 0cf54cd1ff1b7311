/*
 * Serves registration, SMS-code and password requests over one shared account book, and plays the
 * WeChat and Weibo login endpoints. A phone first asks for a code, which records it in codesSent_;
 * phone registration and the reset look it up there before they write the book, while e-mail
 * registration needs no code. mutex_ guards codesSent_ and loyaltyCodes_ and is not held during
 * calls into the book. The install functions bind the AccountHost methods to their paths and
 * differ in where the key pairs come from. The outside login routes keep no state: each code or
 * token carries what the next step checks.
 */
#include "hostsim/protocol/AccountRoutes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/HostProtocol.h"
#include "hostsim/sample/Accounts.h"

namespace hostsim {

namespace {
using nlohmann::json;

// Empty parts are kept, so n bars give n + 1 parts: "a||b" becomes "a", "", "b", and an empty text
// becomes one empty part. registByPhone relies on this to count its fields.
std::vector<std::string> splitBars(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

json statusReply(bool ok, const std::string& description) {
    return {{"statusCode", ok ? "Y" : "N"}, {"statusDescription", description}};
}

} // namespace

AccountHost::AccountHost(CipherKeys keys, std::shared_ptr<AccountBook> book, PairsOf pairsOf)
    : cipher_(std::move(keys)), book_(std::move(book)), pairsOf_(std::move(pairsOf)) {}

// Takes mutex_, which is not recursive, so a caller must not already hold it.
bool AccountHost::codeSentTo(const std::string& phone) const {
    std::lock_guard g(mutex_);
    return codesSent_.count(phone) > 0;
}

// The code is not used up by a check: a phone that registered with it can reset its password with
// it later.
bool AccountHost::codeAccepted(const std::string& phone, const std::string& code) const {
    return code == kSmsCode && codeSentTo(phone);
}

// The size test comes first, so phone[0] is read only when there are eleven characters.
bool isPhoneNumber(const std::string& phone) {
    return phone.size() == 11 && phone[0] == '1' &&
           std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The refusals run from the cheapest check to the book lookup, and a refused phone is not
// recorded. An empty phone gets the "not registered" text rather than the bad-format one.
Reply AccountHost::registCode(const Request& r) {
    const std::string phone = requestField(r, "phoneNo");
    if (phone.empty()) return Reply::json({{"ifSuccess", "N"}, {"errMsg", kUnknownPhoneText}});
    if (!isPhoneNumber(phone)) return Reply::json({{"ifSuccess", "N"}, {"errMsg", kBadPhoneText}});
    if (book_->byLoginId(phone)) return Reply::json({{"ifSuccess", "N"}, {"errMsg", kPhoneTakenText}});
    // Locked only now, after the book was asked, so the mutex covers just the insertion. A
    // repeated request changes nothing, as codesSent_ is a set.
    std::lock_guard g(mutex_);
    codesSent_.insert(phone);
    return Reply::json({{"ifSuccess", "Y"}, {"errMsg", ""}});
}

// Replaced under the lock because validateCode may be copying the function on another thread. An
// empty function brings back this host's own handling of "flag" "6".
void AccountHost::setLoyaltyCodes(std::function<Reply(const Request&)> serve) {
    std::lock_guard g(mutex_);
    loyaltyCodes_ = std::move(serve);
}

// The loyalty registration ("flag" "6") wants a new phone, the reset a known one.
Reply AccountHost::validateCode(const Request& r) {
    // The handler is copied under the lock and called after its release, so a slow handler holds
    // up no other request and one that asks codeSentTo does not deadlock.
    std::function<Reply(const Request&)> loyalty;
    {
        std::lock_guard g(mutex_);
        loyalty = loyaltyCodes_;
    }
    if (loyalty && requestField(r, "flag") == "6") return loyalty(r);
    const std::string phone = requestField(r, "phoneNo");
    if (!isPhoneNumber(phone)) return Reply::json(statusReply(false, kBadPhoneText));
    const bool known = book_->byLoginId(phone).has_value();
    // Reached with "flag" "6" only when no loyalty handler is set.
    if (requestField(r, "flag") == "6" && known) return Reply::json(statusReply(false, kPhoneTakenText));
    if (requestField(r, "flag") != "6" && !known) return Reply::json(statusReply(false, kUnknownPhoneText));
    std::lock_guard g(mutex_);
    codesSent_.insert(phone);
    return Reply::json(statusReply(true, ""));
}

// "reglogin|phone|password|0|name|code|device|address|language".
Reply AccountHost::registByPhone(const Request& r) {
    // A text that cannot be deciphered becomes an empty list, which fails the size test below
    // before any part is read.
    const auto plain = cipher_.decryptField(requestField(r, "req"));
    const auto parts = plain ? splitBars(*plain) : std::vector<std::string>{};
    // Exactly nine parts are wanted, so a "|" inside the name or the password makes ten and the
    // request is refused.
    if (parts.size() != 9 || parts[0] != "reglogin" || parts[1].empty() || parts[2].empty())
        return Reply::json({{"ifSuccess", "N"}, {"errMsg", kRegisterUnreadableText}});
    const std::string& phone = parts[1];
    // This also settles the phone's format: codesSent_ holds only numbers that passed
    // isPhoneNumber. It stands before add() so that a wrong code leaves the book as it was.
    if (!codeAccepted(phone, parts[5])) return Reply::json({{"ifSuccess", "N"}, {"errMsg", kCodeWrongText}});
    if (!book_->add(phone, parts[2], parts[4])) return Reply::json({{"ifSuccess", "N"}, {"errMsg", kPhoneTakenText}});
    // back() has a character to read, since an empty parts[1] was refused above. Without a coupon
    // the reply carries the text "null", not a JSON null.
    const bool coupon = phone.back() == '8';
    return Reply::json({{"ifSuccess", "Y"},
                        {"errMsg", ""},
                        {"loginInfo", {{"result", "0"}}},
                        {"couponInfo", coupon ? kRegisterCouponText : "null"}});
}

// "reg|e-mail-password|": the e-mail may hold "-", so the password starts after the last one.
Reply AccountHost::registByEmail(const Request& r) {
    // An undecipherable field turns into an empty text and is refused by the length test.
    const auto plain = cipher_.decryptField(requestField(r, "req"));
    const std::string text = plain.value_or("");
    // Six characters are the least that leave something between "reg|" and the closing "|"; rfind
    // with position 0 tests the prefix only.
    if (text.size() < 6 || text.rfind("reg|", 0) != 0 || text.back() != '|')
        return Reply::json({{"result", "2"}, {"errMsg", kRegisterUnreadableText}});
    const std::string inner = text.substr(4, text.size() - 5);
    const auto dash = inner.rfind('-');
    // Refuses a missing dash, an empty e-mail (dash at 0) and an empty password (dash at the end).
    if (dash == std::string::npos || dash == 0 || dash + 1 == inner.size())
        return Reply::json({{"result", "2"}, {"errMsg", kRegisterUnreadableText}});
    if (!book_->add(inner.substr(0, dash), inner.substr(dash + 1), requestField(r, "custFamilyName")))
        return Reply::json({{"result", "1"}, {"errMsg", kEmailTakenText}});
    return Reply::json({{"result", "0"}, {"couponInfo", "ignored"}});
}

// Account, code and digest are checked in that order, and the book is written only when all three
// pass.
Reply AccountHost::reset(const Request& r) {
    const std::string phone = requestField(r, "phoneNo");
    if (!book_->byLoginId(phone)) return Reply::json(statusReply(false, kUnknownPhoneText));
    if (!codeAccepted(phone, requestField(r, "validateCode"))) return Reply::json(statusReply(false, kCodeWrongText));
    const std::string digest = requestField(r, "password");
    // 32 is the length of an MD5 digest in hex. The value goes to the book as a digest, unlike in
    // modify, which hands over the deciphered password.
    if (digest.size() != 32) return Reply::json(statusReply(false, kRegisterUnreadableText));
    book_->setPasswordDigest(phone, digest);
    return Reply::json(statusReply(true, ""));
}

Reply AccountHost::modify(const Request& r) {
    const auto account = book_->byCustId(requestField(r, "custId"));
    if (!account) return Reply::json({{"result", "false"}, {"errCode", kUnknownCustomerText}});
    // The client may have enciphered under an older pair than the newest, so each is tried in
    // turn. The first pair that reads both passwords decides the answer, and a wrong current
    // password ends the search at once.
    for (const auto& pair : pairsOf_()) {
        const auto old = cipher_.decryptMessage(requestField(r, "oldPassword"), pair.first);
        const auto fresh = cipher_.decryptMessage(requestField(r, "newPassword"), pair.first);
        // An empty new password counts as unreadable too; if no pair gives a usable one, the
        // refusal after the loop is sent.
        if (!old || !fresh || fresh->empty()) continue;
        if (!book_->passwordMatches(account->loginId, *old))
            return Reply::json({{"result", "false"}, {"errCode", kCurrentPasswordWrongText}});
        book_->setPassword(account->loginId, *fresh);
        return Reply::json({{"result", "true"}});
    }
    return Reply::json({{"result", "false"}, {"errCode", kRegisterUnreadableText}});
}

namespace {
// The object comes back to the caller, so a later setLoyaltyCodes on it affects the routes already
// registered.
std::shared_ptr<AccountHost> accountRoutes(FakeHost& host, std::shared_ptr<AccountHost> ah) {
    // The routes keep the host's state alive for as long as the server runs.
    auto on = [ah](Reply (AccountHost::*serve)(const Request&)) {
        // shared_ptr has no ->* operator, hence the raw pointer for the member call.
        return [ah, serve](const Request& r) { return (ah.get()->*serve)(r); };
    };
    host.route("POST", AccountHost::kRegistCodePath, on(&AccountHost::registCode));
    host.route("POST", AccountHost::kValidateCodePath, on(&AccountHost::validateCode));
    host.route("POST", AccountHost::kPhoneRegistPath, on(&AccountHost::registByPhone));
    host.route("POST", AccountHost::kEmailRegistPath, on(&AccountHost::registByEmail));
    host.route("POST", AccountHost::kResetPath, on(&AccountHost::reset));
    host.route("POST", AccountHost::kModifyPath, on(&AccountHost::modify));
    return ah;
}
} // namespace

std::shared_ptr<AccountHost> installAccountRoutes(FakeHost& host, CipherKeys keys, std::shared_ptr<AccountBook> book,
                                                  std::shared_ptr<HostProtocol> protocol) {
    // Held weakly, so the routes do not prolong the protocol's life. Pairs are asked for at each
    // request, so those issued after installation count; once the protocol is gone the list is
    // empty and modify answers that the text is unreadable.
    std::weak_ptr<HostProtocol> weak = protocol;
    auto pairsOf = [weak]() -> std::deque<AccountHost::KeyPair> {
        auto p = weak.lock();
        return p ? p->issuedPairs() : std::deque<AccountHost::KeyPair>{};
    };
    return accountRoutes(host, std::make_shared<AccountHost>(std::move(keys), std::move(book), pairsOf));
}

std::shared_ptr<AccountHost> installAccountRoutes(FakeHost& host, CipherKeys keys, std::shared_ptr<AccountBook> book,
                                                  AccountHost::KeyPair pair) {
    // The pair is copied into the function and offered unchanged for every request.
    auto pairsOf = [pair]() { return std::deque<AccountHost::KeyPair>{pair}; };
    return accountRoutes(host, std::make_shared<AccountHost>(std::move(keys), std::move(book), pairsOf));
}

void installOutsideLoginRoutes(FakeHost& host) {
    // WeChat: a code "C" becomes the token "WXT-C" of the open id "wx-C".
    host.route(AccountHost::kWeiXinTokenPath, [](const Request& r) {
        const std::string code = requestField(r, "code");
        if (code.empty() || requestField(r, "appid").empty()) return Reply::json({{"errcode", 40029}, {"errmsg", "invalid code"}});
        return Reply::json({{"access_token", "WXT-" + code}, {"openid", "wx-" + code}, {"expires_in", 7200}});
    });
    host.route(AccountHost::kWeiXinUserPath, [](const Request& r) {
        const std::string token = requestField(r, "access_token");
        // Only the prefix is checked; the open id in the answer is the one the request named.
        if (token.rfind("WXT-", 0) != 0) return Reply::json({{"errcode", 40001}, {"errmsg", "invalid token"}});
        return Reply::json({{"openid", requestField(r, "openid")}, {"nickname", kWeiXinNickname}});
    });
    // Weibo: the authorisation page links to the redirect page it was given, with a code.
    const std::string root = AccountHost::kWeiboRoot;
    host.route("GET", root + "oauth2/authorize", [](const Request& r) {
        const std::string redirect = requestField(r, "redirect_uri");
        // The code depends on the length of the client id alone: ten characters give "WB107741".
        const std::string code = "WB" + std::to_string(requestField(r, "client_id").size()) + "7741";
        std::string page = "<html><head><title>微博登录授权</title></head><body><p>岚羽航空申请使用你的微博帐号登录</p>";
        if (!redirect.empty()) page += "<a href=\"" + redirect + "?code=" + code + "\">授权</a>";
        page += "</body></html>";
        return Reply::text(200, page, {{"Content-Type", "text/html; charset=utf-8"}});
    });
    host.route("GET", root + "oauth2/default.html", [](const Request&) {
        return Reply::text(200, "<html><head><title>授权完成</title></head><body><p>授权完成</p></body></html>",
                           {{"Content-Type", "text/html; charset=utf-8"}});
    });
    host.route(root + "oauth2/access_token", [](const Request& r) {
        // The code may come in the query or wherever requestField finds it, but client_secret must
        // be in the query.
        const std::string code = r.query.count("code") ? r.query.at("code") : requestField(r, "code");
        if (code.rfind("WB", 0) != 0 || r.query.count("client_secret") == 0)
            return Reply::json({{"error", "invalid_grant"}});
        // The uid is "5" and the code without its "WB": "WB107741" gives uid "5107741" and token
        // "WBT-WB107741".
        return Reply::json({{"uid", "5" + code.substr(2)}, {"access_token", "WBT-" + code}});
    });
    host.route("GET", root + "2/users/show.json", [](const Request& r) {
        const std::string token = requestField(r, "access_token");
        if (token.rfind("WBT-", 0) != 0) return Reply::json({{"error", "invalid_access_token"}});
        // The leading "0" lets an empty uid parse as 0, where stoll would throw, and leaves a
        // number's value alone: "05107741" is 5107741.
        return Reply::json({{"id", std::stoll("0" + requestField(r, "uid"))},
                            {"screen_name", kWeiboScreenName},
                            {"weihao", ""},
                            {"name", "lanyu_weibo"}});
    });
}

} // namespace hostsim
