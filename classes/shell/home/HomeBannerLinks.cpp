// Banner taps on the home screen: a banner opens its web page, the promotion flights, a
// filled-in flight query or a flight result list, by the application keys in its address.
#include <exception>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/search/FlightDataCenter.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/special/ActivityFlightDisplayViewController.h"
#include "classes/shell/CommonWebViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/web/PageLinkKeys.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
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
        const std::string examined = Url::percentEscape(activity->actUrl, "-._~:/?#[]@!$&'()*+,;=%");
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
        if (listDic.is_object() && !listDic.empty()) runFlightResultSearch(listDic);
        closeUserCenter();
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

void HomeViewController::runFlightResultSearch(const nlohmann::json& dic) {
    ProgressIndicator::showDialWithWindow(view()->window());
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    foundation::Dispatch::globalAsync([weak, dic] {
        nlohmann::json answer;
        std::string failure;
        bool failed = false;
        try {
            answer = FlightDataCenter::getFlightInfoForJump(dic);
        } catch (const std::exception& e) {
            failed = true;
            failure = e.what();
        }
        foundation::Dispatch::mainAsync([weak, answer = std::move(answer), failure = std::move(failure), failed] {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDial(self->view());
            if (failed) {
                Notify::showAlertDialog({}, failure);
                return;
            }
            if (!answer.is_object() || answer.empty()) {
                Notify::showAlertDialog({}, localized("trip_flights_controller_05010", "航班查询失败!"));
                return;
            }
            auto results = std::make_shared<FlightDisplayViewController>("FlightDisplayViewController");
            results->setJumpParamsDict(answer);
            results->setHidesBottomBarWhenPushed(true);
            if (auto nav = self->navigationController()) nav->push(results, true);
        });
    });
}

void HomeViewController::pushToActivityFlights(const std::string& url) {
    const nlohmann::json parsed = StringUtil::parseURL(url, true);
    if (parsed.value("URLAppAction", "") != "gotoActivityFlights") return;
    ProgressIndicator::showDialWithWindow(view()->window());
    // The promotion search of the flight search's data centre is not available in this build:
    // the link fails the way a failed search does, with the indicator gone.
    foundation::Dispatch::mainAsync([weak = std::weak_ptr<HomeViewController>(selfAs<HomeViewController>())] {
        if (auto self = weak.lock()) self->activityFlightsFailed({{"ErrorType", 0}});
    });
}

void HomeViewController::activityFlightsFound(const nlohmann::json& result) {
    ProgressIndicator::hideDial(view());
    auto list = std::make_shared<ActivityFlightDisplayViewController>("ActivityFlightDisplayViewController");
    list->setCurFlightsArray(result.value("Flights", nlohmann::json()));
    list->setCurFlightFilterArg(result.value("Param", nlohmann::json()));
    list->setHidesBottomBarWhenPushed(true);
    if (auto nav = navigationController()) nav->push(list, true);
}

void HomeViewController::activityFlightsFailed(const nlohmann::json& failure) {
    ProgressIndicator::hideDial(view());
    try {
        using foundation::values::field;
        const int errorType = foundation::values::intValue(field(failure, "ErrorType"));
        const auto& content = field(failure, "ErrorContent");
        const bool hasText = content.is_string() && !content.get<std::string>().empty();
        if (errorType == 0) {
            Notify::showAlertDialog({}, hasText ? content.get<std::string>()
                                                : localized("trip_flights_controller_05010", "航班查询失败!"));
        } else if (errorType == 1) {
            auto web = std::make_shared<CommonWebViewController>();
            web->setUrlString(foundation::values::stringValue(content));
            web->setTitle(foundation::values::stringValue(field(failure, "ActiveName")));
            if (auto nav = navigationController()) nav->push(web, true);
        }
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}
