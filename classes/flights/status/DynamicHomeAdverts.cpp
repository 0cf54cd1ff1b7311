// The flight-status home's advertisement strip and what a tapped advertisement opens: a page in
// the web screen, promotion flights, a flight result list, or a new flight tab bar whose query
// screen is filled from the link.
#include <exception>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/status/DynamicHomeViewController.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "classes/screens/ShellScreens.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/ads/BVScrollerView.h"
#include "classes/flights/search/FlightLinkActions.h"
#include "classes/web/PageLinkKeys.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace {
std::string adText(const nlohmann::json& ad, const char* key) {
    return foundation::values::stringValue(foundation::values::field(ad, key));
}
} // namespace

void DynamicHomeViewController::setAdverImage() {
    std::weak_ptr<DynamicHomeViewController> weak = selfAs<DynamicHomeViewController>();
    FlightDynamicDataCenter::getAderUrls_DataCenter(
        {{"lang", InternationalUtil::userLanguageforHttp()}, {"terminalType", "i"}, {"adTemplateCode", kAdTemplateCode}},
        [weak](nlohmann::json ads) {
            auto s = weak.lock();
            if (!s || !s->isViewLoaded()) return;
            s->adeArr_ = ads.is_array() ? std::move(ads) : nlohmann::json::array();
            if (s->adeArr_.empty()) return;
            std::vector<std::string> images;
            for (const auto& ad : s->adeArr_) images.push_back(adText(ad, "adImg"));
            s->banner_ = BVScrollerView::initWithNameArr(images, 60, s);
            s->banner_->setVDelegate(s);
            auto line = std::make_shared<ui::View>(ui::Rect(0, 59, s->banner_->frame().width(), 1));
            line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
            s->banner_->addSubview(line);
            s->fitFollowedList(); // the strip moved the content down
        },
        [](const std::string&) {});
}

void DynamicHomeViewController::buttonClick(int index) {
    if (adeArr_.empty() || index < 0 || index >= static_cast<int>(adeArr_.size())) return;
    const auto& ad = adeArr_[static_cast<std::size_t>(index)];
    const std::string name = adText(ad, "adName");
    // Spaces and other characters an address cannot hold are escaped before the keys are read.
    const std::string url = Url::escapeAddress(adText(ad, "adUrl"));
    if (url.empty()) return;
    try {
        if (!PageLinkKeys::opensApplication(url)) {
            const auto flags = PageLinkKeys::pageFlags(url);
            auto page = std::make_shared<CommonWebViewController>();
            page->setIsAct(flags.isAct);
            page->setIsShare(flags.isShare);
            // "actTime=" at the end of the address takes the rest as the date text.
            if (flags.actTimeToEnd) page->setAdDate(PageLinkKeys::actDate(*flags.actTimeToEnd));
            if (flags.shareContent) page->setShareContent(flags.shareContent);
            page->setUrlString(url);
            if (!name.empty()) page->setTitle(name);
            pushIfOnTop(page);
            return;
        }
        if (url.find("gotoActivityFlights=0") != std::string::npos) return pushToActivityFlights(url);
        pushToSearchTickWithUrl(url);
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

void DynamicHomeViewController::pushToActivityFlights(const std::string& link) {
    FlightLinkActions::pushToActivityFlights(selfAs<DynamicHomeViewController>(), link);
}

void DynamicHomeViewController::pushToSearchTickWithUrl(const std::string& link) {
    const auto jump = PageLinkKeys::flightJumpFromQuery(link);
    if (jump.empty()) return;
    if (link.find("gotoAppFlightRes=true") != std::string::npos) {
        FlightLinkActions::runJumpSearch(selfAs<DynamicHomeViewController>(), jump);
        return;
    }
    if (link.find("gotoApp=true") == std::string::npos) return;
    auto query = std::make_shared<FlightQueryViewController>("FlightQueryViewController");
    query->setIsJumpMode(true);
    query->setJumpParamDict(jump);
    auto tabBar = ShellScreens::flightTabBar(
        query, ifAlive(selfAs<DynamicHomeViewController>(), &DynamicHomeViewController::flightBack),
        ShellScreens::BackButton::Narrow);
    auto nav = navigationController();
    if (!tabBar || !nav || !isOnTop()) return;
    nav->setNavigationBarHidden(false);
    nav->push(tabBar, true);
}

void DynamicHomeViewController::flightBack() {
    auto nav = navigationController();
    if (!nav || !std::dynamic_pointer_cast<ui::TabBarController>(nav->topViewController())) return;
    ProgressIndicator::hideDialWithView(view());
    view()->endEditing(true);
    cancelHttpForTabBarView();
    nav->popToRoot(true);
}
