// The pages the sample host's replies link are served by the host itself, at its own address,
// in the language and currency they were linked in.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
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
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        const std::string open = "<a href=\"";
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

struct Served {
    FakeHost host;
    OrderStore store;
    std::shared_ptr<BookingHost> booking;
    Served() {
        booking = installBooking(host, bundleCipherKeys(), sampleKeyPair(), store);
        installHealthSamples(host);
        host.start();
    }
    // The page at an address of this host: its status and body.
    std::pair<int, std::string> get(const std::string& address) {
        const auto url = net::URL::parse(address);
        if (!url || !url->isOnHost("127.0.0.1") || url->port() != host.port()) return {0, "not this host: " + address};
        httplib::Client client("127.0.0.1", host.port());
        const auto reply = client.Get(url->path() + (url->query().empty() ? "" : "?" + url->query()));
        return reply ? std::pair{reply->status, reply->body} : std::pair{0, std::string()};
    }
};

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
        std::string pages;
        for (const auto& link : links) {
            SCOPED_TRACE(link);
            EXPECT_EQ(link.rfind(s.host.baseUrl(), 0), 0u) << "linked at the host's own address";
            const auto [status, body] = s.get(link);
            EXPECT_EQ(status, 200) << body;
            pages += body;
        }
        for (const auto& says : c.pageSays) EXPECT_NE(pages.find(says), std::string::npos) << says << " in " << pages;
    }
}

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

} // namespace
} // namespace hostsim
