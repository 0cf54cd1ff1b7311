/*
 * Builds the container of the flight screens: it creates the tabs, labels them, adds the airport
 * guide for one language and installs a back button that runs the opener's callback. Nothing is
 * pushed here; the caller receives the container and puts it on its stack.
 */
#include "classes/shell/home/FlightTabBar.h"

#include <string>
#include <vector>

#include "classes/common/InternationalUtil.h"
#include "classes/flights/status/DynamicHomeViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/special/SpecialViewController.h"
#include "classes/services/airport/AirPortHelpViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/TabBarController.h"

namespace {
// The fallback goes to localized() along with the key. The tags given below equal the positions of
// the tabs, from 0.
void setTab(ui::ViewController& vc, const std::string& key, const std::string& fallback, const std::string& image,
            int tag) {
    auto& item = vc.tabBarItem();
    item.setTitle(localized(key, fallback));
    item.setImage(ui::Image::named(image));
    item.setTag(tag);
}
} // namespace

std::shared_ptr<ui::TabBarController> FlightTabBar::create(std::shared_ptr<ui::ViewController> query,
                                                           std::function<void()> onBack, BackButton backButton) {
    if (!query) query = std::make_shared<FlightQueryViewController>("FlightQueryViewController");
    auto status = std::make_shared<DynamicHomeViewController>("DynamicHomeViewController");
    auto special = std::make_shared<SpecialViewController>("SpecialViewController");
    // Marks the special fares as a tab here; HomeViewController::toSpecialView sets true when it
    // pushes the same screen by itself.
    special->setIsHomeViewPush(false);
    setTab(*query, "trip_flights_controller_02001", "机票预订", "flight_home_1", 0);
    setTab(*status, "trip_flights_controller_02002", "航班动态", "flight_home_2", 1);
    setTab(*special, "trip_flights_controller_02003", "特价机票", "flight_home_3", 2);
    std::vector<std::shared_ptr<ui::ViewController>> tabs{query, status, special};
    // The guide comes last, so leaving it out does not move the other tabs: tags 0 to 2 hold in
    // every language.
    if (InternationalUtil::userLanguage() == "zh-Hans") {
        auto airport = std::make_shared<AirPortHelpViewController>("AirPortHelpViewController");
        setTab(*airport, "trip_flights_controller_02004", "机场助手", "flight_home_4", 3);
        tabs.push_back(airport);
    }

    auto tabBar = std::make_shared<ui::TabBarController>();
    tabBar->setViewControllers(std::move(tabs), true);
    tabBar->navigationItem().setLeftBarButtonItem(nullptr);

    const bool wide = backButton == BackButton::Wide;
    auto back = std::make_shared<ui::Button>(ui::Rect(0, 0, wide ? 52 : 12, 20));
    back->setImage(ui::Image::named("navigationBack.png"));
    back->setBackgroundColor(ui::Color::clear());
    back->setTitleColor(ui::Color::white());
    // Both pairs of insets leave 12 points for the picture, the width of the narrow button: 52 -
    // 40 from system 7.0 on, and 52 - 10 - 30 before, where it also sits 10 points further right.
    if (wide)
        back->setImageEdgeInsets(ui::Device::systemVersionNumber() >= 7.0 ? ui::EdgeInsets{0, 0, 0, 40}
                                                                          : ui::EdgeInsets{0, 10, 0, 30});
    back->setAccessibilityIdentifier("navigationBack");
    // The callback moves into the button's action and lives as long as that does. An empty one
    // makes the tap do nothing.
    back->addAction(ui::TouchUpInside, [onBack = std::move(onBack)](ui::Control&) {
        if (onBack) onBack();
    });
    tabBar->navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(back));
    return tabBar;
}
