#pragma once
// What a flight link does once a screen has read it: the search behind a flight-result link
// (run on a background queue, its results pushed on the screen's navigation stack) and the
// promotion search behind a "gotoActivityFlights=0" link (its flights pushed as the promotion
// list, or the page the host names opened in a web screen). The screen is held weakly: an
// answer for a screen that is gone, or that the traveller has moved on from, opens and says
// nothing; a flight-result search counts the flight tabs the same link opened over the screen as
// the screen itself, since its results go over them. The caller says how the loading indicator
// covers it while a search runs: the home screen covers its whole window, title bar included,
// so that nothing on it answers until the search has.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class FlightQueryViewController;
class MyNavigationViewController;

class FlightLinkActions {
public:
    enum class Indicator { OverView, OverWindow };

    // The query screen a "gotoFlightQuery" link opens, filled from the link's fields.
    static std::shared_ptr<FlightQueryViewController> queryScreen(const nlohmann::json& queryDic);

    static void runResultSearch(const std::weak_ptr<MyNavigationViewController>& screen, const nlohmann::json& listDic,
                                Indicator indicator = Indicator::OverView);
    // The same search asked of the asynchronous link search (flights and lowest fares at
    // once): its results, or its failure said, only while the screen is on top.
    static void runJumpSearch(const std::weak_ptr<MyNavigationViewController>& screen, const nlohmann::json& listDic,
                              Indicator indicator = Indicator::OverView);
    // Only a link whose action reads "gotoActivityFlights" starts the search.
    static void pushToActivityFlights(const std::weak_ptr<MyNavigationViewController>& screen, const std::string& url,
                                      Indicator indicator = Indicator::OverView);
};
