/*
 * Carries out the flight jobs a link can ask for: it builds a query screen, or runs a search and
 * puts the results over the screen that was given. The searches hold that screen weakly, show an
 * indicator before the request and hide it first when the answer comes, then push a results screen
 * or show an alert. runResultSearch does a blocking search on a global queue and returns to the
 * main queue, checking by itself that the same screen is still on top. The other two hand
 * callbacks to FlightSearchDataCenter and leave that check to the screen's own pushIfOnTop and
 * alertIfOnTop.
 */
#include "classes/flights/search/FlightLinkActions.h"

#include <exception>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/search/FlightDataCenter.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/flights/special/ActivityFlightDisplayViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {
std::string searchFailedText() { return localized("trip_flights_controller_05010", "航班查询失败!"); }

// Gives null for a screen whose view is not loaded, so that asking about the indicator never calls
// view() on such a screen.
std::shared_ptr<ui::View> viewOf(ui::ViewController& screen) { return screen.isViewLoaded() ? screen.view() : nullptr; }

// What the traveller sees on the screen's stack now: the screen itself, or the flight tabs the
// same link has just opened over it.
std::weak_ptr<ui::ViewController> shownNow(ui::ViewController& screen) {
    auto nav = screen.navigationController();
    // Without a navigation controller the result is empty, and stillShown then answers false later
    // on.
    return nav ? nav->topViewController() : nullptr;
}

// True when the screen is still in a navigation stack, the remembered top screen is still alive,
// and it is still the top one. If the traveller has gone back or opened something else meanwhile,
// the answer is false.
bool stillShown(const ui::ViewController& screen, const std::weak_ptr<ui::ViewController>& shown) {
    auto nav = screen.navigationController();
    auto top = shown.lock();
    return nav && top && nav->topViewController() == top;
}

void showIndicator(ui::ViewController& screen, FlightLinkActions::Indicator indicator) {
    auto view = viewOf(screen);
    if (indicator == FlightLinkActions::Indicator::OverWindow)
        ProgressIndicator::showDialWithWindow(view ? view->window() : nullptr);
    else
        ProgressIndicator::showDialWithView(view);
}
} // namespace

// The query screen is returned without being pushed, with its jump mode and parameters already
// set; showing it is left to the caller.
std::shared_ptr<FlightQueryViewController> FlightLinkActions::queryScreen(const nlohmann::json& queryDic) {
    auto query = std::make_shared<FlightQueryViewController>("FlightQueryViewController");
    query->setIsJumpMode(true);
    query->setJumpParamDict(queryDic);
    return query;
}

void FlightLinkActions::runResultSearch(const std::weak_ptr<MyNavigationViewController>& screen,
                                        const nlohmann::json& listDic, Indicator indicator) {
    // The strong pointer lasts for this call alone. The queued work captures the weak one, so a
    // slow search does not keep a closed screen alive.
    auto s = screen.lock();
    if (!s) return;
    showIndicator(*s, indicator);
    // The results go over what the link left on top, and only while it is still there.
    foundation::Dispatch::globalAsync([screen, shown = shownNow(*s), listDic] {
        // Three outcomes reach the main queue: an answer, a failure text from an exception, or
        // neither when the search returned nothing.
        std::optional<FlightDataCenter::JumpResult> answer;
        std::optional<std::string> failure;
        // The exception is turned into text here, because it could not travel from this queue to
        // the alert on the main queue by itself.
        try {
            answer = FlightDataCenter::getFlightInfoForJump(listDic);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        foundation::Dispatch::mainAsync([screen, shown, answer = std::move(answer), failure = std::move(failure)] {
            auto self = screen.lock();
            if (!self) return;
            // Hidden before the check below, so the indicator is also taken down when the results
            // are no longer wanted.
            ProgressIndicator::hideDialWithView(viewOf(*self));
            if (!stillShown(*self, shown)) return;
            // The failure is tested first because answer is empty in that case too; the general
            // text is meant for a search that gave no result and no message.
            if (failure) return Notify::showAlertDialog({}, *failure);
            if (!answer) return Notify::showAlertDialog({}, searchFailedText());
            auto results = std::make_shared<FlightDisplayViewController>("FlightDisplayViewController");
            results->setJumpParamsDict(*answer);
            results->setHidesBottomBarWhenPushed(true);
            // The navigation controller can be used without a null test here, since stillShown has
            // just found one.
            self->navigationController()->push(results, true);
        });
    });
}

// Both callbacks lock the screen anew and do nothing once it is gone. Unlike runResultSearch, no
// top screen is remembered at the start, so the decision rests on the given screen when the answer
// arrives.
void FlightLinkActions::runJumpSearch(const std::weak_ptr<MyNavigationViewController>& screen,
                                      const nlohmann::json& listDic, Indicator indicator) {
    auto s = screen.lock();
    if (!s) return;
    showIndicator(*s, indicator);
    FlightSearchDataCenter::requestFlightsAndMinPriceForJump_DataCenter(
        listDic,
        [screen](FlightSearchDataCenter::JumpResult result) {
            auto self = screen.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(viewOf(*self));
            auto results = std::make_shared<FlightDisplayViewController>("FlightDisplayViewController");
            results->setJumpParamsDict(std::move(result));
            results->setHidesBottomBarWhenPushed(true);
            self->pushIfOnTop(results);
        },
        [screen](const std::string& message) {
            auto self = screen.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(viewOf(*self));
            self->alertIfOnTop({}, message.empty() ? searchFailedText() : message);
        });
}

void FlightLinkActions::pushToActivityFlights(const std::weak_ptr<MyNavigationViewController>& screen,
                                              const std::string& url, Indicator indicator) {
    const nlohmann::json parsed = StringUtil::parseURL(url, true);
    // A link with another action ends here, before the indicator appears, so the call has no
    // visible effect.
    if (foundation::values::stringValue(foundation::values::field(parsed, "URLAppAction")) != "gotoActivityFlights")
        return;
    auto self = screen.lock();
    if (!self) return;
    showIndicator(*self, indicator);

    // Captures the weak pointer and not the self locked above, so the pending request does not
    // hold the screen.
    auto success = [screen](const nlohmann::json& result) {
        auto self = screen.lock();
        if (!self) return;
        ProgressIndicator::hideDialWithView(viewOf(*self));
        auto list = std::make_shared<ActivityFlightDisplayViewController>("ActivityFlightDisplayViewController");
        list->setCurFlightsArray(foundation::values::field(result, "Flights"));
        list->setCurFlightFilterArg(foundation::values::field(result, "Param"));
        list->setHidesBottomBarWhenPushed(true);
        self->pushIfOnTop(list);
    };
    auto error = [screen](const nlohmann::json& result) {
        auto self = screen.lock();
        if (!self) return;
        ProgressIndicator::hideDialWithView(viewOf(*self));
        using foundation::values::field;
        using foundation::values::stringValue;
        const auto& type = field(result, "ErrorType");
        const std::string content = stringValue(field(result, "ErrorContent"));
        // Type 1 means ErrorContent is the address of a page to open, with ActiveName as its
        // title; type 0 means it is a message to show. The is_number tests keep a missing or
        // textual type out of both branches, and then the indicator is hidden and nothing else
        // happens.
        if (type.is_number() && foundation::values::intValue(type) == 1) {
            auto page = std::make_shared<CommonWebViewController>();
            page->setUrlString(content);
            page->setTitle(stringValue(field(result, "ActiveName")));
            self->pushIfOnTop(page);
        } else if (type.is_number() && foundation::values::intValue(type) == 0) {
            self->alertIfOnTop({}, content.empty() ? searchFailedText() : content);
        }
    };
    FlightSearchDataCenter::requestActivityFlightsWithURLParam_DataCenter(foundation::values::field(parsed, "URLResult"),
                                                                          success, error);
}
