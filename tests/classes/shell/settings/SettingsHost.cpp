/*
 * Sets up a home screen whose currency list either loads or fails, walks to the settings screen
 * through the drawer, and counts notification posts. The options carry a beforeLoad hook, so the
 * currency route is chosen when the hook receives the host. openSettings needs a HomeHost that is
 * already built, and hands back null when a step on the way fails.
 */
#include "tests/classes/shell/settings/SettingsHost.h"

#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "classes/shell/settings/SettingViewController.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/CurrencyList.h"
#include "platform/foundation/NotificationCenter.h"

namespace settingstest {

hometest::Options options(const std::string& language, const std::string& currency, bool currencyListFails) {
    hometest::Options o;
    o.language = language;
    o.currency = currency;
    o.beforeLoad = [currencyListFails](hostsim::FakeHost& host) {
        if (currencyListFails)
            host.route(hostsim::kCurrencyListPath, [](const hostsim::Request&) { return hostsim::Reply::status(500); });
        else
            hostsim::installCurrencyList(host);
    };
    return o;
}

std::shared_ptr<SettingViewController> openSettings(hometest::HomeHost& h, bool waitForCurrencies) {
    if (!h.driver.tap(h.driver.findById("homeUserButton"))) return nullptr;
    // Settings is the drawer's last row, scrolled into view as a person would.
    auto centre = h.root->userCenterViewController();
    if (!h.driver.selectRow(centre->myTableView(), 0, static_cast<int>(centre->tableDataArray().size()) - 1)) return nullptr;
    auto settings = std::dynamic_pointer_cast<SettingViewController>(h.top());
    // The result of the wait is dropped, so a non-null return proves only that the screen opened.
    if (settings && waitForCurrencies) h.driver.waitUntil([&] { return settings->ifMoneyOK(); });
    return settings;
}

PostCounter::PostCounter(std::string name) : name_(std::move(name)) {
    foundation::NotificationCenter::defaultCenter().addObserver(this, name_, [this](const foundation::Notification&) { ++count_; });
}

// The observer lambda holds this, so it must be unregistered before the counter goes.
PostCounter::~PostCounter() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

} // namespace settingstest
