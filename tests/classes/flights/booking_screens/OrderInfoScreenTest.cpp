// The order fill-in screen through the UI driver, against the fake host's booking routes.
#include <atomic>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestResult.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/booking/ContactsViewController.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/booking/OrderRequest.h"
#include "classes/flights/booking/PassengerInfoCell.h"
#include "classes/flights/booking/PassengerInfoViewController.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/OrderDisplayViewController.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/sample/SamplePassengers.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/device/AddressBook.h"
#include "platform/foundation/Clock.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/classes/flights/booking_screens/BookingScreenSupport.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/AddressBookAccessCases.h"
#include "tests/support/SharedState.h"

namespace {
using hostsim::BookingHost;
using hostsim::Reply;

const BookingHost::KeyPair kOrderInfoPair = {"Bk1Qm2Xp9Wd4Rt6Yh3Nc8Vb5Zs", "Bo2Jw8Pe5Ku1Mx7Hq4Ta9Cd6Ry"};

class OrderInfoScreenTest : public httptest::HostTest {
protected:
    // Countdowns and delayed steps run on this clock, never on the wall clock.
    foundation::ScopedManualClock clock;
    void SetUp() override {
        HostTest::SetUp();
        passengers = hostsim::installPassengers(host, httptest::testKeys(), kOrderInfoPair);
        hostsim::installOrderRoutes(host, orders, httptest::testKeys(), kOrderInfoPair);
        bh = hostsim::installBooking(host, httptest::testKeys(), kOrderInfoPair, orders);
        InternationalUtil::setUserlanguage("zh-Hans");
        auto u = User::sharedInstance();
        u->setUserId("U7");
        u->setCustId("C7");
        u->setLoginId("13812345678");
        u->setRealName("张 三");
        u->setIsLoggedIn(true);
        device::AddressBook::reset();
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }
    void TearDown() override {
        screen.reset();
        app.reset();
        device::AddressBook::reset();
        lanyu::testing::dropShared<OrderInfo>();
        User::reset();
        HostTest::TearDown();
    }

    // A booking of the first bookable flight of the sample timetable, one adult on it.
    std::shared_ptr<OrderInfo> sampleBooking(bool withAdult = true) {
        auto o = bookingscreens::sampleFlightBooking("2027-03-10");
        if (o && withAdult) bookingtest::add(*o, {adult("张三", "110101199001010011")});
        return o;
    }

    static Passenger::Ptr adult(const std::string& name, const std::string& id) {
        auto p = bookingtest::domesticAdult(name, id);
        p->birthday = "1990-01-01";
        return p;
    }
    void open(std::shared_ptr<OrderInfo> o) {
        screen = std::make_shared<OrderInfoViewController>();
        screen->setOrderInfo(std::move(o));
        app->nav->push(screen, true);
        waitIdle();
    }
    void waitIdle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    std::string alertText() {
        EXPECT_TRUE(d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 10));
        auto a = ui::Application::shared().visibleAlert();
        return a ? a->message() : std::string();
    }
    // Reads the alert and dismisses it.
    std::string takeAlert() {
        auto text = alertText();
        EXPECT_TRUE(d().tapAlertButton(0)) << d().lastError();
        d().settle();
        return text;
    }
    void acceptTerms() {
        auto table = screen->orderInfoTableView();
        ASSERT_TRUE(d().scroll(table, 2000));
        auto sw = d().first<ui::Switch>();
        ASSERT_TRUE(sw) << d().dump();
        ASSERT_TRUE(d().tap(sw)) << d().lastError();
    }
    void book() {
        ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
        ASSERT_TRUE(d().tap("预  订")) << d().lastError() << d().dump();
        d().advance(0.2);
        d().settle();
    }
    // The saved passengers' picker from the fill-in screen; null when it did not open.
    std::shared_ptr<PassengerInfoViewController> openPicker() {
        EXPECT_TRUE(d().tap("添加乘机人")) << d().lastError();
        waitIdle();
        auto picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
        EXPECT_TRUE(picker) << d().dump();
        return picker;
    }
    // Numbered bag tags ("1份") and the contact's name typed over the account's.
    void fillBagsAndContact(const std::string& bags, const std::string& name) {
        ASSERT_TRUE(d().tap(d().find("编号行李牌 ￥20/件"))) << d().dump();
        ASSERT_TRUE(d().pickRow(bags)) << d().lastError();
        ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
        ASSERT_TRUE(d().clearText(d().findByTag(OrderInfoViewController::kNameTag))) << d().lastError();
        ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kNameTag), name)) << d().lastError();
        ASSERT_TRUE(d().pressReturn());
    }
    // The address book's picker from the contact header, once it lists 王小明.
    void openContactPicker() {
        ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
        ASSERT_TRUE(d().tap("通讯录"));
        ASSERT_TRUE(d().waitUntil([&] {
            d().settle();
            return d().find("王小明") != nullptr;
        }));
    }
    ui::testing::Driver& d() { return app->driver; }
    // What shows on the screen inside `root` (clipped rows hide what lies outside them).
    std::vector<std::shared_ptr<ui::View>> shownIn(const std::shared_ptr<ui::View>& root) {
        std::vector<std::shared_ptr<ui::View>> out;
        for (const auto& v : d().visibleViews())
            for (auto up = v; up; up = up->superview())
                if (up == root) {
                    out.push_back(v);
                    break;
                }
        return out;
    }
    // A separator line shown inside `root` at that frame of its row view.
    bool showsLine(const std::shared_ptr<ui::View>& root, ui::Rect frame) {
        for (const auto& v : shownIn(root))
            if (v->frame() == frame && v->backgroundColor() == ui::Color::rgb(200, 199, 204)) return true;
        return false;
    }
    std::shared_ptr<ui::ImageView> shownImage(const std::shared_ptr<ui::View>& root, const std::string& name) {
        for (const auto& v : shownIn(root))
            if (auto i = std::dynamic_pointer_cast<ui::ImageView>(v); i && i->imageName() == name) return i;
        return nullptr;
    }
    std::shared_ptr<ui::Label> shownLabel(const std::shared_ptr<ui::View>& root, const std::string& startingWith) {
        for (const auto& v : shownIn(root))
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text().rfind(startingWith, 0) == 0) return l;
        return nullptr;
    }
    // The button whose title reads the text.
    std::shared_ptr<ui::Button> buttonReading(const std::string& text) {
        for (const auto& v : d().findAll(text))
            for (auto up = v; up; up = up->superview())
                if (auto b = std::dynamic_pointer_cast<ui::Button>(up)) return b;
        return nullptr;
    }
    // The row view that holds a view reading the text (the cell's content view's child).
    std::shared_ptr<ui::View> rowViewOf(const std::shared_ptr<ui::View>& v) {
        for (auto up = v; up && up->superview(); up = up->superview())
            if (up->superview()->superview() && std::dynamic_pointer_cast<ui::TableViewCell>(up->superview()->superview()))
                return up;
        return nullptr;
    }

    hostsim::OrderStore orders;
    std::shared_ptr<hostsim::PassengerHost> passengers;
    std::shared_ptr<BookingHost> bh;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<OrderInfoViewController> screen;
};

TEST(OrderInfoRulesTest, PhoneNumbersAndBaggageCounts) {
    for (const auto& [text, phone] : std::vector<std::pair<std::string, bool>>{
             {"13812345678", true}, {"010123456789", true}, {"1381234567", false}, {"a@b.cn", false}, {"1381234567x", false}})
        EXPECT_EQ(OrderInfoViewController::isPhoneNum(text), phone) << text;
    struct Case {
        int n, first, second, wantFirst, wantSecond;
    };
    // A removal never raises a count nobody chose: 1 piece stays 1 when 3 travellers become 2.
    for (const auto& c : {Case{2, 3, 1, 2, 1}, Case{2, 1, 0, 1, 0}, Case{0, 2, 2, 0, 0}}) {
        int first = c.first, second = c.second;
        OrderInfoViewController::fitBagCounts(c.n, first, second);
        EXPECT_EQ(first, c.wantFirst);
        EXPECT_EQ(second, c.wantSecond);
    }
}

TEST_F(OrderInfoScreenTest, OpensWithFlightsTotalsPassengersAndMaskedContact) {
    open(sampleBooking());
    auto table = screen->orderInfoTableView();
    EXPECT_EQ(table->numberOfSections(), 5) << "the sample offers baggage by the piece";
    EXPECT_TRUE(d().find("订单填写"));
    EXPECT_FALSE(screen->orderInfo()->totalPrice.empty());
    EXPECT_TRUE(d().find("成人  张三")) << d().dump();
    EXPECT_TRUE(d().find("添加乘机人"));
    ASSERT_TRUE(d().scroll(table, 2000));
    auto phone = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(OrderInfoViewController::kPhoneTag));
    ASSERT_TRUE(phone) << d().dump();
    EXPECT_EQ(phone->text(), "138****5678");
    EXPECT_EQ(screen->contactorPhone(), "13812345678");
    EXPECT_EQ(screen->orderInfo()->booker->workTel, "13812345678");
}

// The flight row: its leg's icon, a long flight number on two lines; the booking button's look.
TEST_F(OrderInfoScreenTest, FlightRowAndBookingButton) {
    auto o = sampleBooking();
    o->fromFlight->NO0 = "LY1234567";
    open(o);
    auto number = std::dynamic_pointer_cast<ui::Label>(d().find("LY1234567"));
    ASSERT_TRUE(number) << d().dump();
    EXPECT_EQ(number->numberOfLines(), 2);
    bool legIcon = false;
    for (const auto& v : d().visibleViews())
        if (auto i = std::dynamic_pointer_cast<ui::ImageView>(v); i && i->image() && i->image()->name() == "flight_go.png")
            legIcon = true;
    EXPECT_TRUE(legIcon) << d().dump();
    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
    std::shared_ptr<ui::Button> book;
    for (const auto& v : d().visibleViews())
        if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->currentTitle() == "预  订") book = b;
    ASSERT_TRUE(book) << d().dump();
    EXPECT_TRUE(book->titleLabel()->font().bold);
    EXPECT_EQ(book->titleLabel()->font().size, 18);
}

// One way: one flight row with the totals and a full-width closing line. Round trip: the
// first row, 95 high, ends in the dotted line inside the row and carries no totals; the second
// carries them and closes with the full-width line. An overnight flight reads "+1" in its row.
TEST_F(OrderInfoScreenTest, OneWayAndRoundTripFlightRows) {
    for (const bool roundTrip : {false, true}) {
        SCOPED_TRACE(roundTrip ? "round trip" : "one way");
        auto o = roundTrip ? bookingscreens::sampleRoundTripBooking("2027-03-10", "2027-03-14") : sampleBooking(false);
        ASSERT_TRUE(o);
        o->fromFlight->takeoffTime = "23:30";
        o->fromFlight->arrivalTime = "01:10";
        if (roundTrip) {
            o->toFlight->takeoffTime = "08:00";
            o->toFlight->arrivalTime = "10:05";
        }
        open(o);
        auto table = screen->orderInfoTableView();
        const int rows = roundTrip ? 2 : 1;
        ASSERT_EQ(table->numberOfRowsInSection(0), rows);
        const double tall = table->rectForRow({0, rows - 1}).height();
        EXPECT_EQ(tall, 123) << "simplified Chinese in yuan";

        auto first = table->cellForRow({0, 0});
        ASSERT_TRUE(first);
        const double firstHeight = table->rectForRow({0, 0}).height();
        EXPECT_EQ(firstHeight, roundTrip ? 95 : tall);
        EXPECT_TRUE(shownLabel(first, "+1")) << "the overnight flight's row";
        EXPECT_EQ(shownLabel(first, "机票价格") != nullptr, !roundTrip);
        EXPECT_EQ(shownLabel(first, "机建/燃油费") != nullptr, !roundTrip);
        if (roundTrip) {
            auto dotted = shownImage(first, "new_xian_dotted1.png");
            ASSERT_TRUE(dotted) << "the dotted line shows inside the 95-point row";
            EXPECT_EQ(dotted->frame(), ui::Rect(11, firstHeight - 1, 298, 1));
            EXPECT_FALSE(showsLine(first, ui::Rect(0, firstHeight - 1, 320, 1)));

            auto second = table->cellForRow({0, 1});
            ASSERT_TRUE(second);
            EXPECT_TRUE(shownLabel(second, "机票价格")) << "the totals stand under the last flight";
            EXPECT_TRUE(shownLabel(second, "机建/燃油费"));
            EXPECT_FALSE(shownLabel(second, "+1"));
            EXPECT_TRUE(shownImage(second, "flight_back.png"));
            EXPECT_TRUE(showsLine(second, ui::Rect(0, tall - 1, 320, 1)));
            EXPECT_FALSE(shownImage(second, "new_xian_dotted1.png"));
        } else {
            EXPECT_TRUE(showsLine(first, ui::Rect(0, tall - 1, 320, 1)));
            EXPECT_FALSE(shownImage(first, "new_xian_dotted1.png"));
        }
        ASSERT_TRUE(d().back());
        d().settle();
    }
}

// The passengers' and the contact's rows: headers underlined at y 56, a passenger row with its
// red badge, arrow and inset line, the add row with its plus and full line, the contact header
// with its icon, and the contact fields' inset lines.
TEST_F(OrderInfoScreenTest, PassengerAndContactRowsDrawTheirIconsAndLines) {
    auto o = sampleBooking();
    open(o);
    auto header = rowViewOf(d().find("乘机人"));
    ASSERT_TRUE(header) << d().dump();
    EXPECT_TRUE(showsLine(header, ui::Rect(0, 56, 320, 1)));

    std::shared_ptr<ui::Label> badge;
    for (const auto& v : d().findAll("删除"))
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) badge = l;
    ASSERT_TRUE(badge) << d().dump();
    EXPECT_EQ(badge->font(), ui::Font::boldSystem(14));
    EXPECT_EQ(badge->textColor(), ui::Color::white());
    EXPECT_EQ(badge->backgroundColor(), ui::Color::red());
    EXPECT_EQ(badge->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(badge->frame(), ui::Rect(0, 0, 35, 24));
    ASSERT_TRUE(badge->superview());
    EXPECT_EQ(badge->superview()->frame(), ui::Rect(15, 9, 54, 24)) << "in its wider clear button";
    auto passengerRow = rowViewOf(badge);
    EXPECT_TRUE(shownImage(passengerRow, "arrow_common.png"));
    EXPECT_TRUE(showsLine(passengerRow, ui::Rect(15, 43, 305, 1)));

    auto addRow = rowViewOf(d().find("添加乘机人"));
    ASSERT_TRUE(addRow);
    auto plus = shownImage(addRow, "orderPlus.png");
    ASSERT_TRUE(plus) << d().dump();
    EXPECT_EQ(plus->frame().size, ui::Size(12, 12));
    EXPECT_EQ(plus->frame().origin.x, 110);
    EXPECT_TRUE(showsLine(addRow, ui::Rect(0, 43, 320, 1)));

    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
    auto contactHeader = rowViewOf(d().find("联系人"));
    ASSERT_TRUE(contactHeader) << d().dump();
    auto icon = shownImage(contactHeader, "Order_Contacts.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->frame().size, ui::Size(22, 22));
    EXPECT_EQ(icon->frame().origin.x, 225);
    EXPECT_TRUE(showsLine(contactHeader, ui::Rect(0, 56, 320, 1)));
    auto book = buttonReading("通讯录");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->titleLabel()->font(), ui::Font::boldSystem(16));
    for (int tag : {OrderInfoViewController::kNameTag, OrderInfoViewController::kPhoneTag}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(showsLine(rowViewOf(d().findByTag(tag)), ui::Rect(15, 43, 305, 1)));
    }

    // A finger on the badge lands on its clear button, which removes the passenger.
    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), -2000));
    ASSERT_TRUE(d().tap("删除")) << d().lastError();
    EXPECT_TRUE(o->firstPassengers->empty());
    EXPECT_FALSE(d().find("删除"));
}

TEST_F(OrderInfoScreenTest, BaggageNeedsPassengersAndFollowsRemovals) {
    open(sampleBooking(false));
    ASSERT_TRUE(d().tap(d().find("编号行李牌 ￥20/件"))) << d().dump();
    EXPECT_EQ(takeAlert(), "请先添加乘机人");
    d().back();
    d().settle();

    auto o = sampleBooking(false);
    bookingtest::add(*o, {adult("张三", "110101199001010011"), adult("李四", "110101199001010038"),
                          bookingtest::domesticChild("张小明", 3, bookingtest::shift("2027-03-10", -1))});
    open(o);
    ASSERT_TRUE(d().tap(d().find("编号行李牌 ￥20/件"))) << d().dump();
    ASSERT_TRUE(d().pickRow("2份")) << d().lastError() << d().dump();
    EXPECT_EQ(screen->numFirstBagCount(), 2);
    EXPECT_TRUE(d().find("买2份"));
    // Removing the infant changes nothing; removing an adult lowers the count.
    ASSERT_TRUE(d().tap(d().findByTag(2))) << d().dump();
    EXPECT_EQ(screen->numFirstBagCount(), 2);
    ASSERT_TRUE(d().tap(d().findByTag(1)));
    EXPECT_EQ(screen->numFirstBagCount(), 1);
    EXPECT_EQ(o->firstPassengers->size(), 1u);
    EXPECT_EQ(OrderInfo::getInstance()->adultNum, 1);
}

// The terms row closes with a line inset by 15 over the code row, across the screen without
// it, and has its switch further left before version 7; the code row's get-code button lies on
// the blue picture and the row closes across.
TEST_F(OrderInfoScreenTest, TermsAndCodeRowsCloseWithTheirLines) {
    struct Case {
        const char* restriction;
        const char* version;
        ui::Point switchAt; // the switch keeps its own size
    };
    for (const auto& c : std::vector<Case>{{"0", "6.1", {230, 8}}, {"1", "7.0", {250, 6}}}) {
        const bool codeRow = std::string(c.restriction) == "1";
        SCOPED_TRACE(c.restriction);
        bh->setRestriction("U7", c.restriction);
        ui::Device::setSystemVersion(c.version);
        open(sampleBooking());
        ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
        auto terms = rowViewOf(d().find("我已经阅读并接受"));
        ASSERT_TRUE(terms) << d().dump();
        auto sw = d().first<ui::Switch>();
        ASSERT_TRUE(sw);
        EXPECT_EQ(sw->frame().origin, c.switchAt);
        EXPECT_EQ(showsLine(terms, ui::Rect(15, 43, 305, 1)), codeRow);
        EXPECT_EQ(showsLine(terms, ui::Rect(0, 43, 320, 1)), !codeRow);
        if (codeRow) {
            auto code = rowViewOf(d().findByTag(OrderInfoViewController::kCodeTag));
            ASSERT_TRUE(code);
            EXPECT_TRUE(showsLine(code, ui::Rect(0, 43, 320, 1)));
            auto get = buttonReading("获取验证码");
            ASSERT_TRUE(get && get->currentBackgroundImage());
            EXPECT_EQ(get->currentBackgroundImage()->name(), "btnBlueBg.png");
        } else {
            EXPECT_FALSE(d().findByTag(OrderInfoViewController::kCodeTag));
        }
        ASSERT_TRUE(d().back());
        d().settle();
    }
}

// The baggage rows of a round trip: the icon, the offer on one line of 15 points, or on two of
// 13 points in Japanese and English (taller before version 7), the arrow, and lines inset under
// the outbound row and across under the return one. The piece picker's rows are bold labels.
TEST_F(OrderInfoScreenTest, BaggageRowsAndPickerRowsByLanguage) {
    struct Case {
        const char* language;
        const char* version;
        ui::Rect text;
        double size;
        int lines;
    };
    const std::vector<Case> cases = {
        {"zh-Hans", "7.0", {52, 11, 235, 20}, 15, 1},
        {"en", "7.0", {52, 8, 190, 32}, 13, 2},
        {"ja", "7.0", {52, 8, 170, 32}, 13, 2},
        {"en", "6.1", {52, 4, 190, 38}, 13, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.version);
        InternationalUtil::setUserlanguage(c.language);
        ui::Device::setSystemVersion(c.version);
        auto o = bookingscreens::sampleRoundTripBooking("2027-03-10", "2027-03-14");
        ASSERT_TRUE(o);
        bookingtest::add(*o, {adult("张三", "110101199001010011")});
        open(o);
        auto table = screen->orderInfoTableView();
        ASSERT_EQ(table->numberOfRowsInSection(2), 3) << "both legs offer pieces";
        ASSERT_TRUE(d().scroll(table, table->rectForRow({2, 0}).y()));
        for (int row : {1, 2}) {
            SCOPED_TRACE(row);
            auto cell = table->cellForRow({2, row});
            ASSERT_TRUE(cell);
            auto icon = shownImage(cell, "Order_Baggage.png");
            ASSERT_TRUE(icon) << d().dump();
            EXPECT_EQ(icon->frame(), ui::Rect(17, 8, 28, 28));
            EXPECT_TRUE(shownImage(cell, "arrow_common.png"));
            std::shared_ptr<ui::Label> text;
            for (const auto& v : shownIn(cell))
                if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->frame().x() == 52) text = l;
            ASSERT_TRUE(text);
            EXPECT_EQ(text->frame(), c.text);
            EXPECT_EQ(text->font(), ui::Font::system(c.size));
            EXPECT_EQ(text->numberOfLines(), c.lines);
            EXPECT_TRUE(showsLine(cell, row == 1 ? ui::Rect(15, 43, 305, 1) : ui::Rect(0, 43, 320, 1)));
        }
        ASSERT_TRUE(d().selectRow(table, 2, 1)) << d().lastError();
        auto picker = d().first<ui::PickerView>();
        ASSERT_TRUE(picker) << d().dump();
        EXPECT_TRUE(picker->showsSelectionIndicator());
        auto label = std::dynamic_pointer_cast<ui::Label>(picker->rowView(1, 0));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), picker->titleForRow(1, 0));
        EXPECT_EQ(label->font(), ui::Font::boldSystem(18));
        EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(label->backgroundColor(), ui::Color::clear());
        ASSERT_TRUE(d().pickRow(picker, 0, 1));
        d().settle();
        ASSERT_TRUE(d().back());
        d().settle();
    }
}

TEST_F(OrderInfoScreenTest, TermsAreAskedForAfterTheRules) {
    open(sampleBooking());
    book();
    EXPECT_EQ(takeAlert(), "请选择同意条款后继续！");
    EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty());
}

// A traveller whose document already holds a paid ticket on the flight is refused a second one:
// the form says the host's reason and stays as filled, and no order is filed.
TEST_F(OrderInfoScreenTest, ADocumentAlreadyFlyingOnTheFlightIsRefusedWithTheHostsReason) {
    open(sampleBooking());
    acceptTerms();
    book();
    waitIdle();
    auto display = std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController());
    ASSERT_TRUE(display) << d().dump();
    const std::string user = User::sharedInstance()->userId();
    ASSERT_TRUE(orders.markPaid(user, display->orderNo()));

    // The same traveller again.
    open(sampleBooking());
    acceptTerms();
    book();
    waitIdle();
    EXPECT_EQ(takeAlert(), "同一证件号码不能在同一航班重复预订，请检查乘机人信息");
    EXPECT_EQ(app->nav->topViewController(), screen);
    EXPECT_TRUE(orders.list(user, 0).empty()) << "nothing filed";
    ASSERT_EQ(screen->passengerArray().size(), 1u);
    EXPECT_EQ(screen->passengerArray()[0]->name, "张三");
}

TEST_F(OrderInfoScreenTest, SuccessClearsTheBookingAndShowsTheConfirmation) {
    auto o = sampleBooking();
    open(o);
    acceptTerms();
    book();
    waitIdle();
    auto display = std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController());
    ASSERT_TRUE(display) << d().dump();
    EXPECT_FALSE(display->orderNo().empty());
    EXPECT_FALSE(o->firstPassengers && !o->firstPassengers->empty());
    EXPECT_EQ(screen->numFirstBagCount(), 0);
}

TEST_F(OrderInfoScreenTest, DuplicateOrderRefusalOpensTheOrderList) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        open(sampleBooking());
        acceptTerms();
        book();
        waitIdle();
    }
    EXPECT_FALSE(alertText().empty());
    ASSERT_TRUE(d().tapAlertButton(0));
    d().settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<AirOrderListViewController>(app->nav->topViewController())) << d().dump();
}

TEST_F(OrderInfoScreenTest, SmsCodeIsSentCountedDownAndChecked) {
    bh->setRestriction("U7", "1");
    open(sampleBooking());
    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
    ASSERT_TRUE(d().find("验证码")) << d().dump();
    ASSERT_TRUE(d().clearText(d().findByTag(OrderInfoViewController::kPhoneTag)));
    ASSERT_TRUE(d().pressReturn());
    ASSERT_TRUE(d().tap("获取验证码"));
    EXPECT_EQ(takeAlert(), "手机号码不能为空");

    ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kPhoneTag), "1381234"));
    ASSERT_TRUE(d().pressReturn());
    ASSERT_TRUE(d().tap("获取验证码"));
    waitIdle();
    EXPECT_EQ(takeAlert(), "手机号码格式有误！");

    ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kPhoneTag), "5678"));
    ASSERT_TRUE(d().pressReturn());
    ASSERT_TRUE(d().tap("获取验证码"));
    waitIdle();
    EXPECT_NE(takeAlert().find("验证码已发送"), std::string::npos);
    d().advance(1);
    auto counting = std::dynamic_pointer_cast<ui::Button>(d().find("获取验证码"));
    EXPECT_FALSE(counting) << "the button shows the seconds left";
    EXPECT_TRUE(d().find("59 秒") || d().find("58 秒")) << d().dump();
    d().advance(61);
    EXPECT_TRUE(d().find("获取验证码"));

    acceptTerms();
    ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kCodeTag), "000000"));
    ASSERT_TRUE(d().pressReturn());
    book();
    waitIdle();
    EXPECT_EQ(takeAlert(), "手机验证未成功，请重试！");

    ASSERT_TRUE(d().clearText(d().findByTag(OrderInfoViewController::kCodeTag)));
    ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kCodeTag), BookingHost::kSampleSmsCode));
    ASSERT_TRUE(d().pressReturn());
    book();
    waitIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController())) << d().dump();
}

// A code check whose "ifSuccess" is not a text (15 bytes over plain HTTP, as a hostile network may
// answer) is a failed check: the booking stops with the check's text and nothing is ordered.
TEST_F(OrderInfoScreenTest, WrongTypedSmsCheckReplyFailsTheCheck) {
    using nlohmann::json;
    bh->setRestriction("U7", "1");
    for (const json& v : {json(1), json(true), json(nullptr), json::array({"Y"}), json({{"a", 1}})}) {
        const json reply = {{"ifSuccess", v}};
        SCOPED_TRACE(reply.dump());
        host.route("POST", BookingHost::kCheckCodePath,
                   [text = reply.dump()](const hostsim::Request&) { return Reply::text(200, text); });
        open(sampleBooking());
        acceptTerms();
        ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kCodeTag), BookingHost::kSampleSmsCode));
        ASSERT_TRUE(d().pressReturn());
        book();
        waitIdle();
        EXPECT_EQ(takeAlert(), "手机验证未成功，请重试！");
        EXPECT_EQ(app->nav->topViewController(), screen);
        EXPECT_EQ(host.requestsTo(BookingHost::kCheckCodePath).size(), 1u);
        EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty());
        app->nav->popToRoot(false);
        d().settle();
        host.clearRequests();
    }
}

// Editing a contact row or the SMS code moves the list to a fixed distance from its end and
// raises the view by the row, by system version and screen; "完成" over the number pad, or the
// return key of the code, puts the view back under the bar.
TEST_F(OrderInfoScreenTest, ContactRowsShiftTheViewBySystemVersion) {
    struct Case {
        const char* system;
        double screen;
        double contactTop, contactFromEnd, codeTop, codeFromEnd, rest;
    };
    const Case cases[] = {
        {"8.0", 568, -60, 508, -60, 508, 64},
        {"8.0", 480, -60, 468, -60, 420, 64},
        {"6.1", 568, -75, 416, -120, 416, 0},
    };
    bh->setRestriction("U7", "1"); // the SMS code row shows
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.screen));
        screen.reset();
        app.reset(); // a fresh window of the screen's size
        ui::Application::tearDown();
        ui::Device::setSystemVersion(c.system);
        ui::Screen::setHeight(c.screen);
        app = std::make_unique<lanyu::testing::ScreenHost>();
        open(sampleBooking());
        auto table = screen->orderInfoTableView();
        const auto expectShift = [&](double top, double fromEnd) {
            EXPECT_EQ(screen->view()->frame(), ui::Rect(0, top, 320, c.screen - 64));
            EXPECT_EQ(table->contentOffset().y, table->contentSize().height - fromEnd);
        };
        ASSERT_TRUE(d().scroll(table, 2000));
        ASSERT_TRUE(d().tap(d().findByTag(OrderInfoViewController::kNameTag))) << d().lastError();
        expectShift(c.contactTop, c.contactFromEnd);
        EXPECT_TRUE(screen->doneBtn()->isHidden());

        ASSERT_TRUE(d().pressReturn()); // on to the phone, a number pad
        expectShift(c.contactTop, c.contactFromEnd);
        EXPECT_FALSE(screen->doneBtn()->isHidden());
        ASSERT_TRUE(d().tap("完成")) << d().lastError() << d().dump();
        d().settle();
        EXPECT_EQ(screen->view()->frame(), ui::Rect(0, c.rest, 320, c.screen - 64));
        EXPECT_TRUE(screen->doneBtn()->isHidden());

        ASSERT_TRUE(d().tap(d().findByTag(OrderInfoViewController::kCodeTag))) << d().lastError();
        expectShift(c.codeTop, c.codeFromEnd);
        ASSERT_TRUE(d().pressReturn());
        d().settle();
        EXPECT_EQ(screen->view()->frame(), ui::Rect(0, c.rest, 320, c.screen - 64));
    }
    ui::Device::reset();
    ui::Screen::reset();
}

TEST_F(OrderInfoScreenTest, AnOffScreenMemoryWarningRebuildsFillInAndPickerWithWhatWasEntered) {
    hostsim::fillSamplePassengerLists(*passengers);
    hostsim::fillSamplePassengers(*passengers);
    User::sharedInstance()->setUserId("U1001");
    bh->setRestriction("U1001", "1"); // the SMS code row shows
    auto o = sampleBooking(false);
    open(o);
    const auto fareQueries = host.requestsTo(OrderRequest::kPricePath).size();
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(d().selectRow(picker->passengerTableView(), 0, 0));
    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    waitIdle();
    fillBagsAndContact("1份", "李雷");
    ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kCodeTag), "123456")) << d().lastError() << d().dump();
    ASSERT_TRUE(d().pressReturn());

    // The picker opens again; both lie off screen under a third screen when memory runs short.
    ASSERT_TRUE(d().tap("添加乘机人"));
    waitIdle();
    picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
    ASSERT_TRUE(picker);
    app->nav->push(std::make_shared<ui::ViewController>(), false);
    d().settle();
    ui::Application::shared().simulateMemoryWarning();
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(picker->isViewLoaded());
    app->nav->pop(false);
    waitIdle();
    ASSERT_TRUE(picker->isViewLoaded());
    EXPECT_EQ(picker->selectedFrequentFlyerArr().size(), 1u) << "the tick stays";
    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    waitIdle();
    EXPECT_EQ(app->nav->topViewController(), screen);
    EXPECT_EQ(screen->passengerArray().size(), 1u);
    EXPECT_EQ(screen->numFirstBagCount(), 1);
    EXPECT_EQ(screen->contactorName(), "李雷");
    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
    auto code = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(OrderInfoViewController::kCodeTag));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->text(), "123456");
    EXPECT_EQ(host.requestsTo(OrderRequest::kPricePath).size(), fareQueries) << "no second fare query";
}

// A requirement the host did not give (a refusal, an error page, a dropped connection) is not
// "no check": the booking stops with the network text and the requirement is asked again.
TEST_F(OrderInfoScreenTest, UnknownSmsRequirementNeverBooks) {
    const std::vector<std::pair<Reply, std::string>> cases = {{Reply::json({{"ifSuccess", "N"}}), "110101199001010011"},
                                                               {Reply::status(500), "110101199001010038"},
                                                               {Reply::closeWithoutReply(), "110101199001010058"}};
    for (const auto& [failed, cardNo] : cases) {
        auto asked = std::make_shared<std::atomic<int>>(0);
        host.route("POST", BookingHost::kRestrictPath, [asked, failed](const hostsim::Request&) {
            return ++*asked == 1 ? failed : Reply::json({{"ifSuccess", "Y"}, {"flag", "0"}});
        });
        auto o = sampleBooking(false);
        bookingtest::add(*o, {adult("张三", cardNo)});
        open(o);
        acceptTerms();
        book();
        waitIdle();
        EXPECT_EQ(takeAlert(), RequestResult::networkMessage());
        EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty());
        EXPECT_EQ(*asked, 2) << "the requirement is asked again";
        book();
        waitIdle();
        EXPECT_TRUE(std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController())) << d().dump();
        app->nav->popToRoot(false);
        d().settle();
        host.clearRequests();
    }
}

// What is typed counts even when the field is still being edited as the traveller books; the
// number pad's bar goes with the keyboard and is not left over the next screen.
TEST_F(OrderInfoScreenTest, TextBeingTypedCountsWhenBooking) {
    auto doneBar = [&] {
        for (const auto& v : d().visibleViews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->currentTitle() == "完成") return true;
        return false;
    };
    // Books with the keyboard still up: "预  订" is in sight, nothing scrolls.
    auto bookWhileTyping = [&] {
        ASSERT_TRUE(d().tap("预  订")) << d().lastError() << d().dump();
        d().advance(0.2);
        d().settle();
        waitIdle();
    };
    struct Case {
        std::string flag, phone, cardNo;
    };
    for (const auto& c : {Case{"1", "13900001111", "110101199001010011"}, Case{"0", "13900002222", "110101199001010038"}}) {
        SCOPED_TRACE(c.flag);
        bh->setRestriction("U7", c.flag);
        auto o = sampleBooking(false);
        bookingtest::add(*o, {adult("张三", c.cardNo)});
        open(o);
        acceptTerms();
        ASSERT_TRUE(d().clearText(d().findByTag(OrderInfoViewController::kPhoneTag)));
        ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kPhoneTag), c.phone));
        EXPECT_TRUE(doneBar()) << d().dump();
        if (c.flag == "1") {
            ASSERT_TRUE(d().tap("获取验证码"));
            waitIdle();
            EXPECT_NE(takeAlert().find("验证码已发送"), std::string::npos);
            ASSERT_TRUE(d().type(d().findByTag(OrderInfoViewController::kCodeTag), BookingHost::kSampleSmsCode));
        }
        bookWhileTyping();
        ASSERT_TRUE(std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController())) << d().dump();
        EXPECT_FALSE(doneBar()) << d().dump();
        const auto filed = orders.list("U7", 0);
        EXPECT_TRUE(std::any_of(filed.begin(), filed.end(),
                                [&](const auto& order) { return order.value("workTel", "") == c.phone; }));
        app->nav->popToRoot(false);
        d().settle();
    }
}

// Without baggage by the piece the section is not there; the contact follows the passengers.
TEST_F(OrderInfoScreenTest, NoBaggageOfferNoBaggageSection) {
    auto booking = bh;
    host.route("POST", BookingHost::kProductsPath, [booking](const hostsim::Request& r) {
        auto reply = booking->products(r);
        auto body = nlohmann::json::parse(reply.body);
        body["XProdQueryDTORes"].erase("firstNumBagList");
        body["XProdQueryDTORes"].erase("secondNumBagList");
        return Reply::json(body);
    });
    open(sampleBooking());
    EXPECT_EQ(screen->orderInfoTableView()->numberOfSections(), 4);
    EXPECT_FALSE(d().find("按件行李")) << d().dump();
    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
    EXPECT_TRUE(d().find("联系人"));
}

// A fare the host no longer sells sends the traveller to the orders; any other refusal back.
TEST_F(OrderInfoScreenTest, FareRefusalsLeadToTheOrdersOrBack) {
    struct Case {
        std::string cabin;
        Reply reply;
        bool toOrders;
    };
    const std::vector<Case> cases = {
        {"ZZ", Reply(), true},
        {"", Reply::json({{"statusCode", "N"}, {"statusDescription", "系统繁忙"}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toOrders);
        if (!c.reply.body.empty()) host.route("POST", BookingHost::kPricePath, c.reply);
        auto o = sampleBooking();
        if (!c.cabin.empty()) o->fromFlight->chooseCabin->cabinName = c.cabin;
        open(o);
        EXPECT_EQ(takeAlert(), c.toOrders ? "航班信息已变更，请重新查询" : "系统繁忙");
        d().settle();
        if (c.toOrders)
            EXPECT_TRUE(std::dynamic_pointer_cast<AirOrderListViewController>(app->nav->topViewController())) << d().dump();
        else
            EXPECT_NE(app->nav->topViewController(), screen) << d().dump();
        app->nav->popToRoot(false);
        d().settle();
    }
}

// Requirement 2 stops every booking with the code refusal, before any code is checked.
TEST_F(OrderInfoScreenTest, SmsRequirementTwoRefusesTheBooking) {
    bh->setRestriction("U7", "2");
    open(sampleBooking());
    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
    EXPECT_TRUE(d().find("验证码")) << "the code row shows";
    acceptTerms();
    book();
    waitIdle();
    EXPECT_EQ(takeAlert(), "验证码输入错误，请重新输入！");
    EXPECT_TRUE(host.requestsTo(BookingHost::kCheckCodePath).empty());
    EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty());
}

// In English the countdown reads "59 s".
TEST_F(OrderInfoScreenTest, EnglishCountdownReadsSeconds) {
    InternationalUtil::setUserlanguage("en");
    bh->setRestriction("U7", "1");
    open(sampleBooking());
    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), 2000));
    ASSERT_TRUE(d().tap("Get code")) << d().lastError() << d().dump();
    waitIdle();
    takeAlert();
    d().advance(1);
    EXPECT_TRUE(d().find("59 s")) << d().dump();
}

TEST_F(OrderInfoScreenTest, ContactComesFromTheAddressBook) {
    device::AddressBook::setPeople({{"小明", "", "王", {"(010) 8888-\xC2\xA0" "1234"}}, {"", "", "", {}}});
    open(sampleBooking());
    openContactPicker();
    EXPECT_TRUE(d().find("无姓名"));
    ASSERT_TRUE(d().selectRow("王小明")) << d().lastError();
    EXPECT_EQ(screen->contactorName(), "王小明");
    EXPECT_EQ(screen->contactorPhone(), "01088881234");
}

// The contact picker draws its own lines: none of the list's, the index clear from version 7
// on, grey headers with the initial in dark grey between lines at y 0 and 22, and rows closed
// by an inset line, or one across under the last row of a letter.
TEST_F(OrderInfoScreenTest, ContactPickerDrawsItsOwnLines) {
    device::AddressBook::setPeople({{"小明", "", "王", {"1"}}, {"五", "", "王", {"2"}}, {"", "", "", {}}});
    for (const auto& [version, clearIndex] : std::vector<std::pair<std::string, bool>>{{"6.1", false}, {"7.0", true}}) {
        SCOPED_TRACE(version);
        ui::Device::setSystemVersion(version);
        open(sampleBooking());
        openContactPicker();
        auto list = d().first<ui::TableView>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->separatorColor(), ui::Color::clear());
        EXPECT_EQ(list->sectionIndexBackgroundColor() == ui::Color::clear(), clearIndex);
        ASSERT_EQ(list->sectionIndexTitles(), (std::vector<std::string>{"#", "W"}));
        auto header = list->headerViewForSection(1);
        ASSERT_TRUE(header);
        auto initial = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(10));
        ASSERT_TRUE(initial);
        EXPECT_EQ(initial->text(), "W");
        EXPECT_EQ(initial->textColor(), ui::Color::darkGray());
        EXPECT_EQ(initial->font(), ui::Font::system(13));
        EXPECT_TRUE(showsLine(header, ui::Rect(0, 0, 320, 1)));
        EXPECT_TRUE(showsLine(header, ui::Rect(0, 22, 320, 1)));
        EXPECT_TRUE(showsLine(list->cellForRow({1, 0}), ui::Rect(15, 43, 305, 1)));
        EXPECT_TRUE(showsLine(list->cellForRow({1, 1}), ui::Rect(0, 43, 320, 1)));
        EXPECT_TRUE(showsLine(list->cellForRow({0, 0}), ui::Rect(0, 43, 320, 1)));
        ASSERT_TRUE(d().back());
        d().settle();
        ASSERT_TRUE(d().back());
        d().settle();
    }
}

// Before system 6 the address book has no permission: the picker lists everybody without a
// prompt, whatever the traveller would have answered; from 6 on the prompt comes first.
TEST_F(OrderInfoScreenTest, ContactPickerAsksForAccessFromSystemSixOn) {
    for (const auto& c : lanyu::testing::kAddressBookAccessCases) {
        SCOPED_TRACE(c.system);
        ui::Device::setSystemVersion(c.system);
        device::AddressBook::reset();
        device::AddressBook::setPeople({{"小明", "", "王", {"1"}}});
        device::AddressBook::setUserAllows(c.userAllows);
        open(sampleBooking());
        openContactPicker();
        EXPECT_EQ(device::AddressBook::accessRequests(), c.prompts);
        ASSERT_TRUE(d().selectRow("王小明")) << d().lastError();
        EXPECT_EQ(screen->contactorPhone(), "1");
        ASSERT_TRUE(d().back());
        d().settle();
    }
    ui::Device::reset();
}

TEST(ContactsRecordsTest, InitialsAndOrder) {
    const auto list = ContactsViewController::useAddressBook(
        {{"alice", "", "", {"1", "2"}}, {"小明", "", "王", {}}, {"", "", "9lives", {}}});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].personNameFirstLetter, "#");
    EXPECT_EQ(list[1].personNameFirstLetter, "A");
    EXPECT_EQ(list[1].phone, "1");
    EXPECT_EQ(list[2].name, "王小明");
    EXPECT_EQ(list[2].personNameFirstLetter, "W");
}
} // namespace

namespace {
// The picker lists the account's saved passengers by letter (王 before 张); the order takes them
// in the order they were ticked, and a passenger ticked, unticked and ticked again once.
TEST_F(OrderInfoScreenTest, PickerTicksSavedPassengersInOrder) {
    hostsim::fillSamplePassengerLists(*passengers);
    hostsim::fillSamplePassengers(*passengers);
    User::sharedInstance()->setUserId("U1001");
    auto o = sampleBooking(false);
    open(o);
    ASSERT_TRUE(d().tap("添加乘机人"));
    waitIdle();
    auto picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
    ASSERT_TRUE(picker) << d().dump();
    auto table = picker->passengerTableView();
    ASSERT_EQ(table->numberOfSections(), 2) << d().dump();
    auto nameAt = [&](int section, int row) {
        auto cell = std::dynamic_pointer_cast<PassengerInfoCell>(table->cellForRow({section, row}));
        return cell ? cell->nameLabel->text() : std::string();
    };
    EXPECT_EQ(nameAt(0, 0), "王小雨");
    EXPECT_EQ(nameAt(1, 0), "张晓岚");
    EXPECT_EQ(nameAt(1, 1), "张国华");
    for (const char* name : {"张晓岚", "张国华", "王小雨", "张晓岚", "张晓岚"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(d().selectRow(name)) << d().lastError() << d().dump();
    }
    ASSERT_EQ(picker->selectedFrequentFlyerArr().size(), 3u);
    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    d().settle();
    EXPECT_EQ(app->nav->topViewController(), screen);
    ASSERT_TRUE(o->firstPassengers);
    std::vector<std::string> names;
    for (const auto& p : *o->firstPassengers) names.push_back(p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"张国华", "王小雨", "张晓岚"}));
    ASSERT_EQ(screen->passengerArray().size(), 3u);
    EXPECT_EQ(screen->passengerArray()[0]->name, "张国华");
    EXPECT_TRUE(d().find("成人  张国华")) << d().dump();
}

// Two saved passengers who share one document, both ticked: the host refuses the order and
// says why; the page keeps the passengers, the contact and the baggage as filled, and books once
// the second name is taken off.
TEST_F(OrderInfoScreenTest, OneDocumentTickedUnderTwoNamesIsRefusedWithTheHostsReason) {
    hostsim::fillSamplePassengerLists(*passengers);
    for (const char* name : {"张晓岚", "张小岚"})
        passengers->addPassenger("U1001", {{"nameCN", name}, {"cardType1", "1"}, {"cardNo1", "110101198805200024"},
                                           {"birthdate", "19880520"}, {"tel", "13800138000"}, {"passengerType", "1"},
                                           {"isOld", "0"}});
    User::sharedInstance()->setUserId("U1001");
    auto o = sampleBooking(false);
    open(o);
    ASSERT_TRUE(openPicker());
    for (const char* name : {"张晓岚", "张小岚"}) ASSERT_TRUE(d().selectRow(name)) << name << d().lastError() << d().dump();
    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    waitIdle();
    fillBagsAndContact("2份", "李雷");
    acceptTerms();
    book();
    waitIdle();

    EXPECT_EQ(takeAlert(), "同一证件号码不能在同一航班重复预订，请检查乘机人信息");
    EXPECT_EQ(app->nav->topViewController(), screen);
    EXPECT_TRUE(orders.list("U1001", 0).empty());
    std::vector<std::string> names;
    for (const auto& p : screen->passengerArray()) names.push_back(p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"张晓岚", "张小岚"}));
    EXPECT_EQ(screen->numFirstBagCount(), 2);
    EXPECT_EQ(screen->contactorName(), "李雷");

    ASSERT_TRUE(d().scroll(screen->orderInfoTableView(), -2000));
    ASSERT_TRUE(d().tap(d().findByTag(1))) << d().dump();
    book();
    waitIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<OrderDisplayViewController>(app->nav->topViewController())) << d().dump();
    const auto filed = orders.list("U1001", 0);
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0].value("tickets", nlohmann::json::array()).size(), 1u) << filed[0].dump();
    EXPECT_EQ(filed[0].value("linkmanName", ""), "李雷");
}

// The picker's buttons: the add button greys when pressed, a line closes it across the screen,
// and the confirm button is the green one with a bold white title.
TEST_F(OrderInfoScreenTest, PickerButtonsAndTheLineUnderTheAddButton) {
    open(sampleBooking(false));
    ASSERT_TRUE(d().tap("添加乘机人"));
    waitIdle();
    auto picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
    ASSERT_TRUE(picker) << d().dump();
    auto add = buttonReading("新增乘机人");
    ASSERT_TRUE(add) << d().dump();
    ASSERT_TRUE(add->backgroundImageForState(ui::StateHighlighted));
    EXPECT_EQ(add->backgroundImageForState(ui::StateHighlighted)->name(), "BtnlightGryBg.png");
    EXPECT_TRUE(showsLine(picker->view(), ui::Rect(0, 43, 320, 1))) << d().dump();
    auto confirm = buttonReading("确  定");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->titleLabel()->font(), ui::Font::boldSystem(18));
    EXPECT_EQ(confirm->titleColorForState(ui::StateNormal), ui::Color::white());
    EXPECT_EQ(confirm->titleForState(ui::StateHighlighted), "确  定");
    ASSERT_TRUE(confirm->currentBackgroundImage());
    EXPECT_EQ(confirm->currentBackgroundImage()->name(), "btnGreenBg.png");
    EXPECT_EQ(confirm->layer().cornerRadius(), 3);
}
} // namespace
