/*
 * Drives the client from its home screen to the airport guide, with a fake host answering. The
 * options clear the shared airport data and set the remembered title first, and HomeHost is then
 * built from them. open() has to succeed before openEntry() has a guide entry to tap, and all the
 * steps turn the one loop behind h.driver.
 */
#include "tests/classes/services/airport/GuideHost.h"

#include "classes/services/airport/AirPortHelpViewController.h"
#include "classes/services/airport/AirPortPublicData.h"
#include "classes/services/airport/ServiceDataCenter.h"
#include "classes/services/airport/ShopingDataCenter.h"
#include "classes/shell/home/HomeViewController.h"
#include "hostsim/protocol/AirportGuideRoutes.h"
#include "hostsim/sample/AirportGuideSample.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace guidetest {

namespace {
hometest::Options guideOptions(GuideOptions o) {
    lanyu::testing::dropShared<AirPortPublicData>();
    if (o.remembered) foundation::UserDefaults::standard().setString(*o.remembered, "titleName");
    else foundation::UserDefaults::standard().removeObject("titleName");
    hometest::Options options;
    // Captured by copy, because the lambda is only stored here and outlives this function's
    // parameter.
    options.beforeLoad = [o](hostsim::FakeHost& host) {
        hostsim::installRouteNetwork(host);
        hostsim::installAirportGuide(host, o.guide.is_null() ? hostsim::airportGuideSample() : o.guide);
        if (o.routes) o.routes(host);
    };
    return options;
}
} // namespace

nlohmann::json guideWith(const std::string& table, const std::string& key, const nlohmann::json& value) {
    auto g = hostsim::airportGuideSample();
    // Works on its own copy of the sample, so one test's change does not reach another; a key the
    // table lacks is added.
    g[table][key] = value;
    return g;
}

GuideHost::GuideHost(GuideOptions options) : h(guideOptions(std::move(options))) {}

GuideHost::~GuideHost() {
    // Lets running loads end before the shared objects are dropped; h itself is destroyed only
    // after this body.
    idle();
    lanyu::testing::dropShared<AirPortPublicData>();
    lanyu::testing::dropShared<ServiceDataCenter>();
    lanyu::testing::dropShared<ShopingDataCenter>();
}

bool GuideHost::idle() { return lanyu::testing::waitUntilIdle(h.driver); }

std::string GuideHost::takeAlert() {
    h.driver.runUntilIdle();
    auto alert = ui::Application::shared().visibleAlert();
    if (!alert) return {};
    // Copied before the tap, which answers the alert.
    std::string message = alert->message();
    h.driver.tapAlertButton(0);
    return message;
}

std::shared_ptr<AirPortHelpViewController> GuideHost::open() {
    // Stops at the first view with tag 0 that accepts a tap. If none does, the tab bar check below
    // fails and the result is nullptr.
    for (auto& v : h.home().viewBlack()->subviews())
        if (v->tag() == 0 && h.driver.tap(v)) break;
    if (!std::dynamic_pointer_cast<ui::TabBarController>(h.top()) || !idle()) return nullptr;
    takeAlert();
    // The guide is open once its airport list and the airport's terminals are answered.
    if (!h.driver.tap("机场助手") || !idle()) return nullptr;
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(h.top());
    return tabs ? std::dynamic_pointer_cast<AirPortHelpViewController>(tabs->selectedViewController()) : nullptr;
}

std::shared_ptr<ui::ViewController> GuideHost::openEntry(const std::string& id) {
    if (!h.driver.tap(h.driver.findById(id))) return nullptr;
    idle();
    return h.top();
}

bool GuideHost::leaves(const std::shared_ptr<ui::ViewController>& from) {
    return h.driver.waitUntil([&] {
        // Settles before each comparison, so a page pushed by a late answer is seen in the same
        // round.
        idle();
        return top() != from;
    }, lanyu::testing::kFarPastAnyLoad);
}

bool GuideHost::back() {
    const bool ok = h.driver.back();
    idle();
    return ok;
}

} // namespace guidetest
