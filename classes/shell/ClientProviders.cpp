/*
 * Connects hooks owned by lower layers to the feature classes, so that those layers reach features
 * through stored functions. Apart from the OrderInfo call, which runs at once, the registrations
 * only store functions; the user, the board and the screens are reached later, when a hook is
 * called. Registration therefore has to come before the first use of a hook.
 */
#include "classes/shell/ClientProviders.h"

#include "classes/account/User.h"
#include "classes/common/FestivalLookup.h"
#include "classes/common/SignedInUser.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/search/FlightLinkActions.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/screens/PromotionReminders.h"
#include "classes/screens/ShellScreens.h"
#include "classes/screens/WebFlightLinks.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/shell/home/FlightTabBar.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/travel/TRLocalPushService.h"

void registerClientProviders() {
    // The user is looked up inside the closure, so a login or logout after start-up shows in the
    // next call.
    SignedInUser::setProvider([] {
        auto user = User::sharedInstance();
        return SignedInIds{user->userId(), user->loginId(), user->isLoggedIn()};
    });
    FestivalLookup::setLookup(
        [](const CFGregorianDate& date) { return LunarHelper::festivalByCFGregorianDate(date); });
    // Registering does not itself ask for the board; that happens when the provider is called.
    FloatingBoard::setProvider([]() -> std::shared_ptr<FloatingBoard> { return CircleViewBoard::defaultButtonBoard(); });
    OrderInfo::registerReferenceSources();
    ShellScreens::setFlightTabBarMaker([](std::shared_ptr<ui::ViewController> query, std::function<void()> onBack,
                                          ShellScreens::BackButton backButton) {
        // Any value other than Narrow becomes Wide.
        return FlightTabBar::create(std::move(query), std::move(onBack),
                                    backButton == ShellScreens::BackButton::Narrow ? FlightTabBar::BackButton::Narrow
                                                                                   : FlightTabBar::BackButton::Wide);
    });
    // The pointer form of the cast yields null for other screens instead of throwing, and also
    // accepts classes derived from HomeViewController.
    ShellScreens::setHomeTest([](const ui::ViewController& screen) {
        return dynamic_cast<const HomeViewController*>(&screen) != nullptr;
    });
    WebFlightLinks::setActions(
        {[](const nlohmann::json& queryDic) -> std::shared_ptr<ui::ViewController> {
             return FlightLinkActions::queryScreen(queryDic);
         },
         [](const WebFlightLinks::Screen& screen, const nlohmann::json& listDic) {
             FlightLinkActions::runResultSearch(screen, listDic);
         },
         [](const WebFlightLinks::Screen& screen, const std::string& url) {
             FlightLinkActions::pushToActivityFlights(screen, url);
         }});
    // The four functions bind by position, so their order has to follow the scheduler's
    // declaration.
    PromotionReminders::setScheduler({&TRLocalPushService::hasLocalPushWithUrl, &TRLocalPushService::isExpiredDate,
                                      &TRLocalPushService::startLocalPushWithDate, &TRLocalPushService::stopAdLocalPush});
}
