/*
 * Answers the login and customer routes of the fake host, backed by an AccountBook that starts
 * with the sample accounts. A login is decrypted from "req", split into its parts and then tested
 * against the book, while customer details are found by customer id. The two shared-login routes
 * do not use the book and derive their ids from the marker sent. The book's lookups lock and
 * return copies, so a change made through the returned pointer shows from the next request on.
 */
#include "hostsim/sample/Accounts.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Values.h"

namespace hostsim {

namespace {
using nlohmann::json;

constexpr const char* kLoginPath = "tovane3g/wl/u/login.wl";
constexpr const char* kCustInfoPath = "tovane3g/remote/wr/getCustInfoService.wr?action=processGetCustInfo_G_220_I_320";
constexpr const char* kShareLoginPath = "tovane3g/remote/wr/shareCustLoginService.wr?action=shareCustLogin";
constexpr const char* kAlipayLoginPath = "tovane3g/remote/wr/shareCustLoginService.wr?action=shareCustLoginForAlipay";

CipherKeys bundleKeys() {
    CipherKeys keys;
    auto bundle = foundation::Bundle::main();
    // Without a bundle, or with a file that is absent or not a JSON object, the keys keep the
    // defaults of CipherKeys and installation goes on.
    if (!bundle) return keys;
    std::ifstream in(bundle->bundlePath() / "config" / "deployment.json");
    // With exceptions switched off, a failed parse gives a discarded value, which the is_object
    // test below turns away.
    const json config = json::parse(in, nullptr, false);
    if (!config.is_object()) return keys;
    // Read as the client reads them: a number is its plain text, and no type stops the host.
    using foundation::values::field;
    using foundation::values::stringValue;
    keys.fieldKey = stringValue(field(config, "fieldKey"));
    keys.messageKey = stringValue(field(config, "messageKey"));
    keys.initVector = stringValue(field(config, "initVector"));
    return keys;
}

// "login|name|password|bind|device|": the five parts, or nothing for any other shape. A bar
// inside the name or password cannot be told apart, as on the real host.
std::optional<std::vector<std::string>> loginParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // Each bar closes one part, so "login|a|b|1|d|" gives five parts and leaves start at the end
    // of the text. Empty parts are kept.
    for (auto bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // Text after the last bar leaves start short of the end, so a missing final bar is refused.
    // The size is tested before parts[0] because an empty text yields no parts.
    if (start != text.size() || parts.size() != 5 || parts[0] != "login") return std::nullopt;
    return parts;
}

// An "@" in the login id marks an e-mail account: it fills "email" and gives regType "3". Any
// other id is put in both phone fields with regType "1".
json loginReply(const SampleAccount& a) {
    // The family name is the first three bytes, one Chinese character in UTF-8, so "张晓岚" splits
    // into "张" and "晓岚". realName needs at least three bytes, as substr(3) throws on a shorter
    // one.
    return {{"result", "0"},        {"errMsg", ""},         {"userId", a.userId},
            {"custId", a.custId},   {"username", a.loginId}, {"realName", a.realName},
            {"custFamilyName", a.realName.substr(0, 3)},      {"custPersonalName", a.realName.substr(3)},
            {"email", a.loginId.find('@') != std::string::npos ? a.loginId : ""},
            {"cellPhoneNo", a.loginId.find('@') == std::string::npos ? a.loginId : ""},
            {"mobile", a.loginId.find('@') == std::string::npos ? a.loginId : ""},
            {"cardTypeId", "1"},    {"idno", "110101199001011234"}, {"status", "1"},
            {"regType", a.loginId.find('@') != std::string::npos ? "3" : "1"},
            {"userImg", "head_1"},  {"userImgUrl", ""},     {"isFFP", "0"},
            {"ffpStatus", ""},      {"isAlipay", "N"}};
}

json refusal(const char* text) { return {{"statusCode", "N"}, {"statusDescription", text}}; }
} // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. Each
// AccountBook copies the list, and its changes do not reach back here.
const std::vector<SampleAccount>& sampleAccounts() {
    static const std::vector<SampleAccount> accounts{
        {"13800138000", "lanyu123", "U1001", "C2001", "张晓岚", "1", "1988-05-20"},
        {"traveller@lanyu-air.example", "fly2026", "U1002", "C2002", "李云飞", "2", "1992-11-03"},
    };
    return accounts;
}

CipherKeys bundleCipherKeys() { return bundleKeys(); }

// The form wins over the query even when its value is empty. A name found in neither gives an
// empty string, which callers treat as not sent.
std::string requestField(const Request& r, const std::string& name) {
    if (auto it = r.form.find(name); it != r.form.end()) return it->second;
    auto q = r.query.find(name);
    return q == r.query.end() ? std::string() : q->second;
}

AccountBook::AccountBook() : accounts_(sampleAccounts()) {}

std::optional<SampleAccount> AccountBook::byLoginId(const std::string& loginId) const {
    std::lock_guard g(mutex_);
    for (const auto& a : accounts_)
        if (a.loginId == loginId) return a;
    return std::nullopt;
}

std::optional<SampleAccount> AccountBook::byCustId(const std::string& custId) const {
    std::lock_guard g(mutex_);
    for (const auto& a : accounts_)
        if (a.custId == custId) return a;
    return std::nullopt;
}

bool AccountBook::passwordMatches(const std::string& loginId, const std::string& typed) const {
    std::lock_guard g(mutex_);
    // A stored digest decides alone and must come first: setPasswordDigest has emptied the plain
    // password, so the comparison below would match an empty entry. The digest is compared exactly
    // and therefore has to be upper-case hex, as md5Upper writes it.
    if (auto d = digests_.find(loginId); d != digests_.end()) return md5Upper(typed) == d->second;
    for (const auto& a : accounts_)
        if (a.loginId == loginId) return a.password == typed;
    return false;
}

// Returns nothing if the login id is taken, which keeps the ids that the other methods search by
// unique.
std::optional<SampleAccount> AccountBook::add(const std::string& loginId, const std::string& password,
                                              const std::string& realName) {
    std::lock_guard g(mutex_);
    for (const auto& a : accounts_)
        if (a.loginId == loginId) return std::nullopt;
    // One number serves both ids, so with next_ at 7 the account gets "UR7" and "CR7".
    const std::string n = std::to_string(next_++);
    SampleAccount a{loginId, password, "UR" + n, "CR" + n, realName, "1", ""};
    accounts_.push_back(a);
    return a;
}

bool AccountBook::setPassword(const std::string& loginId, const std::string& password) {
    std::lock_guard g(mutex_);
    for (auto& a : accounts_) {
        if (a.loginId != loginId) continue;
        a.password = password;
        // Without this, passwordMatches would go on testing the old digest and refuse the new
        // password.
        digests_.erase(loginId);
        return true;
    }
    return false;
}

// Keeps only the digest of the password, and returns false for an unknown login id without storing
// anything.
bool AccountBook::setPasswordDigest(const std::string& loginId, const std::string& digest) {
    std::lock_guard g(mutex_);
    for (auto& a : accounts_) {
        if (a.loginId != loginId) continue;
        a.password.clear();
        digests_[loginId] = digest;
        return true;
    }
    return false;
}

std::string AccountBook::md5Upper(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0x3F becomes "3F" and the 16 bytes of an MD5
        // give 32 characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::shared_ptr<AccountBook> installAccounts(FakeHost& host) { return installAccounts(host, bundleKeys()); }

std::shared_ptr<AccountBook> installAccounts(FakeHost& host, CipherKeys keys) {
    // The login handler takes a copy of this cipher, so the keys are fixed at installation.
    const HostCipher cipher(std::move(keys));
    auto book = std::make_shared<AccountBook>();
    host.route("POST", kLoginPath, [cipher, book](const Request& r) {
        const auto plain = cipher.decryptField(requestField(r, "req"));
        const auto parts = plain ? loginParts(*plain) : std::nullopt;
        // Result "2" means the request could not be decrypted or split, while "1" below means it
        // was readable but the login failed.
        if (!parts) return Reply::json({{"result", "2"}, {"errMsg", kUnreadableLoginText}});
        const auto a = book->byLoginId((*parts)[1]);
        // An unknown login id and a wrong password get the same answer.
        if (!a || !book->passwordMatches(a->loginId, (*parts)[2]))
            return Reply::json({{"result", "1"}, {"errMsg", kWrongPasswordText}});
        return Reply::json(loginReply(*a));
    });
    host.route("POST", kCustInfoPath, [book](const Request& r) {
        const auto a = book->byCustId(requestField(r, "custId"));
        if (!a) return Reply::json(refusal(kUnknownCustomerText));
        return Reply::json({{"statusCode", "Y"},
                            {"statusDescription", ""},
                            {"getCustInfoDto", {{"sex", a->sex}, {"birthday", a->birthday}}}});
    });
    // Outside accounts become shared customers keyed by their open id.
    host.route("POST", kShareLoginPath, [](const Request& r) {
        const std::string marker = requestField(r, "loginMarker");
        const std::string type = requestField(r, "custTypeId");
        // Other account types are refused, as is a missing marker, since the ids below are made
        // from both values.
        if (marker.empty() || (type != "19" && type != "23" && type != "24"))
            return Reply::json(refusal(kShareLoginRefusedText));
        // Type "19" with marker "abc" gives "S19-abc" and "SC19-abc", the same on each login.
        // Nothing is added to the book, so the customer details route does not know these ids.
        return Reply::json({{"statusCode", "Y"},
                            {"statusDescription", ""},
                            {"userId", "S" + type + "-" + marker},
                            {"custId", "SC" + type + "-" + marker},
                            {"userImg", "head_2"},
                            {"userImgUrl", ""}});
    });
    host.route("POST", kAlipayLoginPath, [](const Request& r) {
        const std::string marker = requestField(r, "loginMarker");
        // Both fields must be present, but only the marker enters the ids: "abc" gives "A-abc" and
        // "AC-abc".
        if (marker.empty() || requestField(r, "auth_code").empty()) return Reply::json(refusal(kShareLoginRefusedText));
        return Reply::json({{"statusCode", "Y"},
                            {"statusDescription", ""},
                            {"userId", "A-" + marker},
                            {"custId", "AC-" + marker},
                            {"realName", "支付宝用户"},
                            {"userImg", ""},
                            {"userImgUrl", ""}});
    });
    return book;
}

} // namespace hostsim
