// The missing-birth-dates step through the UI driver: reached from the fill-in screen's
// submission, the date sheet's bounds on an injected clock, refused dates, and the write-back
// to the booking, the saved-passenger file and the account before the submission goes on.
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/DateUtil.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/booking/BirthdayAddViewController.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/booking/SpecialPassengerViewController.h"
#include "classes/flights/orders/OrderDisplayViewController.h"
#include "classes/passengers/FrequentFlyerCache.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/classes/flights/booking_screens/BookingScreenSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {
using hostsim::BookingHost;

// The same pair goes to the passenger, order and booking routes in SetUp, so they all work with
// one set of keys.
const BookingHost::KeyPair kBirthdayPair = {"Bd3Wq8Lm2Xc7Rv5Tn1Yp4Ks9Hg", "Bd6Jh2Ne9Pu4Ma7Zq1Wx5Ct8Fy"};
// Ages are judged on the flight date rather than on the clock's day, so the birth dates near a
// limit are shifted from this one.
const char* const kBirthdayFlightDate = "2027-03-10";
const char* const kBirthdayId = "110101199001010011";

// Gives each test a manual clock, a host with passenger, order and booking routes, a logged-in
// user and a window to push screens in. Tests either walk through the fill-in screen with
// bookOnFillInScreen or push the step directly.
class BirthdayStepTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The clock stands at noon, nine days before the flight; the picker's bounds are worked
        // out from this moment.
        clock.setWallNow(DeviceCalendar::make(2027, 3, 1, 12));
        passengers = hostsim::installPassengers(host, httptest::testKeys(), kBirthdayPair);
        hostsim::installOrderRoutes(host, orders, httptest::testKeys(), kBirthdayPair);
        bh = hostsim::installBooking(host, httptest::testKeys(), kBirthdayPair, orders);
        InternationalUtil::setUserlanguage("zh-Hans");
        auto u = User::sharedInstance();
        u->setUserId("U7");
        u->setCustId("C7");
        u->setLoginId("13812345678");
        u->setRealName("张三");
        u->setIsLoggedIn(true);
        passengers->addUser("U7", "13812345678");
        // The saved-passenger file lasts beyond a test, so it is emptied here and again in
        // TearDown; a leftover entry would upset the archive counts.
        FrequentFlyerCache::getInstance()->deleteData();
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }
    void TearDown() override {
        // The window was made last in SetUp and goes first here, before the booking and user are
        // dropped; the base fixture is taken down last.
        app.reset();
        FrequentFlyerCache::getInstance()->deleteData();
        lanyu::testing::dropShared<OrderInfo>();
        User::reset();
        HostTest::TearDown();
    }

    std::shared_ptr<OrderInfo> sampleBooking() { return bookingscreens::sampleFlightBooking(kBirthdayFlightDate); }
    static Passenger::Ptr savedAdult() {
        // domesticAdult leaves the birthday empty, which is what brings the step up. UC1 is the id
        // that the saved entry and the account's passenger carry too.
        auto p = bookingtest::domesticAdult("张三", kBirthdayId);
        p->userCustId = "UC1";
        p->gender = "1";
        return p;
    }
    // The device's saved entry of the adult, with a second document the booking does not carry.
    static FrequentFlyer savedEntry() {
        // birthdate is left unset, so after a refused write it must still read back as nullopt.
        FrequentFlyer f;
        f.isDomesticRoute = true;
        f.type = 1;
        f.nameCN = "张三";
        f.cardType1 = "1";
        f.cardNo1 = kBirthdayId;
        f.tel = "13800000000";
        f.userCustId = "UC1";
        f.cardNo2 = "E12345678";
        return f;
    }

    // The fill-in screen with the booking, booked with the terms accepted.
    void bookOnFillInScreen(const std::shared_ptr<OrderInfo>& o) {
        // The booking is set before the push, so the screen has it when it first loads. A failed
        // assertion in here returns only from this helper, so callers check step() themselves.
        fillIn = std::make_shared<OrderInfoViewController>();
        fillIn->setOrderInfo(o);
        app->nav->push(fillIn, true);
        waitIdle();
        ASSERT_TRUE(d().scroll(fillIn->orderInfoTableView(), 2000));
        ASSERT_TRUE(d().tap(d().first<ui::Switch>())) << d().dump();
        ASSERT_TRUE(d().tap("预  订")) << d().lastError();
        waitIdle();
    }
    // The step pushed over the booking by itself; each "SubmitOrder" adds one to `posted` until
    // the test stops observing.
    std::shared_ptr<BirthdayAddViewController> openCounting(const std::shared_ptr<OrderInfo>& o, int& posted) {
        // The lambda writes to the caller's posted by reference, so callers remove the observer,
        // keyed by this fixture, while that variable still lives.
        foundation::NotificationCenter::defaultCenter().addObserver(
            this, OrderInfoViewController::kSubmitOrder, [&posted](const foundation::Notification&) { ++posted; });
        auto screen = std::make_shared<BirthdayAddViewController>();
        screen->setOrderInfo(o);
        app->nav->push(screen, true);
        d().settle();
        return screen;
    }
    std::shared_ptr<BirthdayAddViewController> step() {
        return std::dynamic_pointer_cast<BirthdayAddViewController>(app->nav->topViewController());
    }
    // Opens the row's date sheet, turns the picker to the date and confirms.
    // A person taps the row (its date field lies under the row's button).
    bool tapRow(int row) {
        auto field = d().findByTag(BirthdayAddViewController::kFieldTagBase + row);
        return field && d().tap(field->superview());
    }
    void pickBirthday(int row, const std::string& date) {
        ASSERT_TRUE(tapRow(row)) << d().lastError();
        auto picker = d().first<ui::DatePicker>();
        ASSERT_TRUE(picker) << d().dump();
        const auto day = DeviceCalendar::parse(date, "yyyy-MM-dd");
        ASSERT_TRUE(day);
        // The pattern carries no time, so twelve hours are added to aim at noon, clear of the
        // day's edges.
        ASSERT_TRUE(d().pickDate(picker, DeviceCalendar::add(*day, DeviceCalendar::Unit::Hour, 12))) << d().lastError();
        ASSERT_TRUE(d().tap("確定")) << d().lastError();
        d().settle();
    }
    std::string fieldText(int row) {
        auto f = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(BirthdayAddViewController::kFieldTagBase + row));
        return f ? f->text() : "<no field>";
    }
    // Returns the text of the alert that came up, or an empty string if the step went on without
    // one.
    std::string next() {
        EXPECT_TRUE(d().tap("下一步")) << d().lastError();
        return lanyu::testing::answerAlert(d());
    }
    void waitIdle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    ui::testing::Driver& d() { return app->driver; }

    // Members are destroyed in reverse order, so the clock and the order store outlive the window
    // and the screen declared after them.
    foundation::ScopedManualClock clock;
    hostsim::OrderStore orders;
    std::shared_ptr<hostsim::PassengerHost> passengers;
    std::shared_ptr<BookingHost> bh;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<OrderInfoViewController> fillIn;
};

TEST_F(BirthdayStepTest, FillInScreenAsksForTheDatesChecksThemAndSubmitsWithThem) {
    passengers->addPassenger("U7", {{"userCustId", "UC1"}, {"nameCN", "张三"}, {"cardType1", "1"},
                                    {"cardNo1", kBirthdayId}, {"tel", "13800000000"}, {"gender", "1"}});
    FrequentFlyerCache::getInstance()->writeData({savedEntry()});
    auto o = sampleBooking();
    // The second adult was never saved on the device.
    bookingtest::add(*o, {savedAdult(), bookingtest::domesticAdult("李四", "110101199001010038")});
    bookOnFillInScreen(o);
    ASSERT_TRUE(step()) << d().dump();
    EXPECT_TRUE(d().find("出生年月收集"));
    EXPECT_TRUE(d().find("有如下乘机人需要补充出生日期，请补全"));
    EXPECT_EQ(step()->dataTableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(d().find("张三") && d().find("李四")) << d().dump();

    EXPECT_EQ(next(), "请补充出生日期");

    // The sheet reaches back to the day after today 70 years ago, and on to now.
    ASSERT_TRUE(tapRow(0)) << d().lastError();
    EXPECT_TRUE(d().find("出生日期"));
    auto picker = d().first<ui::DatePicker>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->minimumDate(), DeviceCalendar::make(1957, 3, 2));
    ASSERT_TRUE(picker->maximumDate());
    EXPECT_EQ(DeviceCalendar::format(*picker->maximumDate(), "yyyy-MM-dd HH"), "2027-03-01 12");
    EXPECT_FALSE(d().pickDate(picker, DeviceCalendar::make(1957, 2, 28, 12)));
    ASSERT_TRUE(d().tap("取消"));
    d().settle();
    EXPECT_EQ(fieldText(0), "");

    // 11 years and 364 days on the flight date: refused, nothing written.
    pickBirthday(0, bookingtest::shift(kBirthdayFlightDate, -12, 1));
    // The first row holds 2015-03-11, a day short of twelve years on 2027-03-10. This second date
    // is valid, so the refusal comes from the first row alone.
    pickBirthday(1, "1985-06-01");
    EXPECT_EQ(fieldText(0), bookingtest::shift(kBirthdayFlightDate, -12, 1));
    EXPECT_EQ(next(), "成人年龄必须大于12周岁（含）小于70周岁！");
    // The date stays on the screen only; the booking's passenger is untouched while a row is
    // refused.
    EXPECT_EQ((*o->firstPassengers)[0]->birthday, "");
    EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty());
    EXPECT_EQ(fieldText(1), "1985-06-01") << "the other row keeps its date";

    // The sheet opens on the row's date.
    ASSERT_TRUE(tapRow(0)) << d().lastError();
    // The last date confirmed was the second row's 1985-06-01, so finding 2015-03-11 here shows
    // that the sheet is set from the row and not left as last used.
    EXPECT_EQ(picker->visibleText(), bookingtest::shift(kBirthdayFlightDate, -12, 1));
    ASSERT_TRUE(d().tap("取消"));
    d().settle();

    pickBirthday(0, "1990-05-17");
    EXPECT_EQ(next(), "");
    waitIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController())) << d().dump();
    const auto filed = host.requestsTo(BookingHost::kReservePath);
    ASSERT_EQ(filed.size(), 1u);
    // openOrder turns the filed request back into readable JSON, in which both dates are looked
    // for as text, wherever they stand.
    const auto order = bh->openOrder(filed.front());
    ASSERT_TRUE(order);
    const auto text = order->dump();
    EXPECT_NE(text.find("1990-05-17"), std::string::npos) << text;
    EXPECT_NE(text.find("1985-06-01"), std::string::npos) << text;

    // The saved entry took the date and kept the rest; the unsaved passenger was not added.
    const auto archive = FrequentFlyerCache::getInstance()->readData();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].birthdate, "1990-05-17");
    // The booking has no cardNo2, so the number survives only if the entry is updated rather than
    // rebuilt from the passenger.
    EXPECT_EQ(archive[0].cardNo2, "E12345678");
    // The account's passenger was changed too.
    EXPECT_EQ(host.requestsTo(hostsim::PassengerHost::kModifyPath).size(), 2u);
    const auto account = passengers->passengers("U7");
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].value("birthdate", std::string()), "19900517") << account[0].dump();
}

TEST_F(BirthdayStepTest, ElderlyPassengerIsDeclaredBeforeTheSubmission) {
    auto o = sampleBooking();
    auto elderly = savedAdult();
    elderly->isOld = true;
    bookingtest::add(*o, {elderly});
    bookOnFillInScreen(o);
    ASSERT_TRUE(step()) << d().dump();
    // Born 1958-01-01, the passenger is 69 on the flight date, which the adult check accepts. The
    // isOld mark is what leads to the special-passenger screen.
    pickBirthday(0, "1958-01-01");
    EXPECT_EQ(next(), "");
    d().settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<SpecialPassengerViewController>(app->nav->topViewController()))
        << d().dump();
    EXPECT_EQ((*o->firstPassengers)[0]->birthday, "1958-01-01");
    EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty());
}

// Opened over the booking by itself: a domestic child is known by name and birth date, so the
// completed record no longer matches its booking entry or its saved entry by itself.
TEST_F(BirthdayStepTest, ChildDateReachesTheBookingAndTheSavedEntry) {
    auto o = sampleBooking();
    auto child = bookingtest::domesticChild("张小明", 2, "");
    bookingtest::add(*o, {savedAdult(), child});
    ASSERT_TRUE(o->isMissBirthday());
    FrequentFlyer saved;
    saved.isDomesticRoute = true;
    saved.type = 2;
    saved.nameCN = "张小明";
    // Empty rather than unset, to agree with the child's empty birthday in the booking; name and
    // date are what ties the two together.
    saved.birthdate = "";
    FrequentFlyerCache::getInstance()->writeData({saved});
    int posted = 0;
    auto screen = openCounting(o, posted);
    ASSERT_EQ(screen->dataTableView()->numberOfRowsInSection(0), 2);
    pickBirthday(0, "1990-05-17");
    // 2015-03-10 makes the child exactly 12 on the flight date, and 12 is already too old;
    // 2025-03-10 below makes it exactly 2, which is allowed.
    pickBirthday(1, bookingtest::shift(kBirthdayFlightDate, -12));
    EXPECT_EQ(next(), "儿童年龄必须大于2周岁（含）小于12周岁！");
    pickBirthday(1, bookingtest::shift(kBirthdayFlightDate, -2));
    EXPECT_EQ(next(), "");
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The refused attempt must not have posted, so two presses of the button leave a count of one.
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(child->birthday, bookingtest::shift(kBirthdayFlightDate, -2));
    const auto archive = FrequentFlyerCache::getInstance()->readData();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].birthdate, bookingtest::shift(kBirthdayFlightDate, -2));
    // The account saves end on their own; nobody waits for them.
    ASSERT_TRUE(d().waitUntil([] { return net::kit::OperationQueue::shared()->operationCount() == 0; }, 10));
}

// A saved passengers' file that refuses the date: the traveller is told, and the booking has the
// date and goes on to its submission all the same.
TEST_F(BirthdayStepTest, ADateTheFileRefusesIsToldAndTheSubmissionGoesOn) {
    auto o = sampleBooking();
    bookingtest::add(*o, {savedAdult()});
    ASSERT_TRUE(o->isMissBirthday());
    ASSERT_TRUE(FrequentFlyerCache::getInstance()->writeData({savedEntry()}));
    int posted = 0;
    openCounting(o, posted);
    pickBirthday(0, "1990-05-17");
    {
        // The disk is full only within this block, which ends before the archive is read back.
        // held() confirms the condition took effect, without which the alert would prove nothing.
        lanyu::testing::FullDisk full;
        ASSERT_TRUE(full.held());
        EXPECT_EQ(next(), "未能保存，请检查存储空间后重试");
    }
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ((*o->firstPassengers)[0]->birthday, "1990-05-17");
    const auto archive = FrequentFlyerCache::getInstance()->readData();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].birthdate, std::nullopt);
    // The account saves run on the shared queue and nothing above waits for them; letting them
    // finish keeps them from running on into the teardown.
    ASSERT_TRUE(d().waitUntil([] { return net::kit::OperationQueue::shared()->operationCount() == 0; }, 10));
}

// The list grows with its rows until the screen is full, then scrolls at a height of its own;
// the short screen (480 points, 460 usable before system version 7) fills sooner.
TEST_F(BirthdayStepTest, TheListScrollsOnceTheScreenIsFull) {
    struct Case {
        double screen;
        const char* system;
        int rows;
        double listHeight, nextY;
        bool scrolls;
    };
    // Rows are 44 high and the list starts at 48. Eight rows give 8 * 44 = 352, with the button 34
    // below at 434; nine would need 396, so the list stays at 366 and scrolls, with the button 25
    // below at 439. On the short screen 6 * 44 = 264 still fits, while seven rows need 308 and get
    // 275.
    const Case cases[] = {
        {568, "8.0", 8, 352, 434, false}, {568, "8.0", 9, 366, 439, true}, {568, "6.1", 9, 366, 439, true},
        {480, "8.0", 6, 264, 346, false}, {480, "8.0", 7, 275, 348, true}, {480, "6.1", 7, 275, 348, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + c.system + " " + std::to_string(c.rows));
        ui::Screen::setHeight(c.screen);
        ui::Device::setSystemVersion(c.system);
        auto o = sampleBooking();
        for (int i = 0; i < c.rows; ++i) bookingtest::add(*o, {bookingtest::domesticAdult("乘客" + std::to_string(i), "")});
        ASSERT_TRUE(o->isMissBirthday());
        auto screen = std::make_shared<BirthdayAddViewController>();
        screen->setOrderInfo(o);
        app->nav->push(screen, false);
        d().settle();
        const auto list = screen->dataTableView()->frame();
        EXPECT_EQ(list, ui::Rect(0, 48, 320, c.listHeight));
        EXPECT_EQ(screen->dataTableView()->isScrollEnabled(), c.scrolls);
        auto next = d().find("下一步"); // the button's title
        ASSERT_TRUE(next && next->superview()) << d().dump();
        EXPECT_EQ(next->superview()->frame(), ui::Rect(15, c.nextY, 290, 38));
        // The screen is removed before the next round, so that the search for the button cannot
        // meet the previous one.
        app->nav->popToRoot(false);
        d().settle();
    }
    // These settings are global; without the reset later tests would run on the last case's
    // 480-point screen and system 6.1.
    ui::Screen::reset();
    ui::Device::reset();
}

TEST_F(BirthdayStepTest, AgeRangesAtTheFlightDates) {
    const std::string out = kBirthdayFlightDate, back = "2027-06-10";
    auto oneWay = sampleBooking();
    auto roundTrip = bookingtest::booking(bookingtest::flight(out), bookingtest::flight(back));
    struct Case {
        std::shared_ptr<OrderInfo> booking;
        int type;
        std::string birthday;
        bool fits;
    };
    // Each limit is tried on both sides. On the round trip, 1956-06-10 is 70 on the way out but 71
    // on the return date and is refused, so the later flight counts; 1957-06-10 is 70 by then and
    // fits. Infants go by days: born 2027-02-28 is ten days old and fits, 2027-03-01 is nine and
    // does not. 730 days back is 2025-03-10, the same day that the child check accepts as two
    // years.
    const Case cases[] = {
        {oneWay, 1, bookingtest::shift(out, -12), true},      {oneWay, 1, bookingtest::shift(out, -12, 1), false},
        {oneWay, 1, bookingtest::shift(out, -70), true},      {oneWay, 1, bookingtest::shift(out, -71), false},
        {roundTrip, 1, bookingtest::shift(back, -71), false}, {roundTrip, 1, bookingtest::shift(back, -70), true},
        {oneWay, 2, bookingtest::shift(out, -2), true},       {oneWay, 2, bookingtest::shift(out, -12), false},
        {oneWay, 3, bookingtest::shift(out, 0, -10), true},   {oneWay, 3, bookingtest::shift(out, 0, -9), false},
        {oneWay, 3, bookingtest::shift(out, 0, -730), true},  {oneWay, 3, bookingtest::shift(out, 0, -731), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " born " + c.birthday);
        BirthdayAddViewController screen;
        screen.setOrderInfo(c.booking);
        const bool fits = c.type == 1   ? screen.clickFullAdultBirthday(c.birthday)
                          : c.type == 2 ? screen.clickFullChildBirthday(c.birthday)
                                        : screen.clickFullInfantBirthday(c.birthday);
        EXPECT_EQ(fits, c.fits);
    }
}

TEST_F(BirthdayStepTest, DescriptionTakesTwoLinesOutsideSimplifiedChinese) {
    for (const auto& [language, lines] :
         std::vector<std::pair<std::string, int>>{{"zh-Hans", 1}, {"en", 2}, {"ja", 2}, {"zh-Hant", 2}}) {
        SCOPED_TRACE(language);
        // The language is set before the screen is made, so its label is built for it; SetUp
        // returns to zh-Hans for the next test.
        InternationalUtil::setUserlanguage(language);
        auto screen = std::make_shared<BirthdayAddViewController>();
        screen->setOrderInfo(sampleBooking());
        app->nav->push(screen, false);
        d().settle();
        EXPECT_EQ(screen->birthdayAddDesLabel()->numberOfLines(), lines);
        app->nav->pop(false);
        d().settle();
    }
}

// The fill-in screen on the same manual clock: opened by the login, it shows its indicator a
// moment late, and not at all once the fares are in.
using FillInAfterLoginTest = BirthdayStepTest;
// The alias gives this case a suite name of its own while reusing the whole fixture.
TEST_F(FillInAfterLoginTest, LateIndicatorStaysAwayOnceTheFaresAreIn) {
    auto o = sampleBooking();
    bookingtest::add(*o, {savedAdult()});
    fillIn = std::make_shared<OrderInfoViewController>();
    fillIn->setOrderInfo(o);
    fillIn->setJumpFromLoginView(true);
    app->nav->push(fillIn, false);
    waitIdle();
    // Fares must be in before time moves; otherwise a missing indicator would not show that they
    // kept it away.
    ASSERT_FALSE(fillIn->orderInfo()->totalPrice.empty());
    // Time has to move for the late indicator to come due; without this step its absence would
    // prove nothing.
    d().advance(1);
    d().settle();
    EXPECT_FALSE(WaitHUD::shared()->backgroudView()) << d().dump();
}
} // namespace
