/*
 * Scripts replies of the speech service, sends their sentences through the assistant and checks
 * where each request ends: a web fragment in the chat, a hotel page, a flight list, a status list
 * or an alert. The sentence goes in through ask(), the assistant calls the fake host, and the test
 * waits on the driver before it reads the screen, the chat or the form fields the host recorded.
 * One fixture loads the route network first, because city names are turned into codes through it;
 * the other compares status lists with the host's own records. Routes, holds and failures have to
 * be set before the request they are meant to affect.
 */
#include <gtest/gtest.h>

#include "classes/common/MoneySymbol.h"
#include "classes/common/Url.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/status/DynamicTableViewController.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/WebView.h"
#include "tests/classes/voice/VoiceFixture.h"

namespace {
using namespace voicetest;

class VoiceActionsTest : public VoiceFixture {
protected:
    void SetUp() override {
        // The base set-up comes first: it installs the route network on the host and drops the
        // shared data center, so the load below starts from a fresh instance and reaches this
        // test's host.
        VoiceFixture::SetUp();
        // The route network the city names are looked up in, as the client loads it at start.
        bool loaded = false;
        // Either callback ends the wait. The city lookup after it is what shows that the data
        // really arrived; as a fatal assertion in SetUp it keeps the test body from running
        // without a network.
        FlightSearchDataCenter::requestAirlineData_DataCenter([&] { loaded = true; }, [&](const std::string&) { loaded = true; });
        waitFor([&] { return loaded; });
        ASSERT_EQ(AirlinesPicker::getThreeCodeByCityName("上海"), "SHA");
    }
    // The departure city is an object with a name and the arrival city a plain string, so a search
    // with these parameters exercises both forms. The default 上海市 keeps its suffix, which has to
    // be removed before the lookup finds SHA.
    json flightParam(const std::string& from = "上海市", const std::string& to = "北京") {
        return {{"localQuery", "1"},
                {"departCity", {{"name", from}}},
                {"arriveCity", to},
                {"departDate", hostsim::sampleToday()}};
    }
    // Gives null while the newest chat item is no web view or its page has not loaded, so tests
    // can poll it. back() needs a chat that is not empty, which holds after open() because the
    // prompt is the first item.
    std::shared_ptr<ui::WebView> lastWeb() {
        auto web = std::dynamic_pointer_cast<ui::WebView>(assistant->itemViewArray().back());
        return web && web->page() ? web : nullptr;
    }
};

TEST_F(VoiceActionsTest, TheWeatherShowsTheHostsFragmentInTheInterfaceLanguage) {
    open();
    ask("上海天气", reply("上海天气", "上海今天晴", "天气查询", {{"city", "上海"}}));
    // ask() returns once the first new chat item is there; the fragment needs a host request of
    // its own and comes later.
    ASSERT_TRUE(d().waitUntil([&] { return lastWeb() != nullptr; })) << d().dump();
    EXPECT_EQ(lastWeb()->page()->text, hostsim::VoiceHost::weatherHtml("上海"));
    EXPECT_EQ(lastWeb()->frame().height(), 152);
    const auto fields = voice->lastFields(hostsim::VoiceHost::kWeatherPath);
    EXPECT_EQ(fields.at("cityName"), "上海");
    EXPECT_EQ(fields.at("lang"), "zh-Hans");
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(spokenTexts(), std::vector<std::string>{"上海今天晴"}) << "the fragment is not spoken";
}

TEST_F(VoiceActionsTest, AWeatherBodyThatIsNotTextEndsInTheErrorAlert) {
    open();
    // Applies to the next answer of the voice host, so it has to precede the question.
    voice->sendNonUtf8Next();
    ask("上海天气", reply("上海天气", "上海今天晴", "天气查询", {{"city", "上海"}}));
    // takeAlert() also closes the alert. Without that the second half could read this alert again
    // instead of a new one.
    EXPECT_EQ(takeAlert(), "网络连接异常,请稍后再试!");
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(lastWeb());

    // An empty body has nothing to show either: the same alert, and the indicator goes.
    host.route(hostsim::VoiceHost::kWeatherPath, [](const hostsim::Request&) { return hostsim::Reply::empty(); });
    ask("北京天气", reply("北京天气", "北京今天晴", "天气查询", {{"city", "北京"}}));
    EXPECT_EQ(takeAlert(), "网络连接异常,请稍后再试!");
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(lastWeb());
}

// The chat's fragment stays what the platform sent: neither a tapped link nor the page itself
// takes the item anywhere else.
TEST_F(VoiceActionsTest, AChatPageGoesNowhereElse) {
    open();
    ask("上海天气", reply("上海天气", "上海今天晴", "天气查询", {{"city", "上海"}}));
    ASSERT_TRUE(d().waitUntil([&] { return lastWeb() != nullptr; })) << d().dump();
    auto web = lastWeb();
    const std::string shown = web->currentURL();
    // Each kind of navigation is tried on the same item. Address, text and a history of one entry
    // must survive every round, so a navigation let through in one round would also show in the
    // next.
    for (auto type : {ui::WebNavigationType::LinkClicked, ui::WebNavigationType::Other, ui::WebNavigationType::FormSubmitted,
                      ui::WebNavigationType::Reload}) {
        SCOPED_TRACE(static_cast<int>(type));
        web->navigate(host.baseUrl() + "elsewhere", type);
        d().runUntilIdle();
        EXPECT_EQ(web->currentURL(), shown);
        EXPECT_EQ(web->page()->text, hostsim::VoiceHost::weatherHtml("上海"));
        EXPECT_EQ(web->history().size(), 1u);
    }
    // The link is not handed to the system to open outside the app either.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(VoiceActionsTest, TheFoodFormCarriesThePositionAndOnlyTheRequestsOwnValues) {
    open();
    // The parameters mix three sorts: plain values, where the number 80 becomes the text "80"; an
    // object, which is left out of the form; and names the client fills itself, such as lang,
    // deviceSN and latitude, where the reply's value must not get through.
    ask("人民广场美食", reply("人民广场美食", "x", "餐饮查询",
                        {{"loc", "人民广场"}, {"city", "上海"}, {"price", 80}, {"area", {{"a", 1}}}, {"lang", "xx"},
                         {"deviceSN", "forged"}, {"latitude", "1"}}));
    ASSERT_TRUE(d().waitUntil([&] { return lastWeb() != nullptr; })) << d().dump();
    EXPECT_EQ(lastWeb()->frame().height(), 305);
    auto fields = voice->lastFields(hostsim::VoiceHost::kFoodPath);
    EXPECT_EQ(fields.at("loc"), "人民广场");
    EXPECT_EQ(fields.at("price"), "80");
    EXPECT_FALSE(fields.contains("area"));
    EXPECT_NE(fields.at("lang"), "xx") << "a base field keeps the client's value";
    EXPECT_NE(fields.at("deviceSN"), "forged");
    // Location is not allowed yet, so the field goes out empty and the reply's "1" is not used in
    // its place.
    EXPECT_EQ(fields.at("latitude"), "");
    EXPECT_EQ(fields.at("longitude"), "");

    // Permission and coordinate are set while the assistant is already open; running until idle
    // lets it take up the position before the next question.
    allowLocation();
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    d().runUntilIdle();
    ask("美食", reply("美食", "x", "餐饮查询", json::object()));
    // lastFields() gives the old form until the new one arrives. The second reply has no
    // parameters, so a changed number of fields is taken as the sign of the new form.
    d().waitUntil([&] { return voice->lastFields(hostsim::VoiceHost::kFoodPath).size() != fields.size(); });
    idle();
    fields = voice->lastFields(hostsim::VoiceHost::kFoodPath);
    char lat[32];
    // The expected text is built from the assistant's own latitude, not from the simulated
    // 31.2304, and "%f" writes six decimals.
    std::snprintf(lat, sizeof lat, "%f", static_cast<double>(assistant->latitude()));
    EXPECT_EQ(fields.at("latitude"), lat);
    // "31.228" has six characters and three more make nine: two digits, the point and six
    // decimals.
    EXPECT_EQ(fields.at("latitude").size(), std::string("31.228").size() + 3) << "six decimals: " << fields.at("latitude");
}

// With the position known, a food request needs nothing more: a reply without parameters, or
// with parameters that are no object, asks with the position alone.
TEST_F(VoiceActionsTest, AFoodRequestWithoutParametersGoesByThePosition) {
    allowLocation();
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    open();
    d().runUntilIdle();
    ASSERT_TRUE(assistant->judgeLatitudeAndLongitude());
    // The null value stands for a reply with no "param" key at all; the text and the array are
    // present but are no objects.
    for (const json& param : {json(), json("附近"), json::array({1})}) {
        SCOPED_TRACE(param.dump());
        json request = {{"action", "餐饮查询"}};
        if (!param.is_null()) request["param"] = param;
        const json answer = {{"result", {{"input", "附近美食"}, {"output", "x"}, {"semantics", {{"request", request}}}}}};
        // Counted anew in each round, so that exactly one further request can be required after
        // it.
        const auto before = host.requestsTo(hostsim::VoiceHost::kFoodPath).size();
        ask("附近美食", answer);
        ASSERT_TRUE(d().waitUntil([&] { return lastWeb() != nullptr; })) << d().dump();
        // Waiting for idle before counting makes a surplus request show up in the count.
        idle();
        const auto asked = host.requestsTo(hostsim::VoiceHost::kFoodPath);
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_FALSE(asked.back().field("latitude").empty());
        EXPECT_FALSE(asked.back().field("longitude").empty());
        EXPECT_EQ(asked.back().field("loc"), "");
    }
}

TEST_F(VoiceActionsTest, AHotelRequestOpensTheHotelListOnlyInChineseAndYuan) {
    // The check-out date carries "#" and "?" on purpose: both have a meaning in the hotel page's
    // address, so they must arrive escaped.
    const json param = {{"localQuery", "1"},
                        {"city", {{"name", "上海"}}},
                        {"checkInDate", "2026-12-16"},
                        {"checkOutDate", "2026-12-17#x?y"}};
    // The same parameters are sent twice, first in English, where an alert comes and the assistant
    // stays on top, then in Chinese, where the page opens. Only the language differs between the
    // two.
    InternationalUtil::setUserlanguage("en");
    open();
    ask("hotel", reply("hotel", "ok", "酒店预订", param));
    EXPECT_EQ(takeAlert(), localized("trip_home_controller_01009", ""));
    EXPECT_EQ(top(), assistant);

    InternationalUtil::setUserlanguage("zh-Hans");
    ask("订酒店", reply("订酒店", "好的", "酒店预订", param));
    ASSERT_TRUE(d().waitUntil([&] { return top() != assistant; }));
    auto hotel = std::dynamic_pointer_cast<HotelWebViewController>(top());
    ASSERT_TRUE(hotel);
    // City and dates follow the "#", parted by "?". The date "2026-12-17#x?y" becomes
    // "2026-12-17%23x%3Fy", so the "?" inside it is not taken for a separator.
    EXPECT_EQ(hotel->urlString(), Url::appendToTour3gRootUrl("tour3g/hotel-list.html") + "#" +
                                      Url::urlEncodeValue("上海") + "?2026-12-16?2026-12-17%23x%3Fy");
}

TEST_F(VoiceActionsTest, AHotelRequestInAnotherCurrencyIsRefused) {
    MoneySymbol().setNowMoney("1");
    open();
    ask("订酒店", reply("订酒店", "好的", "酒店预订", {{"localQuery", "1"}, {"city", {{"name", "上海"}}}}));
    // Only a part of the message is compared; find() gives npos when it is missing, which is also
    // what an absent alert leads to.
    EXPECT_NE(takeAlert().find("酒店业务目前仅支持简体中文"), std::string::npos);
    EXPECT_EQ(top(), assistant);
}

TEST_F(VoiceActionsTest, TheSearchReadsTheCitiesAndTheTripType) {
    // The second date is optional because the filter tells an empty text from no value at all.
    struct Case {
        json param;
        int type;
        std::string from, to;
        std::optional<std::string> second;
    };
    // In the first row the code CAN wins over the name 上海, and type 0 empties the second date
    // although a return date is given. In the second an empty code falls back to the name, 上海市
    // giving SHA, and type 1 keeps the return date. In the third an unknown city and a missing one
    // both become "000", and type 1 without a return date leaves no value.
    const std::vector<Case> cases = {
        {{{"departCity", {{"code", "CAN"}, {"name", "上海"}}}, {"arriveCity", "北京市"}, {"returnDate", "2026-12-20"}}, 0, "CAN", "PEK", ""},
        {{{"departCity", {{"code", ""}, {"name", "上海市"}}}, {"arriveCity", {{"name", "北京"}}}, {"returnDate", "2026-12-20"}}, 1, "SHA", "PEK", "2026-12-20"},
        {{{"departCity", {{"name", "火星"}}}}, 1, "000", "000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param.dump());
        const auto filter = VAHomeViewController::flightFilterFor(c.param, c.type);
        EXPECT_EQ(filter.fromCityThreeCode, c.from);
        EXPECT_EQ(filter.toCityThreeCode, c.to);
        EXPECT_EQ(filter.secondDate, c.second);
        EXPECT_EQ(filter.resvType, c.type);
        EXPECT_EQ(filter.cabin, "2");
    }
}

TEST_F(VoiceActionsTest, AFlightBookingOpensTheResultsWithTheCalendar) {
    open();
    // Holding the flights lets the calendar answer first, so the test can see that its dates alone
    // do not open the list.
    fs->hold(hostsim::FlightSearchHost::kFlightsPath);
    ask("查询上海飞往北京的航班", reply("查询上海飞往北京的航班", "正在查询", "机票预订", flightParam()));
    ASSERT_TRUE(d().waitUntil([&] { return !assistant->canSelQueryGoDates().empty(); }));
    d().runUntilIdle();
    EXPECT_EQ(top(), assistant) << "the calendar alone opens nothing";
    fs->release(hostsim::FlightSearchHost::kFlightsPath);
    ASSERT_TRUE(d().waitUntil([&] { return top() != assistant; }, 10)) << d().dump();
    auto results = std::dynamic_pointer_cast<FlightDisplayViewController>(top());
    ASSERT_TRUE(results);
    EXPECT_FALSE(assistant->canSelQueryGoDates().empty());
    const auto& filter = *results->curFlightFilterArg();
    EXPECT_EQ(filter.fromCityThreeCode, "SHA") << "the name without its trailing 市, looked up";
    EXPECT_EQ(filter.toCityThreeCode, "PEK");
    EXPECT_EQ(filter.cabin, "2");
    EXPECT_EQ(filter.resvType, 0);
    // The three are the navigation's root, the assistant and the result list; a second push would
    // make four.
    EXPECT_EQ(app->nav->viewControllers().size(), 3u) << "opened once";
    idle();
}

TEST_F(VoiceActionsTest, AFailingCalendarStillOpensTheResultsAndTellsTheCalendarsListeners) {
    int posted = 0;
    // The callback holds a reference to the local counter, so the observer is removed again before
    // the test returns.
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, "FlightCalendarDidGetNotification", [&](const foundation::Notification&) { ++posted; });
    open();
    fs->failAlways(hostsim::FlightSearchHost::kCalendarPath, hostsim::Reply::status(500));
    ask("去北京", reply("去北京", "正在查询", "机票预订", flightParam()));
    ASSERT_TRUE(d().waitUntil([&] { return top() != assistant; }, 10)) << d().dump();
    EXPECT_TRUE(std::dynamic_pointer_cast<FlightDisplayViewController>(top()));
    EXPECT_TRUE(assistant->canSelQueryGoDates().empty());
    // A failed calendar still posts its notification, and just once, while the dates stay empty.
    EXPECT_EQ(posted, 1);
    idle();
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    fs->clearFaults();
}

TEST_F(VoiceActionsTest, FailingFlightsAlertAndALaterCalendarOpensNothing) {
    open();
    // The order is forced: the flights fail while the calendar is still held, and the calendar is
    // released only after the alert has been closed.
    fs->hold(hostsim::FlightSearchHost::kCalendarPath);
    fs->failNext(hostsim::FlightSearchHost::kFlightsPath, hostsim::Reply::status(500));
    ask("去北京", reply("去北京", "正在查询", "机票预订", flightParam()));
    EXPECT_FALSE(takeAlert().empty());
    fs->release(hostsim::FlightSearchHost::kCalendarPath);
    // The late calendar answer has to be handled fully before the top screen is checked, or the
    // check would pass too early.
    idle();
    EXPECT_EQ(top(), assistant);
}

TEST_F(VoiceActionsTest, NoFlightsTellsToChangeTheDate) {
    open();
    // A city the route network does not know is searched as "000".
    ask("去火星", reply("去火星", "正在查询", "机票预订", flightParam("上海", "火星")));
    EXPECT_EQ(takeAlert(), "未查询到相应航班信息，请更改日期重新查询！");
    EXPECT_EQ(top(), assistant);
}

TEST_F(VoiceActionsTest, AnotherScreenOnTopBlocksTheResults) {
    open();
    fs->hold(hostsim::FlightSearchHost::kFlightsPath);
    ask("去北京", reply("去北京", "正在查询", "机票预订", flightParam()));
    // The flights are still held while this screen is pushed, so the results arrive when the
    // assistant is no longer on top. They must then neither push a list nor raise an alert.
    auto other = std::make_shared<ui::ViewController>();
    app->nav->push(other, false);
    d().settle();
    fs->release(hostsim::FlightSearchHost::kFlightsPath);
    idle();
    EXPECT_EQ(top(), other);
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr);
    EXPECT_EQ(app->nav->viewControllers().size(), 3u);
}

// Status requests carry city names, not codes, so this fixture does not load the route network's
// data beforehand.
class VoiceStatusTest : public VoiceFixture {
protected:
    json routeRecords() {
        return hostsim::flightStatusByRoute("上海", "北京", host.baseUrl());
    }
    // Returns null when the screen on top is of another type, so callers assert the result. The
    // wait is only an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    std::shared_ptr<DynamicTableViewController> waitForList() {
        EXPECT_TRUE(d().waitUntil([&] { return top() != assistant; })) << d().dump();
        idle();
        return std::dynamic_pointer_cast<DynamicTableViewController>(top());
    }
};

TEST_F(VoiceStatusTest, TheListOpensOnceEveryLogoHasRepliedOneFailing) {
    const std::string failing = std::string(hostsim::kFlightStatusLogoFolder) + hostsim::kPartnerCode + ".png";
    // Replaces the route of one logo before the search, so that records with this logo fail while
    // the others succeed.
    host.route("GET", failing, hostsim::Reply::status(404));
    open();
    const json status = {{"localQuery", "1"}, {"departCity", {{"name", "上海市"}}}, {"arriveCity", {{"name", "北京"}}}};
    ask("上海到北京的航班状态", reply("上海到北京的航班状态", "正在查询", "航班动态", status));
    auto list = waitForList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "上海 - 北京");
    const auto records = routeRecords();
    ASSERT_EQ(list->dataArr().size(), records.size());
    EXPECT_EQ(host.requestsTo(std::string(hostsim::kFlightStatusLogoFolder) + "LY.png").size() +
                  host.requestsTo(failing).size(),
              records.size())
        << "one logo request per record";
    // Records are split by whether their logo address ends in the failing path. At least one must,
    // or the comparison of the counts would prove nothing about failures.
    std::size_t withLogo = 0, partner = 0;
    for (const auto& r : list->dataArr()) {
        withLogo += r->logo.has_value();
        partner += r->logoUrl.ends_with(failing);
    }
    EXPECT_GT(partner, 0u);
    EXPECT_EQ(withLogo, records.size() - partner) << "a logo that fails leaves its record without one";
    const auto fields = host.requestsTo(hostsim::kFlightStatusPath).at(0).form;
    EXPECT_EQ(fields.at("depCity"), "上海");
}

TEST_F(VoiceStatusTest, ANumberWinsOverCitiesAndTitlesTheListInUpperCase) {
    open();
    std::string number = routeRecords()[0]["flightNo"];
    // The cast to unsigned char is needed because tolower() is undefined for negative values.
    for (auto& c : number) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The cities differ from the number's own route, 上海 to 北京, so a search by city would not go
    // unnoticed.
    const json status = {{"localQuery", "1"}, {"flight", number}, {"departCity", {{"name", "广州"}}}, {"arriveCity", {{"name", "成都"}}}};
    ask(number + "的航班状态", reply(number + "的航班状态", "正在查询", "航班动态", status));
    auto list = waitForList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), routeRecords()[0]["flightNo"].get<std::string>());
    const auto fields = host.requestsTo(hostsim::kFlightStatusPath).at(0).form;
    // The number is sent as the reply spelled it, in lower case; only the title is in upper case.
    EXPECT_EQ(fields.at("flightNo"), number);
    EXPECT_FALSE(fields.contains("depCity"));
}

// A reply without a list says there is no such flight today; an empty list says nothing.
TEST_F(VoiceStatusTest, NoSuchFlightToday) {
    struct Case {
        bool listGiven;
        std::string alert;
    };
    open();
    for (const auto& c : {Case{false, "当日无该航班"}, Case{true, ""}}) {
        SCOPED_TRACE(c.listGiven);
        // The route is replaced in each round. The flag is copied into the handler, which runs
        // later, when the host is asked.
        host.route(hostsim::kFlightStatusPath, [listGiven = c.listGiven](const hostsim::Request&) {
            json body = {{"statusCode", "Y"}, {"statusDescription", ""}};
            if (listGiven) body["flightDynamicList"] = json::array();
            return hostsim::Reply::json(body);
        });
        ask("ZZ999的航班状态", reply("ZZ999的航班状态", "正在查询", "航班动态", {{"localQuery", "1"}, {"flight", "ZZ999"}}));
        idle();
        // Without a list the message is expected; with an empty one takeAlert() waits, finds no
        // alert and gives "".
        EXPECT_EQ(takeAlert(), c.alert);
        EXPECT_EQ(top(), assistant);
        EXPECT_FALSE(loadingShown());
    }
}

} // namespace
