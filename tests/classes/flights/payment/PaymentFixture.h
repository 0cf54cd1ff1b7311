#pragma once
// The orders' host with payment on its TLS listener, whose authority the client trusts; the
// WeChat and Alipay stand-ins start clean.
#include "hostsim/protocol/PaymentRoutes.h"
#include "platform/net/Settings.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/WeChat.h"
#include "tests/classes/flights/orders/OrdersFixture.h"

namespace paymenttest {

class PaymentFixture : public orderstest::OrdersFixture {
protected:
    void SetUp() override {
        OrdersFixture::SetUp();
        net::Settings::setExtraCaFile(hostsim::testCaPath());
        // Must run before payRoot is used, which returns this listener's address.
        host.startTls();
        payment = hostsim::installPaymentRoutes(host, store);
        sdk::WeChat::reset();
        sdk::WeChat::registerApp("wxdemo");
        sdk::Alipay::reset();
    }
    void TearDown() override {
        sdk::WeChat::reset();
        sdk::Alipay::reset();
        net::Settings::setExtraCaFile("");
        OrdersFixture::TearDown();
    }
    // An unpaid order as the payment screen receives it, with 1800 seconds left; the number
    // doubles as its signature.
    AirOrder ticketOrder(const std::string& number = "A60000009") const {
        AirOrder o;
        o.orderNo = number;
        o.orderSig = number;
        o.orderSigFlag = "0";
        o.type = "1";
        o.remainTimeSec = 1800;
        return o;
    }
    // Ends with a slash: callers append paths such as "pay/x" directly.
    std::string payRoot() const { return host.tlsBaseUrl(); }

    std::shared_ptr<hostsim::PaymentHost> payment;
};

} // namespace paymenttest
