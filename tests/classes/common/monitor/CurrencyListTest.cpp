// The host's currency list: the list in the request's language, or exactly one failure text.
#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbolEngine.h"
#include "hostsim/sample/CurrencyList.h"
#include "tests/support/HttpTestSupport.h"

namespace {

// What the two handlers delivered. Both raise the same counter, so a second call of either one
// shows in calls, and the optionals tell an empty list or an empty text from a handler that never
// ran.
struct Heard {
    int calls = 0;
    std::optional<std::vector<Money>> list;
    std::optional<std::string> error;
};

class CurrencyList : public httptest::HostTest {
protected:
    // Asks for the list and returns once a handler has answered. The handlers hold the record by
    // shared_ptr, so one that runs after a timed-out wait still writes to live memory.
    std::shared_ptr<Heard> fetch() {
        auto heard = std::make_shared<Heard>();
        MoneySymbolEngine::initWithDefaultSetting()->supportMoneys(
            [heard](const std::vector<Money>& list) {
                ++heard->calls;
                heard->list = list;
            },
            [heard](const std::string& text) {
                ++heard->calls;
                heard->error = text;
            });
        waitFor([&] { return heard->calls > 0; });
        // waitFor stops at the first call; draining the loop lets a queued second call be counted
        // before the check for exactly one.
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(heard->calls, 1);
        return heard;
    }
};

TEST_F(CurrencyList, HostListInTheRequestLanguageWithBaseParametersOnly) {
    hostsim::installCurrencyList(host);
    InternationalUtil::setUserlanguage("en");
    auto heard = fetch();
    ASSERT_TRUE(heard->list);
    ASSERT_EQ(heard->list->size(), 4u);
    EXPECT_EQ(heard->list->at(0), Money("0", "RMB", "0", "￥"));
    EXPECT_EQ(heard->list->at(1), Money("141", "NT Dollar", "141", "NT$"));

    const auto requests = host.requestsTo(hostsim::kCurrencyListPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].form.size(), 13u);
    EXPECT_EQ(requests[0].form.at("lang"), "en_US");
}

TEST_F(CurrencyList, EachReplyGivesOneHandler) {
    const std::string network = "网络连接异常,请稍后再试!";
    struct Case {
        const char* name;
        hostsim::Reply reply;
        // nullopt means the error handler is expected with the text in error; 0u is a success
        // whose list is empty.
        std::optional<std::size_t> listSize;
        std::string error;
    };
    const Case cases[] = {
        {"empty list", hostsim::Reply::json({{"statusCode", "Y"}, {"moneyClassIdBeans", nlohmann::json::array()}}), 0u, ""},
        {"refused", hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "暂无币种"}}), std::nullopt,
         "暂无币种"},
        {"refused without text", hostsim::Reply::json({{"statusCode", "N"}}), std::nullopt, ""},
        {"not JSON", hostsim::Reply::nonJson(), std::nullopt, network},
        {"empty body", hostsim::Reply::empty(), std::nullopt, network},
        {"HTTP 500", hostsim::Reply::status(500), std::nullopt, network},
        {"list of the wrong shape", hostsim::Reply::json({{"statusCode", "Y"}, {"moneyClassIdBeans", "none"}}),
         std::nullopt, network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is copied into the route, so the handler does not depend on the loop's
        // reference.
        host.route(hostsim::kCurrencyListPath, [reply = c.reply](const hostsim::Request&) { return reply; });
        auto heard = fetch();
        if (c.listSize) {
            ASSERT_TRUE(heard->list);
            EXPECT_EQ(heard->list->size(), *c.listSize);
        } else {
            EXPECT_EQ(heard->error.value_or("<none>"), c.error);
        }
    }
}

TEST_F(CurrencyList, UnreachableHostGivesTheNetworkMessage) {
    // Stopped before the request, so the failure comes from the connection and not from a reply;
    // the text equals the one for HTTP 500 or a body that is not JSON.
    host.stop();
    auto heard = fetch();
    EXPECT_EQ(heard->error.value_or("<none>"), "网络连接异常,请稍后再试!");
}

} // namespace
