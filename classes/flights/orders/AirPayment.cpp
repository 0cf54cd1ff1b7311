/*
 * Asks the host for payment gateways and channel payment data, and builds, checks and reads the
 * addresses involved. The service calls the repository, which sends the request and returns the
 * body; the body is parsed leniently, its status must be "Y", and its fields are then copied into
 * plain records. The Alipay query is the exception: the repository reads its status, so the
 * service only passes the result on. Channel addresses go through the host check before any
 * request is built, and neither singleton holds state of its own between calls.
 */
#include "classes/flights/orders/AirPayment.h"

#include <random>

#include "classes/account/User.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"
#include "platform/net/URL.h"

namespace {
namespace values = foundation::values;

// Lets the record readers below take texts by key without testing first whether the key is there.
std::string airPaymentText(const nlohmann::json& dic, const char* key) {
    return values::stringValue(values::field(dic, key));
}

// A body that is not a JSON object (or nests too deep to read) reads as an empty object, a
// failed status.
nlohmann::json airPaymentBody(const std::optional<std::string>& body) {
    // A missing body is parsed as empty text, so no reply and an unreadable one take the same path
    // and end at the callers' status check.
    auto parsed = parseReplyBody(body.value_or(std::string()));
    return parsed && parsed->is_object() ? std::move(*parsed) : nlohmann::json::object();
}

// Must come before the callers index the same key: operator[] on a const nlohmann object requires
// the key to exist, so dropping this test would make a missing list undefined behaviour.
bool airPaymentNonEmptyArray(const nlohmann::json& dic, const char* key) {
    const auto& v = values::field(dic, key);
    return v.is_array() && !v.empty();
}
} // namespace

// Fills and returns a fresh record; the object it is called on is neither read nor changed, which
// is why callers use a temporary.
Activities Activities::initActivitiesWithDic(const nlohmann::json& dic) const {
    Activities a;
    a.title = airPaymentText(dic, "title");
    a.detail = airPaymentText(dic, "detail");
    return a;
}

// Works on a fresh record like the reader above. The payment address is copied as the host wrote
// it and is not checked here; the check happens when a query is made with it.
SubGateways SubGateways::initSubGatewaysWithDic(const nlohmann::json& dic) const {
    SubGateways g;
    g.payGate = values::intValue(values::field(dic, "payGate"));
    g.secondPayGate = airPaymentText(dic, "secondPayGate");
    g.gateFlag = values::intValue(values::field(dic, "gateFlag"));
    g.subPayGateName = airPaymentText(dic, "subPayGateName");
    g.subPayGateNameEN = airPaymentText(dic, "subPayGateNameEN");
    g.paymentUrl = airPaymentText(dic, "paymentUrl");
    g.payGateFyRate = values::intValue(values::field(dic, "payGateFyRate"));
    g.payAccounts = airPaymentText(dic, "payAccounts");
    g.accountsMemo = airPaymentText(dic, "accountsMemo");
    g.otherInfo = airPaymentText(dic, "otherInfo");
    g.moneyClassId = values::intValue(values::field(dic, "moneyClassId"));
    return g;
}

// The two lists stay absent when the reply's value is missing, empty or not an array, so a list
// that is present has at least one element.
AirGateWay AirGateWay::initAirGateWayWithDic(const nlohmann::json& dic) const {
    AirGateWay w;
    w.gateFlag = values::intValue(values::field(dic, "gateFlag"));
    w.name = airPaymentText(dic, "name");
    if (airPaymentNonEmptyArray(dic, "subGateways")) {
        // The optional has to hold a vector before the loop reaches through it; dereferencing an
        // empty optional is undefined.
        w.subGateways.emplace();
        for (const auto& g : dic["subGateways"]) w.subGateways->push_back(SubGateways().initSubGatewaysWithDic(g));
    }
    if (airPaymentNonEmptyArray(dic, "activities")) {
        w.activities.emplace();
        for (const auto& a : dic["activities"]) w.activities->push_back(Activities().initActivitiesWithDic(a));
    }
    return w;
}

// Repository --------------------------------------------------------------------------------

std::shared_ptr<AirPaymentRepository> AirPaymentRepository::getInstance() {
    // Initialisation of a local static is thread-safe, so the first calls may come from several
    // background threads at once.
    static auto instance = std::make_shared<AirPaymentRepository>();
    return instance;
}

// Builds the form from the order alone, apart from the filter, which depends on the current user.
std::map<std::string, std::string> AirPaymentRepository::gatewayFields(const AirOrder& order) {
    // Kept as the order has it, because the default "1" applies only to the field sent. An order
    // without a type sends "1" and no order number; type "4" sends "4" together with orderNo.
    const std::string type = order.type.value_or(std::string());
    std::map<std::string, std::string> fields = {
        {"getFlag", "2"},
        {"orderOrigin", "0"},
        {"moneyClassId", std::to_string(order.moneyClassId)},
        {"payGate", ""},
        {"orderSigFlag", order.orderSigFlag.value_or(std::string())},
        {"orderSig", order.orderSig.value_or(std::string())},
        {"convertMoneyClassId", std::to_string(order.convertMoneyClassId)},
        {"filter", User::sharedInstance()->isAlipay() ? "alipay" : ""},
        {"type", type.empty() ? "1" : type},
    };
    if (type == "4") fields["orderNo"] = order.orderNo;
    return fields;
}

std::string AirPaymentRepository::queryAirGateWay(const AirOrder& order) {
    try {
        HttpRequest request(Url::appendToTovane3GRootUrl(kGatewayPath), gatewayFields(order));
        return request.doRequest().value_or(std::string());
    } catch (const std::exception&) {
        // Whatever standard exception the request raised, the caller gets this one connection text
        // and the original reason is dropped.
        throw NamedException("", localized("trip_flights_controller_normal_order_WrongString_010032",
                                           "网络连接失败，请重新尝试连接！"));
    }
}

std::string AirPaymentRepository::queryWxPayBean(const WxPayArg& arg) {
    // Checked before the request is built, so nothing is sent to a refused address, and outside
    // the try, so the refusal reaches the caller directly.
    if (!payment::isUsableGatewayAddress(arg.url)) throw NamedException("", payment::closedChannelText());
    try {
        HttpRequest request(arg.url, HttpRequest::Params{{"nonceStr", arg.nonceStr},
                                                         {"timeStamp", std::to_string(arg.timeStamp)}});
        request.setPersonal(); // the signed payment of the traveller's order
        return request.doRequest().value_or(std::string());
    } catch (const NamedException& e) {
        // Keeps the reason to show but blanks the name, as the other errors of this query do.
        throw NamedException("", e.reason());
    }
}

std::string AirPaymentRepository::aliPayArgQuery(const std::string& paymentUrl) {
    // The host may write spaces or Chinese text into the address: escaped, it is one address
    // that both the check and the connection read.
    const std::string address = Url::escapeAddress(paymentUrl);
    // Tests the escaped text, the same string the request is given below; testing the raw one
    // could judge a different address from the one connected to.
    if (!payment::isUsableGatewayAddress(address)) throw NamedException("", payment::closedChannelText());
    HttpRequest request(address);
    request.setPersonal(); // the traveller's order as the payment channel is to receive it
    const auto reply = airPaymentBody(request.doRequest());
    if (airPaymentText(reply, "statusCode") == "Y") return airPaymentText(reply, "strOrderInfo");
    // Unlike the other queries, this one passes the host's status code on as the exception's name.
    throw NamedException(airPaymentText(reply, "statusCode"), airPaymentText(reply, "statusDescription"));
}

// Service -----------------------------------------------------------------------------------

std::shared_ptr<AirPaymentService> AirPaymentService::getInstanse() {
    static auto instance = std::make_shared<AirPaymentService>();
    return instance;
}

// Has three outcomes: a status other than "Y" throws the host's description, an accepted reply
// without gateways gives nothing, and otherwise the vector holds at least one gateway in the
// reply's order.
std::optional<std::vector<AirGateWay>> AirPaymentService::queryAirGateWay(const AirOrder& order) {
    const auto reply = airPaymentBody(AirPaymentRepository::getInstance()->queryAirGateWay(order));
    if (airPaymentText(reply, "statusCode") != "Y") throw NamedException("", airPaymentText(reply, "statusDescription"));
    const auto& package = values::field(reply, "gatewayPackageDTO");
    // These tests also guard the indexing below, which needs the package to be an object that
    // contains the list.
    if (!package.is_object() || package.empty() || !airPaymentNonEmptyArray(package, "gatewayList")) return std::nullopt;
    std::vector<AirGateWay> out;
    for (const auto& g : package["gatewayList"]) out.push_back(AirGateWay().initAirGateWayWithDic(g));
    return out;
}

WxPayBean AirPaymentService::queryWxPayBean(const WxPayArg& arg) {
    const auto reply = airPaymentBody(AirPaymentRepository::getInstance()->queryWxPayBean(arg));
    // This reply carries its failure text under "errorDescription", where the gateway list uses
    // "statusDescription".
    if (airPaymentText(reply, "statusCode") != "Y") throw NamedException("", airPaymentText(reply, "errorDescription"));
    WxPayBean bean;
    // The package value arrives under the key "tenpaysign", a different field from "sign" below.
    bean.package = airPaymentText(reply, "tenpaysign");
    bean.partnerId = airPaymentText(reply, "partnerid");
    bean.prepayId = airPaymentText(reply, "prepayid");
    bean.sign = airPaymentText(reply, "sign");
    return bean;
}

std::string AirPaymentService::aliPayArgQuery(const std::string& paymentUrl) {
    return AirPaymentRepository::getInstance()->aliPayArgQuery(paymentUrl);
}

// Addresses ---------------------------------------------------------------------------------

namespace payment {

bool isPaymentHostAddress(const std::string& url) {
    const auto address = net::URL::parse(url);
    if (!address || address->scheme() != "https") return false;
    const auto configured = DeploymentConfig::value("paymentHosts");
    // A non-empty list decides alone: a host outside it is refused even if it is the payment
    // root's. An empty list or a value that is not an array falls through to the root.
    if (configured.is_array() && !configured.empty()) {
        for (const auto& h : configured)
            if (h.is_string() && address->isOnHost(h.get<std::string>())) return true;
        return false;
    }
    const auto payRoot = net::URL::parse(Url::appendToPayRootUrl(""));
    // A payment root that cannot be parsed refuses the address instead of accepting it.
    return payRoot && address->isOnHost(payRoot->host());
}

// Both channel queries pass through here, so a stricter or looser rule for gateways alone belongs
// in this function and leaves the general host test untouched.
bool isUsableGatewayAddress(const std::string& url) { return isPaymentHostAddress(url); }

std::string closedChannelText() { return localized("trip_payment_controller_0106", "此渠道暂不开放，请选择其它支付方式"); }

// Keys are written as given, so they must already be fit for a query; only values are escaped. The
// pairs a=1 and b=2 become "a=1&b=2", and without pairs the address comes back unchanged.
std::string appendQuery(const std::string& url, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string query;
    for (const auto& [key, value] : pairs) {
        if (!query.empty()) query += '&';
        query += key + "=" + Url::urlEncodeValue(value);
    }
    return pairs.empty() ? url : net::URL::appendingQuery(url, query);
}

std::string makeNonce() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    // Both bounds are inclusive. The array has 62 characters plus the terminator, so sizeof is 63
    // and the highest index 61; subtracting only 1 could pick the terminator.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string out;
    for (int i = 0; i < 32; ++i) out += kChars[pick(source)];
    return out;
}

XprodTarget readXprodAddress(const std::string& url) {
    XprodTarget t;
    const auto address = net::URL::parse(url);
    // An unreadable address gives the default target: empty texts and 0.
    if (!address) return t;
    // A second "?" ends what is read, as the payment pages have always written it.
    const std::string query = address->query().substr(0, address->query().find('?'));
    std::size_t start = 0;
    // The "<=" admits an empty last part, as after a trailing "&"; find and substr both accept a
    // start equal to the size. In "orderNo=A1&moneyClassId=2" the "&" is at 10, so the second part
    // starts at 11.
    while (start <= query.size()) {
        const auto amp = query.find('&', start);
        const std::string part = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const auto eq = part.find('=');
        // Parts without "=" are skipped. The split is at the first "=", so a value may contain
        // more of them.
        if (eq != std::string::npos) {
            const std::string key = part.substr(0, eq);
            // Decoding comes after the split, so an escaped "&" or "=" stays inside its value. A
            // value that cannot be decoded is kept as written.
            const std::string value = Url::urlDecodeString(part.substr(eq + 1)).value_or(part.substr(eq + 1));
            // Keys must match exactly, others are ignored, and a repeated key keeps its last
            // value.
            if (key == "orderNo") t.orderNo = value;
            else if (key == "moneyClassId") t.moneyClassId = value;
            else if (key == "coverMoneyClassId") t.coverMoneyClassId = values::intValue(value);
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return t;
}

} // namespace payment
