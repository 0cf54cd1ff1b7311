// WeChat, QQ and Weibo logins from the login screen through the UI driver, against the fake
// host's stand-ins for their services: silent cancellations, a foreign WeChat state, QQ's
// outcomes, and the Weibo pages with the hand-over after "登录成功".
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/SinaWeiboWebViewController.h"
#include "classes/account/login/LoginEngine.h"
#include "classes/account/login/SinaWeiboEngine.h"
#include "classes/common/DeploymentConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/QQ.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/PageModel.h"
#include "tests/classes/account/register/AccountFixture.h"

namespace {

using hostsim::Reply;
using nlohmann::json;
using namespace accounttest;

class Target : public MyNavigationViewController {
public:
    std::string className() const override { return "Target"; }
};

// A screen that opens a gated target, as the home screen does.
class Opener : public MyNavigationViewController, public LoginViewCallbackDelegate {
public:
    // The pointer form of any_cast gives null instead of throwing when the any holds another type.
    // It matches the exact type alone, so an object stored as shared_ptr<Target> would push
    // nothing; SetUp therefore converts target to the base pointer.
    void callbackLoginInSuccess(const std::any& object) override {
        ++calls;
        if (auto target = std::any_cast<std::shared_ptr<ui::ViewController>>(&object))
            navigationController()->push(*target, true);
    }
    bool respondsToCallbackLoginInSuccess() const override { return true; }
    int calls = 0;
};

class OutsideLoginTest : public AccountScreensFixture {
protected:
    // Both service roots point at the fake host, so the token exchange and the Weibo calls land
    // where requestsTo can count them. The opener goes in before the login screen and so lies
    // under it, where the last Back has to end.
    void SetUp() override {
        AccountScreensFixture::SetUp();
        DeploymentConfig::set(LoginEngine::kWeiXinRootKey, host.baseUrl());
        DeploymentConfig::set(SinaWeiboEngine::kApiRootKey, host.baseUrl() + hostsim::AccountHost::kWeiboRoot);
        sdk::WeChat::reset();
        sdk::WeChat::registerApp("wx0d1e2a3d4b5e6f70");
        sdk::QQ::reset();
        sdk::Analytics::reset();
        open(opener);
        login = std::make_shared<LoginViewController>();
        login->setLoginViewCallbackDelegate(opener);
        login->setObject(std::shared_ptr<ui::ViewController>(target));
        open(login);
    }
    // The page model is shared by the process, so the Weibo pages of one test must not stay for
    // the next.
    void TearDown() override {
        ui::PageModel::setShared(nullptr);
        AccountScreensFixture::TearDown();
    }
    // Plays WeChat's answer: the login hears of it through this notification, and settle runs what
    // it sets off before the caller checks. An errCode of 0 is a grant, -2 a cancellation and -4 a
    // refusal.
    void weChatReply(int errCode, const std::string& code, const std::string& state) {
        foundation::Notification n;
        n.name = "WeiXinShareLoginRespond";
        n.userInfo = {{"code", code}, {"state", state}, {"errCode", errCode}};
        foundation::NotificationCenter::defaultCenter().post(n);
        d().settle();
    }
    // The form of the latest share login. When none was sent, a key read from the returned null
    // value is null too, so the comparison fails instead of throwing.
    json shareLogin() {
        auto sent = host.requestsTo(LoginEngine::kShareLoginPath);
        return sent.empty() ? json() : json(sent.back().form);
    }
    bool handedOver() { return d().waitUntil([&] { return top() == target; }, 10); }

    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<Target> target = std::make_shared<Target>();
    std::shared_ptr<LoginViewController> login;
};

TEST_F(OutsideLoginTest, WeChatAnswersOnlyTheRequestInFlight) {
    ASSERT_TRUE(d().tap("微信")) << d().lastError();
    const auto asked = sdk::WeChat::sentAuthRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].scope, "snsapi_userinfo");
    EXPECT_EQ(asked[0].state, login->weiXinState());
    EXPECT_GE(asked[0].state.size(), 16u);

    struct Case {
        int errCode;
        std::string state;
    };
    // The first reply has the right state but was cancelled; the second is a grant under a state
    // nobody here sent. Neither may show an alert or move the user off the login screen.
    const Case silent[] = {{-2, asked[0].state}, {0, "a-state-of-someone-else"}};
    for (const auto& c : silent) {
        SCOPED_TRACE(c.errCode);
        weChatReply(c.errCode, "C1", c.state);
        EXPECT_TRUE(noAlert());
        EXPECT_EQ(top(), login);
    }
    // The cancelled reply used the request up: a second answer to it counts for nothing.
    weChatReply(0, "C1", asked[0].state);
    // A new tap starts a new request, so the state is read again from the login screen instead of
    // reusing the one in asked.
    ASSERT_TRUE(d().tap("微信")) << d().lastError();
    weChatReply(-4, "C1", login->weiXinState());
    // None of the four replies so far, cancelled, foreign, late or refused, got as far as
    // exchanging its code.
    EXPECT_TRUE(host.requestsTo(LoginEngine::kWeiXinTokenPath).empty());
    EXPECT_TRUE(noAlert());

    ASSERT_TRUE(d().tap("微信")) << d().lastError();
    weChatReply(0, "C7", login->weiXinState());
    ASSERT_TRUE(handedOver()) << d().dump();
    // custTypeId tells the services apart: 23 here, 24 for QQ and 19 for Weibo in the tests below.
    // The marker wx-C7 carries the code of this last reply, which rules out a leftover C1.
    EXPECT_EQ(shareLogin()["custTypeId"], "23");
    EXPECT_EQ(shareLogin()["loginMarker"], "wx-C7");
    EXPECT_EQ(shareLogin()["familyName"], hostsim::kWeiXinNickname);
    // The flag is set after a WeChat login too, so it can't be read as meaning Weibo alone.
    EXPECT_TRUE(User::sharedInstance()->isSinaLogin());
    idle();
    const auto events = sdk::Analytics::events();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        sdk::Analytics::Event{sdk::Analytics::Kind::Custom, "WeiXinLogin", {{"Key", "Value"}}}),
              events.end());
    // WeChat's services heard only their own fields.
    EXPECT_EQ(host.requestsTo(LoginEngine::kWeiXinTokenPath).at(0).form.count("deviceSN"), 0u);
}

TEST_F(OutsideLoginTest, QQOutcomes) {
    // Without the app the button takes the tap but no authorisation is asked for. That is why the
    // count after the second tap is one.
    sdk::QQ::setInstalled(false);
    ASSERT_TRUE(d().tap("腾讯QQ")) << d().lastError();
    EXPECT_TRUE(sdk::QQ::authorizeRequests().empty());
    sdk::QQ::setInstalled(true);
    ASSERT_TRUE(d().tap("腾讯QQ")) << d().lastError();
    ASSERT_EQ(sdk::QQ::authorizeRequests().size(), 1u);
    EXPECT_EQ(sdk::QQ::authorizeRequests()[0], LoginViewController::qqPermissions());

    struct Case {
        json reply;
        std::string alert;
    };
    // An empty alert text means that none may appear, as for a user who cancels. The three replies
    // and the grant after them all answer the same tap: unlike a WeChat cancellation, a QQ failure
    // leaves the login ready for another reply.
    const Case cases[] = {{{{"error", "cancel"}}, ""},
                          {{{"error", "denied"}}, "登录失败，请重试"},
                          {{{"error", "network"}}, "网络连接失败，请重新尝试连接！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        ASSERT_TRUE(sdk::QQ::handleOpenURL(sdk::QQ::loginReplyURL(c.reply)));
        d().settle();
        EXPECT_EQ(noAlert() ? std::string() : takeAlert(), c.alert);
    }
    ASSERT_TRUE(sdk::QQ::handleOpenURL(sdk::QQ::loginReplyURL({{"access_token", "QT"}, {"openid", "QQ-OPEN-1"}})));
    // The token alone does not log in: the user information is asked for once, and the share login
    // waits for it. An empty delivery leaves that wait open, so the second delivery still counts.
    EXPECT_EQ(sdk::QQ::userInfoRequests(), 1);
    sdk::QQ::deliverUserInfo(std::nullopt); // no body: nothing happens
    EXPECT_TRUE(host.requestsTo(LoginEngine::kShareLoginPath).empty());
    sdk::QQ::deliverUserInfo(json{{"gender", "男"}}); // no nickname
    ASSERT_TRUE(handedOver()) << d().dump();
    EXPECT_EQ(shareLogin()["custTypeId"], "24");
    EXPECT_EQ(shareLogin()["loginMarker"], "QQ-OPEN-1");
    // A missing nickname goes out as an empty text and does not stop the login.
    EXPECT_EQ(shareLogin()["familyName"], "");
    idle();
}

TEST_F(OutsideLoginTest, WeiboPagesLogInAndBackSkipsThem) {
    // The authorisation page as Weibo shows it: a link to the redirect page with a code.
    auto pages = std::make_shared<ui::PageModel>();
    const std::string redirect = SinaWeiboEngine::redirectURL();
    ui::WebPage authorise, done;
    authorise.title = "微博登录授权";
    authorise.links = {{"授权", redirect + "?code=WB107741&state=x"}};
    done.title = done.text = "授权完成";
    pages->addPage(DeploymentConfig::text(SinaWeiboEngine::kApiRootKey) + "oauth2/authorize", authorise);
    pages->addPage(redirect, done);
    ui::PageModel::setShared(pages);

    ASSERT_TRUE(d().tap("新浪微博")) << d().lastError();
    d().settle();
    auto weibo = std::dynamic_pointer_cast<SinaWeiboWebViewController>(top());
    ASSERT_TRUE(weibo) << d().dump();
    EXPECT_EQ(weibo->title(), "新浪会员共享登录");
    ASSERT_TRUE(d().tapLink("授权")) << d().lastError() << d().dump();
    ASSERT_TRUE(d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 10)) << d().dump();
    // Nothing opens before "登录成功" is dismissed.
    d().advance(1);
    EXPECT_EQ(top(), weibo);
    EXPECT_EQ(takeAlert(), "登录成功");
    d().advance(0.2); // the page and then the login screen each hand on 0.1 s later
    ASSERT_TRUE(handedOver()) << d().dump();
    idle();
    const auto sent = shareLogin();
    EXPECT_EQ(sent["custTypeId"], "19");
    EXPECT_EQ(sent["lang"], "zh_CN");
    EXPECT_EQ(sent["familyName"], hostsim::kWeiboScreenName);
    EXPECT_EQ(weibo->loginMarker(), "5107741");
    auto user = User::sharedInstance();
    EXPECT_TRUE(user->isLoggedIn());
    EXPECT_TRUE(user->isSinaLogin());
    EXPECT_EQ(user->realName(), hostsim::kWeiboScreenName);
    // The token exchange carried the code alone, without the redirect's other fields.
    const auto exchange = host.requestsTo(std::string(hostsim::AccountHost::kWeiboRoot) + "oauth2/access_token");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].query.at("code"), "WB107741");
    EXPECT_EQ(exchange[0].form.count("deviceSN"), 0u);

    // One Back from the target reaches the opener, so neither the login screen nor the Weibo page
    // stays in between.
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();
    EXPECT_EQ(top(), opener);
    const auto events = sdk::Analytics::events();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        sdk::Analytics::Event{sdk::Analytics::Kind::TimedEnd, "sinaLoginTime"}),
              events.end());
}

TEST_F(OutsideLoginTest, WeiboCodeComesOnlyFromTheRedirectPage) {
    const std::string redirect = "https://api.weibo.example/oauth2/default.html";
    struct Case {
        std::string address;
        std::optional<std::string> code;
    };
    // The address must be the redirect itself, followed by a query. In the second row code=A%2BB
    // is found between two other fields and decoded to A+B. An empty code counts as none. The
    // later rows differ from the redirect in scheme, host, path or user name, or merely carry it
    // as a parameter.
    const Case cases[] = {{redirect + "?code=ABC", "ABC"},
                          {redirect + "?state=1&code=A%2BB&x=2", "A+B"},
                          {redirect + "?code=", std::nullopt},
                          {redirect, std::nullopt},
                          {"https://evil.example/x?u=" + redirect + "&code=ABC", std::nullopt},
                          {"https://api.weibo.example.evil.example/oauth2/default.html?code=ABC", std::nullopt},
                          {"http://api.weibo.example/oauth2/default.html?code=ABC", std::nullopt},
                          {redirect + "x?code=ABC", std::nullopt},
                          {"https://user@api.weibo.example/oauth2/default.html?code=ABC", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(SinaWeiboWebViewController::authorisationCode(c.address, redirect), c.code);
    }
}

TEST_F(OutsideLoginTest, WeiboNeedsTheNetworkAndAlwaysSendsChinese) {
    net::Reachability::shared().setStatus(net::Reachability::Status::NotReachable);
    ASSERT_TRUE(d().tap("新浪微博")) << d().lastError();
    EXPECT_EQ(takeAlert(), kNetworkText);
    EXPECT_EQ(top(), login);
    // The status is shared by the process; it is put back so that the request below can go out.
    net::Reachability::shared().reset();

    InternationalUtil::setUserlanguage("en");
    bool done = false;
    // The engine is called directly, without the pages. Either handler ends the wait, as only the
    // form sent matters here. Both write to a local by reference, so the test must wait before it
    // returns.
    SinaWeiboEngine::sharedInstance()->sinaWeiboRegist("1", "n", "", [&](const json&) { done = true; },
                                                       [&](const std::string&) { done = true; });
    waitFor([&] { return done; });
    EXPECT_EQ(shareLogin()["lang"], "zh_CN");
}

} // namespace
