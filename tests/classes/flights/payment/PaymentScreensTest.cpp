/*
 * Drives the payment screen from its gateway query to the point where a payment leaves it: a web
 * page, a web view inside the screen, or the Alipay or WeChat client. The host answers the
 * queries, while web pages come from a shared PageModel that the tests fill, so a page seen in a
 * web view has not been requested from the host. Most tests set the gateway list or client state
 * first, call openPayment, choose a tab and row, and then check the top screen, the alert or the
 * recorded requests. The order matters, because the screen asks for its gateways as soon as it
 * opens. Further tests follow the links of the paid page back into the application.
 */
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/PayWebViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/flights/products/IncrementServiceEngine.h"
#include "classes/flights/products/IncrementServiceSelectViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/URL.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageModel.h"
#include "platform/ui/Device.h"
#include "tests/classes/flights/payment/PaymentFixture.h"
#include "tests/support/DeepJson.h"
#include "tests/support/ScreenHost.h"

namespace {
using nlohmann::json;
using hostsim::PaymentHost;

// Adds a page model and a running application to the payment fixture. The clock is declared first
// and so outlives the pages and the application when the fixture is destroyed.
class PaymentScreensTest : public paymenttest::PaymentFixture {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        pages = std::make_shared<ui::PageModel>();
        // The model is shared before the application starts, so web views find it from the
        // beginning.
        ui::PageModel::setShared(pages);
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        // The screens are dropped while the page model is still installed; only then is the shared
        // pointer cleared.
        app.reset();
        ui::PageModel::setShared(nullptr);
        PaymentFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    // An empty result stands for no alert, which lets tests compare or wait without a null check.
    // An alert with an empty message would look the same.
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    // Opens the payment screen and waits until its gateway query is answered.
    std::shared_ptr<PaymentViewController> openPayment(AirOrder order, int whichPay = 1) {
        auto screen = std::make_shared<PaymentViewController>();
        screen->setOrder(std::move(order));
        screen->setWhichPay(whichPay);
        app->nav->push(screen, false);
        // Waits for the background work first, then lets the main queue deliver its results, then
        // lets the animations finish. Reading the list earlier could find it still empty.
        EXPECT_TRUE(d().waitUntil([] { return foundation::Dispatch::globalPending() == 0; }));
        d().runUntilIdle();
        d().settle();
        // The time-limit bubble lies over the first row until it fades.
        d().advance(6);
        return screen;
    }
    // The payment host written as user info: libcurl takes the page from elsewhere.example.
    std::string disguised() {
        // Everything before the @ is a user name and password, so the payment host's name appears
        // in the address although the page belongs to the host after it.
        return "https://" + net::URL::parse(payRoot())->host() + ":1@elsewhere.example/pay/jumpToOrderList";
    }
    // The sample gateway's page and its paid page, as the host serves them.
    void addPaymentPages(const std::string& sig) {
        // Pages are added without a query, while the screens and links open them with one. The
        // tests rely on the model finding a page whatever query follows its path.
        ui::WebPage page;
        page.title = PaymentHost::kSampleGatewayName;
        page.links = {{"确认支付", payRoot() + PaymentHost::kSamplePaidPath + "?orderSig=" + sig}};
        pages->addPage(payRoot() + PaymentHost::kSamplePagePath, page);
        ui::WebPage paid;
        paid.title = "支付成功";
        paid.links = {{"查看订单", payRoot() + "pay/jumpToOrderList"},
                      {"购买增值服务", payRoot() + "pay/goXprod?orderNo=" + sig + "&moneyClassId=0&coverMoneyClassId=141"},
                      {"完成", payRoot() + "pay/newAppCannotBack"},
                      {"别处订单", "https://elsewhere.example/pay/jumpToOrderList"},
                      {"伪装订单", disguised()}};
        // The links of this page cover the markers the application reacts to, the order list, the
        // products and the end page, along with two links to the order list marker on a foreign
        // host.
        pages->addPage(payRoot() + PaymentHost::kSamplePaidPath, paid);
        pages->addPage(payRoot() + "pay/newAppCannotBack", ui::WebPage{"完成", "", {}, {}, {}, 200});
        pages->addPage(payRoot() + "pay/goXprod",
                       ui::WebPage{"增值服务", "", {{"完成", payRoot() + "pay/newAppCannotBack"}}, {}, {}, 200});
        // Another site showing the same marker links.
        pages->addPage("https://elsewhere.example/pay/jumpToOrderList", paid);
        pages->addPage(disguised(), paid);
    }

    // Pays A60000009 on the sample gateway's page (added by addPaymentPages); that page's screen.
    std::shared_ptr<PayWebViewController> payOnTheSampleGateway() {
        auto screen = openPayment(ticketOrder());
        // The list opens on the credit tab, so the third-party tab comes first; the sample gateway
        // is its first row. A failed step gives nullptr, which callers must assert.
        if (!d().tap("第三方") || !d().selectRow(screen->myTableView(), 0, 0)) return nullptr;
        d().settle();
        auto page = std::dynamic_pointer_cast<PayWebViewController>(top());
        if (!page || !d().tapLink("确认支付")) return nullptr;
        d().settle();
        return page;
    }
    // Follows the paid page's product link. The product screen's offers: none, answered before
    // the test goes back (an unanswered query would raise its alert whenever it failed).
    std::shared_ptr<IncrementServiceSelectViewController> buyProducts() {
        host.route(IncrementServiceEngine::kOffersPath,
                   [](const hostsim::Request&) { return hostsim::Reply::json({{"persons", json::array()}}); });
        // The route above has to be in place before this tap, as the product screen sends its
        // query when it opens.
        if (!d().tapLink("购买增值服务") || !lanyu::testing::waitUntilIdle(d())) return nullptr;
        return std::dynamic_pointer_cast<IncrementServiceSelectViewController>(top());
    }

    foundation::ScopedManualClock clock;
    std::shared_ptr<ui::PageModel> pages;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

// The sample host lists one credit gateway, none for debit cards, and the sample and WeChat
// gateways under the third tab. Other tests count on this order when they select row 0 or 1 there.
TEST_F(PaymentScreensTest, GatewaysAreListedByTabCreditFirst) {
    auto screen = openPayment(ticketOrder());
    EXPECT_NE(screen->countdown()->timerLabel()->text(), "00:00") << "the time left shows before the first tick";
    EXPECT_EQ(screen->title(), "支付方式选择");
    EXPECT_FALSE(screen->myTableView()->isHidden());
    EXPECT_FALSE(screen->bottomView()->isHidden());
    EXPECT_TRUE(d().find("信用卡支付"));
    EXPECT_EQ(screen->myTableView()->numberOfRowsInSection(0), 1);

    ASSERT_TRUE(d().tap("借记卡")) << d().lastError();
    EXPECT_EQ(screen->myTableView()->numberOfRowsInSection(0), 0) << "a debit group with no gateways lists nothing";
    ASSERT_TRUE(d().tap("第三方"));
    EXPECT_TRUE(d().find(PaymentHost::kSampleGatewayName));
    EXPECT_TRUE(d().find(PaymentHost::kWeChatGatewayName));
    const auto events = sdk::Analytics::events();
    ASSERT_FALSE(events.empty());
    // The last event belongs to the last tab tapped. The page name starts with a space.
    EXPECT_EQ(events.back().page, " /Card");
    EXPECT_EQ(events.back().properties.at("BankCard"), "dsf");
    // openPayment has moved the clock by 6 seconds: 1800 - 6 = 1794, or 29:54. Changing that
    // advance changes this text, and a shorter one might leave the bubble visible.
    EXPECT_EQ(screen->countdown()->timerLabel()->text(), "29:54") << "an air order shows its time left";
    EXPECT_EQ(screen->countdown()->bubbleview()->alpha(), 0);
}

// From version 7 on the gateway list starts under a header of 0.01 points; before, none.
TEST_F(PaymentScreensTest, TheListHasAThinHeaderFromVersionSeven) {
    for (const auto& [version, header] : std::vector<std::pair<std::string, bool>>{{"6.1", false}, {"7.0", true}}) {
        SCOPED_TRACE(version);
        // The version has to be set before openPayment builds the list. The pop at the end of the
        // loop removes the old screen so the next one is built under its own version.
        ui::Device::setSystemVersion(version);
        auto screen = openPayment(ticketOrder());
        auto shown = screen->myTableView()->tableHeaderView();
        EXPECT_EQ(shown != nullptr, header);
        if (shown) {
            EXPECT_EQ(shown->frame().height(), 0.01); // as wide as the list
        }
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(PaymentScreensTest, AWebGatewayOpensItsPageWithTheShortOrLongAddress) {
    addPaymentPages("A60000009");
    User::sharedInstance()->setUserId("U1001");
    auto screen = openPayment(ticketOrder());
    ASSERT_TRUE(d().tap("第三方"));
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0)) << d().lastError();
    d().settle();
    auto page = std::dynamic_pointer_cast<PayWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), PaymentHost::kSampleGatewayName);
    const std::string url = page->urlString();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // Together with the check of the ending it leaves the version number in between open.
    EXPECT_EQ(url.rfind(payRoot() + PaymentHost::kSamplePagePath + "?orderSig=A60000009&versionNo=", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with("&terminalType=i&subterminalType=i&userId=U1001")) << url;

    // A product payment: the long form.
    SubGateways g;
    g.paymentUrl = payRoot() + "pay/x?s=1";
    g.subPayGateName = "银联";
    // The same screen is switched to the product form and asked for an address directly; no page
    // is opened for it.
    screen->setWhichPay(2);
    const auto address = screen->gatewayAddress(g);
    // Parameters without a value are still sent, as flightBgAppId and cardType show. The gateway
    // name is escaped byte by byte in UTF-8, so its two characters become six escapes, behind the
    // prefix pg or subpg.
    for (const char* part : {"&channelId=-2&", "&orderOrigin=0&", "&flightBgAppId=&", "&cardType=&",
                             "&payGate=pg%E9%93%B6%E8%81%94&", "&secondPayGate=subpg%E9%93%B6%E8%81%94"})
        EXPECT_NE(address.find(part), std::string::npos) << part << " in " << address;
}

TEST_F(PaymentScreensTest, ThePaidPageLeadsBackIntoTheApplicationOnlyFromThePaymentHost) {
    addPaymentPages("A60000009");
    auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
    app->nav->push(list, false);
    // The list finishes loading before the payment screen covers it, so its own request cannot mix
    // with the gateway query.
    d().waitUntil([&] { return !list->isLoading(); });
    auto screen = openPayment(ticketOrder());
    ASSERT_TRUE(d().tap("第三方"));
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0)) << d().lastError();
    d().settle();
    auto page = std::dynamic_pointer_cast<PayWebViewController>(top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(d().tapLink("确认支付")) << d().lastError();
    d().settle();
    EXPECT_EQ(page->myWebView()->pageTitle(), "支付成功");

    for (const char* link : {"别处订单", "伪装订单"}) {
        // Both foreign addresses show a copy of the paid page. That is why the next link, and the
        // genuine one after the loop, can still be tapped without going back.
        ASSERT_TRUE(d().tapLink(link));
        d().settle();
        EXPECT_EQ(top(), page) << link << ": a marker on another host is only a page";
    }

    ASSERT_TRUE(d().tapLink("查看订单"));
    d().settle();
    EXPECT_EQ(top(), list) << "back to the list already in the stack";
    // The list is the same object that was pushed at the start, popped back to and flagged with
    // ifRefresh. A newly made list does not carry that flag, as the lone gateway test shows.
    EXPECT_TRUE(list->ifRefresh());
}

// Back from the gateway's page offers the gateways again while the order is unpaid; once it is
// paid, the order list shows it and no screen is left that would take a second payment.
TEST_F(PaymentScreensTest, BackAfterPayingShowsTheOrderInsteadOfASecondPayment) {
    addPaymentPages("A60000009");
    auto screen = openPayment(ticketOrder());
    // The assertions in here return from the lambda only. A failure is recorded, but the test
    // itself goes on to its next step.
    auto openGateway = [&] {
        ASSERT_TRUE(d().tap("第三方"));
        ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0)) << d().lastError();
        d().settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<PayWebViewController>(top())) << d().dump();
    };
    openGateway();
    // Counted while the gateway page is on top, so the one additional request can only come from
    // the payment screen showing again.
    const auto asked = host.requestsTo(hostsim::OrderHost::kDetailPath).size();
    ASSERT_TRUE(d().back());
    ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump();
    EXPECT_EQ(host.requestsTo(hostsim::OrderHost::kDetailPath).size(), asked + 1) << "the order is read as the screen shows";
    EXPECT_EQ(top(), screen) << "an unpaid order may still be paid";

    openGateway();
    ASSERT_TRUE(d().tapLink("确认支付"));
    d().settle();
    // The page stand-in does not reach the host: the host records the payment as its paid page does.
    ASSERT_TRUE(store.update(orderstest::kUser, "A60000009", [](json& o) {
        o["needPay"] = "false";
        o["payFlag"] = "1";
        o.erase("_payDeadline");
        o["_tab"] = 1;
    }));
    // The payment screen is uncovered a second time and reads the order again. Now the reply says
    // paid, so the order list takes its place.
    ASSERT_TRUE(d().back());
    ASSERT_TRUE(d().waitUntil([&] {
        d().settle();
        return std::dynamic_pointer_cast<AirOrderListViewController>(top()) != nullptr;
    })) << d().dump();
    for (const auto& s : app->nav->viewControllers())
        EXPECT_NE(s->className(), "PaymentViewController");
    // The test still holds the screen after it has left the stack. Its timer must have stopped by
    // then and not depend on the object being destroyed.
    EXPECT_FALSE(screen->countdown()->runs());
}

// Follows two markers in turn. The product link opens a native screen and loads its web page
// underneath; the end page reached from there removes the left button and offers the way home
// instead.
TEST_F(PaymentScreensTest, HomeAndProductMarkersOfThePaidPage) {
    addPaymentPages("A60000009");
    auto page = payOnTheSampleGateway();
    ASSERT_TRUE(page) << d().lastError() << d().dump();
    auto products = buyProducts();
    ASSERT_TRUE(products) << d().lastError() << d().dump();
    EXPECT_EQ(products->orderNo(), "A60000009");
    EXPECT_EQ(products->moneyClassId(), "0");
    // The link carries both classes as text. The first stays a string, while coverMoneyClassId=141
    // arrives as the number 141 under a slightly different name.
    EXPECT_EQ(products->covertMoneyClassId(), 141);
    EXPECT_EQ(page->myWebView()->pageTitle(), "增值服务") << "the page loads as well";
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();

    ASSERT_TRUE(d().tapLink("完成"));
    d().settle();
    EXPECT_FALSE(page->navigationItem().leftBarButtonItem());
    ASSERT_TRUE(d().tap("home")) << d().lastError();
    d().settle();
    // Only the root is left, so the gateway page and the payment screen are both gone.
    EXPECT_EQ(app->nav->viewControllers().size(), 1u);
}

// The stand-in pages, but the paid page's text is asked of the payment host each time the web
// view loads it, as a web view does again on Back.
class PaidPageOfTheHost : public ui::PageModel {
public:
    // The request is fixed here, with its user and order, and is reused for each load; the query
    // of the page address is not read.
    PaidPageOfTheHost(std::shared_ptr<PaymentHost> payment, hostsim::Request asked)
        : payment_(std::move(payment)), asked_(std::move(asked)) {}
    std::optional<ui::WebPage> pageFor(const net::URLRequest& request) override {
        // The base supplies title and links from the added pages. Only the text is replaced, so
        // the links of addPaymentPages keep working on this page.
        auto page = PageModel::pageFor(request);
        const auto url = net::URL::parse(request.url());
        if (page && url && url->path().ends_with(PaymentHost::kSamplePaidPath)) {
            // Calls the host's handler directly, without a network request. The handler also
            // records the payment in the store, so loading the page twice means asking it to pay
            // twice.
            page->text = payment_->samplePaid(asked_).body;
            ++loads;
        }
        return page;
    }
    int loads = 0;

private:
    std::shared_ptr<PaymentHost> payment_;
    hostsim::Request asked_;
};

// Back onto the paid page from the products page it links, the page is asked of the host again:
// it still reads paid, and the order is paid once.
TEST_F(PaymentScreensTest, BackOntoThePaidPageItStillReadsPaid) {
    hostsim::Request asked;
    asked.form = {{"userId", orderstest::kUser}, {"orderSig", "A60000009"}};
    auto model = std::make_shared<PaidPageOfTheHost>(payment, asked);
    // addPaymentPages writes to the model held in pages, so the new model must be in place first.
    // Adding the pages before this line would leave them in the discarded one.
    pages = model;
    ui::PageModel::setShared(pages);
    addPaymentPages("A60000009");
    auto page = payOnTheSampleGateway();
    ASSERT_TRUE(page) << d().lastError() << d().dump();
    ASSERT_EQ(model->loads, 1);
    EXPECT_NE(page->myWebView()->visibleText().find("支付成功"), std::string::npos) << page->myWebView()->visibleText();
    // A full copy of the order right after the first payment. Comparing the whole object at the
    // end catches a change to any field, not just to the paid flag.
    const json paid = *store.find(orderstest::kUser, "A60000009");
    ASSERT_EQ(paid["needPay"], "false");

    ASSERT_TRUE(buyProducts()) << d().lastError() << d().dump();
    // This Back closes the native product screen only. The web view below has moved on to the
    // products page, so the paid page is still one step back in its history.
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    ASSERT_EQ(top(), page);
    ASSERT_EQ(page->myWebView()->pageTitle(), "增值服务");
    // The page's own Back, in its web view's history.
    page->goBack();
    d().settle();

    EXPECT_EQ(model->loads, 2) << "the web view asked for the paid page again";
    const std::string text = page->myWebView()->visibleText();
    EXPECT_NE(text.find("支付成功"), std::string::npos) << text;
    // This text would be the host's answer to a repeated payment; the traveller must not meet it
    // merely by going back.
    EXPECT_EQ(text.find("请勿重复支付"), std::string::npos) << text;
    EXPECT_EQ(*store.find(orderstest::kUser, "A60000009"), paid) << "nothing is paid twice";
}

// When the reply holds a single gateway numbered 43, the list stays hidden and the page opens in
// the payment screen's own web view. The number is written as text here and as an integer in other
// tests, and both are accepted.
TEST_F(PaymentScreensTest, ALoneGateway43OpensInsideAndItsOrderListMarkerAsksForASignIn) {
    payment->setGatewayList(json::array({{{"gateFlag", 4},
                                          {"subGateways", json::array({{{"payGate", "43"},
                                                                        {"gateFlag", "4"},
                                                                        {"subPayGateName", "演示"},
                                                                        {"paymentUrl", payRoot() + "pay/lone?s=1"}}})}}}));
    ui::WebPage lone;
    lone.title = "lone";
    lone.links = {{"订单", payRoot() + "pay/jumpToOrderList"}};
    pages->addPage(payRoot() + "pay/lone", lone);
    User::sharedInstance()->setUserId("");
    auto screen = openPayment(ticketOrder());
    EXPECT_TRUE(screen->myTableView()->isHidden());
    ASSERT_TRUE(screen->myWebView());
    // The address already has a query, so the application's parameters are joined with & and not
    // with a second question mark.
    EXPECT_NE(screen->myWebView()->currentURL().find("pay/lone?s=1&versionNo="), std::string::npos);
    EXPECT_NE(screen->myWebView()->currentURL().find("&userId="), std::string::npos) << "an empty userId is sent empty";

    // The marker is the same in both halves and only the sign-in state differs: signed out it
    // leads to the sign-in screen, signed in to the order list.
    User::sharedInstance()->setIsLoggedIn(false);
    ASSERT_TRUE(d().tapLink("订单")) << d().lastError();
    d().settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));

    ASSERT_TRUE(d().back());
    d().settle();
    User::sharedInstance()->setIsLoggedIn(true);
    ASSERT_TRUE(d().tapLink("订单"));
    d().settle();
    auto list = std::dynamic_pointer_cast<AirOrderListViewController>(top());
    ASSERT_TRUE(list) << "signed in: a new list on top";
    // No list was in the stack to return to, so one is created, and it loads without being flagged
    // for a refresh.
    EXPECT_FALSE(list->ifRefresh());
}

// Each case arranges one refusal, opens a new payment screen and expects one text. Here the
// alert's button leaves the payment screen, since nothing was offered that could still be chosen.
TEST_F(PaymentScreensTest, RefusalsAndMissingClientsAreShownAndLeaveTheScreen) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string message;
    };
    const std::string closed = "此渠道暂不开放，请选择其它支付方式";
    std::vector<Case> cases = {
        {"alipay signature", [] { User::sharedInstance()->setIsAlipay(true); sdk::Alipay::setPayAnswer(2); }, "签名错误！"},
        {"alipay missing", [] { User::sharedInstance()->setIsAlipay(true); sdk::Alipay::setPayAnswer(1); },
         "您还没有安装支付宝快捷支付，请先安装。"},
        {"alipay gateway on plain http",
         [&] {
             User::sharedInstance()->setIsAlipay(true);
             payment->setGatewayList(json::array({{{"gateFlag", 2},
                                                   {"subGateways", json::array({{{"payGate", 7},
                                                                                 {"paymentUrl", "http://127.0.0.1/pay"}}})}}}));
         },
         closed},
        {"lone gateway on plain http",
         [&] {
             payment->setGatewayList(json::array({{{"gateFlag", 4},
                                                   {"subGateways", json::array({{{"payGate", 43},
                                                                                 {"paymentUrl", "http://127.0.0.1/pay"}}})}}}));
         },
         closed},
        {"host refusal",
         [&] {
             // This route and the next one replace the answer for the gateway query and are not
             // undone by the loop. They have to stay last, because a case placed after them would
             // get their reply instead of its own gateway list.
             host.route(PaymentHost::kGatewayPath, [](const hostsim::Request&) {
                 return hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "订单已支付"}});
             });
         },
         "订单已支付"},
        // Nested far too deep to read: no status, so a failure without a text of its own.
        {"gateway reply nested too deep",
         [&] {
             host.route(PaymentHost::kGatewayPath, [](const hostsim::Request&) {
                 return hostsim::Reply::bytes(lanyu::testing::deepUnder("gatewayPackageDTO", R"("statusCode":"Y")"),
                                              "application/json");
             });
         },
         "网络连接失败，请重新尝试连接！"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Arranged before the screen opens, since the gateway query is sent during openPayment.
        c.arrange();
        auto screen = openPayment(ticketOrder());
        ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == c.message; })) << alertMessage();
        ASSERT_TRUE(d().tapAlertButton(0));
        d().settle();
        EXPECT_NE(top(), screen) << "the alert's button leaves the screen";
        // User and client state are shared by the whole process, so they are set back after each
        // case, as is the list, which returns to the sample gateways.
        User::sharedInstance()->setIsAlipay(false);
        sdk::Alipay::setPayAnswer(0);
        payment->setGatewayList(std::nullopt);
    }
}

TEST_F(PaymentScreensTest, AnAlipayUserPaysInTheAlipayClient) {
    User::sharedInstance()->setIsAlipay(true);
    auto screen = openPayment(ticketOrder());
    // No row was tapped: for such a user the payment goes to the client as soon as the gateways
    // are known. The query itself asks for Alipay gateways only, as the filter checked below
    // shows.
    ASSERT_EQ(sdk::Alipay::payRequests().size(), 1u);
    EXPECT_EQ(sdk::Alipay::payRequests()[0].scheme, "TovaneAirlines");
    EXPECT_NE(sdk::Alipay::payRequests()[0].orderString.find("A60000009"), std::string::npos);
    EXPECT_TRUE(screen->myTableView()->isHidden());
    EXPECT_EQ(PaymentHost::param(host.requestsTo(PaymentHost::kGatewayPath).back(), "filter"), "alipay");
    User::sharedInstance()->setIsAlipay(false);
}

TEST_F(PaymentScreensTest, WeChatGatewaysPayInWeChatWhenItIsThere) {
    auto screen = openPayment(ticketOrder());
    ASSERT_TRUE(d().tap("第三方"));
    sdk::WeChat::setInstalled(false);
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 1)) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "您还未安装微信客户端！"; }));
    ASSERT_TRUE(d().tapAlertButton(0));
    d().settle();
    // Without the client the alert closes the payment screen, so the second half has to open a new
    // one.
    EXPECT_NE(top(), screen);

    sdk::WeChat::setInstalled(true);
    screen = openPayment(ticketOrder());
    ASSERT_TRUE(d().tap("第三方"));
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 1)) << d().lastError();
    ASSERT_TRUE(d().waitUntil([] { return foundation::Dispatch::globalPending() == 0 && !sdk::WeChat::sentPayRequests().empty(); }));
    const auto request = sdk::WeChat::sentPayRequests().back();
    EXPECT_EQ(request.prepayId, "wxA60000009");
    EXPECT_EQ(request.package, "Sign=WXPKGA60000009");
    EXPECT_EQ(request.nonceStr.size(), 32u);
    // The same 32-character value must reach both the host and the client. A value made anew for
    // each would not match the prepayment.
    EXPECT_EQ(PaymentHost::param(host.requestsTo(PaymentHost::kWeChatPath).back(), "nonceStr"), request.nonceStr);
    EXPECT_EQ(top(), screen);
}

TEST_F(PaymentScreensTest, AGatewayWithoutAnUsableAddressSaysSoAndStays) {
    // The reply has two groups, the second without any gateways, so the list is shown with the
    // first card gateway on its opening tab and is not treated as a lone gateway.
    payment->setGatewayList(json::array({{{"gateFlag", 1}, {"subGateways", json::array({{{"subPayGateName", "旧卡"}, {"paymentUrl", "ftp://x"}}})}},
                                         {{"gateFlag", 2}}}));
    auto screen = openPayment(ticketOrder());
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0)) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "此渠道暂不开放，请选择其它支付方式"; }));
    ASSERT_TRUE(d().tapAlertButton(0));
    d().settle();
    // The text is the one shown for a lone gateway on plain http, but the outcome differs: a
    // refused row leaves the list up, so another gateway can be picked.
    EXPECT_EQ(top(), screen);
}

// A gateway address with a space and Chinese text is escaped once, then checked and opened: the
// web page, the lone gateway 43 inside the screen and the WeChat prepayment all reach the host.
TEST_F(PaymentScreensTest, AGatewayAddressWithASpaceAndChineseTextIsEscapedAndOpened) {
    const std::string note = "&note=岚羽 支付";
    // Each Chinese character takes three UTF-8 bytes and the space becomes %20. Escaping a second
    // time would turn each percent sign into %25, and this text would no longer be found.
    const std::string escapedNote = "note=%E5%B2%9A%E7%BE%BD%20%E6%94%AF%E4%BB%98";
    const auto gateway = [](int payGate, const std::string& name, const std::string& url) {
        return json{{"payGate", payGate}, {"gateFlag", 4}, {"subPayGateName", name}, {"paymentUrl", url}};
    };
    addPaymentPages("A60000009");
    sdk::WeChat::setInstalled(true);
    const std::string pageUrl = payRoot() + PaymentHost::kSamplePagePath + "?orderSig=A60000009" + note;
    const std::string weChatUrl = payRoot() + PaymentHost::kWeChatPath + "?orderSig=A60000009" + note;
    // The credit group is left empty, so both gateways are under the third tab, the web page in
    // row 0 and WeChat in row 1.
    payment->setGatewayList(json::array({{{"gateFlag", 1}},
                                         {{"gateFlag", 4},
                                          {"subGateways", json::array({gateway(7, PaymentHost::kSampleGatewayName, pageUrl),
                                                                       gateway(31, PaymentHost::kWeChatGatewayName, weChatUrl)})}}}));
    {
        SCOPED_TRACE("web page");
        auto screen = openPayment(ticketOrder());
        ASSERT_TRUE(d().tap("第三方"));
        ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0)) << d().lastError();
        d().settle();
        EXPECT_EQ(alertMessage(), "");
        auto page = std::dynamic_pointer_cast<PayWebViewController>(top());
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->myWebView());
        // The version parameter directly after the note shows that the application's part is
        // appended to the escaped address without altering it.
        EXPECT_NE(page->myWebView()->currentURL().find(escapedNote + "&versionNo="), std::string::npos)
            << page->myWebView()->currentURL();
        ASSERT_TRUE(d().back());
        d().settle();
    }
    {
        SCOPED_TRACE("WeChat");
        auto screen = openPayment(ticketOrder());
        ASSERT_TRUE(d().tap("第三方"));
        ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 1)) << d().lastError();
        ASSERT_TRUE(d().waitUntil([&] { return foundation::Dispatch::globalPending() == 0 && !sdk::WeChat::sentPayRequests().empty(); }));
        // The host decodes the query once and gets the original text back, so the address was
        // escaped exactly once on the way.
        EXPECT_EQ(PaymentHost::param(host.requestsTo(PaymentHost::kWeChatPath).back(), "note"), "岚羽 支付");
        EXPECT_EQ(alertMessage(), "");
    }
    {
        SCOPED_TRACE("lone gateway 43");
        // Replacing the list with this single gateway takes the path through the inner web view,
        // using the address already proven on the separate page.
        payment->setGatewayList(json::array({{{"gateFlag", 4}, {"subGateways", json::array({gateway(43, "演示", pageUrl)})}}}));
        auto screen = openPayment(ticketOrder());
        EXPECT_EQ(alertMessage(), "");
        ASSERT_TRUE(screen->myWebView());
        EXPECT_NE(screen->myWebView()->currentURL().find(escapedNote + "&versionNo="), std::string::npos)
            << screen->myWebView()->currentURL();
    }
}

// An empty gateway list is not an error: the list stays hidden and no alert appears. The order is
// of type 2 with no seconds left, so the bar shows no countdown button either.
TEST_F(PaymentScreensTest, NoGatewaysShowNothingAndAChangePaymentShowsNoCountdown) {
    payment->setGatewayList(json::array());
    AirOrder change = ticketOrder();
    change.type = "2";
    change.orderSigFlag = "2";
    change.remainTimeSec = 0;
    auto screen = openPayment(change, 2);
    EXPECT_TRUE(screen->myTableView()->isHidden());
    EXPECT_FALSE(ui::Application::shared().visibleAlert());
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem());
    d().advance(1);
    EXPECT_FALSE(screen->countdown()->runs()) << "its timer stops at the first tick";
}

// addPaymentPages is left out on purpose, so the web view finds no page for the gateway's address.
// Closing this warning does not pop the page, unlike the alerts of the payment screen that end it.
TEST_F(PaymentScreensTest, AFailedPageLoadWarnsAndThePageStays) {
    auto screen = openPayment(ticketOrder());
    ASSERT_TRUE(d().tap("第三方"));
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0)) << d().lastError(); // no page for it: the host cannot be reached
    d().settle();
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "网络连接异常,请稍后再试!"; }));
    EXPECT_EQ(ui::Application::shared().visibleAlert()->title(), "警告");
    ASSERT_TRUE(d().tapAlertButton(0));
    d().settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<PayWebViewController>(top()));
}

} // namespace
