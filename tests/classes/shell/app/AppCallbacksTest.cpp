/*
 * Drives a launched application delegate through what the platform hands it later: pushes, local
 * reminders, reply URLs, activation changes and alert buttons. The fixture launches the delegate
 * and waits out the start-up loading first, so that what a test sees comes from its own callback.
 * A typical case builds a reply URL, delivers it, lets the loop run through alertShows(), reads
 * the alert through the harness and dismisses it. The cases of one table share one delegate, so a
 * case has to leave the client active and without an alert for the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "classes/account/login/LoginEngine.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/shell/AppDelegate.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/web/COShareView.h"
#include "platform/foundation/HexBytes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/QQ.h"
#include "platform/sdk/Speech.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/classes/shell/app/AppHarness.h"
#include "tests/support/DeepJson.h"

namespace {

using nlohmann::json;

class AppCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness has already pointed the service roots at its own host by now, since members
        // are constructed before SetUp() runs. Waiting for the loading here keeps its requests and
        // log writes out of the test body.
        d = h.launch();
        h.finishStartup();
    }
    ui::Application& app() { return ui::Application::shared(); }
    // Looked up afresh on each call: an Alipay login replaces the root screen, and a navigation
    // controller kept from before would belong to the old one.
    std::shared_ptr<ui::NavigationController> home() { return d->rootViewController()->navController(); }
    // Runs the loop until an alert shows (alerts come a loop turn later).
    bool alertShows() {
        h.driver.runUntilIdle();
        return app().isShowingAlert();
    }
    void dismissAlert() {
        // In a helper a failed ASSERT leaves the helper and not the test. The settle() after the
        // tap lets whatever the button started, such as pushing a screen, finish before the caller
        // counts screens.
        ASSERT_TRUE(h.driver.tapAlertButton(0));
        h.driver.settle();
    }
    // The plain URL entry, as on a platform without the source-application one.
    void openPlain(const std::string& url) {
        app().delegate()->handleOpenURL(app(), url);
        h.driver.runUntilIdle();
    }
    // The way the platform hands a URL over: the source-application entry.
    void openFromApp(const std::string& url) {
        app().deliverURL(url, "outside.app");
        h.driver.runUntilIdle();
    }
    int countOf(const std::string& className) {
        int n = 0;
        for (auto& vc : home()->viewControllers()) n += vc->className() == className;
        return n;
    }

    // Declared before d and so destroyed after it: the test's hold on the delegate ends first, and
    // the harness destructor then waits for work still pending.
    apptest::AppHarness h;
    std::shared_ptr<AppDelegate> d;
};

// The text shows when the client is active or merely inactive, not when it is in the background.
// The last row is active too, but its alert is an object and not a string, so nothing shows.
// Clearing the badge and passing the push on to the push library happen in all four rows.
TEST_F(AppCallbacksTest, APushShowsItsTextOnlyWhileInForegroundAndAlwaysClearsTheBadge) {
    struct Case {
        const char* state;
        json alert;
        bool shown;
    };
    const Case cases[] = {
        {"active", "您的航班已开始值机", true},
        {"inactive", "您的航班已开始值机", true},
        {"background", "您的航班已开始值机", false},
        {"active", {{"loc-key", "X"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.alert.dump());
        // Set again for each row, so that the 0 checked below is the work of this push and not
        // left from the row before.
        app().setApplicationIconBadgeNumber(3);
        // The background is reached by way of inactive, in the platform's order: the "background"
        // row takes both steps, the "inactive" row just this one.
        if (std::string(c.state) != "active") app().resignActive();
        if (std::string(c.state) == "background") app().enterBackground();
        const json push = {{"aps", {{"alert", c.alert}, {"badge", 3}}}};
        app().deliverRemoteNotification(push);
        EXPECT_EQ(alertShows(), c.shown);
        if (c.shown) {
            EXPECT_EQ(h.alertTitle(), "提示");
            // Reading the alert as a string is sound only under c.shown; on the object of the last
            // row get<std::string>() would throw.
            EXPECT_EQ(h.alertMessage(), c.alert.get<std::string>());
            dismissAlert();
        }
        EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
        EXPECT_EQ(sdk::PushService::record().notifications.back(), push);
        // Brings the client back to the foreground, so that the next row starts from active
        // whatever state this one ended in.
        app().becomeActive();
        h.driver.runUntilIdle();
    }
}

// Two payment screens are on the stack, so the count of order lists tells "one for each payment
// screen" (2) from "one in all" (1). The cancelled reply comes first and shows that payment
// screens alone, without a successful payment, lead nowhere.
TEST_F(AppCallbacksTest, AWeChatPaymentReplyShowsItsResultAndLeadsFromPaymentScreensToTheOrderList) {
    home()->push(std::make_shared<PaymentViewController>(), false);
    home()->push(std::make_shared<PaymentViewController>(), false);
    h.driver.settle();

    // Cancelled: its own text, and no order list after the alert.
    app().deliverURL(sdk::WeChat::replyURL({sdk::WeChatResponse::Kind::Pay, -2, "", "", ""}), "com.tencent.xin");
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(h.alertTitle(), "支付结果");
    EXPECT_EQ(h.alertMessage(), "用户取消支付");
    dismissAlert();
    // Counted after the dismissal, because the list is a consequence of the alert's button; a
    // count taken while the alert is up would prove nothing.
    EXPECT_EQ(countOf("AirOrderListViewController"), 0);

    // Paid: the success alert, and an order list pushed for each payment screen.
    app().deliverURL(sdk::WeChat::replyURL({sdk::WeChatResponse::Kind::Pay, 0, "", "", ""}), "com.tencent.xin");
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(h.alertMessage(), "支付成功！");
    EXPECT_EQ(h.alertTag(), AppDelegate::kPaySuccessTag);
    dismissAlert();
    EXPECT_EQ(countOf("AirOrderListViewController"), 2);
    // The cast gives null unless the topmost screen is an order list, so the ASSERT also checks
    // that the lists lie above the payment screens.
    auto top = std::dynamic_pointer_cast<AirOrderListViewController>(home()->topViewController());
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->ifRefresh());
}

// The same number means different things to the two services: -1 is a failed sending for WeChat
// but a cancelled one for Weibo, so their codes cannot share one table. A code without a text of
// its own, such as 9, gives the unknown-error text.
TEST_F(AppCallbacksTest, ShareRepliesOfWeChatAndWeiboShowTheirResult) {
    struct Case {
        bool weibo;
        int code;
        const char* text; // nullptr: nothing shown
        // The default spares the other rows a kind. The last row alone names Authorize, to show
        // that a Weibo login reply stays silent even with code 0.
        sdk::WeiboResponse::Kind weiboKind = sdk::WeiboResponse::Kind::SendMessage;
    };
    const Case cases[] = {
        {false, 0, "发送成功"},
        {false, -1, "发送失败"},
        {false, -3, "发送失败"},
        {false, -2, "用户取消发送"},
        {false, 9, "未知错误"},
        {true, -1, "用户取消发送"},
        {true, -4, "用户取消安装微博客户端"},
        {true, -99, "不支持的请求"},
        {true, 0, nullptr, sdk::WeiboResponse::Kind::Authorize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weibo ? "weibo " : "wechat ") + std::to_string(c.code));
        // Both branches end in the source-application entry. The Weibo one also runs the loop at
        // once, while the WeChat reply is worked off when alertShows() runs it.
        if (c.weibo)
            openFromApp(sdk::Weibo::replyURL({c.weiboKind, c.code}));
        else
            app().deliverURL(sdk::WeChat::replyURL({sdk::WeChatResponse::Kind::SendMessage, c.code, "", "", ""}),
                             "com.tencent.xin");
        // A row without a text has no alert to read or dismiss, and the null pointer must not
        // reach the string comparison below.
        if (!c.text) {
            EXPECT_FALSE(alertShows());
            continue;
        }
        ASSERT_TRUE(alertShows());
        EXPECT_EQ(h.alertTitle(), "发送结果");
        EXPECT_EQ(h.alertMessage(), c.text);
        dismissAlert();
    }
}

// A reply nested far too deep is no reply: nothing shown, as for one that is not JSON.
TEST_F(AppCallbacksTest, AReplyNestedTooDeepShowsNothing) {
    // A well-formed share reply, used twice: its front part carries the deep payload, and the
    // whole of it is sent at the end as the control.
    const std::string sent = sdk::WeChat::replyURL({sdk::WeChatResponse::Kind::SendMessage, 0, "", "", ""});
    // Keeps everything up to and including "data=", whose length is the 5, so that the payload is
    // the one thing replaced.
    const std::string data = sent.substr(0, sent.find("data=") + 5);
    // The kind and the error code stay valid beside the nested "extra", which leaves the depth as
    // the reason for the silence. The text is then hex-encoded, as the payload of such a URL is.
    const std::string deep = lanyu::testing::deepUnder("extra", R"("kind":"send","errCode":0)");
    app().deliverURL(data + foundation::hexFromBytes(std::vector<std::uint8_t>(deep.begin(), deep.end())),
                     "com.tencent.xin");
    EXPECT_FALSE(alertShows());
    app().deliverURL(sent, "com.tencent.xin");
    EXPECT_TRUE(alertShows()) << "the same reply without the nesting";
    dismissAlert();
}

// Codes -1 and -3 share one text, -4 has its own, and 7 stands for a code the client does not
// know. The cancelled payment, -2, is covered with the payment screens above.
TEST_F(AppCallbacksTest, AWeChatPaymentFailureNamesItsCode) {
    struct Case {
        int code;
        const char* text;
    };
    for (const auto& c : {Case{-1, "支付失败"}, Case{-3, "支付失败"}, Case{-4, "授权失败"}, Case{7, "未知错误"}}) {
        SCOPED_TRACE(c.code);
        app().deliverURL(sdk::WeChat::replyURL({sdk::WeChatResponse::Kind::Pay, c.code, "", "", ""}), "com.tencent.xin");
        ASSERT_TRUE(alertShows());
        EXPECT_EQ(h.alertTitle(), "支付结果");
        EXPECT_EQ(h.alertMessage(), c.text);
        dismissAlert();
    }
}

TEST_F(AppCallbacksTest, AWeChatLoginReplyIsPostedForTheLoginScreen) {
    std::vector<foundation::Notification> heard;
    // The address of heard identifies the observer. The block holds heard by reference, so it has
    // to be removed before the vector goes out of scope.
    foundation::NotificationCenter::defaultCenter().addObserver(
        &heard, "WeiXinShareLoginRespond", [&](const foundation::Notification& n) { heard.push_back(n); });
    app().deliverURL(sdk::WeChat::replyURL({sdk::WeChatResponse::Kind::Auth, 0, "", "CODE-1", "lanyu_login"}),
                     "com.tencent.xin");
    foundation::NotificationCenter::defaultCenter().removeObserver(&heard);
    ASSERT_EQ(heard.size(), 1u);
    // The whole object is compared, so an additional or missing key fails as well as a wrong
    // value.
    EXPECT_EQ(heard[0].userInfo, (json{{"code", "CODE-1"}, {"state", "lanyu_login"}, {"errCode", 0}}));
    // The pointer form of any_cast yields null for another type instead of throwing, so a wrong
    // payload ends in the ASSERT below.
    const auto* reply = std::any_cast<sdk::WeChatResponse>(&heard[0].payload);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, "CODE-1");
    EXPECT_FALSE(alertShows()) << "a login reply shows nothing";
}

TEST_F(AppCallbacksTest, AFailedPushRegistrationShowsItsDescription) {
    // The error has to be in place before the registration is asked for, because that request is
    // what reports it to the delegate.
    app().setRemoteRegistrationError("未取得推送权限");
    app().registerForRemoteNotifications();
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(h.alertTitle(), "提示");
    EXPECT_EQ(h.alertMessage(), "未取得推送权限");
}

// Tag 458 is the control: its label keeps the centring it was given, which ties the change to Left
// to the tags 456 and 457.
TEST_F(AppCallbacksTest, AlertsTagged456And457ShowTheirLabelsLeftAligned) {
    struct Case {
        int tag;
        ui::TextAlignment alignment;
    };
    for (const auto& c : {Case{456, ui::TextAlignment::Left}, Case{457, ui::TextAlignment::Left},
                          Case{458, ui::TextAlignment::Center}}) {
        SCOPED_TRACE(c.tag);
        auto alert = std::make_shared<ui::AlertView>("发现新版本", "", std::static_pointer_cast<ui::AlertViewDelegate>(d),
                                                     "确定");
        auto notes = std::make_shared<ui::Label>(ui::Rect(0, 0, 260, 80));
        // Starts away from Left, so that a Left read later must have been set while the alert was
        // being shown.
        notes->setTextAlignment(ui::TextAlignment::Center);
        alert->addSubview(notes);
        alert->setTag(c.tag);
        alert->show();
        ASSERT_TRUE(alertShows());
        EXPECT_EQ(notes->textAlignment(), c.alignment);
        dismissAlert();
    }
}

// Keeps the replies in a list instead of the last one alone, so that a reply delivered twice shows
// up in the count.
class QQHeard : public sdk::QQLoginDelegate {
public:
    void qqLoginReply(const json& reply) override { replies.push_back(reply); }
    std::vector<json> replies;
};

TEST_F(AppCallbacksTest, AQQLoginReplyReachesTheLoginHandler) {
    auto heard = std::make_shared<QQHeard>();
    sdk::QQ::registerApp("1104567890");
    sdk::QQ::setLoginDelegate(heard);
    const json reply = {{"openid", "OPEN-1"}, {"access_token", "TOKEN-1"}};
    // The return value is the delegate's answer to the platform: true says that the URL was taken.
    EXPECT_TRUE(app().deliverURL(sdk::QQ::loginReplyURL(reply), "com.tencent.mqq"));
    ASSERT_EQ(heard->replies.size(), 1u);
    EXPECT_EQ(heard->replies[0], reply);
    EXPECT_FALSE(alertShows()) << "a login reply shows nothing";
}

// Signs a text with the test key as the payment service would: SHA-1 digest, private-key
// signature, Base64 without line breaks. Gives an empty string when the key cannot be read, which
// the caller has to check.
std::string sign(const std::string& text) {
    std::ifstream in(LANYU_ALIPAY_TEST_KEY);
    std::stringstream pem;
    pem << in.rdbuf();
    const std::string keyText = pem.str();
    // The memory BIO reads keyText in place without copying it, so the string must outlive the
    // BIO; being declared earlier, it is destroyed later.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(keyText.data(), static_cast<int>(keyText.size())),
                                                  BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    // Reached when the key file is absent or holds no PEM private key: an unreadable file leaves
    // keyText empty and the parse returns null.
    if (!key) return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t length = 0;
    EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get());
    // With a null buffer this call signs nothing and just reports the greatest signature length.
    // The second call takes that length as the room available and replaces it with the size
    // written.
    EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::vector<unsigned char> signature(length);
    EVP_DigestSign(ctx.get(), signature.data(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                   text.size());
    // Every 3 bytes begun become 4 characters, and EVP_EncodeBlock adds a closing NUL, hence the +
    // 1. A 256-byte signature gives 4 * 86 + 1 = 345; the call returns 344, and the resize drops
    // the NUL.
    std::string b64(4 * ((length + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), signature.data(), static_cast<int>(length));
    b64.resize(static_cast<std::size_t>(n));
    return b64;
}

// Success needs both status 9000 and a signature made over exactly the text received. A cancelled
// payment shows its memo and carries the failure tag although its signature is good.
TEST_F(AppCallbacksTest, AnAlipayResultIsBelievedOnlyWithAValidSignature) {
    const std::string scheme = DeploymentConfig::text("alipayScheme");
    ASSERT_FALSE(scheme.empty());
    const std::string paid = "partner=\"2088\"&out_trade_no=\"LY20261214001\"&total_fee=\"830.00\"&success=\"true\"";
    const std::string good = sign(paid);
    // With an empty signature the "verified" row would fail for a reason that has nothing to do
    // with the delegate, so the test stops here if the key did not load.
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* what;
        int status;
        std::string memo, text, signature;
        std::string message;
        int tag;
    };
    // Each forged row spoils one part. The second keeps the good signature but appends another
    // total_fee to the text, the third keeps the text but brings a signature made over a different
    // one.
    const Case cases[] = {
        {"verified", 9000, "", paid, good, "支付成功！", AppDelegate::kPaySuccessTag},
        {"forged text", 9000, "", paid + "&total_fee=\"0.01\"", good, "签名错误", AppDelegate::kPayFailTag},
        {"forged signature", 9000, "", paid, sign("another order"), "签名错误", AppDelegate::kPayFailTag},
        {"no signature", 9000, "", paid, "", "签名错误", AppDelegate::kPayFailTag},
        {"cancelled", 6001, "用户中途取消", paid, good, "用户中途取消", AppDelegate::kPayFailTag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openFromApp(sdk::Alipay::paymentResultURL(scheme, c.status, c.memo, c.text, c.signature));
        ASSERT_TRUE(alertShows());
        EXPECT_EQ(h.alertTitle(), "支付结果");
        EXPECT_EQ(h.alertMessage(), c.message);
        EXPECT_EQ(h.alertTag(), c.tag);
        dismissAlert();
    }
    EXPECT_TRUE(h.host.requestsTo(LoginEngine::kAlipayLoginPath).empty()) << "a payment result is no login";
}

TEST_F(AppCallbacksTest, OnlyAlipaysOwnLoginReplySignsInAndRebuildsTheHomeScreen) {
    const std::string scheme = DeploymentConfig::text("alipayScheme");
    // A rebuild of the home screen would throw this screen away, so it shows whether a URL was
    // wrongly taken for a login.
    home()->push(std::make_shared<PaymentViewController>(), false);
    h.driver.settle();
    auto firstRoot = d->rootViewController();
    // Most rows miss a proper login reply by one detail, the scheme, the host or a parameter, so
    // that each condition is tested by itself.
    const std::string notLogins[] = {
        scheme + "://safepay/?alipay_user_id=2088&auth_code=abc",             // another host
        "wx0d1e2a3d4b5e6f70://pay/?alipay_user_id=2088&auth_code=abc",        // another application
        scheme + "://auth/?alipay_user_id=2088",                              // no code
        scheme + "://auth/?alipay_user_id=&auth_code=abc",                    // empty id
        scheme + "://auth/",                                                  // no query
        "",
    };
    for (const auto& url : notLogins) {
        openPlain(url);
        EXPECT_EQ(d->rootViewController(), firstRoot) << url;
        EXPECT_EQ(countOf("PaymentViewController"), 1) << "the payment in progress stays: " << url;
    }

    // Weak references, taken while the old screens are still in place: they let the end of the
    // test see whether those are freed without keeping them alive.
    std::weak_ptr<RootViewController> oldRoot = firstRoot;
    std::weak_ptr<HomeViewController> oldHome = firstRoot->homeViewController();
    openPlain(sdk::Alipay::loginReplyURL(scheme, "2088102", "AUTH-9"));
    ASSERT_TRUE(h.driver.waitUntil([&] { return !h.host.requestsTo(LoginEngine::kAlipayLoginPath).empty(); }));
    const auto sent = h.host.requestsTo(LoginEngine::kAlipayLoginPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("loginMarker"), "2088102");
    EXPECT_EQ(sent[0].field("auth_code"), "AUTH-9");

    auto newRoot = d->rootViewController();
    // firstRoot is still held here, so the new screen cannot have been created at the old address
    // and be mistaken for it.
    ASSERT_NE(newRoot, firstRoot);
    // Gives up the test's own hold on the old screen; with it, oldRoot could not expire below.
    firstRoot.reset();
    EXPECT_EQ(d->window()->rootViewController(), newRoot);
    EXPECT_EQ(CircleViewBoard::defaultButtonBoard()->bgButton()->superview(), newRoot->view())
        << "the dimming layer follows the new root screen";
    h.driver.settle();
    h.driver.advance(30); // a carousel tick of the old home screen would come in this time
    EXPECT_TRUE(oldRoot.expired()) << "the replaced root screen is gone";
    EXPECT_TRUE(oldHome.expired()) << "and its home screen, timers included";
}

TEST_F(AppCallbacksTest, ATappedAdvertisementReminderOpensItsPageOnce) {
    // The page lies on the harness's own host, so opening it needs no outside network.
    const std::string page = "http://127.0.0.1:" + std::to_string(h.host.port()) + "/act/spring.html";
    ui::LocalNotification reminder;
    reminder.alertBody = "春季特惠今天开始";
    reminder.userInfo = {{"isAdPush", "1"}, {"adUrl", page}, {"title", "春季特惠"}, {"isShare", 0},
                         {"shareContent", "岚羽春季特惠"}, {"pushDate", 1765700000}};
    auto& application = app();
    application.setApplicationIconBadgeNumber(2);
    application.presentLocalNotificationNow(reminder);
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(h.alertTitle(), "岚羽航空");
    EXPECT_EQ(h.alertMessage(), "春季特惠今天开始");
    dismissAlert();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    auto web = std::dynamic_pointer_cast<CommonWebViewController>(home()->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->urlString(), page);
    EXPECT_EQ(web->title(), "春季特惠");
    EXPECT_FALSE(web->isAct());
    // Compared as an optional, so that a missing share text cannot pass for one that is there.
    EXPECT_EQ(web->shareContent(), std::optional<std::string>("岚羽春季特惠"));

    // The same reminder again while its page is on top: no second page.
    application.presentLocalNotificationNow(reminder);
    ASSERT_TRUE(alertShows());
    dismissAlert();
    EXPECT_EQ(countOf("CommonWebViewController"), 1);

    // A plain reminder: the alert, and nothing opens.
    ui::LocalNotification plain;
    plain.alertBody = "行李清单提醒";
    application.presentLocalNotificationNow(plain);
    ASSERT_TRUE(alertShows());
    dismissAlert();
    EXPECT_EQ(countOf("CommonWebViewController"), 1);
}

// The switch and the language are stored after the launch, so the return to the foreground has to
// read them then. The greeting is built from the nickname: without one it begins with 主人, with 小岚
// stored it begins with that.
TEST_F(AppCallbacksTest, ReturningToTheClientGreetsTheUserButLaunchDoesNot) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setString("zh-Hans", "userLanguage");
    defaults.setString("CircleViewShow", "CircleViewIsOn");
    EXPECT_EQ(sdk::Speech::speechEnginesCreated(), 0) << "not at launch";
    // The launch itself counts as an activation, yet no speech engine was made for it.
    EXPECT_EQ(d->activationCount(), 1);

    app().resignActive();
    app().enterBackground();
    app().becomeActive();
    h.driver.runUntilIdle();
    EXPECT_EQ(sdk::Speech::speechEnginesCreated(), 1);
    ASSERT_EQ(sdk::Speech::spoken().size(), 1u);
    EXPECT_EQ(sdk::Speech::spoken()[0].refText, "主人,欢迎回来");
    EXPECT_EQ(sdk::Speech::spoken()[0].voiceResource, "syn_chnsnt_anonyf");
    EXPECT_EQ(defaults.stringForKey("VoiceAssistantPlayType"), "syn_chnsnt_anonyf");
    EXPECT_EQ(d->speechEngine()->config().server, DeploymentConfig::text("speechServer"));

    defaults.setString("小岚", "VoiceAssistantNickname");
    // This time the client does not pass through the background; being inactive for a moment is
    // enough for another greeting.
    app().resignActive();
    app().becomeActive();
    h.driver.runUntilIdle();
    ASSERT_EQ(sdk::Speech::spoken().size(), 2u);
    EXPECT_EQ(sdk::Speech::spoken()[1].refText, "小岚,欢迎回来");
}

} // namespace

namespace {

TEST_F(AppCallbacksTest, TheBoardsCentreButtonClosesAnOpenSharePanelAndOpensTheRing) {
    auto board = CircleViewBoard::defaultButtonBoard();
    board->presentBoard();
    auto panel = COShareView::showShareViewContent("岚羽春季特惠");
    h.driver.settle();
    // Makes sure that the panel is really up; otherwise the missing superview after the tap would
    // say nothing.
    ASSERT_TRUE(panel->superview());
    ASSERT_TRUE(h.driver.tap(board->centerView())) << h.driver.lastError();
    h.driver.settle();
    EXPECT_FALSE(panel->superview()) << "the share panel is dismissed";
    EXPECT_TRUE(board->running());
    EXPECT_TRUE(d->baseCalls().empty()) << "the analytics base hears none of the life cycle";
}

} // namespace
