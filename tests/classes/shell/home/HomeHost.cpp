/*
 * Sets up and tears down the home screen for tests around a local host. The constructor starts the
 * host, adds routes and settings, and only then builds the window, so that the first load already
 * meets them. The accessors lead from the root controller to home and the navigation stack, and
 * the destructor clears the shared state that one start leaves behind.
 */
#include "tests/classes/shell/home/HomeHost.h"

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/Url.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "hostsim/protocol/HealthTipRoutes.h"
#include "hostsim/sample/Banners.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/SharedState.h"

namespace hometest {

nlohmann::json banner(const std::string& name, const std::string& url, const std::string& image) {
    return {{"adName", name}, {"adUrl", url}, {"adImg", image}};
}

HomeHost::HomeHost(Options options) {
    host.start();
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
    // Null makes the listing fail with status 500; an empty array is a successful answer without
    // banners.
    if (options.banners.is_null())
        host.route(hostsim::kHomeBannersPath, [](const hostsim::Request&) { return hostsim::Reply::status(500); });
    else
        host.route(hostsim::kHomeBannersPath, [list = options.banners](const hostsim::Request&) {
            return hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", list}});
        });
    // The user centre's health tips open on an empty list, not on a failure's alert.
    hostsim::installHealthTips(host, nlohmann::json::array());
    // The hook runs after the default routes and before any screen exists, so it can add routes
    // that the first load already sees.
    if (options.beforeLoad) options.beforeLoad(host);
    InternationalUtil::setUserlanguage(options.language);
    MoneySymbol().setNowMoney(options.currency);
    // Stored negated: firstLaunch true writes false under the key, false writes true, and an unset
    // option leaves the stored value alone.
    if (options.firstLaunch) foundation::UserDefaults::standard().setBool(!*options.firstLaunch, "firstLauch");

    window = std::make_shared<ui::Window>();
    root = std::make_shared<RootViewController>("RootViewController");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    if (options.waitForBanners) {
        driver.waitUntil([this] { return home().ifHasImgArr(); });
        driver.settle();
    }
}

HomeHost::~HomeHost() {
    // A loading indicator still fading out lets go of the window only when its fade ends.
    driver.settle();
    host.stop();
    Url::setAllRootsHost("");
    // Several starts in one test each begin on a fresh device.
    window.reset();
    root.reset();
    // The shared indicator and board are dropped so that the next HomeHost does not meet the old
    // ones.
    lanyu::testing::dropShared<WaitHUD>();
    lanyu::testing::dropShared<CircleViewBoard>();
    User::reset();
    ui::Application::tearDown();
}

HomeViewController& HomeHost::home() const { return *root->homeViewController(); }

ui::NavigationController& HomeHost::nav() const { return *root->navController(); }

std::shared_ptr<ui::ViewController> HomeHost::top() const { return nav().topViewController(); }

std::string HomeHost::alertMessage() {
    driver.runUntilIdle();
    auto alert = ui::Application::shared().visibleAlert();
    return alert ? alert->message() : std::string();
}

bool HomeHost::tapBanner(int index) {
    // A page is found by its tag, the base plus its index; the result is false when there is no
    // such page.
    auto button = home().scrollView()->viewWithTag(HomeViewController::kBannerTagBase + index);
    if (!button) return false;
    // The page must be in view for a person to tap it.
    home().scrollView()->setContentOffset({button->frame().minX(), 0});
    return driver.tap(button);
}

} // namespace hometest
