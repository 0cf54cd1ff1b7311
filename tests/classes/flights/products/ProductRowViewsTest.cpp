// The product rows under a passenger, placed on a screen and used the way a person would.
#include <gtest/gtest.h>

#include <vector>

#include "classes/common/InternationalUtil.h"
#include "classes/flights/products/ProductRowViews.h"
#include "tests/support/ScreenHost.h"

namespace {

// Plays the page for both delegate interfaces and keeps each callback in order of arrival, so
// tests can check how many reports came as well as what they said.
struct Page : ViewCallBackDelegate, RichTextLabelDelegate {
    std::vector<InsuranceSwitchChange> insurance;
    std::vector<CheckInSwitchChange> checkIns;
    std::vector<OverBaggageButtonClick> bags;
    std::vector<std::string> links;
    void changeInsuranceSwitch(const InsuranceSwitchChange& c) override { insurance.push_back(c); }
    void changeCheckInSwitch(const CheckInSwitchChange& c) override { checkIns.push_back(c); }
    void clickOverBaggageBtn(const OverBaggageButtonClick& c) override { bags.push_back(c); }
    void richTextLabelClickLink(RichTextLabel&, const std::string& url) override { links.push_back(url); }
};

// Plain text followed by one link, so a test can tell the link passage from the words around it.
const std::string kTerms = "意外险 ￥30 <a href='https://example.test/terms'>保险条款</a>";

class ProductRowViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is global and the rows lay themselves out by it, so it is fixed before the
        // screen or a row is built.
        InternationalUtil::setUserlanguage("zh-Hans");
        app = std::make_unique<lanyu::testing::ScreenHost>();
        page = std::make_shared<Page>();
    }
    void TearDown() override {
        // The screen goes first, while the language is still the one its rows were built with;
        // then the default returns, because some tests switch to English or Japanese.
        app.reset();
        InternationalUtil::setUserlanguage("zh-Hans");
    }

    // An insurance row set up the way a booking page does it.
    std::shared_ptr<InsuranceView> insuranceRow(std::shared_ptr<Insurance> model, double y = 64) {
        auto v = std::make_shared<InsuranceView>(ui::Rect(0, y, 320, 44));
        place(v);
        v->setBackgroundColor(ui::Color::rgb(241, 250, 255));
        v->setViewCallBackDelegate(page);
        v->setSection(2);
        v->setRow(1);
        v->setIsSpecialInsurance(model->isSpecialInsurance);
        // The switch does not start from the model by itself here, so it is set by hand. Doing so
        // must not count as a change: the switching test expects exactly two reports after two
        // taps.
        v->insuranceSwitch()->setOn(model->hadBuy);
        v->setInsurance(model);
        // The label has a delegate of its own. The row's delegate hears the switch, this one hears
        // the link.
        v->descriptLabel()->setDelegate(page);
        v->setLineLabel(model->insuranceDes);
        return v;
    }
    // A row has to be on the visible page before the driver can tap it, so each row goes through
    // here first.
    void place(const std::shared_ptr<ui::View>& v) { app->nav->topViewController()->view()->addSubview(v); }
    // Both kinds start as bought; only the forced flag differs, so a difference between two rows
    // comes from that flag.
    static std::shared_ptr<Insurance> insurance(bool forced) {
        auto i = std::make_shared<Insurance>();
        i->insuranceDes = kTerms;
        i->hadBuy = true;
        i->isSpecialInsurance = forced;
        return i;
    }
    ui::testing::Driver& d() { return app->driver; }

    std::unique_ptr<lanyu::testing::ScreenHost> app;
    // Held by the test so that it can be released in the middle of one, to see how the rows behave
    // without a page.
    std::shared_ptr<Page> page;
};

TEST(ProductRowTextTest, LinkPassageIsBracketed) {
    // Brackets go just inside the link tags. In the last case no closing tag follows, so only the
    // opening bracket is added and the rest is left alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"无链接的说明", "无链接的说明"},
        {"<a href='x'>条款</a> 说明", "<a href='x'>[条款]</a> 说明"},
        {"<a href='x'>条款 未闭合", "<a href='x'>[条款 未闭合"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ProductRowView::bracketLink(text), shown) << text;
}

TEST_F(ProductRowViewsTest, SwitchOffAndOnReportsBothAndKeepsTheModel) {
    auto model = insurance(false);
    auto row = insuranceRow(model);
    // The model starts as bought, so the first tap declines and the second takes it again.
    ASSERT_TRUE(d().tap(row->insuranceSwitch())) << d().lastError();
    EXPECT_FALSE(model->hadBuy);
    ASSERT_TRUE(d().tap(row->insuranceSwitch()));
    ASSERT_EQ(page->insurance.size(), 2u);
    EXPECT_FALSE(page->insurance[0].hasBuy);
    EXPECT_TRUE(page->insurance[1].hasBuy);
    EXPECT_EQ(page->insurance[1].section, 2);
    EXPECT_EQ(page->insurance[1].row, 1);
    // The report carries the very model the row was given, not a copy, so the page and the row see
    // the same state.
    EXPECT_EQ(page->insurance[1].insurance, model);
    EXPECT_TRUE(model->hadBuy);

    // The text is set once; its link passage reaches the page.
    row->setLineLabel("另一段说明");
    EXPECT_EQ(row->descriptString(), ProductRowView::bracketLink(kTerms));
    // The stored string keeps the tags and brackets, while the text on screen shows neither.
    EXPECT_EQ(row->descriptLabel()->visibleText(), "意外险 ￥30 保险条款");
    auto label = row->descriptLabel();
    double x = 0;
    while (x < label->bounds().width() && label->linkAt({x, 10}).empty()) x += 2;
    ASSERT_TRUE(d().tapAt(label, {x + 1, 10})) << d().lastError();
    EXPECT_EQ(page->links, std::vector<std::string>{"https://example.test/terms"});
}

TEST_F(ProductRowViewsTest, OnlyForcedInsuranceHidesItsSwitchInEveryLanguage) {
    for (const char* language : {"zh-Hans", "en"}) {
        SCOPED_TRACE(language);
        InternationalUtil::setUserlanguage(language);
        auto forced = insuranceRow(insurance(true), 64);
        // The forced row starts at 64 and is 44 high, so 108 puts this one directly below it and
        // neither covers the other's switch.
        auto optional = insuranceRow(insurance(false), 108);
        EXPECT_FALSE(forced->insuranceSwitch()->isVisibleOnScreen());
        // Hiding the switch must not drop the purchase: the forced insurance stays bought.
        EXPECT_TRUE(forced->insurance()->hadBuy);
        ASSERT_TRUE(optional->insuranceSwitch()->isVisibleOnScreen());
        ASSERT_TRUE(d().tap(optional->insuranceSwitch())) << d().lastError();
        EXPECT_FALSE(optional->insurance()->hadBuy) << "an optional insurance can be declined";
        // Both rows leave before the next language, or the new ones would lie on top of them at
        // the same positions.
        forced->removeFromSuperview();
        optional->removeFromSuperview();
    }
}

TEST_F(ProductRowViewsTest, CheckInAndBaggageRowsReportToThePage) {
    auto checkIn = std::make_shared<CheckIn>();
    checkIn->hadBuy = true;
    auto c = std::make_shared<CheckInView>(ui::Rect(0, 64, 320, 44));
    place(c);
    c->setViewCallBackDelegate(page);
    c->setRow(3);
    // Starts on to match the model, so one tap means declining.
    c->checkInSwitch()->setOn(true);
    c->setCheckIn(checkIn);
    c->setLineLabel("网上值机");
    ASSERT_TRUE(d().tap(c->checkInSwitch()));
    ASSERT_EQ(page->checkIns.size(), 1u);
    EXPECT_FALSE(page->checkIns[0].hasBuy);
    EXPECT_FALSE(checkIn->hadBuy);

    auto fee = std::make_shared<OverBaggageFee>();
    fee->weight = "0";
    // This description is also the text on the button, and the tap below finds the button by it.
    fee->overBaggageDes = "选择行李额";
    auto b = std::make_shared<OverBaggageView>(ui::Rect(0, 108, 320, 44));
    place(b);
    b->setViewCallBackDelegate(page);
    b->setRow(3);
    b->setTag(1);
    OverBaggageView::showChoice(*b->overBaggageFeeBtn(), *fee);
    b->setOverBaggageFee(fee);
    b->setLineLabel("逾重行李");
    ASSERT_TRUE(d().tap("选择行李额")) << d().lastError();
    ASSERT_EQ(page->bags.size(), 1u);
    EXPECT_EQ(page->bags[0].tag, 1);
    EXPECT_EQ(page->bags[0].overBaggageFee, fee);
    EXPECT_EQ(page->bags[0].overBaggageFeeBtn, b->overBaggageFeeBtn());
    EXPECT_EQ(fee->weight, "0") << "the row itself changes nothing";

    // Once the page is gone the rows tell nobody.
    page.reset();
    EXPECT_TRUE(d().tap(c->checkInSwitch()));
    EXPECT_TRUE(d().tap(b->overBaggageFeeBtn()));
}

TEST_F(ProductRowViewsTest, BaggageLayoutByLanguage) {
    struct Case {
        const char* language;
        double labelWidth, buttonX, buttonWidth;
    };
    // Chinese puts the button at 180 to 320; English narrows the label to 100 and puts the button
    // at 155 to 295. Japanese stands for the remaining languages: the wide label, with a button
    // only 105 wide that also ends at 295.
    for (const auto& c : {Case{"zh-Hans", 235, 180, 140}, Case{"en", 100, 155, 140}, Case{"ja", 235, 190, 105}}) {
        SCOPED_TRACE(c.language);
        InternationalUtil::setUserlanguage(c.language);
        // No frame is passed, so the numbers checked come from the row's own layout.
        auto b = std::make_shared<OverBaggageView>();
        place(b);
        b->setLineLabel("逾重行李");
        EXPECT_EQ(b->descriptLabel()->frame().width(), c.labelWidth);
        EXPECT_EQ(b->overBaggageFeeBtn()->frame().x(), c.buttonX);
        EXPECT_EQ(b->overBaggageFeeBtn()->frame().width(), c.buttonWidth);
    }
}
} // namespace
