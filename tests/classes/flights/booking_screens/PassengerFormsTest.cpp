// The domestic and international passenger forms through the UI driver: opened from the
// passenger picker for a new passenger and from the fill-in screen to edit one, against the
// fake host's booking and saved-passenger routes, on a manual clock.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/EncryptString.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/booking/BirthdayAddViewController.h"
#include "classes/flights/booking/DomesticViewController.h"
#include "classes/flights/booking/InternationalViewController.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/booking/PassengerInfoCell.h"
#include "classes/flights/booking/PassengerInfoViewController.h"
#include "classes/flights/booking/SpecialPassengerViewController.h"
#include "classes/passengers/FrequentFlyerCache.h"
#include "classes/flights/products/ProductRowViews.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/sample/SamplePassengers.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {
using hostsim::BookingHost;

const BookingHost::KeyPair kFormsPair = {"Fm3Qm2Xp9Wd4Rt6Yh3Nc8Vb5Zs", "Fo2Jw8Pe5Ku1Mx7Hq4Ta9Cd6Ry"};
const char* const kNoPhone = "请输入您的联系电话！";
const char* const kDuplicate = "您的乘机人列表中已有相同证件号与姓名的乘客！";
const char* const kNotKept = "未能保存，请检查存储空间后重试";

class PassengerFormsTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        clock.setWallNow(DeviceCalendar::make(2027, 3, 1, 9, 30));
        passengers = hostsim::installPassengers(host, httptest::testKeys(), kFormsPair);
        hostsim::fillSamplePassengerLists(*passengers);
        hostsim::installOrderRoutes(host, orders, httptest::testKeys(), kFormsPair);
        hostsim::installBooking(host, httptest::testKeys(), kFormsPair, orders);
        InternationalUtil::setUserlanguage("zh-Hans");
        auto u = User::sharedInstance();
        u->setUserId("U7");
        u->setCustId("C7");
        u->setLoginId("13812345678");
        u->setRealName("张三");
        u->setIsLoggedIn(true);
        FrequentFlyerCache::getInstance()->deleteData();
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }
    void TearDown() override {
        app.reset();
        FrequentFlyerCache::getInstance()->deleteData();
        lanyu::testing::dropShared<OrderInfo>();
        User::reset();
        HostTest::TearDown();
    }

    // A one-way booking ten days ahead: domestic ("1") or international ("3").
    static std::shared_ptr<OrderInfo> booking(const std::string& area) {
        auto o = bookingtest::booking(bookingtest::flight("2027-03-10", area));
        o->isDomesticOrder = area == "1";
        o->cardTypePragram = area == "1" ? "100" : "001";
        return o;
    }
    // A booking of the first bookable sample flight of that area flag, which the fake host prices.
    static std::shared_ptr<OrderInfo> sampleBooking(const std::string& area) {
        for (const auto& [from, to] : hostsim::sampleRoutes())
            for (const auto& f : hostsim::sampleFlights(from, to, "2027-03-10")) {
                const auto* c = f.cheapest();
                if (!c || f.soldOut || f.routeAreaFlag != area) continue;
                auto flight = bookingtest::flight(f.date, f.routeAreaFlag, c->name, c->level);
                flight->segmentId = f.no + "-" + f.date;
                flight->NO0 = f.no;
                auto o = bookingtest::booking(flight);
                o->booker.reset();
                return o;
            }
        ADD_FAILURE() << "no bookable sample flight of area " << area;
        return nullptr;
    }
    static CardType::List domesticTypes() {
        return {CardType::getInstanceWithId(1, "身份证", "NI"), CardType::getInstanceWithId(2, "护照", "PP")};
    }
    static Country::List countries() {
        return {Country::getInstanceWithCountryCode("CN", "中国", "China"),
                Country::getInstanceWithCountryCode("JP", "日本", "Japan")};
    }

    // The fill-in screen of the booking, then its passenger picker.
    void openPicker(const std::shared_ptr<OrderInfo>& o) {
        fillIn = std::make_shared<OrderInfoViewController>();
        fillIn->setOrderInfo(o);
        app->nav->push(fillIn, true);
        waitIdle();
        // A special fare is announced first.
        if (ui::Application::shared().visibleAlert()) takeAlert();
        EXPECT_TRUE(d().tap("添加乘机人")) << d().lastError();
        waitIdle();
        picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
        EXPECT_TRUE(picker) << d().dump();
    }
    // The same, then the form for a new passenger.
    template <class Form>
    std::shared_ptr<Form> newFromPicker(const std::shared_ptr<OrderInfo>& o) {
        openPicker(o);
        EXPECT_TRUE(d().tap("新增乘机人")) << d().lastError();
        waitIdle();
        auto form = std::dynamic_pointer_cast<Form>(app->nav->topViewController());
        EXPECT_TRUE(form) << d().dump();
        return form;
    }
    // A form pushed straight onto the stack with the booking's lists already loaded.
    template <class Form>
    std::shared_ptr<Form> pushForm(const std::shared_ptr<OrderInfo>& o) {
        auto form = std::make_shared<Form>();
        form->setOrderInfo(o);
        app->nav->push(form, true);
        waitIdle();
        return form;
    }

    void waitIdle() {
        d().settle();
        ASSERT_TRUE(d().waitUntil(
            [&] {
                d().settle();
                return net::kit::OperationQueue::shared()->operationCount() == 0 && !WaitHUD::shared()->backgroudView();
            },
            10))
            << d().dump();
    }
    std::string takeAlert() {
        EXPECT_TRUE(d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 5));
        auto a = ui::Application::shared().visibleAlert();
        const std::string text = a ? a->message() : std::string();
        EXPECT_TRUE(d().tapAlertButton(0)) << d().lastError();
        d().settle();
        return text;
    }
    void type(const std::string& placeholder, const std::string& text) {
        ASSERT_TRUE(d().type(placeholder, text)) << d().lastError() << d().dump();
    }
    // Opens the date chooser by its shown text, turns the picker to `date` and confirms; the
    // date confirmed.
    std::string pickDate(const std::string& rowText, foundation::WallTime date) {
        auto picker = openDateSheet(rowText);
        if (!picker) return {};
        EXPECT_TRUE(d().pickDate(picker, date)) << d().lastError();
        EXPECT_TRUE(d().tap("確定")) << d().lastError();
        d().settle();
        return StringUtil::formatterDateToString(picker->date(), "yyyy-MM-dd");
    }
    std::shared_ptr<ui::DatePicker> openDateSheet(const std::string& rowText) {
        EXPECT_TRUE(d().tap(rowText)) << d().lastError() << d().dump();
        auto picker = d().first<ui::DatePicker>();
        EXPECT_TRUE(picker) << d().dump();
        return picker;
    }
    // The earliest and latest dates the open date sheet offers.
    static std::pair<std::string, std::string> bounds(const ui::DatePicker& picker) {
        return {StringUtil::formatterDateToString(picker.minimumDate(), "yyyy-MM-dd"),
                StringUtil::formatterDateToString(picker.maximumDate(), "yyyy-MM-dd")};
    }
    void confirm(const std::shared_ptr<ui::TableView>& table) {
        ASSERT_TRUE(d().scroll(table, 2000));
        ASSERT_TRUE(d().tap("确  定")) << d().lastError() << d().dump();
        // A scrolling table hands a touch on to its content after a short delay.
        d().advance(0.2);
        d().settle();
    }
    // Fills a domestic adult: name, the document number, a birth date, the phone.
    void fillDomesticAdult(const std::string& name, const std::string& id, const std::string& phone) {
        type("请输入真实姓名", name);
        type("请输入你的证件号码", id);
        pickDate("请选择你的出生日期", DeviceCalendar::make(1990, 1, 1, 12));
        if (!phone.empty()) type("请输入你的联系电话", phone);
    }
    ui::testing::Driver& d() { return app->driver; }

    foundation::ScopedManualClock clock;
    hostsim::OrderStore orders;
    std::shared_ptr<hostsim::PassengerHost> passengers;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<OrderInfoViewController> fillIn;
    std::shared_ptr<PassengerInfoViewController> picker;
};

TEST_F(PassengerFormsTest, DomesticNewPassengerComesBackTickedInThePicker) {
    auto o = sampleBooking("1");
    auto form = newFromPicker<DomesticViewController>(o);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dataSource().size(), 6u);
    EXPECT_TRUE(d().find("成人"));
    EXPECT_TRUE(d().find("身份证")) << "the route's first document type is chosen";
    EXPECT_EQ(form->frequentFlyer->cardType1, "1");

    fillDomesticAdult("王五", "110101199001010038", "13900001111");
    EXPECT_TRUE(d().find("1990-01-01"));
    // The product rows start taken: the insurance is switched off, the check-in kept, and an
    // extra-baggage choice made.
    ASSERT_TRUE(d().scroll(form->internationalTableView(), 2000));
    const auto rows = d().findAllByClass("InsuranceView");
    ASSERT_EQ(rows.size(), 1u) << d().dump();
    auto insuranceSwitch = std::dynamic_pointer_cast<InsuranceView>(rows.front())->insuranceSwitch();
    ASSERT_TRUE(insuranceSwitch && insuranceSwitch->isOn());
    ASSERT_TRUE(d().tap(insuranceSwitch)) << d().lastError();
    ASSERT_TRUE(d().tap("选择行李额")) << d().lastError();
    auto bags = d().first<ui::PickerView>();
    ASSERT_TRUE(bags) << d().dump();
    ASSERT_GT(bags->numberOfRowsInComponent(0), 1);
    const std::string bagChoice = bags->titleForRow(1, 0);
    ASSERT_TRUE(d().pickRow(bags, 0, 1)) << d().lastError();
    d().settle();
    EXPECT_FALSE(d().find("选择行李额")) << "the row shows the choice";
    confirm(form->internationalTableView());
    waitIdle();
    ASSERT_EQ(app->nav->topViewController(), picker) << d().dump();
    ASSERT_EQ(picker->selectedFrequentFlyerArr().size(), 1u);
    EXPECT_EQ(picker->selectedFrequentFlyerArr()[0].nameCN, "王五");
    ASSERT_TRUE(o->firstPassengers);
    ASSERT_EQ(o->firstPassengers->size(), 1u);
    const auto& p = *o->firstPassengers->front();
    EXPECT_EQ(p.cardNo, "110101199001010038");
    EXPECT_EQ(p.birthday, "1990-01-01");
    EXPECT_TRUE(p.isCancelFirstInsurance) << "the insurance was switched off";
    EXPECT_TRUE(p.isBuyFirstCheckIn);
    ASSERT_TRUE(p.buyFirstOverBaggage);
    EXPECT_EQ(p.buyFirstOverBaggage->chooseOverBaggageDes, bagChoice);
    EXPECT_EQ(FrequentFlyerCache::getInstance()->readData().size(), 1u);

    // The picker lists the saved record ticked; confirming puts it on the fill-in screen.
    auto table = picker->passengerTableView();
    ASSERT_EQ(table->numberOfSections(), 1) << d().dump();
    auto cell = std::dynamic_pointer_cast<PassengerInfoCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_FALSE(cell->markImageView->isHidden());
    EXPECT_EQ(cell->cardNoLabel->text(), EncryptString::encryptCardNo(1, "110101199001010038"));
    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    d().settle();
    EXPECT_EQ(app->nav->topViewController(), fillIn);
    EXPECT_EQ(fillIn->passengerArray().size(), 1u);
}

// The names the picker lists, in its order, a ticked one marked "✓".
std::vector<std::string> listedNames(PassengerInfoViewController& picker) {
    std::vector<std::string> out;
    auto table = picker.passengerTableView();
    for (int section = 0; section < table->numberOfSections(); ++section)
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
            if (auto cell = std::dynamic_pointer_cast<PassengerInfoCell>(table->cellForRow({section, row})))
                out.push_back(cell->nameLabel->text() + (cell->markImageView->isHidden() ? "" : "✓"));
    return out;
}

// A saved passengers' file that refuses the new passenger: the traveller is told, and the
// passenger reaches the booking and the picker all the same, beside the account's saved ones,
// also when the picker is opened again.
TEST_F(PassengerFormsTest, ANewPassengerTheFileRefusesIsToldAndStaysOnTheBookingAndThePicker) {
    passengers->addPassenger("U7", {{"userCustId", "UC7001"}, {"nameCN", "李四"}, {"cardType1", "1"},
                                    {"cardNo1", "110101198001010018"}, {"birthdate", "19800101"}, {"tel", "13900002222"},
                                    {"gender", "1"}, {"passengerType", "1"}, {"isOld", "0"}, {"age", "47"},
                                    {"auditStatus", ""}, {"auditStatusDisplay", ""}});
    const auto file = FrequentFlyerCache::getInstance()->cacheFile();
    ASSERT_TRUE(file);
    std::filesystem::remove(*file);
    // A folder with content in the file's place: its writes fail, also for root.
    std::filesystem::create_directories(*file / "held");
    auto o = sampleBooking("1");
    auto form = newFromPicker<DomesticViewController>(o);
    ASSERT_TRUE(form);
    fillDomesticAdult("王五", "110101199001010038", "13900001111");
    confirm(form->internationalTableView());
    EXPECT_EQ(takeAlert(), "未能保存，请检查存储空间后重试");
    waitIdle();
    ASSERT_EQ(app->nav->topViewController(), picker) << d().dump();
    EXPECT_EQ(listedNames(*picker), (std::vector<std::string>{"李四", "王五✓"}));
    ASSERT_TRUE(o->firstPassengers);
    ASSERT_EQ(o->firstPassengers->size(), 1u);
    EXPECT_EQ(o->firstPassengers->front()->name, "王五");

    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), fillIn);
    EXPECT_EQ(fillIn->passengerArray().size(), 1u);

    // The picker opened again lists both; confirming keeps the passenger on the booking.
    ASSERT_TRUE(d().tap("添加乘机人")) << d().lastError();
    waitIdle();
    picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
    ASSERT_TRUE(picker) << d().dump();
    EXPECT_EQ(listedNames(*picker), (std::vector<std::string>{"李四", "王五✓"}));
    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), fillIn);
    ASSERT_EQ(o->firstPassengers->size(), 1u);
    EXPECT_EQ(o->firstPassengers->front()->name, "王五");
    EXPECT_FALSE(ui::Application::shared().visibleAlert());
    std::filesystem::remove_all(*file);
}

// A host passenger: a domestic adult (type "1") or child ("2"), with an identity card ("1") or
// a passport ("2").
nlohmann::json hostPassenger(const std::string& id, const std::string& name, const std::string& type,
                             const std::string& cardNo, const std::string& birthdate, const std::string& isOld = "0",
                             const std::string& cardType = "1") {
    return {{"userCustId", id},     {"nameCN", name},      {"cardType1", cardType}, {"cardNo1", cardNo},
            {"birthdate", birthdate}, {"tel", "13900002222"}, {"gender", "2"},   {"passengerType", type},
            {"isOld", isOld},       {"age", ""},           {"auditStatus", ""}, {"auditStatusDisplay", ""}};
}

// The picker's rows as a person reads them: the name, the document or birth date shown, and
// "✓" when ticked.
std::vector<std::string> listedRows(PassengerInfoViewController& picker) {
    std::vector<std::string> out;
    auto table = picker.passengerTableView();
    for (int section = 0; section < table->numberOfSections(); ++section)
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
            if (auto cell = std::dynamic_pointer_cast<PassengerInfoCell>(table->cellForRow({section, row})))
                out.push_back(cell->nameLabel->text() + " " + cell->cardNoLabel->text() +
                              (cell->markImageView->isHidden() ? "" : "✓"));
    return out;
}

// The saved passengers' file: name, document number and birth date of each entry.
std::vector<std::string> savedEntries() {
    std::vector<std::string> out;
    for (const auto& f : FrequentFlyerCache::getInstance()->readData())
        out.push_back(f.nameCN.value_or("") + " " + f.cardNo1.value_or("") + " " + f.birthdate.value_or(""));
    return out;
}

// A passenger picked from the host's list and corrected afterwards (on the fill-in screen's form,
// or by the birth-date step): the picker opened again lists the passenger once, corrected and
// ticked, as the file does. A write the file refuses (a full disk) is said and leaves the file as
// it stood: the picker lists the file so, and what the booking holds that the file lacks ticked
// beside it, once. A file that refused the host's list is listed with the host's passengers it
// lacks and made whole.
TEST_F(PassengerFormsTest, APassengerCorrectedAfterPickingIsListedOnceCorrectedWhenThePickerOpensAgain) {
    // The elder travels on a passport, which carries no birth date as an identity number does.
    const std::string id = "110101198805200024", newId = "110101198805200040", elderId = "E23456789";
    const std::string masked = EncryptString::encryptCardNo(1, id);
    const auto xiaolan = hostPassenger("UC1", "张晓岚", "1", id, "19880520");
    const auto child = hostPassenger("UC2", "张小明", "2", "", "20220310");
    // Elderly, so that the declaration follows the birth-date step instead of the submission.
    const auto elder = hostPassenger("UC3", "张国华", "1", elderId, "", "1", "2");
    const std::string wangWuId = "110101199001010038";
    // While a step runs on a full disk, its refused write is said.
    bool diskFull = false;
    // On the fill-in screen: the passenger's row opens the form; a field is typed anew.
    auto openForm = [&](const std::string& row) {
        EXPECT_TRUE(d().tap(d().find(row))) << d().dump();
        d().settle();
        auto form = std::dynamic_pointer_cast<DomesticViewController>(app->nav->topViewController());
        EXPECT_TRUE(form) << d().dump();
        return form;
    };
    auto retypeOf = [&](const std::string& row, int tag, const std::string& text) {
        auto form = openForm(row);
        ASSERT_TRUE(form);
        auto field = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(tag));
        ASSERT_TRUE(field);
        ASSERT_TRUE(d().clearText(field));
        ASSERT_TRUE(d().type(field, text));
        confirm(form->internationalTableView());
        waitIdle();
        if (diskFull) {
            EXPECT_EQ(takeAlert(), kNotKept);
        }
    };
    auto retype = [&](int tag, const std::string& text) { retypeOf("成人  张晓岚", tag, text); };
    // The picker's new passenger, confirmed on the form and then in the picker.
    auto addWangWu = [&] {
        ASSERT_TRUE(d().tap("添加乘机人")) << d().lastError();
        waitIdle();
        ASSERT_TRUE(d().tap("新增乘机人")) << d().lastError();
        waitIdle();
        auto form = std::dynamic_pointer_cast<DomesticViewController>(app->nav->topViewController());
        ASSERT_TRUE(form) << d().dump();
        fillDomesticAdult("王五", wangWuId, "13900001111");
        confirm(form->internationalTableView());
        waitIdle();
        if (diskFull) {
            EXPECT_EQ(takeAlert(), kNotKept);
        }
        ASSERT_TRUE(std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController()))
            << d().dump();
        ASSERT_TRUE(d().tap("确  定")) << d().lastError();
        d().settle();
    };
    auto redateChild = [&] {
        auto form = openForm("儿童  张小明");
        ASSERT_TRUE(form);
        EXPECT_EQ(pickDate("2022-03-10", DeviceCalendar::make(2021, 6, 1, 12)), "2021-06-01");
        confirm(form->internationalTableView());
        waitIdle();
    };
    // Booking with the terms taken: the birth-date step asks for the elder's date, the
    // declaration follows, and the traveller goes back to the fill-in screen.
    auto dateInTheStep = [&] {
        ASSERT_TRUE(d().scroll(fillIn->orderInfoTableView(), 2000));
        ASSERT_TRUE(d().tap(d().first<ui::Switch>())) << d().dump();
        ASSERT_TRUE(d().tap("预  订")) << d().lastError();
        waitIdle();
        ASSERT_TRUE(std::dynamic_pointer_cast<BirthdayAddViewController>(app->nav->topViewController())) << d().dump();
        auto field = d().findByTag(BirthdayAddViewController::kFieldTagBase);
        ASSERT_TRUE(field && d().tap(field->superview())) << d().dump();
        auto dates = d().first<ui::DatePicker>();
        ASSERT_TRUE(dates);
        ASSERT_TRUE(d().pickDate(dates, DeviceCalendar::make(1960, 3, 15, 12))) << d().lastError();
        ASSERT_TRUE(d().tap("確定")) << d().lastError();
        d().settle();
        ASSERT_TRUE(d().tap("下一步")) << d().lastError();
        waitIdle();
        ASSERT_TRUE(std::dynamic_pointer_cast<SpecialPassengerViewController>(app->nav->topViewController()))
            << d().dump();
        if (diskFull) {
            EXPECT_EQ(takeAlert(), kNotKept);
        }
        ASSERT_TRUE(d().back());
        d().settle();
        ASSERT_TRUE(d().back());
        waitIdle();
    };
    struct Case {
        const char* what;
        std::vector<nlohmann::json> saved;
        // Who is ticked at the first opening (by default everybody saved), whose write of the
        // host's list a full disk refuses when `listRefused`.
        std::vector<std::string> picked;
        bool listRefused;
        // A step whose writes the file takes, then one a full disk refuses.
        std::function<void()> taken, refused;
        std::vector<std::string> rows, file, onBooking;
    };
    const std::string renamed = "成人  张晓兰";
    const Case cases[] = {
        {"name", {xiaolan}, {}, false, [&] { retype(101, "张晓兰"); }, {},
         {"张晓兰 " + masked + "✓"}, {"张晓兰 " + id + " 19880520"}, {"张晓兰"}},
        {"document number", {xiaolan}, {}, false, [&] { retype(103, newId); }, {},
         {"张晓岚 " + EncryptString::encryptCardNo(1, newId) + "✓"}, {"张晓岚 " + newId + " 19880520"}, {"张晓岚"}},
        {"child's birth date", {xiaolan, child}, {}, false, redateChild, {},
         {"张晓岚 " + masked + "✓", "张小明 2021-06-01✓"}, {"张晓岚 " + id + " 19880520", "张小明  2021-06-01"},
         {"张晓岚", "张小明"}},
        {"birth date from the step", {elder}, {}, false, dateInTheStep, {},
         {"张国华 " + EncryptString::encryptCardNo(2, elderId) + "✓"}, {"张国华 " + elderId + " 1960-03-15"}, {"张国华"}},
        // The file as it stands, without the correction; the corrected passenger ticked beside it.
        {"name refused", {xiaolan}, {}, false, {}, [&] { retype(101, "张晓兰"); },
         {"张晓岚 " + masked, "张晓兰 " + masked + "✓"}, {"张晓岚 " + id + " 19880520"}, {"张晓兰"}},
        // A correction taken, then another write refused: the taken one stands.
        {"name, then a new passenger refused", {xiaolan}, {}, false, [&] { retype(101, "张晓兰"); }, addWangWu,
         {"王五 " + EncryptString::encryptCardNo(1, wangWuId) + "✓", "张晓兰 " + masked + "✓"},
         {"张晓兰 " + id + " 19880520"}, {"张晓兰", "王五"}},
        {"name, then the document number refused", {xiaolan}, {}, false, [&] { retype(101, "张晓兰"); },
         [&] { retypeOf(renamed, 103, newId); },
         {"张晓兰 " + masked, "张晓兰 " + EncryptString::encryptCardNo(1, newId) + "✓"},
         {"张晓兰 " + id + " 19880520"}, {"张晓兰"}},
        {"name, then the step's birth date refused", {xiaolan, elder}, {}, false, [&] { retype(101, "张晓兰"); },
         dateInTheStep,
         {"张晓兰 " + masked + "✓", "张国华 " + EncryptString::encryptCardNo(2, elderId) + "✓"},
         {"张晓兰 " + id + " 19880520", "张国华 " + elderId + " "}, {"张晓兰", "张国华"}},
        // The host's list refused at the first opening, then a correction taken: the host's
        // passengers the file lacks follow it, the corrected one not again.
        {"host's list refused, then a name", {xiaolan, child}, {"张晓岚"}, true, [&] { retype(101, "张晓兰"); }, {},
         {"张晓兰 " + masked + "✓", "张小明 2022-03-10"}, {"张晓兰 " + id + " 19880520", "张小明  20220310"},
         {"张晓兰"}},
    };
    // Runs a step on a full disk or not.
    auto run = [&](const std::function<void()>& step, bool full) {
        lanyu::testing::FullDisk disk;
        if (full) ASSERT_TRUE(disk.held());
        else disk.end();
        diskFull = full;
        step();
        diskFull = false;
    };
    int account = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An account of its own for each case: its own host list and saved passengers' file.
        const std::string user = "U" + std::to_string(++account);
        User::sharedInstance()->setUserId(user);
        std::vector<std::string> picked = c.picked;
        for (const auto& p : c.saved) {
            passengers->addPassenger(user, p);
            if (c.picked.empty()) picked.push_back(p["nameCN"].get<std::string>());
        }
        auto o = sampleBooking("1");
        // Picked from the host's list.
        run([&] { openPicker(o); }, c.listRefused);
        ASSERT_TRUE(picker);
        for (const auto& name : picked) ASSERT_TRUE(d().selectRow(name)) << d().lastError();
        ASSERT_TRUE(d().tap("确  定")) << d().lastError();
        d().settle();
        ASSERT_EQ(app->nav->topViewController(), fillIn) << d().dump();

        if (c.taken) run(c.taken, false);
        if (c.refused) run(c.refused, true);
        ASSERT_EQ(app->nav->topViewController(), fillIn) << d().dump();

        ASSERT_TRUE(d().tap("添加乘机人")) << d().lastError();
        waitIdle();
        picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
        ASSERT_TRUE(picker) << d().dump();
        EXPECT_EQ(listedRows(*picker), c.rows);
        EXPECT_EQ(savedEntries(), c.file);

        // Confirming keeps the corrected passengers on the booking.
        ASSERT_TRUE(d().tap("确  定")) << d().lastError();
        d().settle();
        ASSERT_EQ(app->nav->topViewController(), fillIn);
        ASSERT_TRUE(o->firstPassengers);
        std::vector<std::string> names;
        for (const auto& p : *o->firstPassengers) names.push_back(p->name);
        EXPECT_EQ(names, c.onBooking);
        EXPECT_FALSE(ui::Application::shared().visibleAlert());
        app->nav->popToRoot(false);
        d().settle();
        FrequentFlyerCache::getInstance()->deleteData();
        lanyu::testing::dropShared<OrderInfo>();
    }
}

// A file left from an earlier booking, then this booking's host list refused by a full disk:
// at the next opening, where the file and the host name one passenger's id the host's newer
// entry is listed and kept; the file adds what the host no longer lists.
TEST_F(PassengerFormsTest, AfterTheHostsListIsRefusedTheHostsEntryOfAnIdWins) {
    const std::string oldId = "110101198805200024", newId = "110101198805200040", liId = "110101199001010038";
    // The earlier booking writes the host's list as it then stood.
    passengers->answerListNext({{"ifSuccess", "Y"},
                                {"list", {hostPassenger("UC1", "张晓岚", "1", oldId, "19880520"),
                                          hostPassenger("UC3", "李四", "1", liId, "19900101")}}});
    openPicker(sampleBooking("1"));
    ASSERT_TRUE(picker);
    app->nav->popToRoot(false);
    d().settle();
    lanyu::testing::dropShared<OrderInfo>();
    ASSERT_EQ(savedEntries(), (std::vector<std::string>{"张晓岚 " + oldId + " 19880520", "李四 " + liId + " 19900101"}));

    // Since then the host has her new document and a child, and no longer 李四.
    passengers->answerListNext({{"ifSuccess", "Y"},
                                {"list", {hostPassenger("UC1", "张晓岚", "1", newId, "19880520"),
                                          hostPassenger("UC2", "张小明", "2", "", "20220310")}}});
    auto o = sampleBooking("1");
    {
        lanyu::testing::FullDisk full;
        ASSERT_TRUE(full.held());
        openPicker(o);
    }
    ASSERT_TRUE(picker);
    ASSERT_TRUE(d().selectRow("张晓岚")) << d().lastError();
    ASSERT_TRUE(d().tap("确  定")) << d().lastError();
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), fillIn) << d().dump();

    ASSERT_TRUE(d().tap("添加乘机人")) << d().lastError();
    waitIdle();
    picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
    ASSERT_TRUE(picker) << d().dump();
    EXPECT_EQ(listedRows(*picker),
              (std::vector<std::string>{"李四 " + EncryptString::encryptCardNo(1, liId),
                                        "张晓岚 " + EncryptString::encryptCardNo(1, newId) + "✓", "张小明 2022-03-10"}));
    EXPECT_EQ(savedEntries(), (std::vector<std::string>{"张晓岚 " + newId + " 19880520", "李四 " + liId + " 19900101",
                                                        "张小明  20220310"}));
    EXPECT_FALSE(ui::Application::shared().visibleAlert());
}

// A correction the file took after one booking's host list was refused does not outlast the
// next booking's list refused: that list is newer, and its entry is listed at every opening.
TEST_F(PassengerFormsTest, EachRefusedHostListStartsAfresh) {
    const std::string oldId = "110101198805200024", newId = "110101198805200040";
    auto refusedOpening = [&](const std::shared_ptr<OrderInfo>& o) {
        lanyu::testing::FullDisk full;
        ASSERT_TRUE(full.held());
        openPicker(o);
    };
    auto pickAndConfirm = [&](const std::string& name) {
        ASSERT_TRUE(picker);
        ASSERT_TRUE(d().selectRow(name)) << d().lastError();
        ASSERT_TRUE(d().tap("确  定")) << d().lastError();
        d().settle();
        ASSERT_EQ(app->nav->topViewController(), fillIn) << d().dump();
    };
    // The first booking: her list refused, then her name corrected on the fill-in screen's form.
    passengers->answerListNext({{"ifSuccess", "Y"}, {"list", {hostPassenger("UC1", "张晓岚", "1", oldId, "19880520")}}});
    refusedOpening(sampleBooking("1"));
    pickAndConfirm("张晓岚");
    ASSERT_TRUE(d().tap(d().find("成人  张晓岚"))) << d().dump();
    d().settle();
    auto form = std::dynamic_pointer_cast<DomesticViewController>(app->nav->topViewController());
    ASSERT_TRUE(form) << d().dump();
    auto name = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(101));
    ASSERT_TRUE(name && d().clearText(name) && d().type(name, "张晓兰")) << d().lastError();
    confirm(form->internationalTableView());
    waitIdle();
    ASSERT_EQ(savedEntries(), std::vector<std::string>{"张晓兰 " + oldId + " 19880520"});
    app->nav->popToRoot(false);
    d().settle();
    lanyu::testing::dropShared<OrderInfo>();

    // The next booking: the host has her new document, and this list is refused too.
    passengers->answerListNext({{"ifSuccess", "Y"}, {"list", {hostPassenger("UC1", "张晓岚", "1", newId, "19880520")}}});
    refusedOpening(sampleBooking("1"));
    const std::string hers = "张晓岚 " + EncryptString::encryptCardNo(1, newId);
    ASSERT_TRUE(picker);
    EXPECT_EQ(listedRows(*picker), std::vector<std::string>{hers});
    pickAndConfirm("张晓岚");
    for (int opening = 2; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(d().tap("添加乘机人")) << d().lastError();
        waitIdle();
        picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
        ASSERT_TRUE(picker) << d().dump();
        EXPECT_EQ(listedRows(*picker), std::vector<std::string>{hers + "✓"});
        ASSERT_TRUE(d().tap("确  定")) << d().lastError();
        d().settle();
    }
    EXPECT_EQ(savedEntries(), std::vector<std::string>{"张晓岚 " + newId + " 19880520"});
    EXPECT_FALSE(ui::Application::shared().visibleAlert());
}

// The host's list of one route kind, refused, is matched with the file's entries of that kind
// only: the same passenger's entry of the other kind, under the same host id, stays as it is,
// and a later booking of that kind whose list is refused lists it at every opening.
TEST_F(PassengerFormsTest, AfterARefusedListOnlyEntriesOfTheBookingsRouteKindAreMatched) {
    const std::string id = "110101198805200024";
    const nlohmann::json abroad = {{"userCustId", "UC1"}, {"familyNameEN", "ZHANG"}, {"personalNameEN", "XIAOLAN"},
                                   {"gender", "2"}, {"birthdate", "19880520"}, {"countryOfIssue2", "CN"},
                                   {"cardType2", "2"}, {"cardNo2", "E98765432"}, {"passportExpireDate2", "2032-01-01"},
                                   {"nationality", "CN"}, {"tel", "13900002222"}, {"passengerType", "1"},
                                   {"isOld", "0"}, {"age", ""}, {"auditStatus", ""}, {"auditStatusDisplay", ""}};
    passengers->setCardTypes("001", hostsim::samplePassengerCardTypes(false));
    // Each entry of the file: its route kind, its name and its document number.
    auto entries = [] {
        std::vector<std::string> out;
        for (const auto& f : FrequentFlyerCache::getInstance()->readData())
            out.push_back(f.isDomesticRoute ? "国内 " + f.nameCN.value_or("") + " " + f.cardNo1.value_or("")
                                            : "国际 " + f.personalNameEN.value_or("") + " " + f.cardNo2.value_or(""));
        return out;
    };
    // Opens the picker of a booking whose host list a full disk refuses, ticks `name` and
    // confirms; the picker opened again lists what `rows` says.
    auto book = [&](const std::shared_ptr<OrderInfo>& o, const nlohmann::json& listed, const std::string& name,
                    const std::vector<std::string>& rows) {
        passengers->answerListNext({{"ifSuccess", "Y"}, {"list", {listed}}});
        {
            lanyu::testing::FullDisk full;
            ASSERT_TRUE(full.held());
            openPicker(o);
        }
        ASSERT_TRUE(picker);
        ASSERT_TRUE(d().selectRow(name)) << d().lastError() << d().dump();
        ASSERT_TRUE(d().tap("确  定")) << d().lastError();
        d().settle();
        ASSERT_TRUE(d().tap("添加乘机人")) << d().lastError();
        waitIdle();
        picker = std::dynamic_pointer_cast<PassengerInfoViewController>(app->nav->topViewController());
        ASSERT_TRUE(picker) << d().dump();
        EXPECT_EQ(listedRows(*picker), rows);
        app->nav->popToRoot(false);
        d().settle();
        lanyu::testing::dropShared<OrderInfo>();
    };
    // A domestic booking writes her domestic entry.
    passengers->answerListNext({{"ifSuccess", "Y"}, {"list", {hostPassenger("UC1", "张晓岚", "1", id, "19880520")}}});
    openPicker(sampleBooking("1"));
    ASSERT_TRUE(picker);
    app->nav->popToRoot(false);
    d().settle();
    lanyu::testing::dropShared<OrderInfo>();
    ASSERT_EQ(entries(), std::vector<std::string>{"国内 张晓岚 " + id});

    auto international = sampleBooking("3");
    international->nationalityList = countries();
    book(international, abroad, "XIAOLAN ZHANG", {"XIAOLAN ZHANG " + EncryptString::encryptCardNo(2, "E98765432") + "✓"});
    EXPECT_EQ(entries(), (std::vector<std::string>{"国内 张晓岚 " + id, "国际 XIAOLAN E98765432"}));

    book(sampleBooking("1"), hostPassenger("UC1", "张晓岚", "1", id, "19880520"), "张晓岚",
         {"张晓岚 " + EncryptString::encryptCardNo(1, id) + "✓"});
    EXPECT_EQ(entries(), (std::vector<std::string>{"国内 张晓岚 " + id, "国际 XIAOLAN E98765432"}));
    EXPECT_FALSE(ui::Application::shared().visibleAlert());
}

// Both forms: a text row's title (at (17, 11), 91 x 21 on the international form), the product
// rows on their light blue, the confirm button in bold 18. The domestic type sheet draws its
// rows as bold labels.
TEST_F(PassengerFormsTest, FormsLookAsBuilt) {
    struct Case {
        const char* area;
        ui::Rect title;
    };
    for (const auto& c : std::vector<Case>{{"1", {15, 11, 100, 21}}, {"3", {17, 11, 91, 21}}}) {
        SCOPED_TRACE(c.area);
        auto o = sampleBooking(c.area);
        if (std::string(c.area) == "3") {
            passengers->setCardTypes("001", hostsim::samplePassengerCardTypes(false));
            o->nationalityList = countries();
        }
        std::shared_ptr<PassengerFormViewController> form;
        if (std::string(c.area) == "1") form = newFromPicker<DomesticViewController>(o);
        else form = newFromPicker<InternationalViewController>(o);
        ASSERT_TRUE(form);
        auto table = form->internationalTableView();
        int textRow = 0;
        while (textRow < static_cast<int>(form->dataSource().size()) && form->dataSource()[static_cast<std::size_t>(textRow)].isButton) ++textRow;
        auto cell = table->cellForRow({0, textRow});
        ASSERT_TRUE(cell);
        std::shared_ptr<ui::Label> title;
        for (const auto& v : cell->contentView()->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) title = l;
        ASSERT_TRUE(title);
        EXPECT_EQ(title->frame(), c.title);
        EXPECT_EQ(title->font(), ui::Font::system(16));

        if (std::string(c.area) == "1") {
            ASSERT_TRUE(d().tap("成人"));
            auto types = d().first<ui::PickerView>();
            ASSERT_TRUE(types);
            auto row = std::dynamic_pointer_cast<ui::Label>(types->rowView(1, 0));
            ASSERT_TRUE(row);
            EXPECT_EQ(row->text(), "儿童");
            EXPECT_EQ(row->font(), ui::Font::boldSystem(18));
            EXPECT_EQ(row->textAlignment(), ui::TextAlignment::Center);
            EXPECT_EQ(row->backgroundColor(), ui::Color::clear());
            ASSERT_TRUE(d().tap("取消"));
            d().settle();
        }

        ASSERT_TRUE(d().scroll(table, 2000));
        int products = 0;
        for (const char* kind : {"InsuranceView", "CheckInView", "OverBaggageView"})
            for (const auto& v : d().findAllByClass(kind)) {
                SCOPED_TRACE(kind);
                ++products;
                EXPECT_EQ(v->backgroundColor(), ui::Color::rgb(241, 250, 255));
            }
        EXPECT_GT(products, 0);
        std::shared_ptr<ui::Button> confirm;
        for (auto up = d().find("确  定"); up && !confirm; up = up->superview())
            confirm = std::dynamic_pointer_cast<ui::Button>(up);
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->titleLabel()->font(), ui::Font::boldSystem(18));
        ASSERT_TRUE(d().back());
        d().settle();
        ASSERT_TRUE(d().back());
        d().settle();
        ASSERT_TRUE(d().back());
        d().settle();
    }
}

TEST_F(PassengerFormsTest, ATapBesideTheFieldsHidesTheKeyboardAndAnOffScreenFormComesBackAsLeft) {
    auto o = sampleBooking("1");
    auto form = newFromPicker<DomesticViewController>(o);
    ASSERT_TRUE(form);
    type("请输入真实姓名", "王五");
    auto name = std::dynamic_pointer_cast<ui::TextField>(d().find("王五"));
    ASSERT_TRUE(name && name->isFirstResponder());
    ASSERT_TRUE(d().tap("姓名")) << d().lastError() << d().dump();
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_EQ(form->frequentFlyer->nameCN, "王五");
    const auto productRows = form->safetyArray.size();

    app->nav->push(std::make_shared<ui::ViewController>(), false);
    d().settle();
    ui::Application::shared().simulateMemoryWarning();
    EXPECT_FALSE(form->isViewLoaded());
    app->nav->pop(false);
    waitIdle();
    ASSERT_TRUE(form->isViewLoaded());
    EXPECT_TRUE(d().find("王五")) << d().dump();
    EXPECT_TRUE(d().find("身份证"));
    EXPECT_EQ(form->frequentFlyer->cardType1, "1");
    EXPECT_EQ(form->safetyArray.size(), productRows);
}

TEST_F(PassengerFormsTest, DomesticPhoneAndDuplicateRefusalsWriteNothing) {
    auto o = booking("1");
    o->cardTypeList = domesticTypes();
    bookingtest::add(*o, {bookingtest::domesticAdult("王五", "110101199001010038")});
    auto form = pushForm<DomesticViewController>(o);

    // The rules come first: an empty form is refused for its name, not its phone.
    confirm(form->internationalTableView());
    EXPECT_EQ(takeAlert(), "请输入乘机人姓名！");
    ASSERT_TRUE(d().scroll(form->internationalTableView(), -2000));

    fillDomesticAdult("王五", "110101199001010038", "");
    confirm(form->internationalTableView());
    EXPECT_EQ(takeAlert(), kNoPhone);
    EXPECT_EQ(o->firstPassengers->size(), 1u);
    EXPECT_TRUE(FrequentFlyerCache::getInstance()->readData().empty());

    // The phone is typed while editing; confirming ends the editing first.
    ASSERT_TRUE(d().scroll(form->internationalTableView(), -2000));
    ASSERT_TRUE(d().type("请输入你的联系电话", "13900001111"));
    confirm(form->internationalTableView());
    EXPECT_EQ(takeAlert(), kDuplicate);
    EXPECT_EQ(o->firstPassengers->size(), 1u);
    EXPECT_TRUE(FrequentFlyerCache::getInstance()->readData().empty());
    EXPECT_EQ(app->nav->topViewController(), form);
    EXPECT_EQ(form->frequentFlyer->tel, "13900001111");
}

TEST_F(PassengerFormsTest, DomesticInfantLayoutAndBirthDateBounds) {
    auto form = newFromPicker<DomesticViewController>(sampleBooking("1"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(d().find("网上值机 说明"));
    ASSERT_TRUE(d().tap("成人"));
    ASSERT_TRUE(d().pickRow("婴儿")) << d().lastError();
    d().settle();
    EXPECT_EQ(form->frequentFlyer->type, 3);
    EXPECT_FALSE(form->isAdult());
    // Type, name, birth date and phone; no document rows. No check-in or extra baggage for an
    // infant; the insurance row stays.
    EXPECT_EQ(form->internationalTableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(form->internationalTableView()->numberOfRowsInSection(1), 2);
    EXPECT_FALSE(d().find("证件号码"));
    EXPECT_FALSE(d().find("网上值机 说明"));
    EXPECT_FALSE(d().find("选择行李额"));
    EXPECT_TRUE(d().find("航空意外险 ￥30 条款"));

    // Bounds on the clock of 1 March 2027: no later than today, no earlier than the day after
    // the same date 70 years back.
    auto picker = openDateSheet("请选择你的出生日期");
    ASSERT_TRUE(picker);
    EXPECT_EQ(bounds(*picker), std::make_pair(std::string("1957-03-02"), std::string("2027-03-01")));
    ASSERT_TRUE(d().pickDate(picker, DeviceCalendar::make(2026, 12, 24, 12)));
    ASSERT_TRUE(d().tap("確定"));
    d().settle();
    EXPECT_EQ(form->frequentFlyer->birthdate, "2026-12-24");
    EXPECT_TRUE(d().find("2026-12-24")) << d().dump();

    // Cancel keeps the date.
    ASSERT_TRUE(d().tap("2026-12-24"));
    ASSERT_TRUE(d().pickDate(d().first<ui::DatePicker>(), DeviceCalendar::make(2026, 12, 20, 12)));
    ASSERT_TRUE(d().tap("取消"));
    d().settle();
    EXPECT_EQ(form->frequentFlyer->birthdate, "2026-12-24");
}

TEST_F(PassengerFormsTest, DomesticPromotionFareKeepsTheAdultAndEmptyListShowsPlaceholder) {
    auto o = booking("1");
    o->isActiveCabin = true;
    o->cardTypeList = CardType::List{};
    auto form = pushForm<DomesticViewController>(o);
    ASSERT_TRUE(d().tap("成人"));
    EXPECT_FALSE(d().first<ui::PickerView>()) << "no type sheet with a promotion fare";
    EXPECT_TRUE(d().find("请选择你的证件类型"));
    EXPECT_FALSE(form->frequentFlyer->cardType1);
    EXPECT_TRUE(host.requestsTo("tovane3g/wl/tnew/queryCardType.wl").empty());
}

TEST_F(PassengerFormsTest, EditingFromTheFillInScreenWritesTheBookingAndAddsTheUnsavedPassenger) {
    auto o = sampleBooking("1");
    o->cardTypeList = domesticTypes();
    auto first = bookingtest::domesticAdult("王五", "110101199001010038");
    first->birthday = "1990-01-01";
    bookingtest::add(*o, {first, bookingtest::domesticAdult("赵六", "110101199001010054")});
    fillIn = std::make_shared<OrderInfoViewController>();
    fillIn->setOrderInfo(o);
    app->nav->push(fillIn, true);
    waitIdle();
    ASSERT_TRUE(d().tap(d().find("成人  王五"))) << d().dump();
    d().settle();
    auto form = std::dynamic_pointer_cast<DomesticViewController>(app->nav->topViewController());
    ASSERT_TRUE(form) << d().dump();
    EXPECT_EQ(form->frequentFlyerModifyIndex(), -1) << "nobody saved on this device";
    EXPECT_TRUE(d().find("身份证"));

    // Becoming the other passenger of the order is refused before anything is copied.
    auto number = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(103));
    ASSERT_TRUE(number);
    ASSERT_TRUE(d().clearText(number));
    ASSERT_TRUE(d().type(number, "110101199001010054"));
    auto name = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(101));
    ASSERT_TRUE(d().clearText(name));
    ASSERT_TRUE(d().type(name, "赵六"));
    confirm(form->internationalTableView());
    EXPECT_EQ(takeAlert(), kDuplicate);
    EXPECT_EQ(o->firstPassengers->front()->name, "王五");

    ASSERT_TRUE(d().scroll(form->internationalTableView(), -2000));
    ASSERT_TRUE(d().clearText(name));
    ASSERT_TRUE(d().type(name, "王小五"));
    ASSERT_TRUE(d().clearText(number));
    ASSERT_TRUE(d().type(number, "110101199001010038"));
    confirm(form->internationalTableView());
    waitIdle();
    EXPECT_EQ(app->nav->topViewController(), fillIn) << d().dump();
    EXPECT_EQ(o->firstPassengers->front()->name, "王小五");
    EXPECT_EQ(o->firstPassengers->front(), first) << "the order passenger itself is changed";
    const auto saved = FrequentFlyerCache::getInstance()->readData();
    ASSERT_EQ(saved.size(), 1u) << "an edited passenger never saved is added, not refused";
    EXPECT_EQ(saved[0].nameCN, "王小五");
    EXPECT_TRUE(d().find("成人  王小五")) << d().dump();
}

TEST_F(PassengerFormsTest, InternationalNewPassengerStartsWithTheFirstEntriesAndComesBackTicked) {
    auto o = sampleBooking("3");
    passengers->setCardTypes("001", hostsim::samplePassengerCardTypes(false));
    o->nationalityList = countries();
    auto form = newFromPicker<InternationalViewController>(o);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dataSource().size(), 11u);
    EXPECT_TRUE(d().find("护照")) << d().dump();
    EXPECT_TRUE(d().find("男"));
    EXPECT_EQ(form->frequentFlyer->cardType2, "2");
    EXPECT_EQ(form->frequentFlyer->nationality, "CN");
    EXPECT_EQ(form->frequentFlyer->countryOfIssue2, "CN");
    EXPECT_EQ(form->internationalTableView()->numberOfSections(), 3) << "product rows before the button";

    // A nationality chosen, then a text typed: the choice stays.
    auto table = form->internationalTableView();
    ASSERT_TRUE(d().scroll(table, 2000));
    ASSERT_TRUE(d().tap(d().findByTag(109))) << d().dump();
    d().settle();
    ASSERT_TRUE(d().selectRow("Japan")) << d().lastError() << d().dump();
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), form) << d().dump();
    EXPECT_EQ(form->frequentFlyer->nationality, "JP");
    ASSERT_TRUE(d().scroll(table, -2000));
    type("请输入真实姓氏", "SMITH");
    type("请输入真实名字", "JOHN");
    ASSERT_TRUE(d().tap("男"));
    ASSERT_TRUE(d().pickRow("女")) << d().lastError();
    d().settle();
    EXPECT_EQ(form->frequentFlyer->gender, 2);
    pickDate("请选择你的出生日期", DeviceCalendar::make(1985, 5, 17, 12));
    type("请输入你的证件号码", "E12345678");
    ASSERT_TRUE(d().scroll(table, 2000));
    // Expiry bounds: today up to today plus 36500 days.
    auto expiry = openDateSheet("请选择你的证件有效期");
    ASSERT_TRUE(expiry);
    const auto latest = StringUtil::addDateByNsdate(DeviceCalendar::make(2027, 3, 1, 9, 30), 36500);
    EXPECT_EQ(bounds(*expiry),
              std::make_pair(std::string("2027-03-01"), StringUtil::formatterDateToString(latest, "yyyy-MM-dd")));
    ASSERT_TRUE(d().tap("取消"));
    d().settle();
    EXPECT_EQ(pickDate("请选择你的证件有效期", DeviceCalendar::make(2035, 1, 1, 12)), "2035-01-01");
    EXPECT_EQ(form->frequentFlyer->nationality, "JP");

    confirm(table);
    EXPECT_EQ(takeAlert(), kNoPhone);
    EXPECT_FALSE(o->firstPassengers && !o->firstPassengers->empty());
    type("请输入你的联系电话", "13900001111");
    ASSERT_TRUE(d().tap("完成")) << d().lastError();
    confirm(table);
    waitIdle();
    ASSERT_EQ(app->nav->topViewController(), picker) << d().dump();
    ASSERT_EQ(picker->selectedFrequentFlyerArr().size(), 1u);
    ASSERT_TRUE(o->firstPassengers);
    const auto& p = *o->firstPassengers->front();
    EXPECT_EQ(p.familyName, "SMITH");
    EXPECT_EQ(p.country, "JP");
    EXPECT_EQ(p.countryOfIssue, "CN");
    EXPECT_EQ(p.gender, "2");
    EXPECT_EQ(p.cardExpiredDate, "2035-01-01");
    EXPECT_EQ(picker->passengerTableView()->cellForRow({0, 0})->accessoryType(),
              ui::TableViewCellAccessoryType::Checkmark);
}

TEST_F(PassengerFormsTest, InternationalDuplicateAndInfantKeepElevenRows) {
    auto o = sampleBooking("3");
    passengers->setCardTypes("001", hostsim::samplePassengerCardTypes(false));
    o->nationalityList = countries();
    bookingtest::add(*o, {bookingtest::foreigner("SMITH", "JOHN", 1, "1985-05-17")});
    auto form = newFromPicker<InternationalViewController>(o);
    ASSERT_TRUE(form);
    ASSERT_TRUE(d().scroll(form->internationalTableView(), 2000));
    EXPECT_TRUE(d().find("网上值机 说明")) << d().dump();
    ASSERT_TRUE(d().scroll(form->internationalTableView(), -2000));
    ASSERT_TRUE(d().tap("成人"));
    ASSERT_TRUE(d().pickRow("婴儿")) << d().lastError();
    d().settle();
    EXPECT_EQ(form->frequentFlyer->type, 3);
    EXPECT_EQ(form->internationalTableView()->numberOfRowsInSection(0), 11);
    ASSERT_TRUE(d().scroll(form->internationalTableView(), 2000));
    EXPECT_FALSE(d().find("网上值机 说明")) << "an infant has no check-in or baggage rows";
    EXPECT_FALSE(d().find("选择行李额"));
    // Birth-date bounds are those of every type.
    auto picker = openDateSheet("请选择你的出生日期");
    ASSERT_TRUE(picker);
    EXPECT_EQ(bounds(*picker).first, "1957-03-02");
    ASSERT_TRUE(d().tap("取消"));
    d().settle();

    ASSERT_TRUE(d().scroll(form->internationalTableView(), -2000));
    ASSERT_TRUE(d().tap("婴儿"));
    ASSERT_TRUE(d().pickRow("成人")) << d().lastError();
    d().settle();
    pickDate("请选择你的出生日期", DeviceCalendar::make(1985, 5, 17, 12));
    type("请输入真实姓氏", "SMITH");
    type("请输入真实名字", "JOHN");
    type("请输入你的证件号码", "ESMITHJOHN");
    ASSERT_TRUE(d().scroll(form->internationalTableView(), 2000));
    pickDate("请选择你的证件有效期", DeviceCalendar::make(2035, 1, 1, 12));
    type("请输入你的联系电话", "13700000000");
    ASSERT_TRUE(d().tap("完成")) << d().lastError();
    confirm(form->internationalTableView());
    EXPECT_EQ(takeAlert(), kDuplicate);
    EXPECT_EQ(o->firstPassengers->size(), 1u);
    EXPECT_TRUE(FrequentFlyerCache::getInstance()->readData().empty());
    EXPECT_EQ(app->nav->topViewController(), form);
    EXPECT_TRUE(this->picker->selectedFrequentFlyerArr().size() == 1u) << "nobody new came back to the picker";
}

TEST_F(PassengerFormsTest, ElderlySavedPassengerIsLockedInSimplifiedChineseOnly) {
    for (const std::string language : {"zh-Hans", "en"}) {
        InternationalUtil::setUserlanguage(language);
        auto o = booking("1");
        o->cardTypeList = domesticTypes();
        auto form = std::make_shared<DomesticViewController>();
        FrequentFlyer elderly;
        elderly.type = 1;
        elderly.nameCN = "李老";
        elderly.cardType1 = "1";
        elderly.isOld = true;
        form->frequentFlyer = elderly;
        form->isModifyAction = true;
        form->setOrderInfo(o);
        app->nav->push(form, true);
        waitIdle();
        auto name = std::dynamic_pointer_cast<ui::TextField>(d().findByTag(101));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->isEnabled(), language != "zh-Hans") << language;
        ASSERT_TRUE(d().back());
        d().settle();
    }
}
} // namespace

namespace {
// Coming from the login gate the fill-in screen shows its indicator a moment late; fares that
// answer sooner must not leave it spinning over the screen.
TEST_F(PassengerFormsTest, FillInScreenFromTheLoginGateEndsItsLoading) {
    fillIn = std::make_shared<OrderInfoViewController>();
    fillIn->setOrderInfo(sampleBooking("1"));
    fillIn->setJumpFromLoginView(true);
    app->nav->push(fillIn, false);
    // The replies arrive while the clock stands still, before the indicator's moment.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] {
        return !host.requestsTo(BookingHost::kProductsPath).empty() &&
               net::kit::OperationQueue::shared()->operationCount() == 0;
    }));
    foundation::RunLoop::main().runUntilIdle();
    d().advance(1);
    EXPECT_FALSE(WaitHUD::shared()->backgroudView()) << d().dump();
    EXPECT_TRUE(d().tap("添加乘机人")) << d().lastError();
}
} // namespace
