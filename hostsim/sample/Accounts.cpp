#include "hostsim/sample/Accounts.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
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
    if (!bundle) return keys;
    std::ifstream in(bundle->bundlePath() / "config" / "deployment.json");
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
    for (auto bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    if (start != text.size() || parts.size() != 5 || parts[0] != "login") return std::nullopt;
    return parts;
}

const SampleAccount* findBy(std::string SampleAccount::*field, const std::string& value) {
    for (const auto& a : sampleAccounts())
        if (a.*field == value) return &a;
    return nullptr;
}

json loginReply(const SampleAccount& a) {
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

const std::vector<SampleAccount>& sampleAccounts() {
    static const std::vector<SampleAccount> accounts{
        {"13800138000", "lanyu123", "U1001", "C2001", "张晓岚", "1", "1988-05-20"},
        {"traveller@lanyu-air.example", "fly2026", "U1002", "C2002", "李云飞", "2", "1992-11-03"},
    };
    return accounts;
}

CipherKeys bundleCipherKeys() { return bundleKeys(); }

void installAccounts(FakeHost& host) { installAccounts(host, bundleKeys()); }

void installAccounts(FakeHost& host, CipherKeys keys) {
    const HostCipher cipher(std::move(keys));
    host.route("POST", kLoginPath, [cipher](const Request& r) {
        const auto plain = cipher.decryptField(r.field("req"));
        const auto parts = plain ? loginParts(*plain) : std::nullopt;
        if (!parts) return Reply::json({{"result", "2"}, {"errMsg", kUnreadableLoginText}});
        const SampleAccount* a = findBy(&SampleAccount::loginId, (*parts)[1]);
        if (!a || a->password != (*parts)[2]) return Reply::json({{"result", "1"}, {"errMsg", kWrongPasswordText}});
        return Reply::json(loginReply(*a));
    });
    host.route("POST", kCustInfoPath, [](const Request& r) {
        const SampleAccount* a = findBy(&SampleAccount::custId, r.field("custId"));
        if (!a) return Reply::json(refusal(kUnknownCustomerText));
        return Reply::json({{"statusCode", "Y"},
                            {"statusDescription", ""},
                            {"getCustInfoDto", {{"sex", a->sex}, {"birthday", a->birthday}}}});
    });
    // Outside accounts become shared customers keyed by their open id.
    host.route("POST", kShareLoginPath, [](const Request& r) {
        const std::string marker = r.field("loginMarker");
        const std::string type = r.field("custTypeId");
        if (marker.empty() || (type != "19" && type != "23" && type != "24"))
            return Reply::json(refusal(kShareLoginRefusedText));
        return Reply::json({{"statusCode", "Y"},
                            {"statusDescription", ""},
                            {"userId", "S" + type + "-" + marker},
                            {"custId", "SC" + type + "-" + marker},
                            {"userImg", "head_2"},
                            {"userImgUrl", ""}});
    });
    host.route("POST", kAlipayLoginPath, [](const Request& r) {
        const std::string marker = r.field("loginMarker");
        if (marker.empty() || r.field("auth_code").empty()) return Reply::json(refusal(kShareLoginRefusedText));
        return Reply::json({{"statusCode", "Y"},
                            {"statusDescription", ""},
                            {"userId", "A-" + marker},
                            {"custId", "AC-" + marker},
                            {"realName", "支付宝用户"},
                            {"userImg", ""},
                            {"userImgUrl", ""}});
    });
}

} // namespace hostsim
