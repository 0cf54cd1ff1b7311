// The pages the sample host's replies link are served by the host itself, at its own address,
// in the language and currency they were linked in.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/HealthSamples.h"
#include "hostsim/sample/SampleOrders.h"
#include "platform/net/URL.h"
#include "tests/hostsim/RouteCalls.h"

namespace hostsim {
namespace {

using nlohmann::json;

// Every address an offer's "<a href=...>" names, anywhere in the reply.
void collectLinks(const json& j, std::vector<std::string>& out) {
    // A string is scanned for links here, while an object or array is walked below by value, so
    // object keys are not searched. A page body can be passed as well, because a std::string
    // converts to a JSON string.
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        const std::string open = "<a href=\"";
        // For the text <a href="u"> the match is at 0, the opening is 9 characters long, so the
        // address starts at 9, ends before the quote at 10, and "u" is kept. The next search
        // resumes from the start of that address. An address with no closing quote ends the scan
        // of that string.
        for (auto at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
            at += open.size();
            const auto end = text.find('"', at);
            if (end == std::string::npos) break;
            out.push_back(text.substr(at, end - at));
        }
    }
    if (j.is_structured())
        for (const auto& item : j) collectLinks(item, out);
}

// One running host with the booking and payment routes installed over a single order store, so an
// order a test adds to the store is the one the payment pages find and pay. The routes go in
// before either listener starts, so no request can arrive ahead of its route.
struct Served {
    FakeHost host;
    OrderStore store;
    std::shared_ptr<BookingHost> booking;
    std::shared_ptr<PaymentHost> payment;
    Served() {
        booking = installBooking(host, bundleCipherKeys(), sampleKeyPair(), store);
        payment = installPaymentRoutes(host, store);
        installHealthSamples(host);
        host.start();
        host.startTls();
    }
    // The page at an address of this host, plain or TLS: its status and body.
    std::pair<int, std::string> get(const std::string& address) {
        // A result of 0 is no HTTP status, so a link that leads elsewhere fails a test's check for
        // 200, and the returned text names the address.
        const auto url = net::URL::parse(address);
        if (!url || !url->isOnHost("127.0.0.1")) return {0, "not this host: " + address};
        // The request target is put together again from path and query, with the question mark
        // added only when there is a query.
        const std::string target = url->path() + (url->query().empty() ? "" : "?" + url->query());
        // Generic because the plain and TLS clients are different types, and the plain one arrives
        // as a temporary. A request that gets no reply gives status 0 and an empty body.
        auto fetch = [&](auto&& client) {
            const auto reply = client.Get(target);
            return reply ? std::pair{reply->status, reply->body} : std::pair{0, std::string()};
        };
        if (url->scheme() == "https" && url->port() == host.tlsPort()) {
            httplib::SSLClient client("127.0.0.1", host.tlsPort());
            // The TLS listener's certificate is signed by the test authority, which the client has
            // to be given before it can verify it.
            client.set_ca_cert_path(testCaPath().c_str());
            return fetch(client);
        }
        if (url->scheme() == "http" && url->port() == host.port()) return fetch(httplib::Client("127.0.0.1", host.port()));
        return {0, "not this host: " + address};
    }
};

// Asks for the products of a booking in four pairings of language and currency, follows each link
// in the reply, and looks for the expected wording and prices in the pages taken together. The
// area changes the insurance page: area 1 expects the air accident terms, area 3 the overseas
// travel ones. The currency changes the amounts: 5 kg is ￥100 in the first case and $14 in the
// second.
TEST(SamplePages, EveryProductLinkOfABookingOpensAPageWithThePricesCharged) {
    Served s;
    struct Case {
        const char* lang;
        const char* money;
        const char* area; // of both legs
        std::vector<std::string> pageSays;
    } cases[] = {
        {"zh_CN", "0", "1", {"航空意外险条款", "￥30", "5公斤 ￥100", "10公斤 ￥180", "每件 ￥20", "网上值机免费"}},
        {"en_US", "21", "1", {"Air accident insurance terms", "$4 per passenger", "5 kg $14", "10 kg $25", "cost $3 each",
                              "Online check-in is free"}},
        {"zh_HK", "141", "3", {"境外旅行險條款", "NT$270", "嬰兒 NT$90", "5公斤 NT$450"}},
        {"ja_JP", "0", "3", {"海外旅行保険約款", "￥60", "幼児 ￥20", "オンラインチェックインは無料"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const json reply = replyOf(s.booking->products(formOf({{"firstSegHeadId", "LY1301-2027-03-10"},
                                                                {"firstRouteAreaFlag", c.area},
                                                                {"firstCabinLevel", "Y"},
                                                                {"flightType", "1"},
                                                                {"secondRouteAreaFlag", c.area},
                                                                {"lang", c.lang},
                                                                {"moneyClassId", c.money}})));
        std::vector<std::string> links;
        collectLinks(reply, links);
        ASSERT_FALSE(links.empty());
        // The bodies are joined because a phrase may be on whichever page covers that product; the
        // test does not tie a phrase to a link.
        std::string pages;
        for (const auto& link : links) {
            SCOPED_TRACE(link);
            // rfind with position 0 can match only at the very start, so this is a test for a
            // prefix.
            EXPECT_EQ(link.rfind(s.host.baseUrl(), 0), 0u) << "linked at the host's own address";
            const auto [status, body] = s.get(link);
            EXPECT_EQ(status, 200) << body;
            pages += body;
        }
        for (const auto& says : c.pageSays) EXPECT_NE(pages.find(says), std::string::npos) << says << " in " << pages;
    }
}

// The page path takes the language in lower case, zh_cn where the form fields elsewhere say zh_CN.
// A language outside the four gets 404 and not a page in some default language.
TEST(SamplePages, TheSpecialPassengerDeclarationIsServedInEveryLanguageTheClientAsksIn) {
    Served s;
    const std::pair<const char*, const char*> cases[] = {{"zh_cn", "特殊旅客声明"},
                                                         {"zh_hk", "特殊旅客宣告"},
                                                         {"en_us", "Special Passenger Declaration"},
                                                         {"ja_jp", "特別旅客声明"}};
    for (const auto& [language, title] : cases) {
        SCOPED_TRACE(language);
        const auto [status, body] = s.get(s.host.baseUrl() + declarationPagePath(language));
        EXPECT_EQ(status, 200);
        EXPECT_NE(body.find(std::string("<title>") + title + "</title>"), std::string::npos) << body;
    }
    EXPECT_EQ(s.get(s.host.baseUrl() + declarationPagePath("fr_fr")).first, 404) << "no page in a language not offered";
}

// From a gateway's page to the paid page and each page it links (the order list is the
// client's own screen): every step is a page of the host, in the language paid in.
TEST(SamplePages, EveryPageOfAPaymentIsServed) {
    Served s;
    const std::string userId = "U1001";
    struct Case {
        const char* lang;
        const char* gateway; // its name as the list shows it
        const char* done;    // the last page's title
    } cases[] = {{"zh_CN", "信用卡支付", "支付完成"}, {"en_US", "Pay by credit card", "Payment complete"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Each language books an order of its own, since the pass before has already paid its
        // order.
        const std::string orderNo = s.store.addBooked(
            userId, {{"LY1301", "2027-03-10", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1350, "1"}},
            {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
        const json list = replyOf(s.payment->gateways(
            formOf({{"orderSig", orderNo}, {"orderSigFlag", "0"}, {"userId", userId}, {"lang", c.lang}})));
        // Stays empty when no gateway has the expected name; the check for exactly one link then
        // fails.
        std::string gatewayPage;
        for (const auto& group : list["gatewayPackageDTO"]["gatewayList"])
            for (const auto& g : group["subGateways"])
                if (g["subPayGateName"] == c.gateway) {
                    // The listed address already has a query, so the user is appended with an
                    // ampersand.
                    const auto [status, body] = s.get(g["paymentUrl"].get<std::string>() + "&userId=" + userId);
                    EXPECT_EQ(status, 200) << body;
                    gatewayPage = body;
                }
        std::vector<std::string> paidLinks;
        collectLinks(gatewayPage, paidLinks);
        ASSERT_EQ(paidLinks.size(), 1u) << gatewayPage;
        // Fetching this link is what pays the order, so the store is looked at only afterwards.
        const auto [status, paidPage] = s.get(paidLinks[0]);
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(s.store.find(userId, orderNo)->value("needPay", "") != "true") << "the paid page pays the order";
        std::vector<std::string> links;
        collectLinks(paidPage, links);
        EXPECT_EQ(links.size(), 3u) << paidPage;
        std::string pages;
        for (const auto& link : links) {
            SCOPED_TRACE(link);
            // The order list link is counted among the three but not fetched, as the host has no
            // page for it.
            if (link.find("jumpToOrderList") != std::string::npos) continue;
            const auto [linkStatus, body] = s.get(link);
            EXPECT_EQ(linkStatus, 200) << body;
            pages += body;
        }
        EXPECT_NE(pages.find(std::string("<title>") + c.done + "</title>"), std::string::npos) << pages;
    }
}

// The web view asks for the paid page again when the traveller goes Back onto it: the page
// reads as it did, the order paid, and nothing is charged twice. A new attempt is refused at the
// gateway list.
TEST(SamplePages, ThePaidPageAskedAgainShowsTheOrderPaid) {
    // Pays through one gateway, then asks for paid pages three more times and compares each with
    // the first page and the stored order.
    Served s;
    const std::string userId = "U1001";
    const std::string orderNo = s.store.addBooked(
        userId, {{"LY1301", "2027-03-10", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1350, "1"}},
        {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
    const auto gateways = [&] {
        return replyOf(s.payment->gateways(formOf({{"orderSig", orderNo}, {"orderSigFlag", "0"}, {"userId", userId}, {"lang", "zh_CN"}})));
    };
    // The pay link on the page of the gateway with this name.
    std::map<std::string, std::string> payLinks;
    // Kept in a variable because the loop below refers into it; looping straight over the call's
    // result would leave those references dangling.
    const json offered = gateways();
    for (const auto& group : offered["gatewayPackageDTO"]["gatewayList"])
        for (const auto& g : group["subGateways"]) {
            std::vector<std::string> links;
            collectLinks(s.get(g["paymentUrl"].get<std::string>() + "&userId=" + userId).second, links);
            // Only a page with a single link has a clear pay link. The pages are all read before
            // anything is paid, which is how the card gateway's link comes to be left open.
            if (links.size() == 1) payLinks[g["subPayGateName"]] = links[0];
        }
    // Checked first because operator[] on the map would quietly insert an empty address for a
    // missing name.
    ASSERT_TRUE(payLinks.count(PaymentHost::kSampleGatewayName) && payLinks.count("信用卡支付"));

    const auto [status, paidPage] = s.get(payLinks[PaymentHost::kSampleGatewayName]);
    ASSERT_EQ(status, 200);
    ASSERT_NE(paidPage.find("<title>支付成功</title>"), std::string::npos) << paidPage;
    // A copy, not a reference: it has to keep the order as it was after the first payment for the
    // comparisons below to mean anything.
    const json paid = *s.store.find(userId, orderNo);
    ASSERT_EQ(paid["needPay"], "false");
    const struct {
        const char* name;
        std::string address;
    } cases[] = {
        {"the same page again", payLinks[PaymentHost::kSampleGatewayName]},
        {"once more", payLinks[PaymentHost::kSampleGatewayName]},
        {"the card gateway's pay link, left open before paying", payLinks["信用卡支付"]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [againStatus, again] = s.get(c.address);
        EXPECT_EQ(againStatus, 200);
        // The whole body must match, even when the request comes through the other gateway's link.
        EXPECT_EQ(again, paidPage);
        EXPECT_EQ(*s.store.find(userId, orderNo), paid) << "nothing is paid or charged twice";
    }
    // The same call that listed the gateways before payment now answers N.
    const json refused = gateways();
    EXPECT_EQ(refused["statusCode"], "N");
    EXPECT_EQ(refused["statusDescription"], "订单已支付，请勿重复支付");
}

} // namespace
} // namespace hostsim
