#include "classes/flights/search/FlightQueryViewController.h"

#include <algorithm>
#include <cctype>

#include "classes/common/DateUtil.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/UIViewFixedForLine.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/calendar/MyCalendarUtil.h"
#include "classes/refdata/pickers/CityHistory.h"
#include "classes/refdata/pickers/CitySelectViewController.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/ads/BVScrollerView.h"
#include "classes/flights/search/FlightLinkActions.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace {

using foundation::values::field;
using foundation::values::stringValue;

constexpr const char* kQueryCityListSuccess = "CityListDidGetSuccessNotification";
constexpr const char* kQueryCityListFail = "CityListDidGetFailNotification";

std::string queryText(const nlohmann::json& dic, const char* key) { return stringValue(field(dic, key)); }

// A fare-list day that has a fare: a price present that does not read as -1.
bool queryDayHasFare(const nlohmann::json& entry) {
    if (!entry.is_object()) return false;
    auto it = entry.find("price");
    if (it == entry.end() || it->is_null()) return false;
    if (it->is_string() && it->get<std::string>().empty()) return false;
    return foundation::values::doubleValue(*it) != -1;
}

std::optional<std::string> queryCode(const std::optional<DestCity>& city) {
    if (!city) return std::nullopt;
    return city->threeCode;
}

std::string queryUpper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

FlightQueryViewController::FlightQueryViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

FlightQueryViewController::~FlightQueryViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- set-up ---------------------------------------------------------------------------------

void FlightQueryViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    center.addObserver(this, kQueryCityListSuccess, [weak](const foundation::Notification&) {
        if (auto s = weak.lock()) s->cityListDidGetSuccess();
    });
    center.addObserver(this, kQueryCityListFail, [weak](const foundation::Notification&) {
        if (auto s = weak.lock()) s->cityListDidGetFail();
    });
    isJumpEnd_ = true;
    isJumpLoad_ = false;
    calendarGiven_ = GivenFares{};
    buildOutlets();
    customUI();
    markLangLable();
    getAirlinesInfo();
    getAdList();
}

void FlightQueryViewController::buildOutlets() {
    const double width = view()->bounds().width();
    mainView_ = std::make_shared<ui::View>(ui::Rect{0, 0, width, view()->bounds().height()});
    view()->addSubview(mainView_);
    auto self = selfAs<FlightQueryViewController>();

    auto makeLabel = [](ui::Rect frame) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setUserInteractionEnabled(false);
        return l;
    };
    // Cities: departure, swap, arrival.
    fromCityButton_ = std::make_shared<ui::Button>(ui::Rect{0, 44, 140, 70});
    toCityButton_ = std::make_shared<ui::Button>(ui::Rect{180, 44, 140, 70});
    citySwitchButton_ = std::make_shared<ui::Button>(ui::Rect{140, 59, 40, 40});
    fromCityButton_->setTag(1);
    toCityButton_->setTag(2);
    fromCityButton_->setAccessibilityIdentifier("fromCityButton");
    toCityButton_->setAccessibilityIdentifier("toCityButton");
    citySwitchButton_->setAccessibilityIdentifier("citySwitchButton");
    citySwitchButton_->setImage(ui::Image::named("flight_change.png"));
    // The captions and names lie under their (clear) buttons, so that a tap anywhere opens the picker.
    fromCityTagLabel_ = makeLabel({15, 54, 120, 20});
    fromCityLabel_ = makeLabel({15, 79, 120, 25});
    toCityTagLabel_ = makeLabel({195, 54, 120, 20});
    toCityLabel_ = makeLabel({195, 79, 120, 25});
    for (auto& l : {fromCityTagLabel_, fromCityLabel_, toCityTagLabel_, toCityLabel_}) mainView_->addSubview(l);
    fromCityButton_->addAction(ui::TouchUpInside, ifAlive(self, [](FlightQueryViewController& s) { s.cityButtonClick(1); }));
    toCityButton_->addAction(ui::TouchUpInside, ifAlive(self, [](FlightQueryViewController& s) { s.cityButtonClick(2); }));
    citySwitchButton_->addAction(ui::TouchUpInside,
                                 ifAlive(self, [](FlightQueryViewController& s) { s.citySwitchButtonClick(); }));
    for (auto& v : {fromCityButton_, citySwitchButton_, toCityButton_}) mainView_->addSubview(v);

    // Dates: a row whose departure block takes the whole width one way, the left half round trip.
    auto dateRow = std::make_shared<ui::View>(ui::Rect{0, 114, width, 70});
    fromDateView_ = std::make_shared<ui::View>(ui::Rect{54, 0, 266, 70});
    toDateView_ = std::make_shared<ui::View>(ui::Rect{187, 0, 133, 70});
    fromDateTagLabel_ = makeLabel({0, 5, 220, 20});
    fromDateLabel_ = makeLabel({0, 25, 220, 20});
    fromDateDescriptionLabel_ = makeLabel({0, 45, 220, 20});
    toDateTagLabel_ = makeLabel({0, 5, 90, 20});
    toDateLabel_ = makeLabel({0, 25, 90, 20});
    toDateDescriptionLabel_ = makeLabel({0, 45, 90, 20});
    fromDateArrow_ = std::make_shared<ui::ImageView>(ui::Image::named("arrow_right.png"));
    fromDateArrow_->setFrame({224, 28, 9, 14});
    fromDateButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 266, 70});
    toDateButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 133, 70});
    fromDateButton_->setTag(1);
    toDateButton_->setTag(2);
    fromDateButton_->setAccessibilityIdentifier("fromDateButton");
    toDateButton_->setAccessibilityIdentifier("toDateButton");
    fromDateButton_->addAction(ui::TouchUpInside, ifAlive(self, [](FlightQueryViewController& s) { s.dateButtonClick(1); }));
    toDateButton_->addAction(ui::TouchUpInside, ifAlive(self, [](FlightQueryViewController& s) { s.dateButtonClick(2); }));
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{fromDateTagLabel_, fromDateLabel_, fromDateDescriptionLabel_,
                                                          fromDateArrow_})
        fromDateView_->addSubview(v);
    fromDateView_->addSubview(fromDateButton_);
    for (auto& v : {toDateTagLabel_, toDateLabel_, toDateDescriptionLabel_}) toDateView_->addSubview(v);
    toDateView_->addSubview(toDateButton_);
    toDateView_->setHidden(true);
    dateRow->addSubview(fromDateView_);
    dateRow->addSubview(toDateView_);
    mainView_->addSubview(dateRow);

    searchButton_ = std::make_shared<ui::Button>(ui::Rect{10, 204, width - 20, 44});
    searchButton_->setAccessibilityIdentifier("searchButton");
    searchButton_->addAction(ui::TouchUpInside,
                             ifAlive(self, [](FlightQueryViewController& s) { s.airlineSearchButtonClick(); }));
    mainView_->addSubview(searchButton_);

    lines_ = {std::make_shared<ui::View>(ui::Rect{0, 114, width, 1}), std::make_shared<ui::View>(ui::Rect{0, 184, width, 1}),
              std::make_shared<ui::View>(ui::Rect{0, 44, width, 1}), std::make_shared<ui::View>(ui::Rect{160, 54, 1, 50}),
              std::make_shared<ui::View>(ui::Rect{187, 124, 1, 50})};
    for (auto& l : lines_) {
        l->setUserInteractionEnabled(false);
        mainView_->addSubview(l);
    }
}

void FlightQueryViewController::customUI() {
    view()->setBackgroundColor(ui::Color::white(248.0 / 255));
    for (auto& b : {fromCityButton_, toCityButton_, fromDateButton_, toDateButton_, searchButton_})
        b->setExclusiveTouch(true);
    segmentControl_ = std::make_shared<SegmentCustom>(
        ui::Rect{0, 0, 320, 44}, std::vector<std::string>{localized("trip_flights_controller_01002", "单程"),
                                                          localized("trip_flights_controller_01003", "往返")});
    segmentControl_->setMyDegegate(selfAs<FlightQueryViewController>());
    mainView_->addSubview(segmentControl_);
    ticketType_ = 0;
    searchButton_->layer().setCornerRadius(3);
    searchButton_->setClipsToBounds(true);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i < 3)
            UIViewFixedForLine::fixedForHorizontalLine(*lines_[i]);
        else
            UIViewFixedForLine::fixedForVerticalLine(*lines_[i]);
    }
    for (auto& l : {fromCityTagLabel_, toCityTagLabel_, fromDateTagLabel_, toDateTagLabel_})
        l->setTextColor(ui::Color::white(154.0 / 255));
}

void FlightQueryViewController::markLangLable() {
    fromCityTagLabel_->setText(localized("trip_flights_controller_01004", "出发城市"));
    toCityTagLabel_->setText(localized("trip_flights_controller_01005", "到达城市"));
    fromDateTagLabel_->setText(localized("trip_flights_controller_01006", "出发日期"));
    toDateTagLabel_->setText(localized("trip_flights_controller_01007", "返程日期"));
    searchButton_->setTitle(localized("trip_flights_controller_01008", "查询"));
}

void FlightQueryViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (auto tabs = tabBarController()) tabs->setTitle(localized("trip_flights_controller_01001", "机票"));
    auto frame = view()->frame();
    if (frame.origin.y == 64) view()->setFrame({0, 0, frame.size.width, frame.size.height});
}

std::string FlightQueryViewController::getNumStr(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// ---- helpers --------------------------------------------------------------------------------

bool FlightQueryViewController::isOnScreen() const {
    return isViewLoaded() && const_cast<FlightQueryViewController*>(this)->view()->window() != nullptr;
}

void FlightQueryViewController::showLoading() {
    if (isViewLoaded()) ProgressIndicator::showDialWithView(view());
}

void FlightQueryViewController::hideLoading() {
    if (isViewLoaded()) ProgressIndicator::hideDialWithView(view());
}

std::string FlightQueryViewController::today() {
    return StringUtil::formatterDateToString(DeviceCalendar::now(), "yyyy-MM-dd");
}

std::string FlightQueryViewController::goText() const { return fromDateLabel_ ? fromDateLabel_->text() : ""; }
std::string FlightQueryViewController::backText() const { return toDateLabel_ ? toDateLabel_->text() : ""; }

void FlightQueryViewController::postFares(std::optional<GivenFares> given) {
    // The lists are lent to the notification for the post, not copied: observers read the
    // notification and keep copies of their own, none reads this screen's lists meanwhile.
    foundation::Notification n{ZQCalendarViewController::kFaresNotification, this, nullptr, {}};
    if (given) {
        n.userInfo = nlohmann::json::object();
        if (given->go) n.userInfo["GoDateData"] = std::move(canSelQueryGoDates_);
        if (given->back) n.userInfo["BackDateData"] = std::move(canSelQueryBackDates_);
    }
    foundation::NotificationCenter::defaultCenter().post(n);
    if (given && given->go) canSelQueryGoDates_ = std::move(n.userInfo["GoDateData"]);
    if (given && given->back) canSelQueryBackDates_ = std::move(n.userInfo["BackDateData"]);
}

// ---- route network and defaults -------------------------------------------------------------

void FlightQueryViewController::getAirlinesInfo() {
    showLoading();
    auto picker = AirlinesPicker::initSingletonInstance();
    if (picker->isMemoryDataEmpty()) {
        std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
        FlightSearchDataCenter::requestAirlineData_DataCenter(
            [weak] {
                auto s = weak.lock();
                if (!s) return;
                s->handleForJumpMode();
                s->drawFillInDefaultDataByMain();
                s->hideLoading();
                foundation::NotificationCenter::defaultCenter().post(kQueryCityListSuccess);
            },
            [weak](const std::string& message) {
                auto s = weak.lock();
                if (!s) return;
                s->hideLoading();
                s->isCalendarLoaded_ = true;
                s->isJumpMode_ = false;
                foundation::NotificationCenter::defaultCenter().post(kQueryCityListFail);
                if (!message.empty() && s->isOnScreen()) Notify::showAlertDialog({}, message);
            });
        return;
    }
    handleForJumpMode();
    drawFillInDefaultDataByMain();
    hideLoading();
}

void FlightQueryViewController::drawFillInDefaultDataByMain() {
    if (isJumpMode_) {
        isJumpMode_ = false;
        return;
    }
    if (!fromCity_) fromCity_ = AirlinesPicker::getDefaultFromCity();
    if (!toCity_ || (fromCity_ && toCity_->threeCode == fromCity_->threeCode))
        toCity_ = AirlinesPicker::getDefaultToCity(fromCity_);
    if (fromCity_) {
        fromCityLabel_->setText(fromCity_->name);
        AirlinesPicker::recordUserFromCity(*fromCity_);
    }
    if (toCity_) {
        toCityLabel_->setText(toCity_->name);
        AirlinesPicker::recordUserToCity(*toCity_);
    }
    if (fromCity_ && toCity_) {
        initFlightCalendarWith(fromCity_->threeCode, toCity_->threeCode);
        return;
    }
    isCalendarLoaded_ = true;
    markGoDate(DateUtil::isCFDateValidForYMD(goDate_) ? StringUtil::cfGregorianDateToStringYMD(goDate_)
                                                      : StringUtil::addDateByStr(today(), 1));
}

// ---- form -----------------------------------------------------------------------------------

void FlightQueryViewController::markGoDate(const std::string& ymd) {
    goDate_ = StringUtil::stringDateToCFGregorianDate(ymd);
    fromDateLabel_->setText(ymd);
    fromDateDescriptionLabel_->setText(DateUtil::getDateRemindInfoForCFDate(goDate_));
}

void FlightQueryViewController::markBackDate(const std::string& ymd) {
    backDate_ = StringUtil::stringDateToCFGregorianDate(ymd);
    toDateLabel_->setText(ymd);
    toDateDescriptionLabel_->setText(DateUtil::getDateRemindInfoForCFDate(backDate_));
}

void FlightQueryViewController::layoutDateBlock(bool roundTrip) {
    const double labelWidth = roundTrip ? 90 : 220;
    fromDateView_->setFrame({54, 0, roundTrip ? 133.0 : 266.0, 70});
    fromDateButton_->setFrame({0, 0, roundTrip ? 133.0 : 266.0, 70});
    fromDateTagLabel_->setFrame({0, 5, labelWidth, 20});
    fromDateLabel_->setFrame({0, 25, labelWidth, 20});
    fromDateDescriptionLabel_->setFrame({0, 45, labelWidth, 20});
    fromDateArrow_->setFrame({roundTrip ? 87.0 : 224.0, 28, 9, 14});
}

void FlightQueryViewController::changeForTicketType(int type) {
    if (type == ticketType_) return;
    ticketType_ = type;
    if (type == 1) {
        updateReturnDateByGoDate();
        toDateView_->setHidden(false);
        layoutDateBlock(true);
    } else if (type == 0) {
        toDateView_->setHidden(true);
        layoutDateBlock(false);
    }
}

void FlightQueryViewController::selectWithButtonIndex(int index) { changeForTicketType(index); }

void FlightQueryViewController::cityButtonClick(int tag) {
    auto picker = AirlinesPicker::initSingletonInstance();
    auto airlines = picker->airlines();
    std::optional<CityDirectory> dict;
    if (tag == 1) {
        if (airlines) dict = airlines->getFromCitysWithLC();
    } else {
        if (!fromCity_) {
            Notify::showAlertDialog({}, localized("trip_flights_controller_010010", "请先选择出发城市"));
            return;
        }
        if (airlines) dict = airlines->getToCitysWithLC(fromCity_);
    }
    if (!dict || dict->empty()) {
        Notify::showAlertDialog({}, localized("trip_flights_controller_010012", "航线资源加载失败"));
        return;
    }
    auto select = std::make_shared<CitySelectViewController>();
    select->setDelegate(selfAs<FlightQueryViewController>());
    select->setToOrFromTag(tag);
    select->setSelectedFromCity(fromCity_);
    select->setSelectedToCity(toCity_);
    select->setCitysDict(std::move(dict));
    select->setHidesBottomBarWhenPushed(true);
    select->setTitle(tag == 1 ? localized("trip_flights_controller_01004", "出发城市")
                              : localized("trip_flights_controller_01005", "到达城市"));
    if (auto nav = navigationController()) nav->push(select, true);
}

void FlightQueryViewController::cityDidSelected(const DestCity& city, int forCityType) {
    if (forCityType == 1) {
        markFormCity(city);
        if (toCity_ && toCity_->threeCode == city.threeCode)
            if (auto other = AirlinesPicker::getDefaultToCity(city)) markToCity(*other);
        sdk::Analytics::event("/startCity",
                              {{"description", "choose_start_city"}, {"type", "click"}, {"startCity", city.engName}});
    } else {
        markToCity(city);
        sdk::Analytics::event("/arriveCity", {{"description", "choose_arrive_city"},
                                              {"type", "click"},
                                              {"arriveCity", city.engName}});
    }
}

void FlightQueryViewController::markFormCity(const DestCity& city) {
    setFromCity(city);
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    foundation::Dispatch::mainAsync([weak, name = city.name] {
        if (auto s = weak.lock()) s->fromCityLabel_->setText(name);
    });
    AirlinesPicker::recordUserFromCity(city);
}

void FlightQueryViewController::markToCity(const DestCity& city) {
    setToCity(city);
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    foundation::Dispatch::mainAsync([weak, name = city.name] {
        if (auto s = weak.lock()) s->toCityLabel_->setText(name);
    });
    AirlinesPicker::recordUserToCity(city);
}

void FlightQueryViewController::dateButtonClick(int tag) {
    showLoading();
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    foundation::Dispatch::globalAsync([weak, tag] {
        foundation::Dispatch::mainAsync([weak, tag] {
            auto s = weak.lock();
            if (!s) return;
            auto nav = s->navigationController();
            if (!nav) return s->hideLoading();
            auto picker = std::make_shared<ZQCalendarViewController>();
            picker->setDelegate(s);
            picker->setGoDateArray(s->canSelQueryGoDates_);
            picker->setReturnDateArray(s->canSelQueryBackDates_);
            picker->setSelectedGoDate(s->goDate_);
            picker->setSelectedReturnDate(s->backDate_);
            picker->setIsWangFanMode(false);
            if (s->ticketType_ == 1) picker->setIsWangFanMode(true);
            picker->setCurDateModeValue(tag);
            picker->setIsCalendarLoaded(s->isCalendarLoaded_);
            picker->setHidesBottomBarWhenPushed(true);
            nav->push(picker, true);
            picker->refreshView();
        });
    });
}

void FlightQueryViewController::selectDateChanged(const CFGregorianDate& date) {
    const std::string text = StringUtil::cfGregorianDateToStringYMD(date);
    markGoDate(text);
    sdk::Analytics::event("/goDate", {{"description", "choose_go_date"}, {"type", "select"}, {"goDate", text}});
}

void FlightQueryViewController::fromDateDidSelected(const CFGregorianDate& from, const CFGregorianDate& to) {
    selectDateChanged(from);
    const std::string text = StringUtil::cfGregorianDateToStringYMD(to);
    markBackDate(text);
    sdk::Analytics::event("/backDate", {{"description", "choose_back_date"}, {"type", "select"}, {"backDate", text}});
}

void FlightQueryViewController::citySwitchButtonClick() { exchangeGoAndBackCity(); }

void FlightQueryViewController::exchangeGoAndBackCity() {
    const auto oldFrom = fromCity_;
    const auto oldTo = toCity_;
    fromCityLabel_->setText(oldTo ? oldTo->name : "");
    fromCity_ = oldTo;
    if (oldTo) AirlinesPicker::recordUserFromCity(*oldTo);
    toCityLabel_->setText(oldFrom ? oldFrom->name : "");
    toCity_ = oldFrom;
    if (oldFrom) AirlinesPicker::recordUserToCity(*oldFrom);
    std::swap(canSelQueryGoDates_, canSelQueryBackDates_);
    showFixedDate();
}

bool FlightQueryViewController::checkInput() {
    auto refuse = [](const char* key, const char* text) {
        Notify::showAlertDialog({}, localized("trip_flights_controller_010022", "提示"), localized(key, text));
        return false;
    };
    if (fromCityLabel_->text().empty()) return refuse("trip_flights_controller_010024", "请选择出发城市");
    if (toCityLabel_->text().empty()) return refuse("trip_flights_controller_010025", "请选择到达城市");
    if (fromDateLabel_->text().empty()) return refuse("trip_flights_controller_010026", "请选择航班日期");
    const CFGregorianDate now = StringUtil::cfGregorianDateForNSDate(DeviceCalendar::now());
    // compareByYMD answers 1 when the first day is the earlier one.
    if (MyCalendarUtil::compareByYMD(goDate_, now) > 0)
        return refuse("trip_flights_controller_010028", "出发日期不能小于当前日期");
    if (ticketType_ == 1) {
        if (toDateLabel_->text().empty()) return refuse("trip_flights_controller_010026", "请选择航班日期");
        if (DateUtil::compareOneCFDate(backDate_, goDate_) < 0)
            return refuse("trip_flights_controller_010027", "返程日期不能早于起飞日期");
        if (MyCalendarUtil::compareByYMD(backDate_, now) > 0)
            return refuse("trip_flights_controller_010030", "返程日期不能小于当前日期");
    }
    return true;
}

void FlightQueryViewController::airlineSearchButtonClick() {
    if (!checkInput()) return;
    recordHistoryCity();
    startQueryFlights(0);
}

void FlightQueryViewController::recordHistoryCity() {
    if (fromCity_) CityHistory::record(*fromCity_, CityHistory::Side::From);
    if (toCity_) CityHistory::record(*toCity_, CityHistory::Side::To);
}

void FlightQueryViewController::startQueryFlights(int /*unused*/) {
    auto query = std::make_shared<FlightFilterArg>();
    query->fromCityThreeCode = queryCode(fromCity_).value_or("");
    query->toCityThreeCode = queryCode(toCity_).value_or("");
    query->firstDate = goText();
    query->secondDate = backText();
    query->cabin = "2";
    query->querytype = 0;
    query->resvType = ticketType_ == 1 ? 1 : 0;
    const auto minPrice = MinPriceOfSpecSegArg::initWithAll(
        query->getFromCityThreeCode().value_or(""), query->getToCityThreeCode().value_or(""), "", "",
        query->getTakeOffDate().value_or(""), query->querytype);
    showLoading();
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    FlightSearchDataCenter::requestFlightsAndMinPrice_DataCenter(
        *query, minPrice,
        [weak, query](FlightSearchDataCenter::FlightsAndMinPrice result) {
            auto s = weak.lock();
            if (!s) return;
            s->hideLoading();
            if (!s->isOnTop()) return; // the traveller has moved on
            auto results = std::make_shared<FlightDisplayViewController>();
            results->setCanSelQueryBackDates(s->canSelQueryBackDates_);
            results->setCanSelQueryGoDates(s->canSelQueryGoDates_);
            results->setMinPriceArray(result.MinPriceResult);
            results->setCurFlightFilterArg(query);
            results->setFlightProvider(result.FlightsResult);
            results->setIsCalendarLoaded(s->isCalendarLoaded_);
            results->setFromCityName(s->fromCityLabel_->text());
            results->setToCityName(s->toCityLabel_->text());
            results->setHidesBottomBarWhenPushed(true);
            s->pushIfOnTop(results);
        },
        [weak](const std::string& message) {
            auto s = weak.lock();
            if (!s) return;
            s->hideLoading();
            if (!s->isOnScreen()) return;
            Notify::showAlertDialog({}, localized("trip_flights_controller_010022", "提示"),
                                    message.empty() ? localized("trip_flights_controller_010032",
                                                                "未查询到相应航班信息，请更改日期重新查询！")
                                                    : message);
        });
}

// ---- fare calendar and default dates --------------------------------------------------------

void FlightQueryViewController::initFlightCalendarWith(const std::string& fromCode, const std::string& toCode) {
    if (StringUtil::isEmpty(fromCode) || StringUtil::isEmpty(toCode)) return;
    calendarGiven_.reset();
    canSelQueryGoDates_ = nlohmann::json::array();
    canSelQueryBackDates_ = nlohmann::json::array();
    isCalendarLoaded_ = false;
    const int load = ++calendarLoads_;
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    // Each answer names the route it was asked for: an answer for a route the form no longer
    // shows must not set that route's fares and dates.
    auto finish = [weak, fromCode, toCode, load](nlohmann::json* answer) {
        auto s = weak.lock();
        if (!s) return;
        const auto from = queryCode(s->fromCity_), to = queryCode(s->toCity_);
        const bool same = from == fromCode && to == toCode;
        const bool reversed = from == toCode && to == fromCode;
        if (!same && !reversed) {
            // Dropped; unless a newer load is on its way, nothing more is coming to wait for.
            if (load == s->calendarLoads_) s->isCalendarLoaded_ = true;
            s->postFares(std::nullopt);
            return;
        }
        if (answer) s->applyCalendarAnswer(std::move(*answer), reversed);
        s->isCalendarLoaded_ = true;
        if (!s->isJumpMode_) s->showFixedDate();
        s->postFares(s->calendarGiven_);
    };
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        FlightCalendarArg{"", fromCode, toCode}, [finish](nlohmann::json answer) { finish(&answer); },
        [finish](const std::string&) { finish(nullptr); });
}

void FlightQueryViewController::applyCalendarAnswer(nlohmann::json answer, bool swapped) {
    if (!answer.is_object() || answer.empty()) return;
    auto take = [&](const char* key, nlohmann::json& dates) {
        auto it = answer.find(key);
        if (it == answer.end() || !it->is_array() || it->empty()) return false;
        dates = std::move(*it);
        return true;
    };
    GivenFares given;
    given.go = take(swapped ? "BackCalendar" : "GoCalendar", canSelQueryGoDates_);
    given.back = take(swapped ? "GoCalendar" : "BackCalendar", canSelQueryBackDates_);
    calendarGiven_ = given;
}

void FlightQueryViewController::updateFlightCalendarWithOld(const std::optional<std::string>& oldFrom,
                                                            const std::optional<std::string>& oldTo,
                                                            const std::optional<std::string>& newFrom,
                                                            const std::optional<std::string>& newTo) {
    auto equal = [](const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return a && b && *a == *b;
    };
    if (equal(newFrom, oldFrom) && equal(newTo, oldTo)) return;
    if (equal(newFrom, oldTo) && equal(newTo, oldFrom)) return;
    if (equal(newFrom, newTo)) return;
    initFlightCalendarWith(newFrom.value_or(""), newTo.value_or(""));
}

void FlightQueryViewController::setFromCity(std::optional<DestCity> city) {
    const auto previous = queryCode(fromCity_);
    const auto arrival = queryCode(toCity_);
    fromCity_ = std::move(city);
    const auto now = queryCode(fromCity_);
    if (now && now != previous && now != arrival) updateFlightCalendarWithOld(previous, arrival, now, arrival);
}

void FlightQueryViewController::setToCity(std::optional<DestCity> city) {
    const auto previous = queryCode(toCity_);
    const auto departure = queryCode(fromCity_);
    toCity_ = std::move(city);
    const auto now = queryCode(toCity_);
    if (now && now != previous && now != departure) updateFlightCalendarWithOld(departure, previous, departure, now);
}

void FlightQueryViewController::showFixedDate() {
    const std::string day = today();
    std::optional<std::string> go;
    for (const auto& entry : canSelQueryGoDates_) {
        if (!queryDayHasFare(entry)) continue;
        const auto date = field(entry, "date");
        if (DateUtil::compareOneDate(date, day) >= 0) {
            go = stringValue(date);
            break;
        }
    }
    markGoDate(go ? *go : StringUtil::addDateByStr(day, 1));
    if (goText().empty()) return;
    std::optional<std::string> back;
    for (const auto& entry : canSelQueryBackDates_) {
        if (!queryDayHasFare(entry)) continue;
        const auto date = field(entry, "date");
        if (DateUtil::compareOneDate(date, goText()) > 0) {
            back = stringValue(date);
            break;
        }
    }
    markBackDate(back ? *back : StringUtil::addDateByStr(goText(), 1));
}

void FlightQueryViewController::updateReturnDateByGoDate() {
    if (goText().empty()) return;
    if (!backText().empty() && DateUtil::compareOneDate(backText(), goText()) >= 0) return;
    std::optional<std::string> back;
    for (const auto& entry : canSelQueryBackDates_) {
        if (!queryDayHasFare(entry)) continue;
        const auto date = field(entry, "date");
        if (DateUtil::compareOneDate(date, goText()) > 0) {
            back = stringValue(date);
            break;
        }
    }
    markBackDate(back ? *back : StringUtil::addDateByStr(goText(), 1));
}

// ---- banner and links -----------------------------------------------------------------------

void FlightQueryViewController::getAdList() {
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    FlightSearchDataCenter::requestAdList_DataCenter(
        [weak](std::vector<AdItem> items) {
            auto s = weak.lock();
            if (!s || !s->isViewLoaded()) return;
            s->adsArray_.clear();
            std::vector<std::string> images;
            for (auto& item : items) {
                if (item.adImg.empty()) continue;
                images.push_back(item.adImg);
                s->adsArray_.push_back(std::move(item));
            }
            if (images.empty()) return;
            s->banner_ = BVScrollerView::initWithNameArr(images, 60, s);
            s->banner_->setVDelegate(s);
            auto line = std::make_shared<ui::View>(ui::Rect{0, 59, s->banner_->frame().width(), 1});
            UIViewFixedForLine::fixedForHorizontalLine(*line);
            s->banner_->addSubview(line);
        },
        [](const std::string&) {});
}

void FlightQueryViewController::buttonClick(int index) {
    if (adsArray_.empty() || index < 0 || index >= static_cast<int>(adsArray_.size())) return;
    try {
        const AdItem& item = adsArray_[static_cast<std::size_t>(index)];
        const nlohmann::json parsed = StringUtil::parseURL(item.adUrl, true);
        if (queryText(parsed, "URLStatus") == "0") return;
        if (queryText(parsed, "URLType") == "0") {
            const std::string url = queryText(parsed, "URLResult");
            auto page = std::make_shared<CommonWebViewController>();
            if (url.find("isAct=true") != std::string::npos) page->setIsAct(true);
            if (url.find("isShare=true") != std::string::npos) page->setIsShare(true);
            if (auto at = url.find("actTime="); at != std::string::npos) {
                const auto start = at + 8;
                const auto end = url.find("&isShare=", start);
                if (end == std::string::npos) throw std::runtime_error("actTime");
                page->setAdDate(StringUtil::formatterStringToDate(url.substr(start, end - start), "yyyyMMddHHmmss"));
            }
            if (auto at = url.find("shareContent="); at != std::string::npos) page->setShareContent(url.substr(at + 13));
            page->setUrlString(url);
            page->setTitle(item.adName);
            if (auto nav = navigationController()) nav->push(page, true);
            return;
        }
        const std::string action = queryText(parsed, "URLAppAction");
        std::weak_ptr<MyNavigationViewController> weakScreen = selfAs<MyNavigationViewController>();
        if (action == "gotoActivityFlights") {
            FlightLinkActions::pushToActivityFlights(weakScreen, item.adUrl, FlightLinkActions::Indicator::OverView);
            return;
        }
        const auto& pairs = field(parsed, "URLResult");
        const std::string from = queryText(pairs, "fromCityThreeCode"), to = queryText(pairs, "toCityThreeCode"),
                          go = queryText(pairs, "goDate");
        if (from.empty() || to.empty() || go.empty()) return;
        nlohmann::json link = {{"FromCityForJump", from},
                               {"ToCityForJump", to},
                               {"GoDateForJump", go},
                               {"BackDateForJump", queryText(pairs, "backDate")},
                               {"FromCityNameForJump", queryText(pairs, "fromCityName")},
                               {"ToCityNameForJump", queryText(pairs, "toCityName")}};
        if (action == "gotoAppFlightRes") {
            FlightLinkActions::runJumpSearch(weakScreen, link);
        } else if (action == "gotoApp" && isJumpEnd_) {
            isJumpEnd_ = false;
            handleForJumpFromSelf(link);
        }
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

bool FlightQueryViewController::fillCitiesFromLink(const nlohmann::json& dic, bool pvgAsSha) {
    std::string fromCode = queryText(dic, "FromCityForJump");
    const std::string toCode = queryText(dic, "ToCityForJump");
    if (fromCode.empty() || toCode.empty()) return false;
    auto airlines = AirlinesPicker::initSingletonInstance()->airlines();
    if (!airlines) return false;
    // Pudong is searched as the city of Shanghai.
    if (pvgAsSha && queryUpper(fromCode) == "PVG") fromCode = "SHA";
    if (pvgAsSha) isJumpLoad_ = true;
    auto from = airlines->getCityInfoByThreeCode(fromCode);
    auto to = airlines->getCityInfoByThreeCode(toCode);
    if (from) {
        fromCityLabel_->setText(from->name);
        fromCity_ = from;
        AirlinesPicker::recordUserFromCity(*from);
    }
    if (to) {
        toCityLabel_->setText(to->name);
        toCity_ = to;
        AirlinesPicker::recordUserToCity(*to);
    }
    return from && to;
}

void FlightQueryViewController::loadLinkCalendar(std::function<void()> then) {
    isCalendarLoaded_ = false;
    canSelQueryGoDates_ = nlohmann::json::array();
    canSelQueryBackDates_ = nlohmann::json::array();
    const std::string fromCode = fromCity_->threeCode, toCode = toCity_->threeCode;
    const int load = ++calendarLoads_;
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    auto finish = [weak, fromCode, toCode, then, load](nlohmann::json* answer) {
        auto s = weak.lock();
        if (!s) return;
        const bool current = queryCode(s->fromCity_) == fromCode && queryCode(s->toCity_) == toCode;
        if (answer && current && answer->is_object() && !answer->empty()) {
            auto take = [answer](const char* key, nlohmann::json& dates) {
                auto it = answer->find(key);
                if (it != answer->end() && it->is_array() && !it->empty()) dates = std::move(*it);
            };
            take("GoCalendar", s->canSelQueryGoDates_);
            take("BackCalendar", s->canSelQueryBackDates_);
        }
        // A dropped answer marks nothing loaded while a newer load is on its way.
        if (current || load == s->calendarLoads_) s->isCalendarLoaded_ = true;
        s->postFares(answer && current ? std::optional(GivenFares{true, true}) : std::nullopt);
        if (then) then();
    };
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        FlightCalendarArg{"", fromCode, toCode}, [finish](nlohmann::json answer) { finish(&answer); },
        [finish](const std::string&) { finish(nullptr); });
}

void FlightQueryViewController::handleForJumpMode() {
    if (!isJumpMode_ || isJumpLoad_) return;
    isCalendarLoaded_ = true;
    if (!jumpParamDict_.is_object() || jumpParamDict_.empty()) return;
    const std::string back = queryText(jumpParamDict_, "BackDateForJump");
    if (!back.empty()) {
        segmentControl_->selectItemAtIndex(1);
        changeForTicketType(1);
        markBackDate(back);
    }
    if (const std::string go = queryText(jumpParamDict_, "GoDateForJump"); !go.empty()) markGoDate(go);
    if (AirlinesPicker::initSingletonInstance()->isMemoryDataEmpty()) return;
    if (fillCitiesFromLink(jumpParamDict_, true)) loadLinkCalendar(nullptr);
}

void FlightQueryViewController::handleForJumpFromSelf(const nlohmann::json& dic) {
    isCalendarLoaded_ = true;
    const std::string back = queryText(dic, "BackDateForJump");
    if (back.empty()) {
        segmentControl_->selectItemAtIndex(0);
        changeForTicketType(0);
    } else {
        segmentControl_->selectItemAtIndex(1);
        changeForTicketType(1);
        markBackDate(back);
    }
    if (const std::string go = queryText(dic, "GoDateForJump"); !go.empty()) markGoDate(go);
    if (AirlinesPicker::initSingletonInstance()->isMemoryDataEmpty()) {
        isJumpEnd_ = true;
        return;
    }
    if (!fillCitiesFromLink(dic, false)) {
        isJumpEnd_ = true;
        return;
    }
    std::weak_ptr<FlightQueryViewController> weak = selfAs<FlightQueryViewController>();
    loadLinkCalendar([weak] {
        if (auto s = weak.lock()) s->isJumpEnd_ = true;
    });
}
