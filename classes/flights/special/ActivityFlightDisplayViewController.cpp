/*
 * Shows promotion flights in a table above a bar of three sort buttons, and takes a tapped row on
 * to booking. The flights and the search argument should be set before the view loads, because
 * viewDidLoad takes the title from the first flight and runs the first sort. A choice is stored in
 * the OrderInfo; it then either opens the order form or starts the return search, whose answer is
 * shown by a second instance of this class. Both instances hold the same argument and OrderInfo
 * objects, so a change made by one is seen by the other.
 */
#include "classes/flights/special/ActivityFlightDisplayViewController.h"

#include <algorithm>
#include <exception>
#include <numbers>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/flights/search/FlightSearchEngine.h"
#include "classes/flights/special/SpecialCells.h"
#include "classes/flights/special/SpecialFillInGate.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
using nlohmann::json;
constexpr double kSortBarHeight = 44;

using SortComparator = int (ActivityFlight::*)(const ActivityFlight&) const;
// Indexed by sortType_: each key has its ascending order at an even index and the descending one
// right after it. sortButtonClick counts on the pairs starting at 0, 2 and 4, so the entries
// cannot be moved without changing it too.
constexpr SortComparator kSortOrders[] = {
    &ActivityFlight::compareByTakeOffTime, &ActivityFlight::compareByTakeOffTimeDesc,
    &ActivityFlight::compareByPunctuality, &ActivityFlight::compareByPunctualityDesc,
    &ActivityFlight::compareByPrice,       &ActivityFlight::compareByPriceDesc,
};

// The three buttons' widths by language: English words are longer.
double sortButtonWidth(int tag) {
    // In each language the three widths add up to 320: 110 + 120 + 90 for English, 100 + 120 + 100
    // otherwise. A width that grows must be taken from another button to keep that sum.
    const std::string lang = InternationalUtil::userLanguage();
    if (lang == "en") return tag == 1 ? 110 : tag == 2 ? 120 : 90;
    if (lang == "ja") return tag == 1 ? 100 : tag == 2 ? 120 : 100;
    return tag == 2 ? 120 : 100;
}
} // namespace

ActivityFlightDisplayViewController::ActivityFlightDisplayViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// Replaces the whole list; anything but an array leaves it empty, which the table shows as its
// message row. The table is neither sorted nor reloaded here.
void ActivityFlightDisplayViewController::setCurFlightsArray(const json& flights) {
    curFlightsArray_.clear();
    if (flights.is_array())
        for (const auto& f : flights) curFlightsArray_.push_back(ActivityFlight::initWithParams(f));
}

// Makes a new argument object, so it is no longer shared with another list. The overload taking a
// shared pointer is the one that keeps the sharing.
void ActivityFlightDisplayViewController::setCurFlightFilterArg(const json& arg) {
    curFlightFilterArg_ = std::make_shared<ActivityFlightFilerArg>(ActivityFlightFilerArg::fromJson(arg));
}

// Any tag other than the three gives nullptr, which sortButtonClick checks before it moves the
// arrow.
std::shared_ptr<ui::Button> ActivityFlightDisplayViewController::button(int tag) const {
    return tag == kTakeOff ? takeoffButton_ : tag == kRate ? rateButton_ : tag == kPrice ? priceButton_ : nullptr;
}

void ActivityFlightDisplayViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<ActivityFlightDisplayViewController>();
    view()->setExclusiveTouch(true);
    const auto bounds = view()->bounds();
    flightTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, bounds.width(), bounds.height() - kSortBarHeight));
    flightTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    flightTableView_->setDataSource(self);
    flightTableView_->setDelegate(self);
    view()->addSubview(flightTableView_);

    bottom1View_ = std::make_shared<ui::View>(ui::Rect(0, bounds.height() - kSortBarHeight, bounds.width(), kSortBarHeight));
    bottom1View_->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    barHorizontalLine1_ = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.width(), 1));
    barHorizontalLine1_->setBackgroundColor(ui::Color::rgb(170, 178, 196));
    bottom1View_->addSubview(barHorizontalLine1_);
    double x = 0;
    // `x` is captured by reference and moves on with each call, so the order of the three calls is
    // the order on screen. With widths 100, 120 and 100 the buttons start at 0, 100 and 220. They
    // begin at height 1 to leave the dividing line visible.
    auto make = [&](int tag, const char* key, const char* fallback) {
        auto b = std::make_shared<ui::Button>(ui::Rect(x, 1, sortButtonWidth(tag), kSortBarHeight - 1));
        x += sortButtonWidth(tag);
        b->setTag(tag);
        const std::string title = "  " + localized(key, fallback);
        b->setTitle(title);
        b->setTitle(title, ui::StateSelected);
        // The lambda receives the controller as a parameter and captures nothing. A shared pointer
        // captured in it would make the controller and its button keep each other alive.
        b->addAction(ui::TouchUpInside, ifAlive(self, [](ActivityFlightDisplayViewController& s, ui::Control& c) {
                         s.sortButtonClick(&c);
                     }));
        bottom1View_->addSubview(b);
        return b;
    };
    takeoffButton_ = make(kTakeOff, "trip_flights_controller_05013", "起飞");
    rateButton_ = make(kRate, "trip_flights_controller_05014", "准点率");
    priceButton_ = make(kPrice, "trip_flights_controller_05015", "价格");
    sortArrow_ = std::make_shared<ui::ImageView>(ui::Image::named("sortArrow"));
    // Needs takeoffButton_, so it comes after the buttons are made. The arrow starts on the
    // take-off button to match the first sort.
    sortArrow_->setFrame({takeoffButton_->frame().x() + 70, 8, 12, 12});
    sortArrow_->setAccessibilityIdentifier("sortArrow");
    bottom1View_->addSubview(sortArrow_);
    takeoffButton_->setSelected(true);
    view()->addSubview(bottom1View_);

    // The return leg's search is the promotion search, cancelled when this list is left.
    addCancalHttpArrWithURLString(FlightSearchEngine::kActivityFlightsPath, std::nullopt);
    // The title is built from the first flight only, so the list is taken to hold one pair of
    // cities.
    if (!curFlightsArray_.empty()) {
        const auto& first = curFlightsArray_.front();
        setTitle(ActivityFlight::text(first.oriCityName) + " → " + ActivityFlight::text(first.destCityName));
    } else {
        setTitle("");
    }
    // These two values must agree with the selected button and the unturned arrow set above, since
    // later taps only change the state relative to them.
    sortTag_ = kTakeOff;
    sortType_ = 0;
    sortAndShow();
}

// The list above the sort bar, the bar at the bottom of the space the screen was given.
void ActivityFlightDisplayViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    const auto bounds = view()->bounds();
    flightTableView_->setFrame({0, 0, bounds.width(), bounds.height() - kSortBarHeight});
    bottom1View_->setFrame({0, bounds.height() - kSortBarHeight, bounds.width(), kSortBarHeight});
}

// Sorts the stored list itself, since row numbers index straight into it; the reload must follow,
// or a tap would pick a different flight from the one shown. The stable sort keeps the earlier
// order among equals: after take-off time and then price, flights of the same price are still in
// take-off order.
void ActivityFlightDisplayViewController::sortAndShow() {
    const SortComparator order = sortType_ >= 0 && sortType_ < 6 ? kSortOrders[sortType_] : kSortOrders[0];
    // Only a negative result counts as "before". Equal flights therefore give false both ways,
    // which std::stable_sort requires.
    std::stable_sort(curFlightsArray_.begin(), curFlightsArray_.end(),
                     [order](const ActivityFlight& a, const ActivityFlight& b) { return (a.*order)(b) < 0; });
    flightTableView_->reloadData();
}

// Moves the arrow, the selection and the sort order together. The arrow is handled first because
// it compares the tapped tag with the previous sortTag_, which is overwritten further down.
void ActivityFlightDisplayViewController::sortButtonClick(ui::View* sender) {
    if (!sender) return;
    const int tag = sender->tag();
    if (tag == sortTag_) {
        // A second tap on the same button turns the arrow by half a circle, in step with the
        // switch between the ascending and descending order below.
        sortArrow_->setTransform(sortArrow_->transform().rotated(std::numbers::pi));
    } else if (auto b = button(tag)) {
        // A newly chosen key starts ascending, so any earlier half turn is undone. The arrow then
        // sits 30 in from the button's right edge: a button at 100 with width 120 puts it at 190.
        sortArrow_->setTransform(ui::AffineTransform::identity());
        sortArrow_->setFrame({b->frame().x() + b->frame().width() - 30, 7 + 1, 12, 12});
    }
    for (int t : {kTakeOff, kRate, kPrice}) button(t)->setSelected(t == tag);
    sortTag_ = tag;
    const int base = tag == kTakeOff ? 0 : tag == kRate ? 2 : tag == kPrice ? 4 : -1;
    // The first tap on a key selects its ascending order, the next its descending one, then back
    // again: for the rate button 2, 3, 2. Coming from price descending (5), a tap on take-off
    // gives 0. An unknown tag has base -1 and keeps the current order.
    if (base >= 0) sortType_ = sortType_ == base ? base + 1 : base;
    sortAndShow();
}

// An empty list still has one row, which carries the "no flights" message. heightForRow,
// cellForRow and didSelectRow each make the same check and must stay in agreement with this count.
int ActivityFlightDisplayViewController::numberOfRows(ui::TableView&, int) {
    return curFlightsArray_.empty() ? 1 : static_cast<int>(curFlightsArray_.size());
}

double ActivityFlightDisplayViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return curFlightsArray_.empty() ? 150 : 76;
}

std::shared_ptr<ui::TableViewCell> ActivityFlightDisplayViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // Must come before the list is indexed, because row 0 has no flight behind it here.
    if (curFlightsArray_.empty()) {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ActivityFlightEmpty");
        cell->textLabel()->setText(localized("trip_flights_controller_05020", "没有查询到航班信息"));
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    // The cast gives null both when no cell is waiting for reuse and when it is of another type; a
    // new cell is made in either case.
    auto cell = std::dynamic_pointer_cast<ActivityFlightDisplayCell>(t.dequeueReusableCell("ActivityFlightDisplayCell"));
    if (!cell) cell = ActivityFlightDisplayCell::create();
    // A reused cell still holds the texts of the row it showed before.
    cell->clear();
    const auto& f = curFlightsArray_[static_cast<std::size_t>(ip.row)];
    cell->departureDateLabel->setText(f.orgDateDisplay);
    cell->departureTimeLabel->setText(f.oriTimeBJDisplay);
    cell->destinationTimeLabel->setText(f.destTimeBJDisplay);
    cell->departureAirportLabel->setText(f.oriAirportName);
    cell->destinationAirportLabel->setText(f.destAirportName);
    cell->displayPriceLabel->setText(f.minSeatPriceWebDisplay);
    return cell;
}

// Copies the trip type and the leg from the argument into a new Flight, then decides from them:
// one way goes straight to the order form, an outbound choice of a round trip starts the return
// search, and a return choice completes the trip. Any other trip type opens nothing.
void ActivityFlightDisplayViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    // Keeps a tap on the message row of an empty list from reading past the end.
    if (curFlightsArray_.empty() || ip.row >= static_cast<int>(curFlightsArray_.size())) return;
    const ActivityFlight& chosen = curFlightsArray_[static_cast<std::size_t>(ip.row)];
    // A reference to the shared argument, not a copy: the changes below are what the return search
    // sends.
    auto& arg = *curFlightFilterArg_;
    auto flight = chosen.createFlight();
    flight->resvType = arg.resvType;
    flight->flightType = arg.querytype;
    // Tested before the booking state is touched, so a sold-out choice leaves an earlier one in
    // place.
    if (flight->isSaleOut) {
        alertIfOnTop({}, localized("trip_flights_controller_05005", "该航班已售完"));
        return;
    }
    // The list offers no choice of cabin; the flight's cheapest seat becomes the booked cabin.
    FlightCabin cabin;
    cabin.cabinFlag = flight->cabinLevel;
    cabin.cabinName = flight->minCabinName;
    cabin.salePrice = flight->minCabinPrice;
    cabin.displayPrice = flight->priceDisplay;
    flight->chooseCabin = cabin;
    // Created only once. The return list is handed the existing object, so the outbound flight
    // stored in it is kept.
    if (!curOrderInfo_) {
        curOrderInfo_ = OrderInfo::init();
        curOrderInfo_->isActiveCabin = true;
    }
    if (arg.resvType == 0) {
        curOrderInfo_->flightType = 0;
        curOrderInfo_->fromFlight = flight;
        openOrderScreen();
    } else if (arg.resvType == 1) {
        curOrderInfo_->flightType = 1;
        if (flight->flightType == 0) {
            curOrderInfo_->fromFlight = flight;
            // The return search starts from the outbound day. Setting querytype to 1 makes the
            // argument's getters swap the two directions, so both lines must run before
            // searchReturnLeg.
            arg.flightDateBegin = ActivityFlight::text(chosen.flightDateBJ);
            arg.querytype = 1;
            searchReturnLeg();
        } else if (flight->flightType == 1) {
            // fromFlight was already stored by the outbound list in this same OrderInfo, so the
            // trip is now complete.
            curOrderInfo_->toFlight = flight;
            openOrderScreen();
        }
    }
}

// The progress display put up here is taken down at the start of both callbacks, before anything
// else in them can end early.
void ActivityFlightDisplayViewController::searchReturnLeg() {
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<ActivityFlightDisplayViewController>();
    FlightSearchDataCenter::requestActivityFlights_DataCenter(
        *curFlightFilterArg_,
        ifAlive(self,
                [](ActivityFlightDisplayViewController& s, const json& flights) {
                    ProgressIndicator::hideDialWithView(s.view());
                    auto back = std::make_shared<ActivityFlightDisplayViewController>("ActivityFlightDisplayViewController");
                    back->setCurFlightsArray(flights);
                    // Handing over the same argument, with querytype still 1, is what makes the
                    // second list treat its choice as the return flight. Handing over the same
                    // OrderInfo lets it add to the booking already begun.
                    back->setCurFlightFilterArg(s.curFlightFilterArg_);
                    back->setCurOrderInfo(s.curOrderInfo_);
                    back->setHidesBottomBarWhenPushed(true);
                    s.pushIfOnTop(back);
                }),
        ifAlive(self, [](ActivityFlightDisplayViewController& s, const json& failure) {
            ProgressIndicator::hideDialWithView(s.view());
            // Done before the failure is read, so even if reading it throws, the next choice on
            // this list counts as outbound again.
            s.curFlightFilterArg_->querytype = 0;
            try {
                using foundation::values::field;
                using foundation::values::stringValue;
                const auto& type = field(failure, "ErrorType");
                const std::string content = stringValue(field(failure, "ErrorContent"));
                // Only a JSON number is accepted as the type; anything else becomes -1 and shows
                // nothing. Type 1 opens ErrorContent as a web page titled by ActiveName, type 0
                // shows it as an alert, with a standard text when it is empty.
                const int kind = type.is_number() ? foundation::values::intValue(type) : -1;
                if (kind == 1) {
                    auto page = std::make_shared<CommonWebViewController>();
                    page->setUrlString(content);
                    page->setTitle(stringValue(field(failure, "ActiveName")));
                    s.pushIfOnTop(page);
                } else if (kind == 0) {
                    s.alertIfOnTop({}, content.empty() ? localized("trip_flights_controller_05010", "航班查询失败!")
                                                       : content);
                }
            } catch (const std::exception& e) {
                if (*e.what()) s.alertIfOnTop({}, std::string(e.what()));
            }
        }));
}

// The form is given its OrderInfo before it goes to the gate, so it is complete by the time it is
// shown.
void ActivityFlightDisplayViewController::openOrderScreen() {
    auto fillIn = std::make_shared<OrderInfoViewController>("OrderInfoViewController");
    fillIn->setOrderInfo(curOrderInfo_);
    auto self = selfAs<ActivityFlightDisplayViewController>();
    specialgate::openFillIn(*this, self, fillIn, self);
}

// Nothing is pushed when the login result yields no form, or when this screen has no navigation
// controller.
void ActivityFlightDisplayViewController::callbackLoginInSuccess(const std::any& object) {
    auto fillIn = specialgate::fillInFromLogin(object);
    if (!fillIn) return;
    if (auto nav = navigationController()) nav->push(fillIn, true);
}

void ActivityFlightDisplayViewController::backPrePage(ui::View* sender) {
    if (!isOnTop()) return;
    // The outbound list shares this argument and copies querytype into its next chosen flight.
    // Left at 1, that outbound flight would be stored as toFlight and the order form opened
    // without a return search.
    if (curFlightFilterArg_->asksReturnLeg()) curFlightFilterArg_->querytype = 0;
    MyNavigationViewController::backPrePage(sender);
}
