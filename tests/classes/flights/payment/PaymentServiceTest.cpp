/*
 * Checks the payment layer against a test host: the fields sent for a gateway list, the gateway,
 * WeChat and Alipay queries, the rule for usable addresses, and the helpers that build and read
 * query strings. The blocking queries run through offMain, which moves the call to a worker thread
 * and carries a result or an exception back. Where only the message matters, thrownReason turns
 * that exception into text that can be compared. Tests replace a route on the host before asking,
 * then read its request log to see what was really sent, or that nothing was.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <thread>

#include "classes/common/NamedException.h"
#include "classes/flights/orders/AirPayment.h"
#include "tests/classes/flights/payment/PaymentFixture.h"

namespace {
using nlohmann::json;
using hostsim::PaymentHost;

class PaymentServiceTest : public paymenttest::PaymentFixture {
protected:
    // Runs a blocking query off the main thread, as the payment screen does.
    template <class F>
    auto offMain(F f) {
        // Empty until the worker assigns it, so the result type needs no default constructor. The
        // callable must return a value, because an optional of void does not exist; callers with
        // nothing to return give back a dummy.
        std::optional<decltype(f())> out;
        std::exception_ptr failure;
        std::thread t([&] {
            try {
                out = f();
            } catch (...) {
                // An exception that leaves a std::thread's function ends the whole process, so it
                // is parked here and thrown again on the test's own thread.
                failure = std::current_exception();
            }
        });
        // The join must come before either variable is read. It also makes the worker's writes
        // visible here, which is why no lock is needed.
        t.join();
        if (failure) std::rethrow_exception(failure);
        return *out;
    }
    // Only NamedException is turned into text; another exception type passes through and fails the
    // test. The marker returned when nothing is thrown makes a failed comparison readable.
    std::string thrownReason(const std::function<void()>& f) {
        try {
            f();
        } catch (const NamedException& e) {
            return e.reason();
        }
        return "<nothing thrown>";
    }
};

TEST_F(PaymentServiceTest, GatewayFieldsFollowThePaymentKindAndTheAlipaySignIn) {
    AirOrder plain = ticketOrder();
    plain.type = std::nullopt;
    auto fields = AirPaymentRepository::gatewayFields(plain);
    EXPECT_EQ(fields["type"], "1") << "an empty type is a ticket order";
    // The key must be missing altogether. Comparing with an empty string could not tell a missing
    // key from an empty value.
    EXPECT_FALSE(fields.count("orderNo"));
    EXPECT_EQ(fields["filter"], "");
    EXPECT_EQ(fields["getFlag"], "2");
    EXPECT_EQ(fields["payGate"], "");

    AirOrder sub = ticketOrder("A60000004");
    sub.orderSig = "S77";
    sub.orderSigFlag = "1";
    sub.type = "4";
    sub.moneyClassId = 141;
    // The user object is shared by the whole process, so the flag is put back right after the call
    // and before the checks; otherwise later tests would see filter as "alipay".
    User::sharedInstance()->setIsAlipay(true);
    fields = AirPaymentRepository::gatewayFields(sub);
    User::sharedInstance()->setIsAlipay(false);
    EXPECT_EQ(fields["orderNo"], "A60000004");
    EXPECT_EQ(fields["orderSig"], "S77");
    EXPECT_EQ(fields["orderSigFlag"], "1");
    EXPECT_EQ(fields["moneyClassId"], "141");
    EXPECT_EQ(fields["filter"], "alipay");
}

TEST_F(PaymentServiceTest, TheGatewayListIsReadInReplyOrderAndAnEmptyOneIsNothing) {
    auto list = offMain([&] { return AirPaymentService::getInstanse()->queryAirGateWay(ticketOrder()); });
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].gateFlag, 1) << "\"1\" as text";
    EXPECT_EQ((*list)[2].gateFlag, 4) << "4 as a number";
    EXPECT_FALSE((*list)[1].subGateways) << "an empty gateway array is none";
    // Fatal on purpose, because the next lines dereference the list.
    ASSERT_TRUE((*list)[2].subGateways);
    EXPECT_EQ((*list)[2].subGateways->front().payGate, 43);
    EXPECT_EQ((*list)[2].activities->front().title, "立减");
    // The log is read from its end, so this is the query just made, and it shows that the order's
    // signature travelled as a parameter.
    EXPECT_EQ(PaymentHost::param(host.requestsTo(PaymentHost::kGatewayPath).back(), "orderSig"), "A60000009");

    // An empty array must come back as no list at all, so callers need one test rather than two.
    payment->setGatewayList(json::array());
    EXPECT_FALSE(offMain([&] { return AirPaymentService::getInstanse()->queryAirGateWay(ticketOrder()); }));
}

TEST_F(PaymentServiceTest, FailuresThrowTheTextToShow) {
    // The inner lambda returns the list for offMain, the outer one drops it, which gives the void
    // callable thrownReason takes.
    auto gateways = [&] { offMain([&] { return AirPaymentService::getInstanse()->queryAirGateWay(ticketOrder()); }); };
    // A well-formed reply with status "N" passes the host's own description on as the reason. The
    // bare 500 further down carries no such text, so the general connection message takes its
    // place.
    host.route(PaymentHost::kGatewayPath, [](const hostsim::Request&) {
        return hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "订单已支付"}});
    });
    EXPECT_EQ(thrownReason(gateways), "订单已支付");
    host.route(PaymentHost::kGatewayPath, [](const hostsim::Request&) { return hostsim::Reply::status(500); });
    EXPECT_EQ(thrownReason(gateways), "网络连接失败，请重新尝试连接！");

    // The same argument is used twice: without nonceStr the query throws, and filling in that one
    // field is enough for it to succeed.
    WxPayArg arg;
    arg.url = payRoot() + PaymentHost::kWeChatPath + "?orderSig=A60000009";
    EXPECT_EQ(thrownReason([&] { offMain([&] { return AirPaymentService::getInstanse()->queryWxPayBean(arg); }); }),
              "缺少随机串");
    arg.nonceStr = "n1";
    const auto bean = offMain([&] { return AirPaymentService::getInstanse()->queryWxPayBean(arg); });
    // Both values end in the orderSig from the address, A60000009, which shows that the address's
    // own query survived the call.
    EXPECT_EQ(bean.prepayId, "wxA60000009");
    EXPECT_EQ(bean.package, "WXPKGA60000009");

    host.route(PaymentHost::kAlipayPath, [](const hostsim::Request&) {
        return hostsim::Reply::json({{"statusCode", "4000"}, {"statusDescription", "订单超时"}});
    });
    // Written out instead of using thrownReason because the name is checked too: the status code
    // becomes the name and the description becomes the reason.
    try {
        offMain([&] { return AirPaymentService::getInstanse()->aliPayArgQuery(payRoot() + PaymentHost::kAlipayPath + "?a=1"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "4000");
        EXPECT_EQ(e.reason(), "订单超时");
    }
}

// The gateway's address as the host wrote it, with a space and Chinese text: escaped before
// the check and the request, so it is asked and the host reads the same values back.
TEST_F(PaymentServiceTest, TheAlipayAddressIsEscapedBeforeItIsAsked) {
    // The route is registered in its unescaped form, and the handler echoes the decoded
    // parameters, so the result shows what the host understood.
    host.route("pay/alipay/order book", [](const hostsim::Request& r) {
        return hostsim::Reply::json({{"statusCode", "Y"}, {"strOrderInfo", r.query.at("memo") + "|" + r.query.at("sig")}});
    });
    // A mix of raw and escaped text. Escaping the percent sign again would send a%252Bb, which the
    // host would read as a%2Bb instead of a+b.
    const std::string address = payRoot() + "pay/alipay/order book?memo=春节 快乐&sig=a%2Bb";
    EXPECT_EQ(offMain([&] { return AirPaymentService::getInstanse()->aliPayArgQuery(address); }), "春节 快乐|a+b")
        << "an escape already written stays one escape";
    const auto sent = host.requestsTo("pay/alipay/order book");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/pay/alipay/order book");
}

TEST_F(PaymentServiceTest, OnlyHttpsAddressesOnThePaymentHostAreUsed) {
    // The port of the running host goes into the cases, so the single accepted address differs
    // from the refused ones only in the part being tested.
    const auto port = std::to_string(host.tlsPort());
    struct Case {
        std::string url;
        bool usable;
    };
    for (const Case& c : std::vector<Case>{
             {"https://127.0.0.1:" + port + "/pay/x?a=1", true},
             {"http://127.0.0.1:" + port + "/pay/x?a=1", false},
             {"https://evil.example/pay/x?a=1", false},
             {"https://127.0.0.1@evil.example/pay", false},
             // User info that reads like a port: libcurl goes to evil.example.
             {"https://127.0.0.1:" + port + "@evil.example/pay", false},
             {"https://127.0.0.1:1@evil.example/pay", false},
             {"https://u@127.0.0.1:" + port + "/pay", false},
             {"javascript:alert(1)", false},
             {"", false},
         })
        EXPECT_EQ(payment::isUsableGatewayAddress(c.url), c.usable) << c.url;

    // A refused address is never asked, so the traveller's identifiers stay home.
    const auto before = host.requests().size();
    // Each address breaks one half of the rule: the first has the right host without https, the
    // second has https with another host.
    for (const auto& ask : std::vector<std::function<void()>>{
             [&] { AirPaymentService::getInstanse()->aliPayArgQuery("http://127.0.0.1:" + port + "/x"); },
             [&] {
                 WxPayArg arg;
                 arg.url = "https://evil.example/pay/x?a=1";
                 AirPaymentService::getInstanse()->queryWxPayBean(arg);
             }}) {
        try {
            // The dummy return value is there because offMain cannot store void.
            offMain([&] {
                ask();
                return 0;
            });
            ADD_FAILURE() << "a refused address is not asked";
        } catch (const NamedException& e) {
            EXPECT_EQ(e.reason(), "此渠道暂不开放，请选择其它支付方式");
        }
    }
    EXPECT_EQ(host.requests().size(), before);
}

TEST_F(PaymentServiceTest, AddressesAreJoinedEscapedAndReadBack) {
    // The first parameter is joined with a question mark, or with an ampersand when the address
    // already has a query. Without the escape %26, the value "a b&c" would be cut at its
    // ampersand. An empty value still keeps its key and equals sign.
    EXPECT_EQ(payment::appendQuery("https://p/x", {{"a", "1"}, {"u", "a b&c"}}), "https://p/x?a=1&u=a%20b%26c");
    EXPECT_EQ(payment::appendQuery("https://p/x?s=1", {{"userId", ""}}), "https://p/x?s=1&userId=");

    struct Case {
        std::string url, orderNo, moneyClassId;
        int cover;
    };
    // In the second case %31 decodes to 1, giving A1, and the non-numeric "x" gives 0. Its last
    // part is a parameter named "flag?moneyClassId", since a later question mark starts no new
    // query, so moneyClassId stays empty.
    for (const Case& c : std::vector<Case>{
             {"https://p/goXprod?orderNo=A1&moneyClassId=0&coverMoneyClassId=141", "A1", "0", 141},
             {"https://p/goXprod?orderNo=A%31&coverMoneyClassId=x&flag?moneyClassId=9", "A1", "", 0},
             {"https://p/goXprod", "", "", 0},
         }) {
        const auto t = payment::readXprodAddress(c.url);
        EXPECT_EQ(t.orderNo, c.orderNo) << c.url;
        EXPECT_EQ(t.moneyClassId, c.moneyClassId) << c.url;
        EXPECT_EQ(t.coverMoneyClassId, c.cover) << c.url;
    }

    const auto a = payment::makeNonce(), b = payment::makeNonce();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
    for (char ch : a) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << a;
}

} // namespace
