// The product rows under ticked passengers on the passenger picker, used through the UI driver
// against the fake host's saved passengers and its product offers; and the saved passengers
// themselves when the device cannot keep their copy.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/booking/PassengerInfoViewController.h"
#include "classes/passengers/FrequentFlyerCache.h"
#include "classes/flights/products/ProductRowViews.h"
#include "classes/flights/products/XProdFactory.h"
#include "classes/web/CommonWebViewController.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SamplePassengers.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Switch.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/support/Growth.h"
#include "tests/support/HeapAsked.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {
const hostsim::BookingHost::KeyPair kPickerProductsPair = {"Pk3Rw7Tn2Yq5Ls8Md4Hf6Gb9Xc", "Pv8Ce2Nj5Wa1Kz7Ud4Qs9Bt3Lm"};

class PickerProductsTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        passengers = hostsim::installPassengers(host, httptest::testKeys(), kPickerProductsPair);
        hostsim::fillSamplePassengerLists(*passengers);
        hostsim::fillSamplePassengers(*passengers);
        hostsim::installOrderRoutes(host, orders, httptest::testKeys(), kPickerProductsPair);
        hostsim::installBooking(host, httptest::testKeys(), kPickerProductsPair, orders);
        InternationalUtil::setUserlanguage("zh-Hans");
        auto u = User::sharedInstance();
        u->setUserId("U1001");
        u->setLoginId("13800138000");
        u->setIsLoggedIn(true);
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }
    void TearDown() override {
        picker.reset();
        app.reset();
        lanyu::testing::dropShared<OrderInfo>();
        User::reset();
        HostTest::TearDown();
    }

    // A domestic one-way booking with the products the host offers for that fare level ("S":
    // special price, accident insurance compulsory).
    std::shared_ptr<OrderInfo> booking(const std::string& level) {
        auto o = bookingtest::booking(bookingtest::flight("2027-03-10", "1", "Y", level));
        o->cardTypePragram = "100";
        const nlohmann::json reply = {{"XProdQueryDTORes", hostsim::bookingSampleProducts("1", level, false, "",
                                                                                   hostsim::sampleMoney(""), "zh_CN",
                                                                                   host.baseUrl())}};
        o->supportService = XProdFactory::setSupportServiceData(reply, *o);
        return o;
    }
    // A domestic round trip whose outbound leg sells neither accident insurance nor extra baggage.
    std::shared_ptr<OrderInfo> returnOnlyBooking() {
        auto o = bookingtest::booking(bookingtest::flight("2027-03-10"), bookingtest::flight("2027-03-15"));
        o->cardTypePragram = "100";
        auto dto = hostsim::bookingSampleProducts("1", "Y", true, "1");
        dto["insList"] = nlohmann::json::array();
        dto.erase("firstOverBaggageList");
        o->supportService = XProdFactory::setSupportServiceData({{"XProdQueryDTORes", dto}}, *o);
        return o;
    }
    void openPicker(const std::shared_ptr<OrderInfo>& o) {
        picker = std::make_shared<PassengerInfoViewController>();
        picker->setOrderInfo(o);
        app->nav->push(picker, true);
        ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump();
    }
    // Opens the picker on the booking, reads and dismisses the alert it shows, and goes back.
    std::string alertOnOpening(const std::shared_ptr<OrderInfo>& o) {
        openPicker(o);
        EXPECT_EQ(app->nav->topViewController(), picker) << "the picker stays open";
        auto alert = ui::Application::shared().visibleAlert();
        EXPECT_TRUE(alert) << d().dump();
        const std::string text = alert ? alert->message() : std::string();
        EXPECT_TRUE(alert && d().tapAlertButton(0));
        app->nav->popToRoot(false);
        d().settle();
        return text;
    }
    void confirm() {
        ASSERT_TRUE(d().tap("确  定")) << d().lastError();
        d().settle();
    }
    template <class V>
    std::vector<std::shared_ptr<V>> rows(const std::string& className) {
        std::vector<std::shared_ptr<V>> out;
        for (auto& v : d().findAllByClass(className))
            if (auto r = std::dynamic_pointer_cast<V>(v)) out.push_back(r);
        return out;
    }
    ui::testing::Driver& d() { return app->driver; }

    hostsim::OrderStore orders;
    std::shared_ptr<hostsim::PassengerHost> passengers;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<PassengerInfoViewController> picker;
};

// The host's saved passengers are listed whether or not their copy on the device can be written.
TEST_F(PickerProductsTest, SavedPassengersShowWhenTheirCopyCannotBeKept) {
    const auto file = FrequentFlyerCache::getInstance()->cacheFile();
    ASSERT_TRUE(file);
    std::filesystem::create_directories(*file / "blocked"); // a folder cannot be replaced by the file
    openPicker(booking("S"));
    EXPECT_TRUE(d().find("张晓岚")) << d().dump();
    EXPECT_TRUE(FrequentFlyerCache::getInstance()->readData().empty());
}

TEST_F(PickerProductsTest, ForcedInsuranceStaysBoughtAndChoicesComeBack) {
    auto o = booking("S");
    openPicker(o);
    EXPECT_TRUE(rows<InsuranceView>("InsuranceView").empty()) << "rows open only under ticked passengers";
    ASSERT_TRUE(d().selectRow("张晓岚")) << d().lastError() << d().dump();

    auto insurance = rows<InsuranceView>("InsuranceView");
    ASSERT_EQ(insurance.size(), 1u) << d().dump();
    EXPECT_FALSE(insurance[0]->insuranceSwitch()->isVisibleOnScreen()) << "a compulsory insurance has no switch";
    auto checkIn = rows<CheckInView>("CheckInView");
    ASSERT_EQ(checkIn.size(), 1u);
    EXPECT_TRUE(checkIn[0]->checkInSwitch()->isOn());
    // The link passage of a row's text opens the web page.
    auto label = checkIn[0]->descriptLabel();
    double x = 0;
    while (x < label->bounds().width() && label->linkAt({x, 10}).empty()) x += 2;
    ASSERT_TRUE(d().tapAt(label, {x + 1, 10})) << d().lastError();
    d().settle();
    auto page = std::dynamic_pointer_cast<CommonWebViewController>(app->nav->topViewController());
    ASSERT_TRUE(page) << d().dump();
    ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump();
    ASSERT_TRUE(page->myWebView()->page());
    EXPECT_NE(page->myWebView()->page()->text.find("<h3>网上值机说明</h3>"), std::string::npos) << "the host serves the page";
    ASSERT_TRUE(d().back());
    d().settle();
    checkIn = rows<CheckInView>("CheckInView");
    ASSERT_EQ(checkIn.size(), 1u) << d().dump();
    ASSERT_TRUE(d().tap(checkIn[0]->checkInSwitch())) << d().lastError();

    ASSERT_TRUE(d().tap("选择行李额")) << d().lastError() << d().dump();
    ASSERT_TRUE(d().find("逾重行李")) << d().dump();
    ASSERT_TRUE(d().pickRow("加购10公斤 ￥180")) << d().lastError() << d().dump();
    d().settle();
    auto bag = rows<OverBaggageView>("OverBaggageView");
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag[0]->overBaggageFeeBtn()->currentTitle(), "10公斤 ￥180");
    EXPECT_EQ(bag[0]->overBaggageFeeBtn()->currentTitleColor(), ProductRowView::textColor());
    confirm();

    ASSERT_TRUE(o->firstPassengers);
    ASSERT_EQ(o->firstPassengers->size(), 1u);
    const auto p = o->firstPassengers->front();
    EXPECT_FALSE(p->isCancelFirstInsurance);
    EXPECT_FALSE(p->isBuyFirstCheckIn);
    ASSERT_TRUE(p->buyFirstOverBaggage);
    EXPECT_EQ(p->buyFirstOverBaggage->weight, "10");

    // Opened again, the passenger is ticked with the same choices.
    openPicker(o);
    checkIn = rows<CheckInView>("CheckInView");
    ASSERT_EQ(checkIn.size(), 1u) << d().dump();
    EXPECT_FALSE(checkIn[0]->checkInSwitch()->isOn());
    bag = rows<OverBaggageView>("OverBaggageView");
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag[0]->overBaggageFeeBtn()->currentTitle(), "10公斤 ￥180");
}

TEST_F(PickerProductsTest, InfantHasInsuranceOnlyAndASwitchedOffInsuranceIsNotBooked) {
    passengers->addPassenger("U1001", {{"userCustId", "UC1009"}, {"nameCN", "张小宝"}, {"birthdate", "20260601"},
                                       {"gender", "1"}, {"passengerType", "3"}, {"isOld", "0"}, {"age", "0"}});
    auto o = booking("Y");
    openPicker(o);
    ASSERT_TRUE(d().selectRow("张小宝")) << d().lastError() << d().dump();
    auto infantInsurance = rows<InsuranceView>("InsuranceView");
    ASSERT_EQ(infantInsurance.size(), 1u) << d().dump();
    EXPECT_TRUE(rows<CheckInView>("CheckInView").empty());
    EXPECT_TRUE(rows<OverBaggageView>("OverBaggageView").empty());
    const ui::IndexPath infantRow{infantInsurance[0]->section(), infantInsurance[0]->row()};
    EXPECT_EQ(picker->heightForRow(*picker->passengerTableView(), infantRow), 88);

    ASSERT_TRUE(d().selectRow("张晓岚")) << d().lastError();
    EXPECT_EQ(rows<CheckInView>("CheckInView").size(), 1u);
    EXPECT_EQ(rows<OverBaggageView>("OverBaggageView").size(), 1u);
    std::shared_ptr<InsuranceView> adultInsurance;
    for (auto& v : rows<InsuranceView>("InsuranceView"))
        if (v->section() != infantRow.section || v->row() != infantRow.row) adultInsurance = v;
    ASSERT_TRUE(adultInsurance) << d().dump();
    ASSERT_TRUE(adultInsurance->insuranceSwitch()->isVisibleOnScreen());
    ASSERT_TRUE(d().tap(adultInsurance->insuranceSwitch())) << d().lastError();
    confirm();

    ASSERT_TRUE(o->firstPassengers);
    ASSERT_EQ(o->firstPassengers->size(), 2u);
    const auto infant = o->firstPassengers->at(0), adult = o->firstPassengers->at(1);
    EXPECT_EQ(infant->type, 3);
    EXPECT_TRUE(adult->isCancelFirstInsurance);
    EXPECT_FALSE(infant->isCancelFirstInsurance);
    o->buyAddedService();
    EXPECT_FALSE(adult->insurances && !adult->insurances->empty()) << "the switched-off insurance is not booked";
    ASSERT_TRUE(infant->insurances);
    EXPECT_EQ(infant->insurances->size(), 1u);
}

TEST_F(PickerProductsTest, ReturnOnlyOffersAreChosenForTheReturnLeg) {
    auto o = returnOnlyBooking();
    openPicker(o);
    ASSERT_TRUE(d().selectRow("张晓岚")) << d().lastError() << d().dump();
    auto insurance = rows<InsuranceView>("InsuranceView");
    ASSERT_EQ(insurance.size(), 1u) << d().dump();
    ASSERT_EQ(rows<OverBaggageView>("OverBaggageView").size(), 1u);
    ASSERT_TRUE(d().tap(insurance[0]->insuranceSwitch())) << d().lastError();
    ASSERT_TRUE(d().tap("选择行李额")) << d().lastError();
    ASSERT_TRUE(d().pickRow("加购5公斤 ￥100")) << d().lastError() << d().dump();
    d().settle();
    confirm();

    ASSERT_TRUE(o->firstPassengers);
    ASSERT_EQ(o->firstPassengers->size(), 1u);
    const auto p = o->firstPassengers->front();
    EXPECT_TRUE(p->isCancelSecondInsurance) << "the single insurance row is the return leg's";
    EXPECT_FALSE(p->isCancelFirstInsurance);
    EXPECT_FALSE(p->buyFirstOverBaggage);
    ASSERT_TRUE(p->buySecondOverBaggage);
    EXPECT_EQ(p->buySecondOverBaggage->weight, "5");
    EXPECT_EQ(p->buySecondOverBaggage->overBaggageRoute, 1);
    o->buyAddedService();
    const auto& back = o->secondPassengers->front();
    EXPECT_FALSE(back->insurances && !back->insurances->empty()) << "the declined return insurance is not booked";
}
// The host hands the saved passengers out a page at a time: all of them are listed.
TEST_F(PickerProductsTest, SavedPassengersOfEveryPageAreListed) {
    const std::size_t extra = 2 * hostsim::PassengerHost::kListPageSize;
    for (std::size_t i = 0; i < extra; ++i)
        passengers->addPassenger("U1001", {{"userCustId", "UCP" + std::to_string(i)},
                                           {"nameCN", "乘客" + std::to_string(i)},
                                           {"cardType1", "1"},
                                           {"cardNo1", "1101011990010" + std::to_string(10000 + i)},
                                           {"birthdate", "19900101"},
                                           {"gender", "1"},
                                           {"passengerType", "1"},
                                           {"isOld", "0"},
                                           {"age", "37"}});
    openPicker(booking("Y"));
    auto table = picker->passengerTableView();
    int listed = 0;
    for (int section = 0; section < table->numberOfSections(); ++section) listed += table->numberOfRowsInSection(section);
    EXPECT_EQ(listed, static_cast<int>(extra) + 3) << "the sample's three domestic passengers and every added one";
    const auto asked = host.requestsTo(hostsim::PassengerHost::kListPath);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked.back().field("pageNo"), "3");
}

// Each page of the saved passengers joins the ones before it without copying them again: the
// bytes the look-up asks grow with the pages, not with their square (the whole list once per page
// and per copy of the page's handler, before). Long English names stand for a large list.
TEST_F(PickerProductsTest, TheSavedPassengersPagesAreCollectedOnce) {
    auto askedFor = [&](std::size_t pages) {
        const std::string user = "P" + std::to_string(pages);
        User::sharedInstance()->setUserId(user);
        for (std::size_t i = 0; i < pages * hostsim::PassengerHost::kListPageSize; ++i)
            passengers->addPassenger(user, {{"userCustId", "UCP" + std::to_string(i)},
                                            {"nameCN", "乘客" + std::to_string(i)},
                                            {"nameEN", std::string(1000, 'A') + "/" + std::to_string(i)},
                                            {"cardType1", "1"},
                                            {"cardNo1", "1101011990010" + std::to_string(10000 + i)},
                                            {"birthdate", "19900101"},
                                            {"passengerType", "1"}});
        // Eight pages of long names take a while under a thread checker on a busy machine.
        const std::size_t asked = lanyu::testing::heapAskedBy([&] {
            picker = std::make_shared<PassengerInfoViewController>();
            picker->setOrderInfo(booking("Y"));
            app->nav->push(picker, true);
            ASSERT_TRUE(lanyu::testing::waitUntilIdle(d(), 120)) << d().dump();
        });
        EXPECT_EQ(host.requestsTo(hostsim::PassengerHost::kListPath).size(), pages + 1) << "the last page comes back short";
        app->nav->popToRoot(false);
        d().settle();
        host.clearRequests();
        return static_cast<double>(asked);
    };
    const double two = askedFor(2);
    const double eight = askedFor(8);
    EXPECT_LT(eight / two, 6.0) << two << " bytes for 2 pages, " << eight << " for 8";
}

// A host may send a long saved list with as long a list of document types and of extra-baggage
// choices: opening the picker reads each list once, so the bytes it asks of the heap grow with
// the lists, not with their product (before, the whole type list was read again for each
// passenger, and each passenger's product rows were built with a copy of the baggage choices,
// ticked or not). Passengers, types and choices all distinct, each passenger of its own type.
TEST_F(PickerProductsTest, OpeningAsksInProportionToTheSavedListAndTheTypes) {
    auto askedFor = [&](std::size_t n) {
        const std::string user = "T" + std::to_string(n);
        User::sharedInstance()->setUserId(user);
        nlohmann::json types = nlohmann::json::array();
        for (std::size_t i = 1; i <= n; ++i)
            types.push_back({{"cardTypeId", std::to_string(i)},
                             {"cardTypeName", "证件类型第" + std::to_string(i) + "种"},
                             {"catdTypeCode", "C" + std::to_string(i)}});
        passengers->setCardTypes("100", types);
        for (std::size_t i = 1; i <= n; ++i)
            passengers->addPassenger(user, {{"userCustId", "UCT" + std::to_string(i)},
                                            {"nameCN", "乘客" + std::to_string(i)},
                                            {"cardType1", std::to_string(i)},
                                            {"cardNo1", "C" + std::to_string(1000000 + i)},
                                            {"birthdate", "19900101"},
                                            {"passengerType", "1"}});
        auto o = bookingtest::booking(bookingtest::flight("2027-03-10", "1", "Y", "Y"));
        o->cardTypePragram = "100";
        auto dto = hostsim::bookingSampleProducts("1", "Y", false, "", hostsim::sampleMoney(""), "zh_CN", host.baseUrl());
        const nlohmann::json choice = dto["firstOverBaggageList"].at(0);
        dto["firstOverBaggageList"] = nlohmann::json::array();
        for (std::size_t i = 1; i <= n; ++i) {
            auto c = choice;
            c["baggageWeight"] = std::to_string(i);
            c["overBaggageId"] = std::to_string(100 + i);
            dto["firstOverBaggageList"].push_back(std::move(c));
        }
        o->supportService = XProdFactory::setSupportServiceData({{"XProdQueryDTORes", dto}}, *o);
        // The types come from the host, not from those an earlier round kept on the device.
        CacheUtil::deleteData(OrderDataCenter::getLocalCardTypeFileName("100"), CacheUtil::kArray, true);
        const std::size_t asked = lanyu::testing::heapAskedBy([&] {
            picker = std::make_shared<PassengerInfoViewController>();
            picker->setOrderInfo(o);
            app->nav->push(picker, true);
            ASSERT_TRUE(lanyu::testing::waitUntilIdle(d(), 120)) << d().dump();
        });
        auto table = picker->passengerTableView();
        int listed = 0;
        for (int section = 0; section < table->numberOfSections(); ++section)
            listed += table->numberOfRowsInSection(section);
        EXPECT_EQ(listed, static_cast<int>(n)) << "every passenger is of a type the host names";
        EXPECT_TRUE(d().find("证件类型第1种")) << "the first row shows its type\n" << d().dump();
        app->nav->popToRoot(false);
        d().settle();
        picker.reset();
        return static_cast<double>(asked);
    };
    const double small = askedFor(200);
    const double large = askedFor(800);
    EXPECT_LT(large / small, 6.0) << small << " bytes for 200, " << large << " for 800";
}

// The picker groups a long saved list at what its length costs, every name under one letter and
// one record in ten a repeat of the one before: the list as the device keeps it, shown again from
// n records and from 4n.
TEST_F(PickerProductsTest, GroupingGrowsWithTheSavedList) {
    const double growth = lanyu::testing::growthFromNTo4N(500, [&](std::size_t n) {
        const std::string user = "G" + std::to_string(n);
        User::sharedInstance()->setUserId(user);
        std::vector<FrequentFlyer> saved;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t who = i % 10 == 9 ? i - 1 : i;
            auto f = FrequentFlyer::initWithDic({{"userCustId", "UCG" + std::to_string(i)},
                                                 {"nameCN", "张" + std::to_string(who)},
                                                 {"cardType1", "1"},
                                                 {"cardNo1", "1101011990010" + std::to_string(10000 + who)},
                                                 {"birthdate", "19900101"},
                                                 {"passengerType", "1"}});
            EXPECT_TRUE(f);
            if (!f) break;
            f->isDomesticRoute = true;
            saved.push_back(*f);
        }
        EXPECT_TRUE(FrequentFlyerCache::getInstance()->writeData(saved));
        auto o = booking("Y");
        o->cardTypeList = CardType::List{CardType::getInstanceWithId(1, "身份证", "NI")};
        openPicker(o);
        return [p = picker, user, n] {
            User::sharedInstance()->setUserId(user);
            p->viewWillAppear(false);
            auto table = p->passengerTableView();
            ASSERT_EQ(table->numberOfSections(), 1);
            EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<int>(n - n / 10));
        };
    });
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
}

// A failed or refused look-up says why; it is never an empty list taken for "no saved passengers".
TEST_F(PickerProductsTest, FailedSavedPassengerLookUpSaysSo) {
    using hostsim::Reply;
    struct Case {
        std::function<void()> script;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {[&] { passengers->answerListNext({{"ifSuccess", "N"}, {"description", "用户信息校验失败"}}); }, "用户信息校验失败"},
        {[&] { passengers->answerListNext({{"ifSuccess", "N"}}); }, "其他异常！"},
        {[&] { passengers->failNext(hostsim::PassengerHost::kListPath, Reply::status(500)); }, "网络连接异常,请稍后再试!"},
        {[&] { passengers->failNext(hostsim::PassengerHost::kListPath, Reply::text(200, "not the list")); }, "解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        c.script();
        EXPECT_EQ(alertOnOpening(booking("Y")), c.alert);
    }
}
// A saved-passenger reply whose "ifSuccess" or "description" is not a text is a refusal with no
// description, whether it comes from the host or was kept by the booking: the picker stays open
// and says so.
TEST_F(PickerProductsTest, WrongTypedSavedPassengerReplyIsARefusal) {
    using nlohmann::json;
    struct Case {
        json reply;
        std::string alert;
    };
    std::vector<Case> cases;
    for (const json& v : {json(1), json(true), json(nullptr), json::array({"Y"}), json({{"a", 1}})}) {
        cases.push_back({{{"ifSuccess", v}, {"description", "用户信息校验失败"}, {"list", json::array()}}, "用户信息校验失败"});
        cases.push_back({{{"ifSuccess", "N"}, {"description", v}}, "其他异常！"});
    }
    for (const bool kept : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE((kept ? "kept by the booking: " : "from the host: ") + c.reply.dump());
            auto o = booking("Y");
            if (kept) o->FrequentFlyerDic = c.reply;
            else passengers->answerListNext(c.reply);
            EXPECT_EQ(alertOnOpening(o), c.alert);
        }
}

// Listed are the saved passengers of the booking's route kind whose document type the route
// takes; a fare for adults only leaves children and infants out.
TEST_F(PickerProductsTest, PickerListsOnlyPassengersTheFareAndRouteTake) {
    passengers->addPassenger("U1001", {{"userCustId", "UC1010"}, {"nameCN", "赵无证"}, {"cardType1", "7"},
                                       {"cardNo1", "X7"}, {"birthdate", "19900101"}, {"gender", "1"},
                                       {"passengerType", "1"}, {"isOld", "0"}, {"age", "37"}});
    struct Case {
        bool activeCabin;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Case> cases = {
        {false, {"张晓岚", "王小雨"}, {"XIAOLAN", "赵无证"}},
        {true, {"张晓岚"}, {"王小雨", "XIAOLAN", "赵无证"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activeCabin);
        auto o = booking("Y");
        o->isActiveCabin = c.activeCabin;
        openPicker(o);
        for (const auto& name : c.shown) EXPECT_TRUE(d().find(name)) << name << d().dump();
        for (const auto& name : c.hidden) EXPECT_FALSE(d().find(name)) << name;
        app->nav->popToRoot(false);
        d().settle();
    }
}
} // namespace
