// The special-fare requests against the fake host: what each sends, and what reaches which
// handler.
#include <gtest/gtest.h>

#include "classes/flights/special/SpecialService.h"
#include "classes/flights/special/SpecialTicketData.h"
#include "hostsim/protocol/HostCipher.h"
#include "tests/classes/flights/special/SpecialFaresHost.h"
#include "tests/support/DeepJson.h"

namespace {
using hostsim::Reply;
using hostsim::SpecialFareHost;
using nlohmann::json;

// Sends the special-fare requests to a fake host and checks both ends: the form fields that
// arrived and the handler the reply came to. A test may queue a reply with failNext, starts the
// request through hear, which waits for a handler to run, and then reads the form back with last.
// Since last gives the newest request on a path, it is read before another goes to the same path.
// Ticket queries are built by SpecialTicketData and then handed to SpecialService, which changes
// them in place.
class SpecialRequests : public specialtest::SpecialFares {
protected:
    // Both handlers add to calls, and the member of the handler that did not run keeps its initial
    // value.
    struct Heard {
        int calls = 0;
        json value;
        std::string error;
    };
    // The handlers write into the local h by reference, so the wait has to come before the return.
    template <class Start>
    Heard hear(Start start) {
        Heard h;
        start([&](const json& v) { ++h.calls, h.value = v; }, [&](const std::string& e) { ++h.calls, h.error = e; });
        waitFor([&] { return h.calls > 0; });
        return h;
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; with no request
    // found the test goes on with a blank one.
    hostsim::Request last(const std::string& path) {
        auto list = host.requestsTo(path);
        EXPECT_FALSE(list.empty()) << path;
        return list.empty() ? hostsim::Request{} : list.back();
    }
};

// A reply that parses to nothing, or no reply, reaches the error handler as the network text;
// any other reply goes to the success handler unchanged, whatever its status.
TEST_F(SpecialRequests, EmptyRepliesAreFailures) {
    struct Case {
        const char* name;
        Reply reply;
        bool fails;
    } cases[] = {{"empty array", Reply::json(json::array()), true},
                 {"empty dictionary", Reply::json(json::object()), true},
                 {"no body", Reply::empty(), true},
                 {"not JSON", Reply::nonJson(), true},
                 {"too deep", Reply::bytes(lanyu::testing::deepUnder("specialTicketDic"), "application/json"), true},
                 {"HTTP 500", Reply::status(500), true},
                 {"a refusal", Reply::json({{"statusCode", "N"}, {"statusDescription", "暂停服务"}}), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sh->failNext(SpecialFareHost::kCityListPath, c.reply);
        auto h = hear([](auto ok, auto fail) { SpecialService().getSpecialCityListWithsuccess(ok, fail); });
        // hear starts from a fresh Heard in each pass, so no text can linger from the case before.
        EXPECT_EQ(h.error, c.fails ? "网络连接异常,请稍后再试!" : "");
        if (!c.fails) {
            EXPECT_EQ(h.value["statusDescription"], "暂停服务");
        }
    }
    auto themes = hear([](auto ok, auto fail) { SpecialService().getThemeDestWithsuccess(ok, fail); });
    EXPECT_TRUE(themes.value.is_array() && !themes.value.empty());
    // The theme list is kept by the screen as it comes: one nested too deep never reaches it.
    sh->failNext(SpecialFareHost::kThemePath,
                 Reply::bytes("[" + lanyu::testing::nestedArrays() + "]", "application/json"));
    themes = hear([](auto ok, auto fail) { SpecialService().getThemeDestWithsuccess(ok, fail); });
    EXPECT_EQ(themes.error, "网络连接异常,请稍后再试!");
}

TEST_F(SpecialRequests, BannersAskTheirTemplateOnly) {
    // This request goes first because its form is the measure of the base fields: if it carries n
    // fields, the banner request must carry n + 1.
    hear([](auto ok, auto fail) { SpecialService().getThemeDestWithsuccess(ok, fail); });
    auto h = hear([](auto ok, auto fail) { SpecialService().getTemplateCodeWithsuccess(ok, fail); });
    EXPECT_EQ(h.value["statusCode"], "Y");
    const auto sent = last(SpecialFareHost::kBannerPath);
    EXPECT_EQ(sent.field("adTemplateCode"), "AD_P_003");
    EXPECT_EQ(sent.form.size(), last(SpecialFareHost::kThemePath).form.size() + 1)
        << "nothing else besides the base fields";
}

// The ticket query is written into the caller's dictionary: the later range wins, "isnew" stays.
TEST_F(SpecialRequests, TicketQueryCarriesTheRangeItWasLastGiven) {
    const json row = {{"oriCityCode", "SHA"}, {"arrCityCode", "CTU"}, {"flightDateBegin", "2027-03-02"},
                      {"flightDateEnd", "2027-05-29"}};
    auto data = SpecialTicketData::initWithCoder(row);
    SpecialTicketData::Query query;
    bool built = false;
    // built is set after the copy into query, so the wait ends only with a complete query.
    data->getSpecialListDicWithSuccess([&](const auto& q) { query = q, built = true; }, nullptr);
    waitFor([&] { return built; });
    EXPECT_EQ(data->myPassword, hostsim::HostCipher::shorten(fs->pair().second));
    // Two keys are in play: request fields are enciphered under the shortened first half of the
    // pair, while myPassword is the shortened second half.
    const std::string requestKey = hostsim::HostCipher::shorten(fs->pair().first);
    for (const char* key : {"departureCityCode", "departureAirportCode"})
        EXPECT_EQ(fs->cipher().decryptField(query[key], requestKey), std::optional<std::string>("SHA")) << key;
    EXPECT_EQ(query["flightDateBegin"], "2027-03-02");

    struct Case {
        const char* range;
        const char* sent;
    } cases[] = {{"7", "7"}, {"null", ""}, {"", ""}, {"89", "89"}};
    // The same query serves all four passes, so each range has to replace the one left by the pass
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        hear([&](auto ok, auto fail) { SpecialService().getSpecialDetaileListWithDic(query, c.range, ok, fail); });
        const auto sent = last(SpecialFareHost::kTicketListPath);
        EXPECT_EQ(sent.field("dateRange"), c.sent);
        EXPECT_EQ(sent.field("isnew"), "y");
        EXPECT_EQ(query["dateRange"], c.sent);
    }
}

// A pair that cannot be shortened builds no query: the traveller hears the network text and
// nothing is sent under a missing key.
TEST_F(SpecialRequests, UnusableKeyPairBuildsNoQuery) {
    // Two strings of five and four letters, an array of one entry, and a dictionary where an array
    // belongs.
    for (const json& pair : {json::array({"short", "pair"}), json::array({"Abcdefghijk"}), json{{"a", "b"}}}) {
        SCOPED_TRACE(pair.dump());
        host.route(SpecialNetRequest::kKeyPairPath, [pair](const hostsim::Request&) { return Reply::json(pair); });
        std::string error;
        // Both handlers count, so a query built by mistake also ends the wait and then fails on
        // the missing text.
        int calls = 0;
        SpecialTicketData::initWithCoder({{"oriCityCode", "SHA"}, {"arrCityCode", "CTU"}})
            ->getSpecialListDicWithSuccess([&](const auto&) { ++calls; }, [&](const std::string& e) { ++calls, error = e; });
        waitFor([&] { return calls > 0; });
        EXPECT_EQ(error, "网络连接异常,请稍后再试!");
    }
}
} // namespace
