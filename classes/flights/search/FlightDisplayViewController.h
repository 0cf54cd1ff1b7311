#pragma once
// The flights of one leg of a search: a list whose flights unfold into their fares, a sort bar
// (take-off time, punctuality, price), a strip of daily lowest fares and a price-calendar
// button that both re-run the search for another day, and the choice of a fare, which books
// it: the return leg of a round trip is searched and opened as a second screen, and the order
// fill-in screen opens behind the login gate. Opened from a link it shows a link search's
// answer; in fare-watch mode it keeps to the watch's price cap.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/common/controls/ZQHorizentalTableView.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightQueryArgs.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class Bespeak;
class OrderInfo;
class OrderInfoViewController;
namespace ui {
class ImageView;
class Label;
} // namespace ui

class FlightDisplayViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ZQHorizentalTableViewDataSource,
                                    public ZQHorizentalTableViewDelegate,
                                    public ZQCalendarViewControllerDelegate,
                                    public LoginViewCallbackDelegate {
public:
    explicit FlightDisplayViewController(std::string nibName = "FlightDisplayViewController");
    ~FlightDisplayViewController() override;
    std::string className() const override { return "FlightDisplayViewController"; }

    // Inputs, set before the push.
    void setFlightProvider(std::shared_ptr<FlightProvider> p) { flightProvider_ = std::move(p); }
    std::shared_ptr<FlightProvider> flightProvider() const { return flightProvider_; }
    void setMinPriceArray(nlohmann::json days) { minPriceArray_ = std::move(days); }
    const nlohmann::json& minPriceArray() const { return minPriceArray_; }
    // The opener's own query: this screen changes its dates and leg in place.
    void setCurFlightFilterArg(std::shared_ptr<FlightFilterArg> q) { curFlightFilterArg_ = std::move(q); }
    std::shared_ptr<FlightFilterArg> curFlightFilterArg() const { return curFlightFilterArg_; }
    void setCanSelQueryGoDates(nlohmann::json d) { canSelQueryGoDates_ = std::move(d); }
    void setCanSelQueryBackDates(nlohmann::json d) { canSelQueryBackDates_ = std::move(d); }
    const nlohmann::json& canSelQueryGoDates() const { return canSelQueryGoDates_; }
    const nlohmann::json& canSelQueryBackDates() const { return canSelQueryBackDates_; }
    void setIsCalendarLoaded(bool b) { isCalendarLoaded_ = b; }
    bool isCalendarLoaded() const { return isCalendarLoaded_; }
    void setFromCityName(std::string n) { fromCityName_ = std::move(n); }
    void setToCityName(std::string n) { toCityName_ = std::move(n); }
    const std::string& fromCityName() const { return fromCityName_; }
    const std::string& toCityName() const { return toCityName_; }
    // A link search's answer (its flights, query, lowest fares and city names), as the
    // blocking and the asynchronous link searches give it.
    void setJumpParamsDict(FlightSearchDataCenter::JumpResult result) { jumpResult_ = std::move(result); }
    void setJumpResult(FlightSearchDataCenter::JumpResult result) { jumpResult_ = std::move(result); }
    const std::optional<FlightSearchDataCenter::JumpResult>& jumpResult() const { return jumpResult_; }
    void setBespeak(std::shared_ptr<Bespeak> b) { bespeak_ = std::move(b); }
    void setCurOrderInfo(std::shared_ptr<OrderInfo> o) { curOrderInfo_ = std::move(o); }
    std::shared_ptr<OrderInfo> curOrderInfo() const { return curOrderInfo_; }
    void setTicketSource(int s) { ticketSource_ = s; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    // The list.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    const std::vector<Flight>& curFlightsArray() const { return curFlightsArray_; }
    std::optional<int> selectedIndexPath() const { return selectedIndexPath_; }
    int sortTag() const { return sortTag_; }
    int sortType() const { return sortType_; }

    // Sorting.
    void sortButtonClick(int tag);
    void englishSortButtonClick(int tag);
    void showSortButtonClick();
    void sortViewBackButtonClick();
    void refreshFlightsBySortTag();
    void loadMoreData();
    void showMoreData();
    void moreBtnClick();
    void clearFlightInfo();

    // The date strip, the price calendar and the re-runs.
    std::shared_ptr<ZQHorizentalCellView> cellForRowAtIndexPath(ZQHorizentalTableView& strip, ui::IndexPath ip) override;
    int linesInTableView(ZQHorizentalTableView& strip) override;
    std::optional<double> lineWidthForCellView(ZQHorizentalTableView& strip) override;
    void didSelectRowAtIndexPath(ZQHorizentalTableView& strip, ui::IndexPath ip) override;
    void rightItemClick();
    void showRightButton();
    void hideRightButton();
    void selectDateChanged(const CFGregorianDate& date) override;
    void reloadFlightData();
    void reloadMinList();
    void refreshMinPriceList();
    void handleMinRefreshButon(int count);
    void showDefaultMinPriceItem(bool move);

    // Booking.
    void reserveFlight();
    void jumpToSecondFlightDisplayVC();
    void jumpToFillInVC(const std::shared_ptr<OrderInfoViewController>& fillIn);
    void callbackLoginInSuccess(const std::any& object) override;
    void reserveButtonClick();

    // Outlets.
    std::shared_ptr<ui::TableView> flightTableView() const { return flightTableView_; }
    std::shared_ptr<ZQHorizentalTableView> horizentalTableView() const { return horizentalTableView_; }
    std::shared_ptr<ui::View> bottom1View() const { return bottom1View_; }
    std::shared_ptr<ui::View> bottom2View() const { return bottom2View_; }
    std::shared_ptr<ui::View> sortView() const { return sortView_; }
    std::shared_ptr<ui::Button> sortButton(int tag) const;   // the Chinese bar's
    std::shared_ptr<ui::Button> englishSortButton(int tag) const; // the pop-up's
    std::shared_ptr<ui::Button> englishSortButton() const { return englishSortButton_; }
    std::shared_ptr<ui::Button> reserveButton() const { return reserveButton_; }
    std::shared_ptr<ui::ImageView> sortArrow() const { return sortArrow_; }
    std::shared_ptr<ui::Button> refreshMinButton() const { return refreshMinButton_; }
    std::shared_ptr<ui::Button> moreButton() const { return moreButton_; }
    std::shared_ptr<ui::Button> priceCalendarButton() const;
    // The sort bars' and the sort pop-up's separator lines: barHorizontalLine1,
    // barHorizontalLine2, barVerticalLine1, barVerticalLine2, boxLeftLine, boxRightLine and
    // boxTopLine, in that order.
    std::vector<std::shared_ptr<ui::ImageView>> separatorLines() const;

private:
    void buildOutlets();
    // The list between the strip and the sort bar, the bar at the bottom of the view.
    void layoutBars();
    void modifyUI();
    void markLangLable();
    void handleForJump();
    void calendarDataDidGet(const nlohmann::json& object);
    void expandFlight(int row);
    void applySort(int tag);
    bool isFareWatchMode() const;
    bool isLowestCabinMode() const;
    bool isReturnLeg() const;
    double topPrice() const;
    std::string legDate() const;
    void showLoading();
    void hideLoading();
    // The strip's index of the leg's day, if it has it.
    std::optional<int> legDayIndex() const;
    // A new join of the flight search and the strip: the indicator stays until both answered.
    void finishJoinIfDone();
    MinPriceOfSpecSegArg stripArgument() const;
    // The flight list of the row, when it is a flight; the fare, when it is a fare.
    const Flight* flightAtRow(int row) const;

    std::shared_ptr<FlightProvider> flightProvider_;
    nlohmann::json minPriceArray_ = nlohmann::json::array();
    std::shared_ptr<FlightFilterArg> curFlightFilterArg_;
    nlohmann::json canSelQueryGoDates_ = nlohmann::json::array();
    nlohmann::json canSelQueryBackDates_ = nlohmann::json::array();
    bool isCalendarLoaded_ = false;
    std::string fromCityName_, toCityName_;
    std::optional<FlightSearchDataCenter::JumpResult> jumpResult_;
    std::shared_ptr<Bespeak> bespeak_;
    std::shared_ptr<OrderInfo> curOrderInfo_;
    int ticketSource_ = 0;

    // The flights shown; the header dictionary and fares under the unfolded flight.
    std::vector<Flight> curFlightsArray_;
    nlohmann::json cabinHeader_;
    std::vector<MoreCabin> curCabins_;
    bool hasCabinRows_ = false;
    std::optional<int> selectedIndexPath_;
    std::optional<MoreCabin> selectedCabin_;
    int sortTag_ = 1, sortType_ = 0;
    std::size_t lessflights_ = 0, moreflights_ = 0; // how many flights are within the cap, how many above
    std::string orgBackDate_;
    bool shouldLoadFlights_ = false, shouldLoadMinList_ = false, flightsDidLoad_ = false, minListDidLoad_ = false;
    std::shared_ptr<ZQCalendarViewController> airlineCalendarViewController_;

    std::shared_ptr<ui::TableView> flightTableView_;
    std::shared_ptr<ZQHorizentalTableView> horizentalTableView_;
    std::shared_ptr<ui::View> bottom1View_, bottom2View_, sortView_, sortBorderView_, moreFooter_;
    std::vector<std::shared_ptr<ui::Button>> sortButtons_, englishSortButtons_;
    std::shared_ptr<ui::Button> reserveButton_, reserveEnButton_, englishSortButton_, showSortButton_, refreshMinButton_,
        moreButton_, rightButton_;
    std::shared_ptr<ui::Label> englishBarLabel_;
    std::shared_ptr<ui::ImageView> sortArrow_;
    std::shared_ptr<ui::ImageView> barHorizontalLine1_, barHorizontalLine2_, barVerticalLine1_, barVerticalLine2_,
        boxLeftLine_, boxRightLine_, boxTopLine_;
};
