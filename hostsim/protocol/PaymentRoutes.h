#pragma once
// Payment on the fake host: the gateway list of one payment (three groups for a ticket order,
// one Alipay group for a traveller signed in with Alipay, the product and change payments their
// own), the WeChat prepayment and the Alipay order string of a gateway, and the gateway pages,
// served on the host's TLS listener. A number that names no payment of its owner is offered no
// way to pay. The sample gateway's page has a pay link whose page marks
// the order paid and links back into the application by the marker addresses; asked again for
// an air order paid already, it shows it paid and charges nothing. An air order that lapsed
// unpaid or was cancelled is refused both its gateways and its payment, one paid already its
// gateways, with a text that says which; so is a flight change whose ticket is being refunded,
// whose flight has left or whose new flight is no longer sold, a change cancelled or replaced by
// another, and any other payment its owner refuses (products for a flight that has left or
// cancelled, a seat for a ticket that holds one paid). The paid page of a change or of products asked
// again reads paid too. Every link of a paid or refused page names the air order the payment
// belongs to, and its products link stands only while that order sells products.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/sample/SampleLocale.h"

namespace hostsim {

class FakeHost;
class OrderStore;
struct Request;

class PaymentHost {
public:
    static constexpr const char* kGatewayPath = "tovane3g/remote/wr/gatewayList.wr?action=gatewayList";
    static constexpr const char* kSamplePagePath = "pay/sample/gateway";
    static constexpr const char* kSamplePaidPath = "pay/sample/paid";
    static constexpr const char* kCardPagePath = "pay/card/gateway";
    static constexpr const char* kWeChatPath = "pay/wechat/prepay";
    static constexpr const char* kAlipayPath = "pay/alipay/orderString";
    // The pages the paid page links besides the order list: the page of the last step (after
    // which the client offers no way back) and the products page of the order.
    static constexpr const char* kDonePath = "pay/newAppCannotBack";
    static constexpr const char* kProductsPagePath = "pay/goXprod";
    static constexpr const char* kSampleGatewayName = "岚羽演示支付";
    static constexpr const char* kWeChatGatewayName = "微信支付";
    static constexpr int kSamplePayGate = 43;

    // `payRoot` gives the TLS root ("https://127.0.0.1:PORT/") the gateway addresses point at.
    PaymentHost(OrderStore& store, std::function<std::string()> payRoot);

    // The groups offered, by the request's "filter" and "type"; a test may replace them.
    nlohmann::json gatewayList(const Request& r) const;
    void setGatewayList(std::optional<nlohmann::json> groups) { override_ = std::move(groups); }

    Reply gateways(const Request& r) const;
    Reply wechat(const Request& r) const;
    Reply alipay(const Request& r) const;
    Reply samplePage(const Request& r) const;
    Reply cardPage(const Request& r) const;
    Reply samplePaid(const Request& r) const;
    Reply donePage(const Request& r) const;
    Reply productsPage(const Request& r) const;

    std::string root() const { return payRoot_(); }
    // Pays what is not an air order of the store (a product sub-order): true when it was one.
    using OtherPayment = std::function<bool(const std::string& userId, const std::string& orderSig)>;
    void setOtherPayment(OtherPayment pay) { otherPayment_ = std::move(pay); }
    // Why such a payment is refused (empty while it is not), for its gateways and its page.
    using OtherRefusal = std::function<std::string(const std::string& userId, const std::string& orderSig)>;
    void setOtherRefusal(OtherRefusal refusal) { otherRefusal_ = std::move(refusal); }
    // The air order such a payment belongs to, and whether it is paid; none for another number.
    struct OtherOrder {
        std::string orderNo;
        bool paid = false;
    };
    using OtherOrderOf = std::function<std::optional<OtherOrder>(const std::string& userId, const std::string& orderSig)>;
    void setOtherOrderOf(OtherOrderOf owner) { otherOrderOf_ = std::move(owner); }
    // A field of the form or, for the clients' synchronous requests, of the query.
    static std::string param(const Request& r, const std::string& name);

private:
    // Why an air order, flight change or other payment of the owner cannot be paid: the order
    // lapsed, was cancelled or is paid; the change is paid, its ticket is being refunded, its
    // flight left or its new flight is no longer sold; the other payment is paid. Null while it
    // can be paid, or when the number is none of these.
    const HostText* refusalOf(const std::string& userId, const std::string& orderNo) const;
    // The number of the air order a payment's number belongs to (itself for an air order);
    // empty when it names none of the owner's.
    std::string airOrderOf(const std::string& userId, const std::string& orderSig) const;
    // A gateway's page: the order and the link that pays it.
    Reply gatewayPage(const Request& r, const std::string& name) const;

    OrderStore& store_;
    std::function<std::string()> payRoot_;
    std::optional<nlohmann::json> override_;
    OtherPayment otherPayment_;
    OtherRefusal otherRefusal_;
    OtherOrderOf otherOrderOf_;
};

// Serves payment on `host`; the store must outlive the routes. The gateway addresses point at
// the host's TLS listener.
std::shared_ptr<PaymentHost> installPaymentRoutes(FakeHost& host, OrderStore& store);

} // namespace hostsim
