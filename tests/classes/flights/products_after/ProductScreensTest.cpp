/*
 * Drives the product screens as a traveller would, by taps, swipes and links, against the
 * simulated host. The choice screen loads the offers, hands over to the seat map or a product
 * page, takes back what was picked there, keeps the total and books the lot. Prepared replies
 * cover refusals, odd data and large lists, and have to be set before the screen that asks for
 * them is opened. Later tests check what the work costs: icon downloads, and the time and heap a
 * seat report takes. After most steps the tests let the app come to rest, since replies and screen
 * changes arrive later than the tap.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "classes/flights/products/IncrementSelectSeatViewController.h"
#include "classes/flights/products/IncrementSelectWebViewController.h"
#include "classes/flights/products/IncrementServiceSelectViewController.h"
#include "classes/flights/products/InrementServiceListViewController.h"
#include "hostsim/sample/Images.h"
#include "platform/ui/Switch.h"
#include "tests/classes/flights/products_after/ProductsAfterFixture.h"
#include "tests/support/Growth.h"
#include "tests/support/HeapAsked.h"

namespace {
using nlohmann::json;
using hostsim::Reply;
using hostsim::SubOrderHost;
using productsafter::kRoundTrip;

// The host's pages, with the statements the screens run in them.
class ScriptedPages : public HostPageModel {
public:
    std::string evaluate(const ui::WebPage& page, const std::string& url, const std::string& script) override {
        // Recorded before the base class runs it, so a statement is listed even when the page
        // makes nothing of it.
        scripts.push_back(script);
        return HostPageModel::evaluate(page, url, script);
    }
    std::vector<std::string> scripts;
};

// Keeps the choice screen opened last in a member, which amount() and many tests read. The helpers
// that open a seat or product page start from that screen and need it on top.
class ProductScreens : public productsafter::ProductScreensFixture {
protected:
    void SetUp() override {
        ProductScreensFixture::SetUp();
        // Set after the base set-up, so that the recording pages are the shared ones when the
        // first screen opens.
        ui::PageModel::setShared(pages);
    }
    std::shared_ptr<IncrementServiceSelectViewController> openChoice() {
        // Replaces the member on every call. An earlier screen may still be on the navigation
        // stack, but the helpers look at the new one from here on.
        choice = std::make_shared<IncrementServiceSelectViewController>();
        choice->setOrderNo(kRoundTrip);
        choice->setMoneyClassId("0");
        app->nav->push(choice, false);
        idle();
        return choice;
    }
    std::string amount() const { return choice->amountLabel()->text(); }
    std::vector<std::shared_ptr<ui::Switch>> switches() {
        // Collects what is on display now, so only the shown passenger's rows count. The cast
        // relies on the class name the search used.
        std::vector<std::shared_ptr<ui::Switch>> out;
        for (auto& v : d().findAllByClass("Switch")) out.push_back(std::static_pointer_cast<ui::Switch>(v));
        return out;
    }
    // The switch of the row with that tag.
    std::shared_ptr<ui::Switch> switchAt(int tag) {
        // The tag runs on across the segments: in the sample order 0 is the outbound insurance and
        // 5 the return's. Gives null when no such row is shown, which the callers check.
        return std::dynamic_pointer_cast<ui::Switch>(d().findById("incrementServiceSwitch" + std::to_string(tag)));
    }
    // The shown passenger's insurances off: only what a test chooses counts.
    void switchOffInsurance() {
        // The switches are collected once, before the first tap, and held by shared pointers while
        // tapping. A failed ASSERT leaves only this helper, and the test goes on.
        for (auto& s : switches()) {
            if (s->isOn()) {
                ASSERT_TRUE(d().tap(s)) << d().lastError();
            }
        }
        idle();
    }
    std::shared_ptr<IncrementSelectSeatViewController> openSeats(const std::string& prompt = "选择座位") {
        // The prompt is the text the row shows at that moment: the invitation at first, the seat
        // number such as "12A" once a seat is chosen. EXPECT is used because ASSERT cannot stand
        // in a function that returns a value; a null result tells the caller that the page did not
        // open.
        EXPECT_TRUE(d().tap(prompt)) << d().lastError() << d().dump();
        idle();
        auto seats = std::dynamic_pointer_cast<IncrementSelectSeatViewController>(top());
        EXPECT_TRUE(seats) << d().dump();
        if (seats) {
            EXPECT_EQ(seats->selectSeatView()->pageTitle(), "座位图");
        }
        return seats;
    }
    std::shared_ptr<IncrementSelectWebViewController> openMeals(const std::string& prompt = "选择餐食") {
        // As with the seats, a chosen meal changes the row's text, so reopening the page needs the
        // product's name as the prompt.
        EXPECT_TRUE(d().tap(prompt)) << d().lastError() << d().dump();
        idle();
        auto page = std::dynamic_pointer_cast<IncrementSelectWebViewController>(top());
        EXPECT_TRUE(page) << d().dump();
        return page;
    }
    // The covers' texts, left to right.
    static std::vector<std::string> tiles(const std::shared_ptr<OpenFlow>& strip) {
        std::vector<std::string> out;
        // A cover shows the passenger's name, followed by the seat number once there is one, as in
        // "张晓岚 12A".
        for (auto& c : strip->openFlowView()->covers()) out.push_back(c->visibleText());
        return out;
    }
    std::string seatsHost() const { return url(SubOrderHost::kSeatMapPath) + "/"; }
    // The shown passenger's one ticket offers n insurances, the i-th naming the icon iconOf(i).
    void offerInsurances(int n, const std::function<std::string(int)>& iconOf) {
        // Answers only the next request for offers, so it has to be called before openChoice().
        // The offers are off by default, and the reply carries no status, which counts as success.
        json offers = json::array();
        for (int i = 0; i < n; ++i)
            offers.push_back({{"xTypeId", "1"}, {"selectType", 0}, {"selectDefault", "0"}, {"price", "20"},
                              {"displayContent", "航空意外险" + std::to_string(i)}, {"serviceIcon", iconOf(i)}});
        const json ticket = {{"orderHeadId", headOf("张晓岚", 1)}, {"ticketType", 1}, {"xprods", offers}};
        subOrders->failNext(SubOrderHost::kOffersPath,
                            Reply::json({{"persons", json::array({{{"personName", "张晓岚"},
                                                                   {"personTickets", json::array({ticket})}}})}}));
    }
    // The icon pictures a view shows, itself and within.
    static int pictures(const ui::View& v) {
        auto* image = dynamic_cast<const ui::ImageView*>(&v);
        // The icons used here are 24 wide, which tells them from other pictures in the row. The
        // condition adds 1 or 0 for the view itself, and the loop adds its subviews.
        int n = image && image->image() && image->image()->width() == 24;
        for (const auto& sub : v.subviews()) n += pictures(*sub);
        return n;
    }

    std::shared_ptr<ScriptedPages> pages = std::make_shared<ScriptedPages>();
    std::shared_ptr<IncrementServiceSelectViewController> choice;
};

TEST_F(ProductScreens, TwoSegmentsShowTheirLegsOutboundFirstAndDefaultSwitchesCountOnceShown) {
    openChoice();
    EXPECT_EQ(tiles(choice->openFlow()), (std::vector<std::string>{"张晓岚", "李明"}));
    auto out = d().find("去程(北京 - 上海)"), back = d().find("返程(上海 - 北京)");
    ASSERT_TRUE(out && back) << d().dump();
    EXPECT_LT(out->frameInWindow().y(), back->frameInWindow().y());
    EXPECT_FALSE(choice->bottomBar()->isHidden());
    // Only the passenger on display counts at first: one insurance of 20, although the second
    // passenger has a default as well.
    EXPECT_EQ(amount(), "￥20.0") << "the outbound insurance, on by default";

    ASSERT_EQ(switches().size(), 2u);
    ASSERT_TRUE(switchAt(0) && switchAt(5)) << d().dump();
    EXPECT_FALSE(switchAt(5)->isOn()) << "the return's is offered off";
    ASSERT_TRUE(d().tap(switchAt(0))) << d().lastError();
    EXPECT_EQ(amount(), "0.0");
    ASSERT_TRUE(d().tap(switchAt(5))) << d().lastError();
    EXPECT_EQ(amount(), "￥20.0");
    // The swipe shows the second passenger for the first time and adds that default: 20 for the
    // first passenger's return plus 20 makes 40. Swiping back must not apply the first one's
    // defaults again, or the sum would be 60.
    ASSERT_TRUE(d().swipe(choice->openFlow()->openFlowView(), ui::SwipeLeft)) << d().lastError();
    EXPECT_EQ(amount(), "￥40.0") << "the second passenger's default joins once shown";
    ASSERT_TRUE(d().swipe(choice->openFlow()->openFlowView(), ui::SwipeRight)) << d().lastError();
    EXPECT_FALSE(switchAt(0)->isOn()) << "switched off stays off when shown again";
    EXPECT_TRUE(switchAt(5)->isOn());
    EXPECT_EQ(amount(), "￥40.0");
    // The two are the first passenger's return insurance, switched on by hand, and the second
    // passenger's default.
    EXPECT_EQ(choice->selectedIncrementService().size(), 2u);
}

TEST_F(ProductScreens, TheBaggagePickerChoosesAWeightAndBuyingNothingDropsIt) {
    openChoice();
    // Without this the default insurance would add 20 to each amount below.
    switchOffInsurance();
    // The prompt reads in orange-red inside a button tinted in the system's orange.
    auto prompt = std::dynamic_pointer_cast<ui::Label>(d().find("请选择"));
    ASSERT_TRUE(prompt) << d().dump();
    EXPECT_EQ(prompt->textColor(), ui::Color::rgb(255, 87, 4));
    auto button = std::dynamic_pointer_cast<ui::Button>(prompt->superview());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tintColor(), (ui::Color{1, 0.5, 0, 1}));
    ASSERT_TRUE(d().tap("请选择")) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().pickRow("逾重行李 10公斤 ￥180")) << d().lastError() << d().dump();
    ASSERT_TRUE(d().tap("確定")) << d().lastError();
    idle();
    EXPECT_EQ(amount(), "￥180.0");
    // The chosen weight takes the place of the prompt on the row, in black instead of orange-red,
    // and is what has to be tapped to open the picker again.
    auto chosen = d().find("10公斤");
    ASSERT_TRUE(chosen) << d().dump();
    EXPECT_EQ(std::static_pointer_cast<ui::Label>(chosen)->textColor(), ui::Color::black());

    ASSERT_TRUE(d().tap("10公斤")) << d().lastError();
    d().settle();
    // Row 0 is the choice of buying nothing, so the first weight offered, 10公斤, stands at row 1.
    EXPECT_EQ(choice->servicePicker()->selectedRowInComponent(0), 1) << "the last confirmed row";
    ASSERT_TRUE(d().pickRow("无需购买")) << d().lastError();
    ASSERT_TRUE(d().tap("確定")) << d().lastError();
    idle();
    EXPECT_EQ(amount(), "0.0") << "no choice, no currency sign";
    EXPECT_TRUE(choice->selectedIncrementService().empty());
}

TEST_F(ProductScreens, TheSeatMapPageTakesItsCommandsFromItsOwnHostOnly) {
    openChoice();
    // The default insurance stays on in this test, so the amounts on the choice screen further
    // down include its 20.
    auto seats = openSeats();
    ASSERT_TRUE(seats);
    EXPECT_EQ(tiles(seats->openFlow()), (std::vector<std::string>{"张晓岚", "李明"}));
    ASSERT_FALSE(pages->scripts.empty());
    EXPECT_EQ(pages->scripts.back(), "setOrderHeadId(\"" + headOf("张晓岚", 1) + "\");") << "the first passenger";
    // The page gives its commands as links. The screen reads and stops them, so the page's history
    // must stay this long throughout; a longer one would mean that a command had been loaded as a
    // page.
    const auto history = seats->selectSeatView()->history().size();

    ASSERT_TRUE(d().tapLink("12A ￥30")) << d().lastError();
    EXPECT_EQ(tiles(seats->openFlow())[0], "张晓岚 12A");
    EXPECT_EQ(seats->meatCost()->text(), "￥30.0");
    EXPECT_EQ(seats->selectSeatView()->history().size(), history) << "the command is not loaded";

    // One reason for each row: a message other than "canChoose", which is decoded and shown;
    // another host, even with a valid command; a negative price; and a cancellation with a
    // message, again shown. None of them may change the seat chosen before.
    const struct {
        std::string address;
        std::string alert;
    } ignored[] = {
        {seatsHost() + "chooseSeat?seatId=3022&seatNo=12B&price=30&warnMsg=%E5%BA%A7", "座"},
        {"http://other.example/xprod/seatmap/chooseSeat?seatId=3022&seatNo=12B&price=30&warnMsg=canChoose", ""},
        {seatsHost() + "chooseSeat?seatId=3022&seatNo=12B&price=-30&warnMsg=canChoose", ""},
        {seatsHost() + "cancelSeat?warnMsg=%E4%B8%8D%E8%83%BD", "不能"},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.address);
        seats->selectSeatView()->navigate(c.address, ui::WebNavigationType::LinkClicked);
        d().settle();
        EXPECT_EQ(c.alert.empty() ? alertMessage() : takeAlert(), c.alert);
        EXPECT_EQ(tiles(seats->openFlow())[0], "张晓岚 12A") << "the seat stays";
        EXPECT_EQ(seats->selectSeatView()->history().size(), history);
    }

    // Changing the passenger tells the page the new ticket id by script, so the next seat tapped
    // goes to the second passenger.
    ASSERT_TRUE(d().swipe(seats->openFlow()->openFlowView(), ui::SwipeLeft)) << d().lastError();
    EXPECT_EQ(pages->scripts.back(), "setOrderHeadId(\"" + headOf("李明", 1) + "\");");
    ASSERT_TRUE(d().tapLink("12B ￥30")) << d().lastError();
    EXPECT_EQ(tiles(seats->openFlow()), (std::vector<std::string>{"张晓岚 12A", "李明 12B"}));
    EXPECT_EQ(seats->openFlow()->selectedIndex(), 1) << "the rebuilt strip keeps the passenger";
    // Cancelling works on the shown passenger only: of 30 + 30 the first passenger's 30 remains.
    ASSERT_TRUE(d().tapLink("取消选座")) << d().lastError();
    EXPECT_EQ(tiles(seats->openFlow())[1], "李明");
    EXPECT_EQ(seats->meatCost()->text(), "￥30.0");

    ASSERT_TRUE(d().back()) << d().lastError();
    idle();
    ASSERT_EQ(top(), choice);
    ASSERT_TRUE(d().find("12A")) << "the seat offer shows the seat\n" << d().dump();
    // The default insurance and the seat: 20 + 30 = 50.
    EXPECT_EQ(amount(), "￥50.0");

    // Back on the page the chosen seat is shown at once; a free seat is booked too.
    seats = openSeats("12A");
    ASSERT_TRUE(seats);
    EXPECT_EQ(tiles(seats->openFlow())[0], "张晓岚 12A");
    // Unescaped, the parameter is a JSON object from ticket id to seat id, here with "3021" for
    // 12A. This is how the page learns of seats picked on an earlier visit.
    EXPECT_NE(seats->url().find("chosen_seats=%7B%22" + headOf("张晓岚", 1) + "%22%3A%223021%22%7D"), std::string::npos)
        << seats->url();
    // The free seat replaces 12A, so its 30 leaves the sum and only the insurance's 20 remains.
    // Two offers stay chosen, which shows that a price of 0 is not read as no choice.
    ASSERT_TRUE(d().tapLink("20C 免费")) << d().lastError();
    ASSERT_TRUE(d().tap("确定")) << d().lastError();
    idle();
    EXPECT_EQ(amount(), "￥20.0");
    EXPECT_EQ(choice->selectedIncrementService().size(), 2u) << "the seat at 0 stays chosen";
}

TEST_F(ProductScreens, TheSeatScriptGetsTheIdAsALiteralAndFailuresAreSaid) {
    // Two entries share one ticket id, the first without a seat and the second with 3C: they make
    // one card, which shows the seat. The entry without a ticket id gets no card.
    subOrders->failNext(SubOrderHost::kSeatsPath,
                        Reply::json(json::array({{{"personName", "甲"}, {"orderHeadId", "1');steal('x"}, {"seatNo", ""}},
                                                 {{"personName", "甲"}, {"orderHeadId", "1');steal('x"}, {"seatNo", "3C"}},
                                                 {{"personName", "无号"}}})));
    openChoice();
    auto seats = openSeats();
    ASSERT_TRUE(seats);
    EXPECT_EQ(tiles(seats->openFlow()), (std::vector<std::string>{"甲 3C"})) << "one card per ticket id";
    // The id holds a quote, a bracket and a semicolon. Written as a double-quoted literal it
    // reaches the page as one text, instead of ending the call early.
    EXPECT_EQ(pages->scripts.back(), "setOrderHeadId(\"1');steal('x\");");
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();

    // The three cases are an empty address, one that cannot be loaded, and an unreadable seats
    // reply. The last has an empty address too, yet the format error is what gets said: the reply
    // is judged before the address.
    const struct {
        const char* url;
        std::optional<Reply> seatsReply;
        const char* alert;
    } cases[] = {
        {"", std::nullopt, "链接地址为空"},
        {"http://127.0.0.1:1/seatmap?x=1", std::nullopt, "加载信息失败"},
        {"", Reply::nonJson(), "返回数据格式错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        if (c.seatsReply) subOrders->failNext(SubOrderHost::kSeatsPath, *c.seatsReply);
        // Pushed directly instead of through a row of the choice screen, since the address is what
        // varies. The order and segment ids are still set, as that screen would otherwise provide
        // them.
        auto page = std::make_shared<IncrementSelectSeatViewController>();
        page->setUrl(c.url);
        page->setOrderId(kRoundTrip);
        page->setSegHeadId(std::string(kRoundTrip) + "-1");
        app->nav->push(page, false);
        idle();
        EXPECT_EQ(takeAlert(), c.alert);
        ASSERT_TRUE(d().back()) << d().lastError();
        idle();
    }
}

TEST_F(ProductScreens, AProductPageHandsBackItsPurchaseAndACancellationUnchoosesOnBack) {
    openChoice();
    switchOffInsurance();
    auto page = openMeals();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "机上餐食");
    // The product page gets the whole context in its address: order, segment, ticket and currency.
    // The segment id is the order number followed by "-1" for the outbound leg.
    EXPECT_NE(page->url().find("?orderNo=" + std::string(kRoundTrip) + "&segHeadId=" + kRoundTrip + "-1&flightsOrderHeadId=" +
                               headOf("张晓岚", 1) + "&saleTypeDetail=3&channelId=-2&lang=zh_CN&moneyClassId=0&sxId="),
              std::string::npos)
        << page->url();
    // A purchase reaches the screen as a link too. With an empty name it is incomplete, so the
    // page stays open and waits for another.
    page->selectWebView()->navigate(url("xprod/meal/buyFood?sxId=88&xprodName=&xprodPrice=25"), ui::WebNavigationType::LinkClicked);
    d().settle();
    EXPECT_EQ(top(), page) << "no name, no purchase";
    ASSERT_TRUE(d().tapLink("牛肉饭 ￥25")) << d().lastError();
    idle();
    ASSERT_EQ(top(), choice);
    EXPECT_TRUE(d().find("牛肉饭")) << d().dump();
    EXPECT_EQ(amount(), "￥25.0");
    ASSERT_EQ(choice->selectedIncrementService().size(), 1u);
    // The id given by the page takes the place of the offer's own, and it is the one the booking
    // will send.
    EXPECT_EQ(choice->selectedIncrementService()[0]->subProdId, "88") << "the page's product is what is booked";

    page = openMeals("牛肉饭");
    ASSERT_TRUE(page);
    // Giving the meal up takes effect only on the way back: the page stays on top, and the choice
    // screen drops the product when it returns.
    ASSERT_TRUE(d().tapLink("不需要餐食")) << d().lastError();
    EXPECT_EQ(top(), page) << "a cancellation stays on the page";
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();
    EXPECT_EQ(amount(), "0.0");
    EXPECT_TRUE(d().find("选择餐食"));

    // A purchase whose price is no amount is not taken, nor handed back by leaving.
    page = openMeals();
    page->selectWebView()->navigate(url("xprod/meal/buyFood?sxId=7&xprodName=%E7%99%BD%E6%B0%B4&xprodPrice=abc"),
                                    ui::WebNavigationType::LinkClicked);
    d().settle();
    EXPECT_EQ(top(), page);
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();
    EXPECT_EQ(amount(), "0.0");
    EXPECT_TRUE(choice->selectedIncrementService().empty());

    // A price of 0 is an amount, unlike "abc" above, so this purchase closes the page.
    page = openMeals();
    page->selectWebView()->navigate(url("xprod/meal/buyFood?sxId=7&xprodName=%E7%99%BD%E6%B0%B4&xprodPrice=0"),
                                    ui::WebNavigationType::LinkClicked);
    idle();
    ASSERT_EQ(top(), choice);
    // The currency sign tells the two zeros apart: "￥0.0" has something chosen, "0.0" has nothing.
    EXPECT_EQ(amount(), "￥0.0") << "a product at 0 stays chosen";
    EXPECT_EQ(choice->selectedIncrementService().size(), 1u);
}

TEST_F(ProductScreens, AnIncompletePurchaseStaysOpenAndBackHandsBackWhatWasRead) {
    openChoice();
    switchOffInsurance();
    // One incomplete purchase and what the choice screen holds after leaving the page by the back
    // action.
    struct Case {
        const char* query;
        const char* amount;  // after the back action
        // Null and an empty text differ: null means that nothing is chosen, "" that a product is
        // chosen whose id the page left empty.
        const char* prodId;  // the booked product, none when nothing stays chosen
        const char* prompt;  // the row's text afterwards
    };
    // Each case starts from a chosen meal at 25. An empty name with a valid price drops it; a
    // missing id still replaces it, here by the product at 2; a price that is empty or no number
    // leaves it as it was.
    const Case cases[] = {
        {"sxId=88&xprodName=&xprodPrice=30", "0.0", nullptr, "选择餐食"},
        {"sxId=&xprodName=%E7%99%BD%E6%B0%B4&xprodPrice=2", "￥2.0", "", "白水"},
        // A price that is no amount leaves the earlier choice.
        {"sxId=7&xprodName=%E7%99%BD%E6%B0%B4&xprodPrice=abc", "￥25.0", "88", "牛肉饭"},
        {"sxId=7&xprodName=%E7%99%BD%E6%B0%B4&xprodPrice=", "￥25.0", "88", "牛肉饭"},
    };
    // All cases run on the same choice screen, so the row's text is carried over: after the first
    // it is the invitation again, after the second "白水", which the third has to tap.
    std::string prompt = "选择餐食";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto page = openMeals(prompt);
        ASSERT_TRUE(page);
        // Makes a complete purchase first, so that every case has an earlier choice to keep,
        // replace or drop.
        ASSERT_TRUE(d().tapLink("牛肉饭 ￥25")) << d().lastError();
        idle();
        ASSERT_EQ(top(), choice);
        page = openMeals("牛肉饭");
        ASSERT_TRUE(page);
        page->selectWebView()->navigate(url(std::string("xprod/meal/buyFood?") + c.query), ui::WebNavigationType::LinkClicked);
        d().settle();
        EXPECT_EQ(top(), page) << "nothing is handed back yet";
        ASSERT_TRUE(d().back()) << d().lastError();
        idle();
        ASSERT_EQ(top(), choice);
        EXPECT_EQ(amount(), c.amount);
        EXPECT_TRUE(d().find(c.prompt)) << d().dump();
        if (!c.prodId) {
            EXPECT_TRUE(choice->selectedIncrementService().empty());
        } else {
            ASSERT_EQ(choice->selectedIncrementService().size(), 1u);
            EXPECT_EQ(choice->selectedIncrementService()[0]->subProdId, c.prodId);
        }
        prompt = c.prompt;
    }
}

TEST_F(ProductScreens, PayingBooksEveryChoiceOnceAndASecondPaymentClosesTheScreen) {
    openChoice();
    switchOffInsurance();
    // With nothing chosen the button only warns; the count below shows that no booking is sent.
    ASSERT_TRUE(d().tap("立即支付")) << d().lastError();
    EXPECT_EQ(takeAlert(), "请先选择增值服务产品。");
    EXPECT_EQ(requestsOn(SubOrderHost::kBookPath), 0u);

    // A seat for 30 and a meal for 25, both for the first passenger's outbound ticket, make the 55
    // checked below.
    auto seats = openSeats();
    ASSERT_TRUE(d().tapLink("12A ￥30")) << d().lastError();
    ASSERT_TRUE(d().tap("确定")) << d().lastError();
    idle();
    openMeals();
    ASSERT_TRUE(d().tapLink("牛肉饭 ￥25")) << d().lastError();
    idle();
    EXPECT_EQ(amount(), "￥55.0");

    // The status is "Y", but the reply names no sub-order. That is treated as a failed booking,
    // and the choices are kept so that the traveller can pay again.
    subOrders->failNext(SubOrderHost::kBookPath, Reply::json({{"statusCode", "Y"}}));
    ASSERT_TRUE(d().tap("立即支付")) << d().lastError();
    idle();
    EXPECT_EQ(takeAlert(), "生成订单失败");
    EXPECT_EQ(top(), choice);
    EXPECT_EQ(choice->selectedIncrementService().size(), 2u) << "the choices stay";

    ASSERT_TRUE(d().tap("立即支付")) << d().lastError();
    idle();
    auto list = std::dynamic_pointer_cast<InrementServiceListViewController>(top());
    ASSERT_TRUE(list) << d().dump();
    EXPECT_EQ(list->orderId(), kRoundTrip);
    EXPECT_TRUE(d().find("座位 12A") && d().find("牛肉饭")) << d().dump();
    EXPECT_TRUE(d().find("总金额 ￥55")) << d().dump();
    // Both products belong to one ticket, so the body has one item with two products in it.
    const json booked = json::parse(host.requestsTo(SubOrderHost::kBookPath).back().field("bookList"));
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0]["xprodList"].size(), 2u);

    ASSERT_TRUE(d().back()) << d().lastError();
    idle();
    ASSERT_EQ(top(), choice) << "no order detail below: one screen back";
    // The order now has an unpaid sub-order, so a further payment is stopped with an alert. The
    // count of 2 below stands for the failed and the successful booking; this tap adds none.
    ASSERT_TRUE(d().tap("立即支付")) << d().lastError();
    EXPECT_EQ(takeAlert(), "您有未支付的增值服务订单，请返回支付");
    idle();
    EXPECT_NE(top(), choice) << "its button closes the screen";
    EXPECT_EQ(requestsOn(SubOrderHost::kBookPath), 2u);
}

TEST_F(ProductScreens, ASeatLeftUnpaidIsNotOfferedAgainAndIsChargedOnce) {
    // 12A chosen and booked for 张晓岚's outbound ticket, the sub-order left unpaid: the
    // traveller leaves and comes back.
    openChoice();
    switchOffInsurance();
    openSeats();
    ASSERT_TRUE(d().tapLink("12A ￥30")) << d().lastError();
    ASSERT_TRUE(d().tap("确定")) << d().lastError();
    idle();
    ASSERT_TRUE(d().tap("立即支付")) << d().lastError();
    idle();
    ASSERT_TRUE(std::dynamic_pointer_cast<InrementServiceListViewController>(top())) << d().dump();
    // Two steps back: from the sub-order list to the choice screen, then out of it.
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();
    ASSERT_NE(top(), choice);

    // Her outbound ticket is offered no second seat: the one seat offer shown is her return's.
    openChoice();
    int offers = 0;
    // Each matching label adds 1. The first passenger would show two such prompts, one for each
    // leg, if the outbound seat were still offered.
    for (const auto& v : d().findAllByClass("Label")) offers += std::static_pointer_cast<ui::Label>(v)->text() == "选择座位";
    EXPECT_EQ(offers, 1) << d().dump();
    // 李明's outbound seat page shows 12A as hers, and refuses it.
    ASSERT_TRUE(d().swipe(choice->openFlow()->openFlowView(), ui::SwipeLeft)) << d().lastError();
    idle();
    auto seats = openSeats();
    ASSERT_TRUE(seats);
    ASSERT_TRUE(d().tapLink("12A 您的座位 张晓岚")) << d().lastError() << d().dump();
    EXPECT_EQ(takeAlert(), SubOrderHost::kSeatHeldText);
    EXPECT_EQ(seats->meatCost()->text(), "￥0.0") << "nothing chosen";

    // The first booking stays to pay, and is paid once.
    const auto unpaid = subOrders->unpaid(productsafter::kUser, kRoundTrip);
    ASSERT_EQ(unpaid.size(), 1u);
    ASSERT_TRUE(subOrders->pay(productsafter::kUser, unpaid[0]["otherOrderNo"]));
    // Read after the payment, so the tickets hold what was really bought.
    const json paid = tickets();
    // Counts the booked lines of type "3", the seats, over all tickets of the order. Exactly one
    // means that 12A was neither lost nor charged twice.
    int held = 0;
    for (const auto& t : paid)
        for (const auto& line : t.value("xprodBeanOfGetSubProdBooked3s", json::array())) held += line.value("subProdTypeId", "") == "3";
    EXPECT_EQ(held, 1);
}

// A seat another account's traveller holds on the flight is shown taken, and choosing it is
// refused with the host's reason.
TEST_F(ProductScreens, TheSeatPageShowsASeatTakenOnTheFlightAsTakenAndRefusesIt) {
    // The other traveller is booked with the flight number and date of the first ticket here. Only
    // on the same flight can the two collide over a seat.
    const json mine = tickets().front();
    hostsim::BookedLeg leg{mine["flightNo"], mine["oriDate"], "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
    const std::string other = store.addBooked("U2002", {leg}, {{"王芳", "310101199001010022", 1, 1}}, "王芳", "13900139000");
    ASSERT_TRUE(store.markPaid("U2002", other));
    // Writes the seat straight onto the other account's ticket, without going through that
    // account's seat page. It has to happen before the seat page opens.
    store.update("U2002", other, [](json& o) { o["tickets"][0]["seatNo"] = "12B"; });

    openChoice();
    switchOffInsurance();
    auto seats = openSeats();
    ASSERT_TRUE(seats);
    ASSERT_TRUE(d().tapLink("12B 已占用")) << d().lastError() << d().dump();
    EXPECT_EQ(takeAlert(), SubOrderHost::kSeatTakenText);
    EXPECT_EQ(tiles(seats->openFlow())[0], "张晓岚") << "no seat recorded";
    // A refusal leaves the page usable: a free seat can still be picked for the same passenger.
    ASSERT_TRUE(d().tapLink("12A ￥30")) << d().lastError();
    EXPECT_EQ(tiles(seats->openFlow())[0], "张晓岚 12A");
}

TEST_F(ProductScreens, NoOffersSayNoProductAndAFailureAlertClosesTheScreen) {
    // An empty list of passengers is a success with nothing to sell, so the screen stays open with
    // a notice and without its payment bar.
    subOrders->failNext(SubOrderHost::kOffersPath, Reply::json({{"persons", json::array()}}));
    openChoice();
    EXPECT_TRUE(d().find("未找到符合您选择的增值服务产品")) << d().dump();
    EXPECT_TRUE(choice->bottomBar()->isHidden());
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();

    // An unreadable reply is a failure instead, and once its alert is dismissed the screen closes.
    subOrders->failNext(SubOrderHost::kOffersPath, Reply::nonJson());
    openChoice();
    EXPECT_EQ(takeAlert(), "返回数据格式错误");
    idle();
    EXPECT_NE(top(), choice);
}

TEST_F(ProductScreens, AnEmptyOrNumericStatusRefusesTheOffers) {
    // The offers are complete and could be shown, so in both halves the status alone is the reason
    // for the refusal.
    const json persons = json::array(
        {{{"personName", "张晓岚"},
          {"personTickets", json::array({{{"orderHeadId", headOf("张晓岚", 1)}, {"ticketType", 1},
                                          {"xprods", json::array({{{"xTypeId", "1"}, {"price", "20"}, {"displayContent", "航空意外险"}}})}}})}}});
    // Told: the host's text, and its button closes the screen.
    subOrders->failNext(SubOrderHost::kOffersPath,
                        Reply::json({{"statusCode", 0}, {"statusDescription", "订单不可购买"}, {"persons", persons}}));
    openChoice();
    EXPECT_EQ(takeAlert(), "订单不可购买");
    idle();
    EXPECT_NE(top(), choice);

    // Untold: nothing is said and the screen stays, empty.
    subOrders->failNext(SubOrderHost::kOffersPath, Reply::json({{"statusCode", ""}, {"persons", persons}}));
    openChoice();
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr);
    EXPECT_EQ(top(), choice);
    EXPECT_TRUE(choice->persons().empty());
    EXPECT_FALSE(d().find("航空意外险")) << d().dump();
}

TEST_F(ProductScreens, ANoticeRowStandsTallForAOneSegmentPassengerAndItsLinkOpensThePage) {
    // Has a tip and a link inside its text, which makes it the notice row. In the reply it follows
    // the insurance, so it is row 1 of section 0.
    const json lounge = {{"xTypeId", "8"}, {"xTypeName", "贵宾休息室"}, {"selectType", 1}, {"tip", "请提前两小时到达"},
                         {"suggestion", "选择休息室"}, {"price", "80"}, {"goUrl", url(SubOrderHost::kLoungePath) + "?x=1"},
                         {"displayContent", "休息室 <a href='" + url("xprod/terms") + "'>须知</a>"}};
    const json insurance = {{"xTypeId", "1"}, {"selectType", 0}, {"selectDefault", "0"}, {"price", "20"},
                            {"displayContent", "航空意外险"}};
    subOrders->failNext(SubOrderHost::kOffersPath,
                        Reply::json({{"persons", json::array({{{"personName", "张晓岚"},
                                                               {"personTickets", json::array({{{"orderHeadId", headOf("张晓岚", 1)},
                                                                                               {"ticketType", 1},
                                                                                               {"xprods", json::array({insurance, lounge})}}})}}})}}));
    openChoice();
    auto table = choice->tableView();
    EXPECT_EQ(choice->heightForRow(*table, {0, 1}), 156);
    EXPECT_EQ(choice->heightForHeader(*table, 0), 0) << "one segment, no header";
    EXPECT_TRUE(d().find("请提前两小时到达")) << d().dump();
    EXPECT_EQ(amount(), "0.0") << "a default of 0 chooses nothing";
    auto text = std::dynamic_pointer_cast<RichTextLabel>(d().find("休息室 须知"));
    ASSERT_TRUE(text) << d().dump();
    // Looks for the link along the middle of the label in steps of 2 and keeps the first point
    // that hits it. The position depends on the text's layout, so it is searched for and not
    // written down.
    std::optional<ui::Point> onLink;
    for (double x = 0; x < text->bounds().width() && !onLink; x += 2)
        if (!text->linkAt({x, text->bounds().height() / 2}).empty()) onLink = ui::Point{x, text->bounds().height() / 2};
    ASSERT_TRUE(onLink) << "the link has a passage to tap";
    ASSERT_TRUE(d().tapAt(text, *onLink)) << d().lastError();
    idle();
    EXPECT_EQ(top()->className(), "CommonWebViewController");
}

// Many offers naming few icons: each icon is downloaded once, however many rows show it and
// however far the list is scrolled, and every row of an icon shows the picture.
TEST_F(ProductScreens, ManyOffersNamingFewIconsDownloadEachIconOnce) {
    const char* icons[] = {"insurance.png", "seat.png", "baggage.png"};
    // 90 offers take turns over three icons, so 30 of them name the same one.
    offerInsurances(90, [&](int i) { return url(std::string(SubOrderHost::kIconPath) + icons[i % 3]); });
    openChoice();
    auto table = choice->tableView();
    // Looks only at the rows on display, and is run before and after scrolling. Exactly one icon
    // is expected in each row: none would mean a lost picture, two a leftover from another offer.
    auto everyRowShowsItsIcon = [&] {
        const auto rows = table->visibleCells();
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows) EXPECT_EQ(pictures(*row), 1) << "every row shows its icon";
    };
    everyRowShowsItsIcon();
    ASSERT_TRUE(d().scroll(table, 90 * 44)) << d().lastError();
    idle();
    // Proves that the scroll went far enough; otherwise the second look could be at the same rows
    // as the first.
    ASSERT_TRUE(table->cellForRow({0, 89})) << "scrolled to the last offer";
    everyRowShowsItsIcon();
    for (const char* icon : icons) {
        SCOPED_TRACE(icon);
        // Counted after the scroll, so rows that appeared later have to reuse the picture already
        // fetched.
        EXPECT_EQ(requestsOn((std::string(SubOrderHost::kIconPath) + icon).c_str()), 1u);
    }
}

// Every offer naming an icon of its own: opening the list downloads the icons of the rows the
// first screen shows, as many for 4n offers as for n, and the rest come as their rows appear.
TEST_F(ProductScreens, OffersWithIconsOfTheirOwnDownloadOnlyWhatIsShown) {
    const std::string png = hostsim::solidPng(24, 24, 21, 160, 220);
    std::size_t downloads[2] = {};
    const int sizes[2] = {60, 240};
    for (int round = 0; round < 2; ++round) {
        const int n = sizes[round];
        // The size is part of the name, so no icon of the second round was fetched in the first.
        // Otherwise a kept picture would lower the second count.
        auto path = [n](int i) {
            return std::string(SubOrderHost::kIconPath) + std::to_string(n) + "-" + std::to_string(i) + ".png";
        };
        for (int i = 0; i < n; ++i) host.route("GET", path(i), Reply::bytes(png, "image/png"));
        offerInsurances(n, [&](int i) { return url(path(i)); });
        openChoice();
        // Counted right after opening and before any scrolling, so this is the cost of the first
        // screen alone.
        for (int i = 0; i < n; ++i) downloads[round] += requestsOn(path(i).c_str());
        // The first round only supplies its count; the scroll to the end is checked on the longer
        // list.
        if (round == 0) continue;
        auto table = choice->tableView();
        ASSERT_TRUE(d().scroll(table, n * 44)) << d().lastError();
        idle();
        auto last = table->cellForRow({0, n - 1});
        ASSERT_TRUE(last) << "scrolled to the last offer";
        EXPECT_EQ(pictures(*last), 1) << "the last row shows its icon";
        EXPECT_EQ(requestsOn(path(n - 1).c_str()), 1u);
    }
    // Without this, two counts of zero would pass the comparison below.
    EXPECT_GT(downloads[0], 0u);
    EXPECT_EQ(downloads[1], downloads[0]) << "opening downloads what the first screen shows, not every offer's icon";
}

} // namespace

namespace {

// Offers of a seat on one segment for each passenger {name, ticket id}, as the host sends them.
json seatOffers(const std::vector<std::pair<std::string, std::string>>& passengers) {
    // One seat offer, off by default, is used for every passenger, so the offers differ only in
    // the ticket id and the name the report has to match.
    const json seat = {{"xTypeId", "3"}, {"xTypeName", "网上选座"}, {"selectType", 1}, {"selectDefault", "0"},
                       {"suggestion", "选择座位"}, {"price", "30"}, {"priceDisplay", "￥30"}, {"moneyCodeDisplay", "￥"}};
    json persons = json::array();
    for (const auto& [name, head] : passengers)
        persons.push_back({{"personName", name},
                           {"personTickets", json::array({{{"orderHeadId", head}, {"segHeadId", "S1"}, {"ticketType", 1},
                                                           {"xprods", json::array({seat})}}})}});
    return {{"statusDescription", ""}, {"moneyClassId", "0"}, {"persons", persons}};
}

// A report entry for one ticket. An empty id and number mean that the seat was given up.
Seat seatFor(const std::string& name, const std::string& id, const std::string& number, float price) {
    Seat s;
    s.personName = name;
    s.seatId = id;
    s.seatNo = number;
    s.price = price;
    return s;
}

// The seat map page's report reaches the seat offer of the ticket id and passenger name it
// gives (every such offer, none of another passenger); picked seats join the chosen offers in
// the order the report lists them, after those chosen before, and given-up ones leave.
TEST_F(ProductScreens, ASeatReportChoosesTheSeatsOfItsTicketsAndPassengers) {
    // The first passenger and ticket H1 come twice, so one reported seat has to reach two offers.
    subOrders->failNext(SubOrderHost::kOffersPath,
                        Reply::json(seatOffers({{"甲", "H1"}, {"乙", "H2"}, {"甲", "H1"}, {"丙", "H3"}})));
    openChoice();
    // Gives each chosen offer as ticket id and seat, such as "H3 14C", in the order in which they
    // were chosen.
    auto chosen = [&] {
        std::vector<std::string> out;
        for (const auto& o : choice->selectedIncrementService()) out.push_back(o->headOrderId + " " + o->suggestionSelected);
        return out;
    };
    // The steps build on each other. First H2 is reported under the wrong name and is ignored.
    // Then H1 joins twice, before H2: the report lists by ticket id, not as written here. Next H1
    // and H3 are given up, leaving H2, and last H3 returns behind it.
    const struct {
        SeatsByPerson report;
        std::vector<std::string> chosen;
        const char* shown; // on the first passenger's seat row
    } steps[] = {
        {{{"H3", seatFor("丙", "3003", "14C", 30)}, {"H2", seatFor("甲", "3002", "13B", 30)}}, {"H3 14C"}, "选择座位"},
        {{{"H2", seatFor("乙", "3002", "13B", 30)}, {"H1", seatFor("甲", "3001", "12A", 0)}},
         {"H3 14C", "H1 12A", "H1 12A", "H2 13B"},
         "12A"},
        {{{"H1", seatFor("甲", "", "", 0)}, {"H3", seatFor("丙", "", "", 0)}}, {"H2 13B"}, "选择座位"},
        {{{"H3", seatFor("丙", "3013", "15C", 30)}}, {"H2 13B", "H3 15C"}, "选择座位"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        choice->setSelectSeatLabel(0, step.report);
        EXPECT_EQ(chosen(), step.chosen);
        EXPECT_TRUE(d().find(step.shown)) << d().dump();
    }
    // Two seats at 30 remain, for H2 and H3.
    EXPECT_EQ(amount(), "￥60.0");
}

// A report costs what its seats and the passengers cost: each seat finds its offer and joins
// the chosen ones without walking every passenger or every chosen offer, from n passengers
// and seats to 4n. With short names, the CPU it takes; with 2 KB names, the heap it asks, which
// other work on the machine does not change (4n long names outgrow a cache that n fit in, and
// a busy machine then made the CPU grow 26 times).
TEST_F(ProductScreens, ASeatReportGrowsWithItsSeatsAndPassengers) {
    // A choice screen with `size` passengers named by `nameLength` characters, and the report of
    // a seat for each.
    auto prepare = [&](std::size_t size, std::size_t nameLength) {
        std::vector<std::pair<std::string, std::string>> passengers;
        SeatsByPerson report;
        for (std::size_t i = 0; i < size; ++i) {
            // The position at the end keeps the names distinct, however long the common beginning
            // is. The ticket ids are distinct as well, so each seat has exactly one offer to find.
            const std::string name = std::string(nameLength, 'x') + std::to_string(i);
            const std::string head = "H" + std::to_string(i);
            passengers.emplace_back(name, head);
            report[head] = seatFor(name, std::to_string(3000 + i), "12A", 30);
        }
        // Has to be set before the screen opens, since it answers the next request for offers.
        subOrders->failNext(SubOrderHost::kOffersPath, Reply::json(seatOffers(passengers)));
        auto screen = openChoice();
        EXPECT_EQ(screen->persons().size(), size);
        // Holds its own pointer to the screen, because the next openChoice() replaces the
        // fixture's member. Only the report is handled when this runs; loading the offers is
        // already done.
        return [screen, report = std::move(report), size] {
            screen->setSelectSeatLabel(0, report);
            EXPECT_EQ(screen->selectedIncrementService().size(), size);
        };
    };
    // Names start with just 2 common characters here, so comparing them adds little to the time.
    EXPECT_LT(lanyu::testing::growthFromNTo4N(2000, [&](std::size_t size) { return prepare(size, 2); }),
              lanyu::testing::kLinearGrowth);

    // The same step from n to 4n, 500 to 2000, but with 2048 characters before the number in each
    // name. Copying names for every pair of passenger and seat would show up at once in the heap
    // asked for.
    const auto small = prepare(500, 2048);
    const auto large = prepare(2000, 2048);
    const double asked[] = {static_cast<double>(lanyu::testing::heapAskedBy(small)),
                            static_cast<double>(lanyu::testing::heapAskedBy(large))};
    // The same limit as for the time: with four times the passengers the heap may grow by less
    // than that factor, whatever the absolute number of bytes.
    EXPECT_LT(asked[1], lanyu::testing::kLinearGrowth * asked[0]) << asked[0] << " then " << asked[1] << " bytes asked";
}

TEST_F(ProductScreens, LeavingWhileTheOffersLoadLeavesNothingBehind) {
    // The delay makes the reply arrive after the screen has been left.
    subOrders->failNext(SubOrderHost::kOffersPath, Reply::json(json{{"persons", json::array()}}).withDelay(0.3));
    std::weak_ptr<IncrementServiceSelectViewController> gone;
    {
        // Made here and not with openChoice(), whose member would keep the screen alive and spoil
        // the check. The block ends this pointer's life before that check.
        auto screen = std::make_shared<IncrementServiceSelectViewController>();
        screen->setOrderNo(kRoundTrip);
        gone = screen;
        app->nav->push(screen, false);
        // Only settles the display. Waiting with idle(), as the other tests do to have the offers
        // loaded, would defeat the purpose of leaving too early.
        d().settle();
        ASSERT_TRUE(d().back()) << "leaving while it loads: " << d().lastError();
    }
    // Gives the late reply time to arrive, so the checks below cover its handling too: it must
    // neither need the screen nor raise an alert.
    idle();
    EXPECT_TRUE(gone.expired()) << "no request keeps the screen";
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr);
}

} // namespace
