/*
 * Tests the WeChat and Weibo libraries' handling of registration, requests and replies. An app
 * must register before it can send; a reply then comes back as a URL whose scheme is built from
 * the registered id, and handleOpenURL turns it into a call on the delegate passed in. Both
 * libraries keep static state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"

namespace {

// Keeps each response by value, so a test can count the calls as well as read their contents.
struct WeChatHeard : sdk::WeChatDelegate {
    void onResp(const sdk::WeChatResponse& r) override { heard.push_back(r); }
    std::vector<sdk::WeChatResponse> heard;
};
struct WeiboHeard : sdk::WeiboDelegate {
    void didReceiveWeiboResponse(const sdk::WeiboResponse& r) override { heard.push_back(r); }
    std::vector<sdk::WeiboResponse> heard;
};

class OutsideAppsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::WeChat::reset();
        sdk::Weibo::reset();
    }
    // Resetting afterwards as well keeps a registration from reaching tests outside this fixture.
    void TearDown() override { SetUp(); }
};

// A refused request must also leave no trace in the list of sent ones.
TEST_F(OutsideAppsTest, NothingIsSentBeforeRegistration) {
    EXPECT_FALSE(sdk::WeChat::sendReq({"hi", true, 0}));
    EXPECT_FALSE(sdk::Weibo::sendRequest({"hi"}));
    EXPECT_TRUE(sdk::WeChat::sentRequests().empty() && sdk::Weibo::sentRequests().empty());
}

TEST_F(OutsideAppsTest, RepliesComeBackThroughTheRegisteredScheme) {
    ASSERT_TRUE(sdk::WeChat::registerApp("wx0123456789abcdef"));
    ASSERT_TRUE(sdk::Weibo::registerApp("1234567890"));
    auto wechat = std::make_shared<WeChatHeard>();
    auto weibo = std::make_shared<WeiboHeard>();

    sdk::WeChatResponse auth;
    auth.kind = sdk::WeChatResponse::Kind::Auth;
    auth.errCode = 0;
    auth.code = "081xYz";
    const std::string wechatUrl = sdk::WeChat::replyURL(auth);
    // A result of 0 from rfind starting at position 0 means the text begins with the prefix.
    // WeChat's scheme is the app id itself, while Weibo puts wb before its key.
    EXPECT_EQ(wechatUrl.rfind("wx0123456789abcdef://", 0), 0u);
    const std::string weiboUrl = sdk::Weibo::replyURL({sdk::WeiboResponse::Kind::SendMessage, -1});
    EXPECT_EQ(weiboUrl.rfind("wb1234567890://", 0), 0u);

    // Each library takes only its own replies.
    EXPECT_FALSE(sdk::WeChat::handleOpenURL(weiboUrl, wechat));
    EXPECT_FALSE(sdk::Weibo::handleOpenURL(wechatUrl, weibo));
    // The right scheme is not enough: a payload that cannot be read is refused too, and the
    // delegate is not called.
    EXPECT_FALSE(sdk::WeChat::handleOpenURL("wx0123456789abcdef://reply?data=zz", wechat));
    EXPECT_TRUE(wechat->heard.empty() && weibo->heard.empty());

    EXPECT_TRUE(sdk::WeChat::handleOpenURL(wechatUrl, wechat));
    ASSERT_EQ(wechat->heard.size(), 1u);
    EXPECT_EQ(wechat->heard[0].kind, sdk::WeChatResponse::Kind::Auth);
    EXPECT_EQ(wechat->heard[0].code, "081xYz");
    // The status of -1 arrives unchanged, so handleOpenURL returning true means that the reply was
    // delivered, not that the request succeeded.
    EXPECT_TRUE(sdk::Weibo::handleOpenURL(weiboUrl, weibo));
    ASSERT_EQ(weibo->heard.size(), 1u);
    EXPECT_EQ(weibo->heard[0].statusCode, -1);
}

} // namespace
