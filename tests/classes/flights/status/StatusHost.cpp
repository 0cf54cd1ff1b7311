/*
 * Drives the client from its home screen to the flight-status tab and works that tab through taps
 * and typing, as a user would. The constructor prepares the fake host's routes and starts the
 * home; open must then succeed before a number search, because that search uses the controller it
 * stores. Most steps wait for the client to go idle before they return, so a test can look at the
 * screen straight away. Their bool tells whether the taps and typing worked, not whether a flight
 * was found.
 */
#include "tests/classes/flights/status/StatusHost.h"

#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "tests/support/HttpTestSupport.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/pickers/AirPortSelectViewController.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/shell/home/HomeViewController.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace statustest {

namespace {
hometest::Options statusOptions(StatusOptions o) {
    lanyu::testing::dropShared<FlightDynamicDataCenter>();
    hometest::Options options;
    options.language = o.language;
    // Takes the options by value, since the callback is kept in the returned options and outlives
    // this call.
    options.beforeLoad = [o](hostsim::FakeHost& host) {
        hostsim::installRouteNetwork(host);
        hostsim::installFlightStatus(host);
        // Flight-result links search the flight host.
        hostsim::installFlightSearch(host, httptest::testKeys());
        host.route(std::string(hostsim::kFlightStatusAdPath) + "&adTemplateCode=" + hostsim::kFlightStatusAdTemplate,
                   [ads = o.ads](const hostsim::Request& r) {
            nlohmann::json list = ads;
            for (auto& a : list)
                if (a.is_object() && a.contains("adUrl") && a["adUrl"].get<std::string>().find("://") == std::string::npos)
                    a["adUrl"] = "http://" + r.header("Host") + "/" + a["adUrl"].get<std::string>();
            return hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", list}});
        });
        // Runs last, and only when set, because calling an empty std::function throws.
        if (o.routes) o.routes(host);
    };
    return options;
}
} // namespace

nlohmann::json ad(const std::string& name, const std::string& url, const std::string& image) {
    return {{"adName", name}, {"adUrl", url}, {"adImg", image}};
}

// Members are initialised in the order the class declares them, so savedCities must stay declared
// before h: it is copied before options is moved from.
StatusHost::StatusHost(StatusOptions options) : savedCities(options.savedCities), h(statusOptions(std::move(options))) {}

StatusHost::~StatusHost() {
    idle();
    // home is declared before h and would be destroyed after it, so the controller is released
    // here while the client still exists.
    home.reset();
    lanyu::testing::dropShared<FlightDynamicDataCenter>();
}

bool StatusHost::idle() { return lanyu::testing::waitUntilIdle(h.driver); }

std::string StatusHost::takeAlert() {
    h.driver.runUntilIdle();
    auto alert = ui::Application::shared().visibleAlert();
    if (!alert) return {};
    std::string message = alert->message();
    h.driver.tapAlertButton(0);
    h.driver.settle();
    return message;
}

std::shared_ptr<DynamicHomeViewController> StatusHost::open() {
    // Taps the subviews tagged 0 in turn until one accepts the tap.
    for (auto& v : h.home().viewBlack()->subviews())
        if (v->tag() == 0 && h.driver.tap(v)) break;
    if (!std::dynamic_pointer_cast<ui::TabBarController>(h.top())) return nullptr;
    idle();
    takeAlert();
    // Cleared before the tab is tapped, so the cities are already gone when its screen opens.
    if (!savedCities)
        for (const char* key : {"FROM_CITY.CHN_NAME", "TO_CITY.CHN_NAME"}) AirlinesPicker::writePreference(key, std::nullopt);
    if (!h.driver.tap(localized("trip_flights_controller_02002", "航班动态"))) return nullptr;
    idle();
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(h.top());
    home = tabs ? std::dynamic_pointer_cast<DynamicHomeViewController>(tabs->selectedViewController()) : nullptr;
    return home;
}

bool StatusHost::mode(const std::string& title) {
    const bool ok = h.driver.tap(title);
    idle();
    return ok;
}

bool StatusHost::searchNumber(const std::string& number) {
    if (!mode("按航班号查询")) return false;
    // Cleared first so that a second search does not add to the earlier number; an empty number
    // searches with the field left blank.
    if (!h.driver.clearText(home->flightNumText())) return false;
    if (!number.empty() && !h.driver.type(home->flightNumText(), number)) return false;
    const bool ok = h.driver.tap("查询");
    idle();
    return ok;
}

bool StatusHost::chooseCity(const std::string& button, const std::string& city) {
    if (!h.driver.tap(h.driver.findById(button))) return false;
    idle();
    auto picker = std::dynamic_pointer_cast<AirPortSelectViewController>(top());
    if (!picker || !h.driver.type(picker->curSearchBar(), city)) return false;
    h.driver.settle();
    // Takes the first row of the search results, so the text typed must put the wanted city on
    // top.
    const bool ok = h.driver.selectRow(picker->searchTableView(), 0, 0);
    idle();
    return ok;
}

bool StatusHost::searchRoute(const std::string& from, const std::string& to) {
    if (!chooseCity("fromCityButton", from) || !chooseCity("toCityButton", to)) return false;
    const bool ok = h.driver.tap("查询");
    idle();
    return ok;
}

std::vector<std::string> StatusHost::routeNumbers(const std::string& from, const std::string& to) const {
    std::vector<std::string> out;
    // Read straight from the sample data without a request, which gives tests a list to compare
    // the screen with.
    for (const auto& r : hostsim::flightStatusByRoute(from, to, "")) out.push_back(r["flightNo"].get<std::string>());
    return out;
}

} // namespace statustest
