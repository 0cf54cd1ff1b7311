// The elderly passengers' declarations through the UI driver: one form per passenger over 70
// between the fill-in screen and the submission, the checks of a form, going back and forth,
// and the declarations the host reads in the order; none outside simplified Chinese, and none
// left over from an earlier attempt.
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/orders/OrderDisplayViewController.h"
#include "classes/flights/booking/SpecialPassengerApply.h"
#include "classes/flights/booking/SpecialPassengerViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/sample/HealthSamples.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/classes/flights/booking_screens/BookingScreenSupport.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {
using hostsim::BookingHost;
using nlohmann::json;

const BookingHost::KeyPair kDeclarationPair = {"Dc3Wq8Lm2Xc7Rv5Tn1Yp4Ks9Hg", "Dc6Jh2Ne9Pu4Ma7Zq1Wx5Ct8Fy"};

// The age does not follow from the birthday: a passenger passed in as 77 still gets 1952-03-15.
// Set the age argument to whatever the declaration should say.
Passenger::Ptr elderly(const std::string& name, const std::string& id, int age) {
    auto p = bookingtest::domesticAdult(name, id);
    p->isOld = true;
    p->age = age;
    p->gender = "1";
    p->birthday = "1952-03-15";
    return p;
}

// Gives each test a signed-in user, a fake host with order, booking and declaration page routes,
// and an application window driven through d(). Tests either start at the fill-in screen or push a
// form themselves, in which case they first set the shared form index.
class DeclarationFormsTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Fixed at noon on 1 March 2027, so the flights of 10 and 17 March lie ahead whatever the
        // real date is.
        clock.setWallNow(DeviceCalendar::make(2027, 3, 1, 12));
        // The order routes and the booking routes get the same store and the same key pair, as a
        // filed booking leads on to the order screen.
        hostsim::installOrderRoutes(host, orders, httptest::testKeys(), kDeclarationPair);
        bh = hostsim::installBooking(host, httptest::testKeys(), kDeclarationPair, orders);
        hostsim::installDeclarationPages(host);
        // Declarations are asked for in simplified Chinese alone, so the tests start from it;
        // those about other languages change it themselves.
        InternationalUtil::setUserlanguage("zh-Hans");
        auto u = User::sharedInstance();
        u->setUserId("U8");
        // Comes back as "custId" in the filed declarations.
        u->setCustId("C8");
        u->setLoginId("13812345678");
        u->setRealName("张三");
        u->setIsLoggedIn(true);
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }
    void TearDown() override {
        // The window goes first, so its screens are released before the shared order and user are
        // dropped.
        app.reset();
        lanyu::testing::dropShared<OrderInfo>();
        User::reset();
        HostTest::TearDown();
    }

    // Null when another kind of screen is on top, so asserting on it also checks that a form is
    // showing.
    std::shared_ptr<SpecialPassengerViewController> form() {
        return std::dynamic_pointer_cast<SpecialPassengerViewController>(app->nav->topViewController());
    }
    std::shared_ptr<ui::TextField> field(int row) {
        // Rows count from 1: the work company, home address, usual language and companion have the
        // tags base + 1 to base + 4.
        return std::dynamic_pointer_cast<ui::TextField>(d().findByTag(SpecialPassengerViewController::kFieldTagBase + row));
    }
    // Types the four values, each ended by the return key, and sets the tick.
    void fill(const std::vector<std::string>& values, bool tick) {
        // Row 1 takes values[0] and row 4 takes values[3], so callers pass at least four values. A
        // failed ASSERT leaves this helper only, not the calling test.
        for (int row = 1; row <= 4; ++row) {
            // Typing adds to the text already there, and a form may be filled twice or show its
            // record again, so the field is emptied first.
            ASSERT_TRUE(d().clearText(field(row))) << d().lastError();
            ASSERT_TRUE(d().type(field(row), values[static_cast<std::size_t>(row - 1)])) << d().lastError();
            ASSERT_TRUE(d().pressReturn());
        }
        // A tap flips the switch, so it is tapped only when it differs from the wanted state.
        if (form()->agreeSwitch()->isOn() != tick) {
            ASSERT_TRUE(d().tap(form()->agreeSwitch()));
        }
        d().settle();
    }
    // "下一步", and the alert's message when one shows ("" when none).
    std::string next() {
        EXPECT_TRUE(d().tap("下一步")) << d().lastError();
        return lanyu::testing::answerAlert(d());
    }
    void waitIdle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    // Taps the bracketed title of the form's declaration line, a link to the declaration page;
    // the page it opened, or null.
    std::shared_ptr<CommonWebViewController> tapDeclarationTitle(SpecialPassengerViewController& screen) {
        auto label = screen.declarationLabel();
        const double y = label->bounds().height() / 2;
        // The title's place in the line changes with the language, so the label is probed along
        // its middle every 4 points (x = 0, 4, 8 and so on) until a point carries the page's link.
        for (double x = 0; x < label->bounds().width(); x += 4) {
            if (label->linkAt({x, y}) != SpecialPassengerViewController::declarationPageUrl()) continue;
            EXPECT_TRUE(d().tapAt(label, {x, y})) << d().lastError();
            EXPECT_TRUE(lanyu::testing::waitUntilIdle(d()));
            return std::dynamic_pointer_cast<CommonWebViewController>(app->nav->topViewController());
        }
        ADD_FAILURE() << "the title is no link to the page";
        return nullptr;
    }
    // Whether the web page shown holds the text.
    static bool shows(CommonWebViewController& page, const std::string& text) {
        const auto& shown = page.myWebView()->page();
        // False as well while the web view has no page.
        return shown && shown->text.find(text) != std::string::npos;
    }
    ui::testing::Driver& d() { return app->driver; }

    // Declared before the other members and therefore destroyed after them.
    foundation::ScopedManualClock clock;
    hostsim::OrderStore orders;
    std::shared_ptr<BookingHost> bh;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

// Walks the whole way: fill-in screen, one form per elderly passenger with its refusals,
// submission, and the order as the host received it.
TEST_F(DeclarationFormsTest, FillInScreenDeclaresEachElderlyPassengerAndTheOrderCarriesThem) {
    auto o = bookingscreens::sampleFlightBooking("2027-03-10");
    ASSERT_TRUE(o);
    // The younger adult stands between the two elderly passengers, so the forms have to skip a
    // passenger: three travellers give two forms and two declarations.
    bookingtest::add(*o, {elderly("张国华", "110101195203150031", 74), bookingtest::domesticAdult("张晓岚", "110101198805200024"),
                          elderly("李秀英", "110101195001010021", 77)});
    // Fills in only a missing birthday; the elderly passengers keep theirs.
    for (auto& p : *o->firstPassengers) p->birthday = p->birthday.empty() ? "1988-05-20" : p->birthday;
    auto fillIn = std::make_shared<OrderInfoViewController>();
    fillIn->setOrderInfo(o);
    app->nav->push(fillIn, true);
    waitIdle();
    // Scrolls far down to bring the terms switch and the booking button into view.
    ASSERT_TRUE(d().scroll(fillIn->orderInfoTableView(), 2000));
    ASSERT_TRUE(d().tap(d().first<ui::Switch>())) << d().dump();
    ASSERT_TRUE(d().tap("预  订")) << d().lastError();
    waitIdle();

    ASSERT_TRUE(form()) << d().dump();
    EXPECT_TRUE(d().find("特殊旅客申请单"));
    EXPECT_TRUE(d().find("张国华"));
    // The third value is three spaces, which a plain test for empty text would let through.
    fill({"岚羽机械厂", "北京市朝阳区", "   ", "张晓岚"}, true);
    EXPECT_EQ(next(), "请正确填写特殊旅客申请单信息") << "spaces count as nothing";
    // The values are now complete and only the tick is missing, so the other refusal has to
    // appear.
    fill({"岚羽机械厂", "北京市朝阳区", "普通话", "张晓岚"}, false);
    EXPECT_EQ(next(), "请选择同意条款后继续！");
    fill({"岚羽机械厂", "北京市朝阳区", "普通话", "张晓岚"}, true);
    EXPECT_EQ(next(), "");
    ASSERT_TRUE(form());
    // The index counts forms, not passengers: 1 is the second form, for 李秀英, who is third in the
    // booking.
    EXPECT_EQ(SpecialPassengerViewController::currentIndex(), 1);
    EXPECT_TRUE(d().find("李秀英")) << d().dump();
    // Nothing may reach the host while a form is still open.
    EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty());
    fill({"退休", "上海市徐汇区", "上海话", "null"}, true);
    EXPECT_EQ(next(), "请正确填写特殊旅客申请单信息") << "\"null\" is no companion";
    fill({"退休", "上海市徐汇区", "上海话", "王小雨"}, true);
    EXPECT_EQ(next(), "");
    waitIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController())) << d().dump();

    const auto filed = host.requestsTo(BookingHost::kReservePath);
    ASSERT_EQ(filed.size(), 1u);
    const auto order = bh->openOrder(filed.front());
    ASSERT_TRUE(order);
    const auto& declarations = (*order)["orderBean"]["disclaimerBean"];
    // Two records for three travellers: the younger adult has none.
    ASSERT_EQ(declarations.size(), 2u) << declarations.dump();
    const auto& first = declarations[0];
    EXPECT_EQ(first["userName"], "张国华");
    EXPECT_EQ(first["custId"], "C8");
    // The age travels as text, not as a number.
    EXPECT_EQ(first["userAge"], "74");
    EXPECT_EQ(first["workCompany"], "岚羽机械厂");
    EXPECT_EQ(first["commonLanguage"], "普通话");
    EXPECT_EQ(first["accompanyUser"], "张晓岚");
    EXPECT_EQ(first["travelerType"], "老年");
    // The outbound leg carries its date here, unlike "retFlyTime", which carries a time of day in
    // the round trip test.
    EXPECT_EQ(first["flyTime"], "2027-03-10");
    // "0" for one way; the round trip test expects "1".
    EXPECT_EQ(first["isWF"], "0");
    // A one-way order still has to hold the return keys, with empty texts. The record is const,
    // and reading an absent key from const JSON is undefined.
    for (const char* key : {"retStartCity", "retEndCity", "retFlyTime", "retFlyNum", "retFlyType", "retAccompanyUser"})
        EXPECT_EQ(first[key], "") << key;
    // rfind with position 0 matches at the start only, so this checks that the agreed text begins
    // with the heading.
    EXPECT_EQ(first["iagree"].get<std::string>().rfind("<b>特殊旅客声明</b>", 0), 0u);
    EXPECT_EQ(declarations[1]["userName"], "李秀英");
    EXPECT_EQ(declarations[1]["accompanyUser"], "王小雨");
}

// Pushes the forms directly, without the fill-in screen, and checks the records in the booking and
// the submit notification in place of a filed order.
TEST_F(DeclarationFormsTest, RoundTripFormsKeepTheirValuesGoingBackAndCopyTheCompanion) {
    auto out = bookingtest::flight("2027-03-10"), back = bookingtest::flight("2027-03-17");
    // The return leg gets its own cities, number, time and type, so a record that copied the
    // outbound leg by mistake would show.
    back->fromCity = "上海";
    back->toCity = "北京";
    back->NO0 = "LY1202";
    back->takeoffTime = "18:45";
    back->resvType = 1;
    auto o = bookingtest::booking(out, back);
    bookingtest::add(*o, {elderly("甲", "110101195203150031", 74), elderly("乙", "110101195001010021", 77),
                          elderly("丙", "110101194905050012", 78)});
    ASSERT_TRUE(o->isExistOldPassenger());
    int posted = 0;
    // The callback holds a reference to the local counter, so the observer has to be removed
    // before the test ends.
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, OrderInfoViewController::kSubmitOrder, [&](const foundation::Notification&) { ++posted; });
    // The index is shared by all forms and outlives a screen, so a test that pushes the first form
    // itself sets it back to 0.
    SpecialPassengerViewController::setCurrentIndex(0);
    auto first = std::make_shared<SpecialPassengerViewController>();
    first->setOrderInfo(o);
    app->nav->push(first, true);
    d().settle();
    // The declaration line links the page in the request language.
    const auto url = SpecialPassengerViewController::declarationPageUrl();
    EXPECT_NE(url.find("/mApp/notice/zh_cn/tslvyssm.html"), std::string::npos) << url;
    // A tap on the bracketed title opens the page, served by the host.
    auto page = tapDeclarationTitle(*first);
    ASSERT_TRUE(page) << d().dump();
    EXPECT_EQ(page->urlString(), url);
    EXPECT_TRUE(shows(*page, "<h3>特殊旅客声明</h3>"));
    ASSERT_TRUE(d().back()) << d().lastError();
    waitIdle();

    fill({"一厂", "一路", "普通话", "同行甲"}, true);
    EXPECT_EQ(next(), "");
    fill({"二厂", "二路", "粤语", "同行乙"}, true);
    EXPECT_EQ(next(), "");
    // Only the first value of the third form is entered before going back, to see whether an
    // unfinished form keeps it.
    ASSERT_TRUE(d().type(field(1), "三厂"));
    ASSERT_TRUE(d().pressReturn());
    ASSERT_TRUE(d().back());
    // Going back lowers the shared index too, from 2 to 1; otherwise the next step would write to
    // the wrong passenger's record.
    EXPECT_EQ(SpecialPassengerViewController::currentIndex(), 1);
    EXPECT_EQ(field(2)->text(), "二路") << "the second form shows its record again";
    // Goes on without filling again: the second form still has its values and its tick.
    EXPECT_EQ(next(), "");
    EXPECT_EQ(field(1)->text(), "三厂") << "a fresh third form shows what its record holds";
    fill({"三厂", "三路", "闽南话", "同行丙"}, true);
    EXPECT_EQ(posted, 0);
    // The last form has no successor, so it posts the submit notification; the count goes from 0
    // to 1.
    EXPECT_EQ(next(), "");
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(posted, 1);

    const auto declarations = o->getSpecialPassenger();
    ASSERT_EQ(declarations.size(), 3u);
    for (const auto& record : declarations) {
        SCOPED_TRACE(record["userName"].get<std::string>());
        EXPECT_EQ(record["isWF"], "1");
        // The form asks for one companion, who is entered for both legs.
        EXPECT_EQ(record["retAccompanyUser"], record["accompanyUser"]);
        EXPECT_EQ(record["retStartCity"], "上海");
        EXPECT_EQ(record["retFlyNum"], "LY1202");
        EXPECT_EQ(record["retFlyTime"], "18:45") << "the return's time of day, as the host expects";
        EXPECT_EQ(record["retFlyType"], "1");
    }
    // The third form's address sits in the third record, so going back and forth did not mix up
    // the records.
    EXPECT_EQ(declarations[2]["homeAddress"], "三路");
}

// The declaration page opens from the form in the language the application is set to.
TEST_F(DeclarationFormsTest, TheDeclarationPageOpensInTheApplicationsLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hans", "特殊旅客声明"}, {"zh-Hant", "特殊旅客宣告"}, {"ja", "特別旅客声明"}};
    for (const auto& [language, title] : cases) {
        SCOPED_TRACE(language);
        InternationalUtil::setUserlanguage(language);
        auto o = bookingtest::booking(bookingtest::flight("2027-03-10"));
        bookingtest::add(*o, {elderly("张国华", "110101195203150031", 74)});
        SpecialPassengerViewController::setCurrentIndex(0);
        // Pushed directly, because outside simplified Chinese the booking reports no elderly
        // passenger to declare.
        auto screen = std::make_shared<SpecialPassengerViewController>();
        screen->setOrderInfo(o);
        app->nav->push(screen, true);
        d().settle();
        auto page = tapDeclarationTitle(*screen);
        ASSERT_TRUE(page) << d().dump();
        EXPECT_TRUE(shows(*page, std::string("<h3>") + title + "</h3>"));
        // Takes off the page and the form together, so the next language starts from the root
        // screen.
        app->nav->popToRoot(false);
        d().settle();
    }
}

// Asks the same booking twice, first in a state that needs a declaration and then in the case's
// state; the second answer has to replace the first one's records.
TEST_F(DeclarationFormsTest, NoDeclarationOutsideSimplifiedChineseNorLeftFromAnEarlierAttempt) {
    struct Case {
        std::string language;
        // Whether the passenger still counts as elderly at the second question.
        bool elderlyStays;
        bool declared;
    };
    const Case cases[] = {{"zh-Hans", true, true}, {"zh-Hans", false, false}, {"en", true, false},
                          {"zh-Hant", true, false}, {"ja", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + (c.elderlyStays ? " with" : " without") + " the elderly passenger");
        auto o = bookingtest::booking(bookingtest::flight("2027-03-10"));
        auto old = elderly("张国华", "110101195203150031", 74);
        bookingtest::add(*o, {old});
        // Set in each round, since the case before may have left another language. With {"en",
        // true, false} the first question finds the passenger in simplified Chinese, and the
        // second, in English, has to give no and 0 records.
        InternationalUtil::setUserlanguage("zh-Hans");
        ASSERT_TRUE(o->isExistOldPassenger());
        old->isOld = c.elderlyStays;
        InternationalUtil::setUserlanguage(c.language);
        EXPECT_EQ(o->isExistOldPassenger(), c.declared);
        EXPECT_EQ(o->getSpecialPassenger().size(), c.declared ? 1u : 0u);
    }
}
} // namespace
