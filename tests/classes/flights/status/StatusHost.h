#pragma once
// Flight status as a traveller reaches it: the started client on a manual clock, the home's
// flight entry, then the flight tab bar's 航班动态 tab, against a fake host serving the day's
// status of the sample timetable and the tab's advertisement list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/status/DynamicHomeViewController.h"
#include "tests/classes/shell/home/HomeHost.h"

namespace statustest {

struct StatusOptions {
    std::string language = "zh-Hans";
    // The strip's "advertisementDtos"; an "adUrl" without a scheme is on the fake host.
    nlohmann::json ads = nlohmann::json::array();
    // False: the flight query has saved no cities (the route and arrival labels read "请选择").
    bool savedCities = true;
    std::function<void(hostsim::FakeHost&)> routes; // more routes, after the standard ones
};

// One advertisement as the host sends it.
nlohmann::json ad(const std::string& name, const std::string& url, const std::string& image = "");

class StatusHost {
public:
    explicit StatusHost(StatusOptions options = {});
    ~StatusHost();

    // Opens the tab; the flight-status home or nothing.
    std::shared_ptr<DynamicHomeViewController> open();
    bool idle();
    // The alert's message ("" for none), then its button tapped.
    std::string takeAlert();
    std::shared_ptr<ui::ViewController> top() const { return h.top(); }
    ui::testing::Driver& d() { return h.driver; }
    std::string url(const std::string& path) const { return h.host.baseUrl() + path; }

    // Chooses a mode by its segment title and waits.
    bool mode(const std::string& title);
    // Types a number into the number mode and searches.
    bool searchNumber(const std::string& number);
    // Chooses a city in the airport picker that the button opens, through its search field.
    bool chooseCity(const std::string& button, const std::string& city);
    // Chooses both cities and searches.
    bool searchRoute(const std::string& from, const std::string& to);
    // The day's flight numbers of a route, as the host lists them.
    std::vector<std::string> routeNumbers(const std::string& from, const std::string& to) const;

    std::shared_ptr<DynamicHomeViewController> home;
    bool savedCities = true;
    hometest::HomeHost h;
};

} // namespace statustest
