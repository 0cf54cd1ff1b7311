/*
 * Shows the flights of one leg below a strip of days with their lowest fares and carries the
 * chosen cabin into an order. Data comes from a link's jump result or from setters called before
 * the view loads. Choosing a day, on the strip or in the price calendar, changes the query and
 * starts up to two requests, whose completions meet through four flags. A tapped flight opens its
 * cabins as extra rows, and a tapped cabin books; for a round trip this opens a second instance
 * sharing the same query and order.
 */
#include "classes/flights/search/FlightDisplayViewController.h"

#include <cmath>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/DateUtil.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/UIViewFixedForLine.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/search/FlightResultCells.h"
#include "classes/flights/watch/Bespeak.h"
#include "classes/flights/watch/BespeakMainViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

using foundation::values::doubleValue;
using foundation::values::field;
using foundation::values::stringValue;

std::string displayText(const nlohmann::json& dic, const char* key) { return stringValue(field(dic, key)); }

std::string noFlightText() {
    return localized("trip_flights_controller_05003", "您所查询的日期没有航班,请选择其他日期查询!");
}
std::string returnBeforeOutboundText() {
    return localized("trip_flights_controller_05008", "返程日期不能在去程之前!");
}

// A price-calendar day that has a fare: a price neither empty nor -1.
bool displayDayHasFare(const nlohmann::json& entry) {
    const auto& price = field(entry, "price");
    // Null and empty text are sorted out before the conversion, so that they cannot pass as a
    // number other than -1 and count as a fare.
    if (price.is_null() || (price.is_string() && price.get<std::string>().empty())) return false;
    return doubleValue(price) != -1;
}

} // namespace

FlightDisplayViewController::FlightDisplayViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

FlightDisplayViewController::~FlightDisplayViewController() {
    // The observer was registered under this address and has to be removed before the address
    // becomes invalid.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- modes ----------------------------------------------------------------------------------

bool FlightDisplayViewController::isFareWatchMode() const {
    // The marker travels in the query itself, so the mode follows the query from screen to screen.
    // Without a query all three mode tests are false.
    return curFlightFilterArg_ && curFlightFilterArg_->bookSpeak.value_or("") == "bookSpeak";
}
bool FlightDisplayViewController::isLowestCabinMode() const {
    // In this mode rows have no cabins to open; a tap on a flight books its cheapest cabin
    // directly.
    return curFlightFilterArg_ && curFlightFilterArg_->cabin.value_or("") == "1";
}
bool FlightDisplayViewController::isReturnLeg() const {
    // Both conditions are needed: resvType 1 says round trip, querytype 1 says that its second leg
    // is being chosen.
    return curFlightFilterArg_ && curFlightFilterArg_->resvType == 1 && curFlightFilterArg_->querytype == 1;
}
double FlightDisplayViewController::topPrice() const {
    // The highest fare of the watch. Without a watch record it is 0, so every positive fare lies
    // above it.
    return bespeak_ ? doubleValue(bespeak_->topPrice.value_or("")) : 0;
}

// The day the strip highlights: the second date while the return leg is chosen, otherwise the
// first. With dates on the 3rd and the 8th, querytype 0 gives the 3rd and querytype 1 the 8th.
std::string FlightDisplayViewController::legDate() const {
    if (!curFlightFilterArg_) return "";
    return (curFlightFilterArg_->querytype == 1 ? curFlightFilterArg_->secondDate : curFlightFilterArg_->firstDate)
        .value_or("");
}

void FlightDisplayViewController::showLoading() {
    // A reply or a setter can come before there is a view; the guard keeps the dial from being
    // attached to a view that is not loaded.
    if (isViewLoaded()) ProgressIndicator::showDialWithView(view());
}
void FlightDisplayViewController::hideLoading() {
    if (isViewLoaded()) ProgressIndicator::hideDialWithView(view());
}

// ---- set-up ---------------------------------------------------------------------------------

void FlightDisplayViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    // The notification centre keeps the callback, so it holds the screen weakly; a strong pointer
    // would keep the screen alive and its destructor, which removes the observer, would not run.
    std::weak_ptr<FlightDisplayViewController> weak = selfAs<FlightDisplayViewController>();
    // Must be registered before handleForJump: when both directions of the calendar are already
    // held, the answer comes within that call and is posted at once.
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, ZQCalendarViewController::kFaresNotification, [weak](const foundation::Notification& n) {
            if (auto s = weak.lock()) s->calendarDataDidGet(n.userInfo);
        });
    // The order matters: modifyUI and markLangLable work on the views that buildOutlets creates.
    buildOutlets();
    modifyUI();
    markLangLable();
    for (const char* path : {"tovane3g/remote/wr/act.wr?action=movieStar",
                             "tovane3g/remote/wr/flightQueryService.wr?action=queryFlights",
                             "tovane3g/wl/s/queryLowestPricesOfSpecSeg.wl"})
        addCancalHttpArrWithURLString(path, std::nullopt);
    // Only a screen with a jump result requests the calendar itself, since handleForJump returns
    // at once without one; the calendar's path is added for that case alone.
    if (jumpResult_)
        addCancalHttpArrWithURLString(
            "tovane3g/remote/wr/queryFlightCalendar.wr?action=processQueryFlightCalendar_G_500_I_400", std::nullopt);
    // Comes before the strip gets its data source and before the mode is tested, because it
    // replaces the query, flights, fares and city names that the lines below read.
    handleForJump();
    auto self = selfAs<FlightDisplayViewController>();
    horizentalTableView_->setDataSource(self);
    horizentalTableView_->setDelegate(self);
    // The strip is filled before a day is selected, as the selection refers to one of its lines.
    horizentalTableView_->reloadData();
    showDefaultMinPriceItem(true);
    curCabins_.clear();
    hasCabinRows_ = false;
    curFlightsArray_.clear();
    // A fare watch starts with the flights within its top price and a footer that reveals the
    // rest; any other search takes the provider's whole list.
    if (isFareWatchMode()) {
        loadMoreData();
        showMoreData();
    } else if (flightProvider_ && flightProvider_->flights) {
        curFlightsArray_ = *flightProvider_->flights;
    }
    setTitle(fromCityName_ + " → " + toCityName_);
    // Matches the first button, which markLangLable has marked as selected: sort key 1 in its
    // first direction.
    sortTag_ = 1;
    sortType_ = 0;
    refreshFlightsBySortTag();
    // Remembers the return date first asked for. Later changes of the outbound day start from it
    // again, so an earlier forced shift of the return does not stick.
    orgBackDate_ = curFlightFilterArg_ ? curFlightFilterArg_->secondDate.value_or("") : "";
}

void FlightDisplayViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    layoutBars();
}

// Repeats the positions of buildOutlets with the current bounds, so the two must be changed
// together. For a view 480 high, the list gets 480 - 52 - 44 = 384 and the sort box starts at 480
// - 44 - 132 = 304, ending at 436 on top of the bar.
void FlightDisplayViewController::layoutBars() {
    const auto b = view()->bounds();
    flightTableView_->setFrame({0, 52, b.width(), b.height() - 52 - 44});
    bottom1View_->setFrame({0, b.height() - 44, b.width(), 44});
    bottom2View_->setFrame({0, b.height() - 44, b.width(), 44});
    sortView_->setFrame(b);
    sortBorderView_->setFrame({60, b.height() - 44 - 132, 200, 132});
}

// Creates both sort bars whatever the language; modifyUI then hides one of them. The order of
// addSubview is the stacking order, which puts the sort pop-up above the list and the bars.
void FlightDisplayViewController::buildOutlets() {
    const auto b = view()->bounds();
    auto self = selfAs<FlightDisplayViewController>();
    horizentalTableView_ = std::make_shared<ZQHorizentalTableView>(ui::Rect{0, 0, b.width(), 52});
    horizentalTableView_->setAccessibilityIdentifier("dateStrip");
    view()->addSubview(horizentalTableView_);
    flightTableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 52, b.width(), b.height() - 52 - 44});
    flightTableView_->setDataSource(self);
    flightTableView_->setDelegate(self);
    view()->addSubview(flightTableView_);

    // The Chinese sort bar.
    bottom1View_ = std::make_shared<ui::View>(ui::Rect{0, b.height() - 44, b.width(), 44});
    // Tags run from 1 to 3 and the buttons are stored in that order, because sortButton looks up
    // tag - 1. They stand at x = 0, 80 and 160, which leaves 240 for the fare-watch button.
    for (int tag = 1; tag <= 3; ++tag) {
        auto button = std::make_shared<ui::Button>(ui::Rect{(tag - 1) * 80.0, 0, 80, 44});
        button->setTag(tag);
        button->addAction(ui::TouchUpInside,
                          ifAlive(self, [tag](FlightDisplayViewController& s) { s.sortButtonClick(tag); }));
        sortButtons_.push_back(button);
        bottom1View_->addSubview(button);
    }
    reserveButton_ = std::make_shared<ui::Button>(ui::Rect{240, 0, 80, 44});
    reserveButton_->addAction(ui::TouchUpInside, ifAlive(self, &FlightDisplayViewController::reserveButtonClick));
    bottom1View_->addSubview(reserveButton_);
    sortArrow_ = std::make_shared<ui::ImageView>(ui::Image::named("sort_arrow.png"));
    // The arrow's place for the first button; sortButtonClick works out the same point, 0 + 26 and
    // 0 + 7, when that key is chosen again after another.
    sortArrow_->setFrame({26, 7, 8, 8});
    bottom1View_->addSubview(sortArrow_);
    // The bar's top edge, and the line between the sort keys and the fare-watch button.
    barHorizontalLine1_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, b.width(), 1});
    barVerticalLine1_ = std::make_shared<ui::ImageView>(ui::Rect{240, 8, 1, 28});
    bottom1View_->addSubview(barHorizontalLine1_);
    bottom1View_->addSubview(barVerticalLine1_);
    view()->addSubview(bottom1View_);

    // The bar of other languages and its pop-up.
    bottom2View_ = std::make_shared<ui::View>(ui::Rect{0, b.height() - 44, b.width(), 44});
    englishBarLabel_ = std::make_shared<ui::Label>(ui::Rect{10, 12, 60, 20});
    englishSortButton_ = std::make_shared<ui::Button>(ui::Rect{70, 0, 120, 44});
    englishSortButton_->addAction(ui::TouchUpInside, ifAlive(self, &FlightDisplayViewController::showSortButtonClick));
    reserveEnButton_ = std::make_shared<ui::Button>(ui::Rect{200, 0, 120, 44});
    reserveEnButton_->addAction(ui::TouchUpInside, ifAlive(self, &FlightDisplayViewController::reserveButtonClick));
    bottom2View_->addSubview(englishBarLabel_);
    bottom2View_->addSubview(englishSortButton_);
    bottom2View_->addSubview(reserveEnButton_);
    barHorizontalLine2_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, b.width(), 1});
    barVerticalLine2_ = std::make_shared<ui::ImageView>(ui::Rect{195, 8, 1, 28});
    bottom2View_->addSubview(barHorizontalLine2_);
    bottom2View_->addSubview(barVerticalLine2_);
    view()->addSubview(bottom2View_);
    sortView_ = std::make_shared<ui::View>(b);
    // A button as large as the view lies beneath the box, so a tap outside the three choices
    // closes the pop-up.
    auto sortBack = std::make_shared<ui::Button>(b);
    sortBack->addAction(ui::TouchUpInside, ifAlive(self, &FlightDisplayViewController::sortViewBackButtonClick));
    sortView_->addSubview(sortBack);
    sortBorderView_ = std::make_shared<ui::View>(ui::Rect{60, b.height() - 44 - 132, 200, 132});
    // Three rows of 44 fill the box height of 132 exactly; a fourth choice would need a taller box
    // here and in layoutBars.
    for (int tag = 1; tag <= 3; ++tag) {
        auto button = std::make_shared<ui::Button>(ui::Rect{0, (tag - 1) * 44.0, 200, 44});
        button->setTag(tag);
        button->addAction(ui::TouchUpInside,
                          ifAlive(self, [tag](FlightDisplayViewController& s) { s.englishSortButtonClick(tag); }));
        englishSortButtons_.push_back(button);
        sortBorderView_->addSubview(button);
    }
    // The pop-up's box stands open at the bottom, on the bar.
    boxTopLine_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 200, 1});
    boxLeftLine_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 1, 132});
    boxRightLine_ = std::make_shared<ui::ImageView>(ui::Rect{199, 0, 1, 132});
    for (auto& line : {boxTopLine_, boxLeftLine_, boxRightLine_}) sortBorderView_->addSubview(line);
    sortView_->addSubview(sortBorderView_);
    view()->addSubview(sortView_);
}

void FlightDisplayViewController::modifyUI() {
    const auto grey = ui::Color::rgb(239, 239, 239);
    for (auto& v : {std::static_pointer_cast<ui::View>(horizentalTableView_), bottom1View_, bottom2View_, sortBorderView_})
        v->setBackgroundColor(grey);
    // One line near the strip's lower edge: with a height of 52 it lies at y = 50. It goes in at
    // index 0, behind the day cells.
    auto stripLine = std::make_shared<ui::View>(
        ui::Rect{0, horizentalTableView_->frame().height() - 2, horizentalTableView_->frame().width(), 1});
    UIViewFixedForLine::fixedForHorizontalLine(*stripLine);
    horizentalTableView_->insertSubview(stripLine, 0);
    const auto lineColor = ui::Color::rgb(170, 178, 196);
    for (auto& line : {barHorizontalLine1_, barHorizontalLine2_, boxTopLine_})
        UIViewFixedForLine::fixedForHorizontalLine(*line);
    for (auto& line : {barVerticalLine1_, barVerticalLine2_, boxLeftLine_, boxRightLine_})
        UIViewFixedForLine::fixedForVerticalLine(*line);
    // Colours all seven lines in one pass, after their geometry has been fixed above.
    for (auto& line : separatorLines()) line->setBackgroundColor(lineColor);
    // The same language test is made in markLangLable, which fills only the bar shown here; the
    // two tests have to agree or the visible bar has no titles.
    const bool chinese = InternationalUtil::userLanguage() == "zh-Hans";
    bottom1View_->setHidden(!chinese);
    bottom2View_->setHidden(chinese);
    // The pop-up covers the whole view, so it has to start hidden or it would take every touch.
    sortView_->setHidden(true);
    showRightButton();
}

void FlightDisplayViewController::markLangLable() {
    // The order follows the button tags: take-off is tag 1, punctuality tag 2 and price tag 3.
    // applySort derives the sort type from the same numbering.
    const std::vector<std::string> titles{localized("trip_flights_controller_05013", "起飞"),
                                          localized("trip_flights_controller_05014", "准点率"),
                                          localized("trip_flights_controller_05015", "价格")};
    const std::string reserve = "  " + localized("trip_flights_controller_05016", "预约机票");
    const bool chinese = InternationalUtil::userLanguage() == "zh-Hans";
    auto& buttons = chinese ? sortButtons_ : englishSortButtons_;
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->setTitle("  " + titles[i]);
    if (chinese) {
        reserveButton_->setTitle(reserve);
        sortButtons_[0]->setSelected(true);
    } else {
        reserveEnButton_->setTitle(reserve);
        englishBarLabel_->setText(localized("trip_flights_controller_05018", "排序"));
        englishSortButtons_[0]->setSelected(true);
        // The bar button shows the current choice, so its title is copied from the selected entry,
        // after the titles above are in place.
        for (auto& b : englishSortButtons_)
            if (b->isSelected()) {
                englishSortButton_->setTitle(b->titleForState(ui::StateNormal).value_or(""));
                break;
            }
    }
}

std::shared_ptr<ui::Button> FlightDisplayViewController::sortButton(int tag) const {
    // Gives null for a tag outside 1 to 3 and before the buttons are built; the click handlers
    // then do nothing.
    return tag >= 1 && tag <= 3 && !sortButtons_.empty() ? sortButtons_[static_cast<std::size_t>(tag - 1)] : nullptr;
}
std::shared_ptr<ui::Button> FlightDisplayViewController::englishSortButton(int tag) const {
    return tag >= 1 && tag <= 3 && !englishSortButtons_.empty() ? englishSortButtons_[static_cast<std::size_t>(tag - 1)]
                                                                : nullptr;
}
std::shared_ptr<ui::Button> FlightDisplayViewController::priceCalendarButton() const { return rightButton_; }
std::vector<std::shared_ptr<ui::ImageView>> FlightDisplayViewController::separatorLines() const {
    return {barHorizontalLine1_, barHorizontalLine2_, barVerticalLine1_, barVerticalLine2_,
            boxLeftLine_,        boxRightLine_,       boxTopLine_};
}

// Takes over a link's result and then asks for the route's price calendar. Without a jump result
// it changes nothing, and what the setters supplied stays, as on the return screen opened by
// jumpToSecondFlightDisplayVC.
void FlightDisplayViewController::handleForJump() {
    if (jumpResult_) {
        flightProvider_ = jumpResult_->FlightProviderJump;
        curFlightFilterArg_ = std::make_shared<FlightFilterArg>(jumpResult_->FlightArgJumpKey);
        // The result holds JSON null for missing fares; the strip works with an array, so null
        // becomes an empty one.
        minPriceArray_ = jumpResult_->MinCabinsForJump.is_array() ? jumpResult_->MinCabinsForJump : nlohmann::json::array();
        fromCityName_ = jumpResult_->FromCityNameForJump;
        toCityName_ = jumpResult_->ToCityNameForJump;
    } else {
        return;
    }
    isCalendarLoaded_ = false;
    const std::string from = curFlightFilterArg_->fromCityThreeCode.value_or("");
    const std::string to = curFlightFilterArg_->toCityThreeCode.value_or("");
    // With the same city at both ends no calendar is asked for, and it counts as loaded so that
    // the calendar screen does not wait for one.
    if (from == to) {
        isCalendarLoaded_ = true;
        return;
    }
    // Emptied before the request, so that a direction missing from the answer reads as no known
    // days.
    canSelQueryGoDates_ = nlohmann::json::array();
    canSelQueryBackDates_ = nlohmann::json::array();
    std::weak_ptr<FlightDisplayViewController> weak = selfAs<FlightDisplayViewController>();
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        FlightCalendarArg{"", from, to},
        [weak](const nlohmann::json& answer) {
            auto s = weak.lock();
            if (!s) return;
            if (answer.is_object() && !answer.empty()) {
                // The answer may hold one direction only. A slot that is missing or empty leaves
                // that direction's list empty.
                if (const auto& go = field(answer, "GoCalendar"); go.is_array() && !go.empty()) s->canSelQueryGoDates_ = go;
                if (const auto& back = field(answer, "BackCalendar"); back.is_array() && !back.empty())
                    s->canSelQueryBackDates_ = back;
            }
            s->isCalendarLoaded_ = true;
            // Tells a calendar screen that is already open. This screen observes the same
            // notification and so gets its own lists back through calendarDataDidGet.
            foundation::NotificationCenter::defaultCenter().post(
                ZQCalendarViewController::kFaresNotification, s.get(),
                {{"GoDateData", s->canSelQueryGoDates_}, {"BackDateData", s->canSelQueryBackDates_}});
        },
        [weak](const std::string&) {
            auto s = weak.lock();
            if (!s) return;
            // A failure also ends the wait. The notification then carries no lists, which empties
            // both in calendarDataDidGet.
            s->isCalendarLoaded_ = true;
            foundation::NotificationCenter::defaultCenter().post(ZQCalendarViewController::kFaresNotification, s.get());
        });
}

// Takes both lists from the notification and replaces the old ones. Anything but an array,
// including a missing entry, becomes an empty list.
void FlightDisplayViewController::calendarDataDidGet(const nlohmann::json& object) {
    const auto& go = field(object, "GoDateData");
    const auto& back = field(object, "BackDateData");
    canSelQueryGoDates_ = go.is_array() ? go : nlohmann::json::array();
    canSelQueryBackDates_ = back.is_array() ? back : nlohmann::json::array();
    isCalendarLoaded_ = true;
}

void FlightDisplayViewController::backPrePage(ui::View* sender) {
    // Ignores a back tap while another screen is on top, for instance a second tap during the
    // transition.
    if (!isOnTop()) return;
    // The return screen shares its query object with the outbound screen below it, so the leg is
    // set back to outbound before that screen shows again.
    if (curFlightFilterArg_ && curFlightFilterArg_->resvType == 1 && curFlightFilterArg_->querytype == 1)
        curFlightFilterArg_->querytype = 0;
    MyNavigationViewController::backPrePage(sender);
}

// ---- the list -------------------------------------------------------------------------------

int FlightDisplayViewController::numberOfRows(ui::TableView&, int) {
    // An open flight adds one header row and one row per cabin. With 5 flights and 3 cabins open,
    // c is 4 and the table has 9 rows.
    const int c = hasCabinRows_ ? static_cast<int>(curCabins_.size()) + 1 : 0;
    return static_cast<int>(curFlightsArray_.size()) + c;
}

// Takes an index into the list shown, not a table row below an open block. The pointer holds until
// curFlightsArray_ changes; an index out of range gives null.
const Flight* FlightDisplayViewController::flightAtRow(int row) const {
    if (row < 0 || row >= static_cast<int>(curFlightsArray_.size())) return nullptr;
    return &curFlightsArray_[static_cast<std::size_t>(row)];
}

// Maps table rows to cells around the open block. With flight 2 open and 3 cabins (s = 2, c = 4),
// rows 0 to 2 are flights, 3 is the header, 4 to 6 are cabins 0 to 2, and row 7 is flight 7 - 4 =
// 3.
std::shared_ptr<ui::TableViewCell> FlightDisplayViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    const int r = ip.row;
    const int c = hasCabinRows_ ? static_cast<int>(curCabins_.size()) + 1 : 0;
    // Up to and including the open flight, or with no cabin rows at all, row and flight index are
    // the same.
    if (isLowestCabinMode() || !selectedIndexPath_ || c == 0 || r <= *selectedIndexPath_) {
        auto cell = FlightDisplayCell::dequeue(t);
        cell->show(flightAtRow(r), selectedIndexPath_ == r && c > 0, isLowestCabinMode());
        return cell;
    }
    const int s = *selectedIndexPath_;
    if (r == s + 1) {
        auto cell = FlightCabinHeaderCell::dequeue(t);
        cell->show(cabinHeader_);
        return cell;
    }
    // The upper bound comes to s + c, the last cabin row; the same limit stands in heightForRow
    // and didSelectRow.
    if (r <= s + c - 1 + 1 && r >= s + 2) {
        auto cell = FlightCabinCell::dequeue(t);
        cell->show(&curCabins_[static_cast<std::size_t>(r - s - 2)]);
        return cell;
    }
    auto cell = FlightDisplayCell::dequeue(t);
    cell->show(flightAtRow(r - c), false, false);
    return cell;
}

// Uses the same row mapping as cellForRow. A change to one of them must be made in both, or cells
// get the height of another kind.
double FlightDisplayViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    const int r = ip.row;
    const int c = hasCabinRows_ ? static_cast<int>(curCabins_.size()) + 1 : 0;
    if (isLowestCabinMode() || !selectedIndexPath_ || c == 0 || r <= *selectedIndexPath_) return FlightDisplayCell::kHeight;
    const int s = *selectedIndexPath_;
    if (r == s + 1) return FlightCabinHeaderCell::kHeight;
    if (r >= s + 2 && r <= s + c) return FlightCabinCell::heightFor(&curCabins_[static_cast<std::size_t>(r - s - 2)]);
    return FlightDisplayCell::kHeight;
}

void FlightDisplayViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, false);
    const int r = ip.row;
    if (isLowestCabinMode()) {
        // Rows equal flight indexes in this mode, so the row can be handed to reserveFlight as the
        // selection.
        selectedIndexPath_ = r;
        reserveFlight();
        return;
    }
    if (!selectedIndexPath_) return expandFlight(r);
    const int s = *selectedIndexPath_;
    const int c = hasCabinRows_ ? static_cast<int>(curCabins_.size()) + 1 : 0;
    // A second tap on the open flight closes it and forgets the selection.
    if (r == s) {
        curCabins_.clear();
        hasCabinRows_ = false;
        selectedIndexPath_.reset();
        flightTableView_->reloadData();
        return;
    }
    // Without cabin rows, or above the open flight, the row number needs no correction.
    if (c == 0 || r < s) return expandFlight(r);
    if (r == s + 1) return;
    if (r <= s + c) {
        // The first cabin stands two rows below its flight, after the header: with s = 2, row 4
        // gives cabin 0.
        selectedCabin_ = curCabins_[static_cast<std::size_t>(r - s - 2)];
        reserveFlight();
        return;
    }
    // Rows below the block count its c rows, which vanish when the new flight opens. With c = 4, a
    // tap on row 8 opens flight 4.
    expandFlight(r - c);
}

// Opens the flight at a list index, closing any other. A flight without cabins is still selected
// but adds no rows, and a further tap on it clears the selection.
void FlightDisplayViewController::expandFlight(int row) {
    selectedIndexPath_ = row;
    curCabins_.clear();
    hasCabinRows_ = false;
    if (const Flight* f = flightAtRow(row); f && f->moreCabins && !f->moreCabins->empty()) {
        // Built anew for each flight, with a key only for texts that are there, so nothing remains
        // of the flight opened before.
        cabinHeader_ = nlohmann::json::object();
        if (!f->NO0.empty()) cabinHeader_["FlightNoKey"] = f->NO0;
        if (!f->airportAndFlueDisplay.empty()) cabinHeader_["FlightBaseFeeKey"] = f->airportAndFlueDisplay;
        hasCabinRows_ = true;
        curCabins_ = *f->moreCabins;
    }
    flightTableView_->reloadData();
    // Scrolls after the reload, when no open block lies above the flight any more and its index is
    // its row again.
    flightTableView_->scrollToRow({0, row}, ui::TableViewScrollPosition::Top, true);
}

// ---- sorting --------------------------------------------------------------------------------

void FlightDisplayViewController::sortButtonClick(int tag) {
    auto button = sortButton(tag);
    if (!button) return;
    // Tapping the current key turns the arrow by half a circle, in step with applySort, which
    // switches direction on the same tap.
    if (tag == sortTag_) {
        sortArrow_->setTransform(sortArrow_->transform().concat(ui::AffineTransform::rotation(M_PI)));
    } else {
        // A new key begins in its first direction, so the arrow returns to its unturned state
        // before it is moved to the tapped button.
        sortArrow_->setTransform(ui::AffineTransform::identity());
        const auto f = button->frame();
        // Tag 2 places the arrow 5 points further left than the others do: at 80 + 21 = 101, while
        // tag 3 gives 160 + 26 = 186.
        const double dx = tag == 2 ? 21 : 26;
        sortArrow_->setFrame({f.origin.x + dx, f.origin.y + 7, sortArrow_->frame().width(), sortArrow_->frame().height()});
    }
    for (auto& b : sortButtons_) b->setSelected(false);
    button->setSelected(true);
    // Comes last, since it overwrites sortTag_, which the comparison above needs with its old
    // value.
    applySort(tag);
}

// The pop-up's counterpart of sortButtonClick: closes the box and copies the chosen entry's title
// and state images to the bar button, which stays visible as the sign of the current key.
void FlightDisplayViewController::englishSortButtonClick(int tag) {
    auto button = englishSortButton(tag);
    if (!button) return;
    sortView_->setHidden(true);
    for (unsigned state : {ui::StateNormal, ui::StateHighlighted, ui::StateSelected})
        englishSortButton_->setImage(button->imageForState(state), state);
    englishSortButton_->setTitle(button->titleForState(ui::StateNormal).value_or(""));
    for (auto& b : englishSortButtons_) b->setSelected(false);
    button->setSelected(true);
    applySort(tag);
}

void FlightDisplayViewController::showSortButtonClick() { sortView_->setHidden(false); }
void FlightDisplayViewController::sortViewBackButtonClick() { sortView_->setHidden(true); }

// Each key owns two sort types: 0 and 1 for tag 1, 2 and 3 for tag 2, 4 and 5 for tag 3. Coming
// from type 2, tag 3 gives 4, a second tap 5 and a third 4 again. Another tag would keep the type
// and sort once more.
void FlightDisplayViewController::applySort(int tag) {
    sortTag_ = tag;
    if (tag >= 1 && tag <= 3) {
        const int base = (tag - 1) * 2;
        sortType_ = sortType_ == base ? base + 1 : base;
    }
    refreshFlightsBySortTag();
}

// Sorts the list shown by the current type and redraws it. The open flight is closed first,
// because its index would point at another flight after sorting.
void FlightDisplayViewController::refreshFlightsBySortTag() {
    curCabins_.clear();
    hasCabinRows_ = false;
    selectedIndexPath_.reset();
    Flight::sortFlights(curFlightsArray_, sortType_);
    if (flightTableView_) flightTableView_->reloadData();
}

void FlightDisplayViewController::loadMoreData() {
    // The flights within the cap, or all when none is: copied once, from the provider's list.
    curFlightsArray_.clear();
    // Both counts start from zero here, and showMoreData reads them afterwards. With a top price
    // of 500 and fares of 450, 500 and 620 they become 2 and 1; with all fares above 500 they
    // become 0 and 3.
    lessflights_ = moreflights_ = 0;
    if (!flightProvider_ || !flightProvider_->flights) return;
    const auto& all = *flightProvider_->flights;
    const double cap = topPrice();
    for (const auto& f : all) ++(f.minCabinPrice <= cap ? lessflights_ : moreflights_);
    // Nothing within the top price: all flights are shown, and the zero count keeps the footer
    // hidden.
    if (lessflights_ == 0) {
        curFlightsArray_ = all;
        return;
    }
    curFlightsArray_.reserve(lessflights_);
    for (const auto& f : all)
        if (f.minCabinPrice <= cap) curFlightsArray_.push_back(f);
}

// Has to follow loadMoreData, whose counts decide whether the footer is seen. It is shown only
// when some flights are listed and others are held back.
void FlightDisplayViewController::showMoreData() {
    if (!moreFooter_) {
        const double width = flightTableView_->frame().width();
        moreFooter_ = std::make_shared<ui::View>(ui::Rect{0, 0, width, 40});
        moreFooter_->setBackgroundColor(ui::Color::clear());
        moreButton_ = std::make_shared<ui::Button>(ui::Rect{20, 10, width - 40, 30});
        moreButton_->setTitle(localized("trip_flights_controller_05009", "查看当日其他折扣机票"));
        moreButton_->setTitleColor(ui::Color::rgb(98, 181, 251));
        moreButton_->titleLabel()->setFont(ui::Font::named("Arial", 12));
        moreButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<FlightDisplayViewController>(),
                                                          &FlightDisplayViewController::moreBtnClick));
        moreFooter_->addSubview(moreButton_);
        flightTableView_->setTableFooterView(moreFooter_);
    }
    moreFooter_->setHidden(lessflights_ == 0 || moreflights_ == 0);
}

void FlightDisplayViewController::moreBtnClick() {
    moreflights_ = 0;
    if (moreFooter_) moreFooter_->setHidden(true);
    // Copies the provider's list again, since curFlightsArray_ has lost the dearer flights. The
    // copy is in the provider's order, hence the sort that follows.
    curFlightsArray_ = flightProvider_ && flightProvider_->flights ? *flightProvider_->flights : std::vector<Flight>{};
    refreshFlightsBySortTag();
}

// Empties the flight list and forgets every selection that refers to it. The query and the day
// strip stay, so the traveller can pick another day.
void FlightDisplayViewController::clearFlightInfo() {
    flightProvider_.reset();
    curFlightsArray_.clear();
    curCabins_.clear();
    hasCabinRows_ = false;
    selectedIndexPath_.reset();
    selectedCabin_.reset();
    flightTableView_->reloadData();
}

// ---- date strip -----------------------------------------------------------------------------

int FlightDisplayViewController::linesInTableView(ZQHorizentalTableView&) {
    const int count = minPriceArray_.is_array() ? static_cast<int>(minPriceArray_.size()) : 0;
    // Each time the strip asks for its count, the refresh button is shown or hidden to match, so
    // reloading the strip after a change of minPriceArray_ is enough.
    handleMinRefreshButon(count);
    return count;
}

std::optional<double> FlightDisplayViewController::lineWidthForCellView(ZQHorizentalTableView&) {
    return MinPriceCell::kWidth;
}

std::shared_ptr<ZQHorizentalCellView> FlightDisplayViewController::cellForRowAtIndexPath(ZQHorizentalTableView& strip,
                                                                                         ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<MinPriceCell>(strip.dequeueReusableCellWithIdentifier(MinPriceCell::kIdentifier));
    if (!cell) cell = MinPriceCell::create();
    const auto& day = minPriceArray_.at(static_cast<std::size_t>(ip.row));
    cell->dateLabel->setText(displayText(day, "date"));
    std::string price = displayText(day, "priceDisplay");
    // In a fare watch a day above the top price shows "--" in place of its fare: with 500 as the
    // limit, 620 becomes "--". A day without a fare ("-") keeps its own text.
    if (isFareWatchMode()) {
        const std::string p = displayText(day, "price");
        if (p != "-" && doubleValue(p) > topPrice()) price = "--";
    }
    cell->priceLabel->setText(price);
    cell->setIdentifier(MinPriceCell::kIdentifier);
    cell->setLine(ip.row);
    return cell;
}

// Finds the strip line of the current leg's day by comparing the date texts exactly. It gives
// nothing when the day lies outside the strip.
std::optional<int> FlightDisplayViewController::legDayIndex() const {
    if (!minPriceArray_.is_array()) return std::nullopt;
    const std::string day = legDate();
    for (std::size_t i = 0; i < minPriceArray_.size(); ++i)
        if (displayText(minPriceArray_[i], "date") == day) return static_cast<int>(i);
    return std::nullopt;
}

// Selects the current leg's day, with or without moving the strip, and leaves the selection alone
// when the strip lacks that day.
void FlightDisplayViewController::showDefaultMinPriceItem(bool move) {
    auto index = legDayIndex();
    if (!index) return;
    if (move)
        horizentalTableView_->selectTheIndexPath({0, *index});
    else
        horizentalTableView_->selectTheIndexPathWithoutMove({0, *index});
}

void FlightDisplayViewController::handleMinRefreshButon(int count) {
    // A fare watch has no refresh button, which agrees with didSelectRowAtIndexPath leaving its
    // strip as it is.
    if (isFareWatchMode()) return;
    if (count > 0) {
        if (refreshMinButton_) refreshMinButton_->setHidden(true);
        return;
    }
    if (!refreshMinButton_) {
        // The button covers the strip's whole visible area, standing in for the missing days; it
        // is made once and then only hidden or shown.
        refreshMinButton_ = std::make_shared<ui::Button>(horizentalTableView_->bounds());
        refreshMinButton_->setTitle(localized("trip_flights_controller_05019", "刷新列表"));
        refreshMinButton_->setTitleColor(FlightRowColors::grey());
        refreshMinButton_->titleLabel()->setFont(ui::Font::named("Arial", 15));
        refreshMinButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<FlightDisplayViewController>(),
                                                                &FlightDisplayViewController::refreshMinPriceList));
        horizentalTableView_->addSubview(refreshMinButton_);
    }
    refreshMinButton_->setHidden(false);
}

// Asks for the leg and date the query stands at, so the query has to be updated before a reload.
// Airport codes are left empty here, whereas the return leg's first request passes those of the
// query.
MinPriceOfSpecSegArg FlightDisplayViewController::stripArgument() const {
    return MinPriceOfSpecSegArg::initWithAll(curFlightFilterArg_->getFromCityThreeCode().value_or(""),
                                             curFlightFilterArg_->getToCityThreeCode().value_or(""), "", "",
                                             curFlightFilterArg_->getTakeOffDate().value_or(""),
                                             curFlightFilterArg_->querytype);
}

void FlightDisplayViewController::didSelectRowAtIndexPath(ZQHorizentalTableView&, ui::IndexPath ip) {
    if (!curFlightFilterArg_ || !minPriceArray_.is_array()) return;
    if (ip.row < 0 || ip.row >= static_cast<int>(minPriceArray_.size())) return;
    const auto& day = minPriceArray_[static_cast<std::size_t>(ip.row)];
    const std::string t = displayText(day, "date");
    const std::string p = displayText(day, "price");
    auto& q = *curFlightFilterArg_;
    if (q.resvType == 1 && q.querytype == 1) {
        const std::string outbound = curOrderInfo_ && curOrderInfo_->fromFlight ? curOrderInfo_->fromFlight->date : "";
        // A result of 1 means that the first date is the later one. A return on the outbound day
        // itself is therefore accepted.
        if (DateUtil::compareOneDate(outbound, t) == 1) {
            Notify::showAlertDialog({}, returnBeforeOutboundText());
            // The strip has already marked the refused day; this puts the mark back on the day
            // that still applies.
            showDefaultMinPriceItem(false);
            return;
        }
        q.secondDate = t;
    } else if (q.resvType == 1) {
        q.firstDate = t;
        // Starts from the return date first asked for, so going back to an earlier outbound day
        // also brings the old return back.
        q.secondDate = orgBackDate_;
        if (DateUtil::compareOneDate(t, orgBackDate_) == 1) {
            // A return before the new outbound day is moved to the first later strip day with a
            // fare. With the outbound on the 12th, no fare on the 13th and one on the 14th, it
            // becomes the 14th; with no such day it is the day after, the 13th.
            std::optional<std::string> moved;
            for (const auto& d : minPriceArray_) {
                if (displayText(d, "price") == "-") continue;
                if (DateUtil::compareOneDate(displayText(d, "date"), t) == 1) {
                    moved = displayText(d, "date");
                    break;
                }
            }
            q.secondDate = moved ? *moved : StringUtil::addDateByStr(t, 1);
        }
    } else {
        q.firstDate = t;
    }
    // A day above the watch's top price is refused without a request: its fare is already known
    // from the strip.
    if (isFareWatchMode() && p != "-" && doubleValue(p) > topPrice()) {
        clearFlightInfo();
        Notify::showAlertDialog(
            {}, localized("trip_flights_controller_05007", "您所查询的日期没有符合您预约条件的航班,请选择其他日期查询!"));
        return;
    }
    // "-" marks a day without a fare, so its flights are not requested.
    shouldLoadFlights_ = p != "-";
    if (isFareWatchMode() && !shouldLoadFlights_) {
        clearFlightInfo();
        Notify::showAlertDialog({}, noFlightText());
        return;
    }
    // Reset before either request starts. A completion reads these flags to tell whether the other
    // one is still expected.
    flightsDidLoad_ = minListDidLoad_ = shouldLoadMinList_ = false;
    showLoading();
    hideRightButton();
    // A fare watch keeps its strip and loads the flights alone.
    if (!isFareWatchMode()) {
        shouldLoadMinList_ = true;
        reloadMinList();
    }
    if (shouldLoadFlights_) reloadFlightData();
}

// Called when the flights have arrived or failed. It ends the waiting state unless a strip load is
// still running; in that case the strip's completion ends it.
void FlightDisplayViewController::finishJoinIfDone() {
    if (!shouldLoadMinList_ || minListDidLoad_) {
        hideLoading();
        showRightButton();
    }
}

// Loads the flights of the query's current leg. Success and failure both count as loaded, so that
// a failure cannot leave the dial turning.
void FlightDisplayViewController::reloadFlightData() {
    std::weak_ptr<FlightDisplayViewController> weak = selfAs<FlightDisplayViewController>();
    FlightSearchDataCenter::requestFlights_DataCenter(
        *curFlightFilterArg_,
        [weak](std::shared_ptr<FlightProvider> provider) {
            auto s = weak.lock();
            if (!s) return;
            s->flightProvider_ = std::move(provider);
            s->flightsDidLoad_ = true;
            // Makes the same choice as viewDidLoad: a fare watch filters by its top price again
            // for each new list.
            if (s->isFareWatchMode()) {
                s->loadMoreData();
                s->showMoreData();
            } else {
                s->curFlightsArray_ =
                    s->flightProvider_ && s->flightProvider_->flights ? *s->flightProvider_->flights : std::vector<Flight>{};
            }
            // Applies the sort chosen earlier to the new list and redraws the table, so no
            // separate reload is needed.
            s->refreshFlightsBySortTag();
            s->finishJoinIfDone();
        },
        [weak](const std::string& message) {
            auto s = weak.lock();
            if (!s) return;
            s->flightsDidLoad_ = true;
            s->finishJoinIfDone();
            s->clearFlightInfo();
            // An empty message clears the list without an alert.
            if (!message.empty()) s->alertIfOnTop({}, message);
        });
}

// Reloads the strip around the chosen day, as one half of the pair with reloadFlightData. A
// failure is handled as an empty list, which brings up the refresh button when the strip reloads.
void FlightDisplayViewController::reloadMinList() {
    std::weak_ptr<FlightDisplayViewController> weak = selfAs<FlightDisplayViewController>();
    auto settle = [weak](nlohmann::json days) {
        auto s = weak.lock();
        if (!s) return;
        s->minPriceArray_ = std::move(days);
        s->minListDidLoad_ = true;
        // If flights are still on their way, the dial stays and finishJoinIfDone removes it later;
        // whichever request ends second ends the waiting.
        if (s->shouldLoadFlights_) {
            if (s->flightsDidLoad_) {
                s->hideLoading();
                s->showRightButton();
            }
        } else {
            // No flight request was made for this day, so this completion ends the waiting alone,
            // empties the list and tells the traveller that there is no flight.
            s->hideLoading();
            s->showRightButton();
            s->clearFlightInfo();
            s->alertIfOnTop({}, noFlightText());
        }
        s->horizentalTableView_->reloadData();
        // The index is looked up in the new days, since the same date can stand at another place
        // than before.
        if (auto index = s->legDayIndex()) {
            s->horizentalTableView_->selectTheIndexPathWithoutMove({0, *index});
            s->horizentalTableView_->moveItemToCenter(*index);
        }
    };
    // Anything but a list of days counts as an empty strip.
    FlightSearchDataCenter::requestMinPriceList_DataCenter(
        stripArgument(),
        [settle](const nlohmann::json& days) { settle(days.is_array() ? days : nlohmann::json::array()); },
        [settle](const std::string&) { settle(nlohmann::json::array()); });
}

// Loads the strip by itself after a tap on the refresh button. It leaves the pairing flags and the
// flight list alone and, unlike reloadMinList, shows the failure text.
void FlightDisplayViewController::refreshMinPriceList() {
    showLoading();
    hideRightButton();
    std::weak_ptr<FlightDisplayViewController> weak = selfAs<FlightDisplayViewController>();
    FlightSearchDataCenter::requestMinPriceList_DataCenter(
        stripArgument(),
        [weak](const nlohmann::json& days) {
            auto s = weak.lock();
            if (!s) return;
            s->hideLoading();
            s->showRightButton();
            s->minPriceArray_ = days.is_array() ? days : nlohmann::json::array();
            s->horizentalTableView_->reloadData();
            s->showDefaultMinPriceItem(true);
        },
        [weak](const std::string& message) {
            auto s = weak.lock();
            if (!s) return;
            s->hideLoading();
            s->showRightButton();
            s->minPriceArray_ = nlohmann::json::array();
            s->horizentalTableView_->reloadData();
            if (!message.empty()) s->alertIfOnTop({}, message);
        });
}

// ---- price calendar -------------------------------------------------------------------------

void FlightDisplayViewController::showRightButton() {
    // A fare watch offers no price calendar, so neither this nor hideRightButton touches the bar
    // in that mode.
    if (isFareWatchMode()) return;
    if (!rightButton_) {
        rightButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 80, 30});
        rightButton_->setTitle(localized("trip_flights_controller_05012", "价格日历"));
        rightButton_->setTitleColor(ui::Color::white());
        rightButton_->titleLabel()->setFont(ui::Font::named("Arial", 15));
        rightButton_->titleLabel()->setTextAlignment(ui::TextAlignment::Right);
        rightButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
        rightButton_->setExclusiveTouch(true);
        rightButton_->setAccessibilityIdentifier("priceCalendarButton");
        rightButton_->addAction(ui::TouchUpInside,
                                ifAlive(selfAs<FlightDisplayViewController>(), &FlightDisplayViewController::rightItemClick));
    }
    // The button is made once and kept, while its bar item is made anew, because hideRightButton
    // takes the item away during a load.
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(rightButton_));
}

void FlightDisplayViewController::hideRightButton() {
    if (isFareWatchMode()) return;
    // Removing the button keeps the traveller from opening the calendar and changing the date
    // while a request is running.
    navigationItem().setRightBarButtonItem(nullptr);
}

void FlightDisplayViewController::rightItemClick() {
    if (!curFlightFilterArg_) return;
    // The calendar screen is made on first use and reused; its dates, lists and mode are therefore
    // set again each time it opens.
    if (!airlineCalendarViewController_) {
        airlineCalendarViewController_ = std::make_shared<ZQCalendarViewController>();
        airlineCalendarViewController_->setDelegate(selfAs<FlightDisplayViewController>());
    }
    auto& cal = *airlineCalendarViewController_;
    const auto& q = *curFlightFilterArg_;
    if (q.resvType == 1 && !q.secondDate.value_or("").empty())
        cal.setSelectedReturnDate(StringUtil::stringDateToCFGregorianDate(*q.secondDate));
    if (!q.firstDate.value_or("").empty()) cal.setSelectedGoDate(StringUtil::stringDateToCFGregorianDate(*q.firstDate));
    cal.setGoDateArray(canSelQueryGoDates_);
    // A one-way search passes an empty return list, even if return fares are held.
    cal.setReturnDateArray(q.resvType == 1 ? canSelQueryBackDates_ : nlohmann::json::array());
    cal.setIsWangFanMode(false);
    // The calendar counts its modes from 1: querytype 0 becomes 1 for the outbound day and
    // querytype 1 becomes 2 for the return.
    cal.setCurDateModeValue(q.querytype + 1);
    cal.setIsCalendarLoaded(isCalendarLoaded_);
    airlineCalendarViewController_->setHidesBottomBarWhenPushed(true);
    if (auto nav = navigationController()) nav->push(airlineCalendarViewController_, true);
    airlineCalendarViewController_->refreshView();
}

// The calendar's answer to a chosen day. It follows the date rules of didSelectRowAtIndexPath but
// judges fares by the calendar's lists, and it reloads the strip in every accepted case.
void FlightDisplayViewController::selectDateChanged(const CFGregorianDate& date) {
    if (!curFlightFilterArg_) return;
    const std::string r = StringUtil::cfGregorianDateToStringYMD(date);
    // The return leg's days are the return list's: the outbound list says nothing about them.
    const nlohmann::json& days = isReturnLeg() ? canSelQueryBackDates_ : canSelQueryGoDates_;
    showLoading();
    hideRightButton();
    auto& q = *curFlightFilterArg_;
    if (q.resvType == 1 && q.querytype == 1) {
        const std::string outbound = curOrderInfo_ && curOrderInfo_->fromFlight ? curOrderInfo_->fromFlight->date : "";
        if (DateUtil::compareOneDate(outbound, r) == 1) {
            // The waiting state was already shown above, so a refusal has to undo it before
            // leaving; the query is still unchanged here.
            hideLoading();
            showRightButton();
            Notify::showAlertDialog({}, returnBeforeOutboundText());
            return;
        }
        q.secondDate = r;
    } else if (q.resvType == 1) {
        q.firstDate = r;
        q.secondDate = orgBackDate_;
        // The return is moved only if it now lies before the outbound day, to the first later
        // listed day with a fare or, failing that, to the next day.
        if (DateUtil::compareOneDate(r, orgBackDate_) == 1) {
            std::optional<std::string> moved;
            for (const auto& d : canSelQueryGoDates_) {
                if (!displayDayHasFare(d)) continue;
                const std::string dd = displayText(d, "date");
                if (!dd.empty() && DateUtil::compareOneDate(dd, r) == 1) {
                    moved = dd;
                    break;
                }
            }
            q.secondDate = moved ? *moved : StringUtil::addDateByStr(r, 1);
        }
    } else {
        q.firstDate = r;
    }
    shouldLoadFlights_ = true;
    // An empty list means that the fares are unknown, so the flights are requested. With a filled
    // list, a day that is missing or has no fare skips the request, and reloadMinList reports that
    // there is no flight.
    if (days.is_array() && !days.empty()) {
        const nlohmann::json* found = nullptr;
        for (const auto& d : days)
            if (const std::string dd = displayText(d, "date"); !dd.empty() && dd == r) {
                found = &d;
                break;
            }
        if (!found || !displayDayHasFare(*found)) shouldLoadFlights_ = false;
    }
    // The flags are set before both requests, since an answer may come while the second one has
    // yet to start.
    flightsDidLoad_ = minListDidLoad_ = false;
    shouldLoadMinList_ = true;
    reloadMinList();
    if (shouldLoadFlights_) reloadFlightData();
}

// ---- booking --------------------------------------------------------------------------------

void FlightDisplayViewController::reserveFlight() {
    // The selection is an index into the flights shown, whichever way the row was tapped; without
    // a valid one nothing is booked.
    if (!selectedIndexPath_ || *selectedIndexPath_ < 0 ||
        *selectedIndexPath_ >= static_cast<int>(curFlightsArray_.size()))
        return;
    // A reference: the cabin choice below is written into the list's own flight and then copied
    // into the order.
    Flight& f = curFlightsArray_[static_cast<std::size_t>(*selectedIndexPath_)];
    if (StringUtil::isEmpty(f.minCabinName) || f.isSaleOut) {
        Notify::showAlertDialog({}, localized("trip_flights_controller_05005", "该航班已售完"));
        return;
    }
    if (isLowestCabinMode()) {
        f.chooseCheapestCabin();
    } else {
        if (!selectedCabin_) return;
        f.chooseCabinFrom(*selectedCabin_);
    }
    // An order handed over from the outbound screen is kept, because it already holds the first
    // flight.
    if (!curOrderInfo_) curOrderInfo_ = OrderInfo::init();
    if (f.resvType == 0) {
        curOrderInfo_->flightType = 0;
        // The order gets its own copy, so sorting or reloading the list later cannot change what
        // was chosen.
        curOrderInfo_->fromFlight = std::make_shared<Flight>(f);
    } else if (f.resvType == 1) {
        curOrderInfo_->flightType = 1;
        // The outbound flight of a round trip does not complete the order: the return screen opens
        // and the passenger form waits. The return flight (flightType 1) goes on to the form
        // below.
        if (f.flightType == 0) {
            curOrderInfo_->fromFlight = std::make_shared<Flight>(f);
            jumpToSecondFlightDisplayVC();
            return;
        }
        if (f.flightType != 1) return;
        curOrderInfo_->toFlight = std::make_shared<Flight>(f);
    } else {
        return;
    }
    auto fillIn = std::make_shared<OrderInfoViewController>("OrderInfoViewController");
    fillIn->setOrderInfo(curOrderInfo_);
    fillIn->setTicketSource(ticketSource_);
    jumpToFillInVC(fillIn);
}

// Requests the return leg's flights and fares together and opens a second results screen once both
// are there. The shared query is switched to the return leg before the request.
void FlightDisplayViewController::jumpToSecondFlightDisplayVC() {
    auto query = curFlightFilterArg_;
    query->querytype = 1;
    auto strip = MinPriceOfSpecSegArg::initWithAll(query->getFromCityThreeCode().value_or(""),
                                                   query->getToCityThreeCode().value_or(""),
                                                   query->fromAirportThreeCode.value_or(""),
                                                   query->toAirportThreeCode.value_or(""),
                                                   query->secondDate.value_or(""), 1);
    // A fare watch limits the strip to its own span of days, from its earliest to its latest date.
    if (isFareWatchMode() && bespeak_) {
        strip.beginDate = bespeak_->earliestTime.value_or("");
        strip.endDate = bespeak_->latstTime.value_or("");
        strip.bookSpeak = query->bookSpeak.value_or("");
    }
    showLoading();
    hideRightButton();
    std::weak_ptr<FlightDisplayViewController> weak = selfAs<FlightDisplayViewController>();
    FlightSearchDataCenter::requestFlightsAndMinPrice_DataCenter(
        *query, strip,
        [weak](FlightSearchDataCenter::FlightsAndMinPrice result) {
            auto s = weak.lock();
            if (!s) return;
            s->hideLoading();
            s->showRightButton();
            if (!s->isOnTop()) return; // the traveller has moved on
            // The new screen has no jump result, so everything it needs is set here before it is
            // pushed and its view loads.
            auto second = std::make_shared<FlightDisplayViewController>();
            second->setMinPriceArray(result.MinPriceResult);
            // Query and order are handed over as shared objects, which is why backPrePage on the
            // second screen can set the leg back for this one.
            second->setCurFlightFilterArg(s->curFlightFilterArg_);
            second->setFlightProvider(result.FlightsResult);
            second->setCurOrderInfo(s->curOrderInfo_);
            second->setCanSelQueryBackDates(s->canSelQueryBackDates_);
            second->setCanSelQueryGoDates(s->canSelQueryGoDates_);
            second->setIsCalendarLoaded(s->isCalendarLoaded_);
            // The return leg runs the other way, so the two city names change places; the calendar
            // lists keep theirs and are picked by leg.
            second->setFromCityName(s->toCityName_);
            second->setToCityName(s->fromCityName_);
            second->setTicketSource(s->ticketSource_);
            second->setHidesBottomBarWhenPushed(true);
            s->pushIfOnTop(second);
        },
        [weak](const std::string& message) {
            auto s = weak.lock();
            if (!s) return;
            s->hideLoading();
            s->showRightButton();
            // The return leg did not open, so the query goes back to the outbound leg that this
            // screen still shows.
            s->curFlightFilterArg_->querytype = 0;
            // A network or host failure says so; only an empty text means no flight that day.
            s->alertIfOnTop({}, message.empty() ? noFlightText() : message);
        });
}

// Opens the passenger form, by way of the login screen when nobody is logged in. The form travels
// through the login as its object and comes back through callbackLoginInSuccess.
void FlightDisplayViewController::jumpToFillInVC(const std::shared_ptr<OrderInfoViewController>& fillIn) {
    if (User::sharedInstance()->isLoggedIn()) {
        // Converted to the base pointer type on purpose: any_cast matches the stored type exactly,
        // so a pointer to the derived class would not be recognised in the callback.
        callbackLoginInSuccess(std::shared_ptr<ui::ViewController>(fillIn));
        return;
    }
    fillIn->setJumpFromLoginView(true);
    auto login = std::make_shared<LoginViewController>("LoginViewController");
    login->setLoginViewCallbackDelegate(selfAs<FlightDisplayViewController>());
    login->setObject(std::shared_ptr<ui::ViewController>(fillIn));
    login->setBackController(selfAs<FlightDisplayViewController>());
    if (auto nav = navigationController()) nav->push(login, true);
}

// Continues with the screen that was waiting for the login; it is also called directly when the
// user is already logged in. The pointer form of any_cast gives null for another content, which is
// then ignored instead of raising an exception.
void FlightDisplayViewController::callbackLoginInSuccess(const std::any& object) {
    auto screen = std::any_cast<std::shared_ptr<ui::ViewController>>(&object);
    if (!screen || !*screen) return;
    auto nav = navigationController();
    if (auto fillIn = std::dynamic_pointer_cast<OrderInfoViewController>(*screen)) {
        // Each entry into the form starts with one adult, whatever the order held before.
        if (auto info = fillIn->orderInfo()) info->adultNum = 1;
        fillIn->setTicketSource(ticketSource_);
        if (nav) nav->push(fillIn, true);
    } else if (auto watch = std::dynamic_pointer_cast<BespeakMainViewController>(*screen)) {
        if (nav) nav->push(watch, true);
    }
}

// Opens the fare watch form for this route, again through the login if needed. The city names come
// from the screen, the codes from the first flight listed.
void FlightDisplayViewController::reserveButtonClick() {
    try {
        // A code stays unset when the list is empty or when the first flight lacks that city's
        // name.
        std::optional<std::string> goCode, toCode;
        if (!curFlightsArray_.empty()) {
            const Flight& first = curFlightsArray_.front();
            if (!first.fromCity.empty()) goCode = first.fromCityThreeCode;
            if (!first.toCity.empty()) toCode = first.toCityThreeCode;
        }
        auto watch = std::make_shared<BespeakMainViewController>("BespeakMainViewController");
        watch->setTitle(localized("trip_flights_controller_05016", "预约机票"));
        watch->setGoCity(fromCityName_);
        watch->setToCity(toCityName_);
        watch->setGoCityCode(goCode);
        watch->setToCityCode(toCode);
        if (User::sharedInstance()->isLoggedIn()) {
            callbackLoginInSuccess(std::shared_ptr<ui::ViewController>(watch));
            return;
        }
        auto login = std::make_shared<LoginViewController>("LoginViewController");
        login->setLoginViewCallbackDelegate(selfAs<FlightDisplayViewController>());
        login->setObject(std::shared_ptr<ui::ViewController>(watch));
        if (auto nav = navigationController()) nav->push(login, true);
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}
