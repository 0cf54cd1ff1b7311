#pragma once
// Payment gateways and the two payment queries: the gateways the host offers for one payment
// (an air order, a product sub-order or a flight change), the WeChat prepayment of a chosen
// gateway and the Alipay order string. The queries block until the reply is in and are made
// from background threads of the payment screen; each failure is thrown as a NamedException
// whose reason is the text to show.
//
// A gateway's address comes from the host but receives the traveller's identifiers, so it is
// used only when it is an https address on a payment host of the deployment; the marker links
// of payment pages are honoured only on those hosts too.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/orders/AirOrder.h"

class Activities {
public:
    std::string title, detail;
    Activities initActivitiesWithDic(const nlohmann::json& dic) const;
};

class SubGateways {
public:
    int payGate = 0;
    std::string secondPayGate;
    int gateFlag = 0;
    std::string subPayGateName, subPayGateNameEN, paymentUrl;
    int payGateFyRate = 0;
    std::string payAccounts, accountsMemo, otherInfo;
    int moneyClassId = 0;
    SubGateways initSubGatewaysWithDic(const nlohmann::json& dic) const;
};

class AirGateWay {
public:
    int gateFlag = 0; // 1 credit cards, 2 debit cards, 4 other providers
    std::string name;
    std::optional<std::vector<SubGateways>> subGateways;
    std::optional<std::vector<Activities>> activities;
    AirGateWay initAirGateWayWithDic(const nlohmann::json& dic) const;
};

class WxPayArg {
public:
    std::string nonceStr;
    std::int32_t timeStamp = 0;
    std::string url;
};

class WxPayBean {
public:
    std::string package, partnerId, prepayId, sign;
};

class AirPaymentRepository {
public:
    static constexpr const char* kGatewayPath = "tovane3g/remote/wr/gatewayList.wr?action=gatewayList";
    static std::shared_ptr<AirPaymentRepository> getInstance();
    // The raw reply bodies of the first two; the order string of the third.
    std::string queryAirGateWay(const AirOrder& order);
    std::string queryWxPayBean(const WxPayArg& arg);
    std::string aliPayArgQuery(const std::string& paymentUrl);
    // The gateway-list fields of one payment.
    static std::map<std::string, std::string> gatewayFields(const AirOrder& order);
};

class AirPaymentService {
public:
    static std::shared_ptr<AirPaymentService> getInstanse();
    // Nothing when the host offers no gateway.
    std::optional<std::vector<AirGateWay>> queryAirGateWay(const AirOrder& order);
    WxPayBean queryWxPayBean(const WxPayArg& arg);
    std::string aliPayArgQuery(const std::string& paymentUrl);
};

// Payment addresses.
namespace payment {
// An https address whose host is one of the deployment's payment hosts ("paymentHosts", else
// the host of the payment root), read as the connection reads it and naming no user.
bool isPaymentHostAddress(const std::string& url);
// A gateway address that may be opened or queried.
bool isUsableGatewayAddress(const std::string& url);
// "此渠道暂不开放，请选择其它支付方式": what a gateway whose address is refused says, on every path.
std::string closedChannelText();
// `url` joined with the pairs ("?" when it has no query yet), values percent-escaped.
std::string appendQuery(const std::string& url, const std::vector<std::pair<std::string, std::string>>& pairs);
// 32 letters and digits from the system's random source.
std::string makeNonce();
// The three values of a "goXprod" address: "orderNo", "moneyClassId" and "coverMoneyClassId".
struct XprodTarget {
    std::string orderNo, moneyClassId;
    int coverMoneyClassId = 0;
};
XprodTarget readXprodAddress(const std::string& url);
} // namespace payment
