// Banner taps on the home screen: a banner opens its web page, the promotion flights, a
// filled-in flight query or a flight result list, by the application keys in its address.
#include <exception>

#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/flights/search/FlightLinkActions.h"
#include "classes/web/PageLinkKeys.h"
#include "platform/ui/NavigationController.h"

nlohmann::json HomeViewController::getGotoFlightQueryDic(const std::string& url) {
    return PageLinkKeys::getGotoFlightQueryDic(url);
}

nlohmann::json HomeViewController::getGotoFlightListDic(const std::string& url) {
    return PageLinkKeys::getGotoFlightListDic(url);
}

std::vector<std::string> HomeViewController::splitUrl(const std::string& text, const std::string& flag) {
    return PageLinkKeys::splitUrl(text, flag);
}

void HomeViewController::toImageWebView(ui::View* sender) {
    if (!sender) return;
    // The tag indexes the pages shown, which may be the survey or placeholder page alone.
    const int index = sender->tag() - kBannerTagBase;
    if (index < 0 || index >= static_cast<int>(shownActivities_.size())) return;
    const std::shared_ptr<Activity> activity = shownActivities_[static_cast<std::size_t>(index)];
    if (!activity || activity->actUrl.empty()) return;
    try {
        // Spaces and other characters a URL cannot hold are escaped before the keys are read.
        const std::string examined = Url::escapeAddress(activity->actUrl);
        if (!PageLinkKeys::opensApplication(examined)) {
            auto web = std::make_shared<CommonWebViewController>();
            web->setUrlString(activity->actUrl);
            web->setTitle(activity->actStr);
            web->setIsAct(activity->isAct);
            web->setIsShare(activity->isShare);
            if (activity->shareContent) web->setShareContent(activity->shareContent);
            if (activity->adTime) web->setAdDate(PageLinkKeys::actDate(*activity->adTime));
            // The page loads afresh each time: this platform keeps no shared response cache to empty.
            if (auto nav = navigationController()) nav->push(web, true);
            closeUserCenter();
            return;
        }
        if (examined.find("gotoActivityFlights=0") != std::string::npos) {
            pushToActivityFlights(examined);
            return;
        }
        const nlohmann::json listDic = getGotoFlightListDic(examined);
        const nlohmann::json queryDic = getGotoFlightQueryDic(examined);
        if (queryDic.is_object() && !queryDic.empty()) {
            auto query = std::make_shared<FlightQueryViewController>("FlightQueryViewController");
            query->setIsJumpMode(true);
            query->setJumpParamDict(queryDic);
            openFlightTabBar(query);
        }
        if (listDic.is_object() && !listDic.empty())
            FlightLinkActions::runResultSearch(selfAs<HomeViewController>(), listDic,
                                               FlightLinkActions::Indicator::OverWindow);
        closeUserCenter();
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

void HomeViewController::pushToActivityFlights(const std::string& url) {
    FlightLinkActions::pushToActivityFlights(selfAs<HomeViewController>(), url,
                                             FlightLinkActions::Indicator::OverWindow);
}
