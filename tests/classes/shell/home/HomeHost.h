#pragma once
// A started client for the home screen tests: the root container in a key window on a manual
// clock, with every service root pointed at a fake host that answers the banner listing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"

namespace ui {
class NavigationController;
class Window;
} // namespace ui

class HomeViewController;
class RootViewController;

namespace hometest {

struct Options {
    std::string language = "zh-Hans";
    std::string currency = "0";
    // Whether this start is the first (nothing: the stored mark is left as it is).
    std::optional<bool> firstLaunch = false;
    // The banner listing's "advertisementDtos"; null answers with an HTTP 500.
    nlohmann::json banners = nlohmann::json::array();
    bool waitForBanners = true;
    // Runs once the fake host serves, before the screens load.
    std::function<void(hostsim::FakeHost&)> beforeLoad;
};

// One banner record as the host sends it.
nlohmann::json banner(const std::string& name, const std::string& url, const std::string& image = "");

class HomeHost {
public:
    explicit HomeHost(Options options = {});
    ~HomeHost();

    HomeViewController& home() const;
    ui::NavigationController& nav() const;
    // The screen on top of the home stack.
    std::shared_ptr<ui::ViewController> top() const;
    // The message of the alert on screen ("" when none).
    std::string alertMessage();
    // Taps the banner page of that index (tag 1000 + index).
    bool tapBanner(int index);

    foundation::ScopedManualClock clock;
    hostsim::FakeHost host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<RootViewController> root;
    ui::testing::Driver driver;
};

} // namespace hometest
