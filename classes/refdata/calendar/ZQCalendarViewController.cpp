/*
 * Drives a date picker around a ZQCalendarView in three forms: a plain one without fares, a single
 * trip and a round trip. Fare records are indexed by date text, and the calendar asks for that
 * index, through the delegate calls, when it places or restyles a cell. curDateModeValue_ says
 * which day is being picked, 1 for the outbound and 2 for the return, and so which fares and which
 * minimum apply. Fares may arrive later by notification and then trigger a redraw. A pick either
 * moves a round trip on to its return day or closes the screen after a short delay.
 */
#include "classes/refdata/calendar/ZQCalendarViewController.h"

#include <algorithm>
#include <chrono>

#include "classes/common/DateUtil.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr auto kPickerDay = std::chrono::seconds(86400);
const char* const kPickerGridIdentifier = "BaseCalendarGridView";

// Records without a non-empty "date" text are skipped, and input that is no array gives an empty
// index, not null, so fareSide can always dereference it. The sorted keys also serve to find the
// last fare and the next priced day.
std::shared_ptr<const ZQCalendarViewController::FareIndex> indexFaresByDate(const nlohmann::json& fares) {
    auto index = std::make_shared<ZQCalendarViewController::FareIndex>();
    if (fares.is_array()) {
        for (const auto& record : fares) {
            if (!record.is_object()) continue;
            auto it = record.find("date");
            if (it == record.end() || !it->is_string() || it->get<std::string>().empty()) continue;
            (*index)[it->get<std::string>()] = record; // a later record of the same day wins
        }
    }
    return index;
}

// The calendar reply gives prices as numbers, the date strip as texts: both read as text.
std::string fareText(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return std::string();
    return it->is_string() ? it->get<std::string>() : foundation::values::stringValue(*it);
}

} // namespace

ZQCalendarViewController::ZQCalendarViewController()
    : goDateDict_(std::make_shared<FareIndex>()), returnDateDict_(std::make_shared<FareIndex>()) {}

// The observer is registered under this pointer, so it must be removed before the object goes.
ZQCalendarViewController::~ZQCalendarViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (cancelLoadTimer_) cancelLoadTimer_->cancel();
    if (retryTimer_) retryTimer_->cancel();
}

// The raw date is stored even when it is not a valid day, but goCalDay_ changes only for a valid
// one and otherwise keeps its earlier value.
void ZQCalendarViewController::setSelectedGoDate(const CFGregorianDate& date) {
    selectedGoDate_ = date;
    if (DateUtil::isCFDateValidForYMD(date))
        if (auto d = StringUtil::nsDateForCFGregorianDate(date)) goCalDay_ = ZQCalDay(*d);
}

void ZQCalendarViewController::setSelectedReturnDate(const CFGregorianDate& date) {
    selectedReturnDate_ = date;
    if (DateUtil::isCFDateValidForYMD(date))
        if (auto d = StringUtil::nsDateForCFGregorianDate(date)) returnCalDay_ = ZQCalDay(*d);
}

void ZQCalendarViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    // The plain form waits for no fares and picks one day, so it counts as loaded and stays in
    // mode 1.
    if (isSimpleMode_) {
        isCalendarLoaded_ = true;
        isWangFanMode_ = false;
        curDateModeValue_ = 1;
    }
    frame_.buildFor(*this);
    convertFlightData();
    if (!isSimpleMode_) {
        // Only missing dates get a default: opened on 10 May with none set, the picker starts with
        // 11 May out and 12 May back. A given outbound day moves the default return along.
        if (!goCalDay_) {
            goCalDay_ = ZQCalDay(DeviceCalendar::now() + kPickerDay);
            selectedGoDate_ = StringUtil::cfGregorianDateForNSDate(goCalDay_->date());
        }
        if (!returnCalDay_) {
            returnCalDay_ = ZQCalDay(goCalDay_->date() + kPickerDay);
            selectedReturnDate_ = StringUtil::cfGregorianDateForNSDate(returnCalDay_->date());
        }
    }
    calView_ = ZQCalendarView::viewFromNib();
    auto self = std::static_pointer_cast<ZQCalendarViewController>(shared_from_this());
    calView_->setDataSource(self);
    calView_->setDelegate(self);
    calView_->setFrame({3, 10, 314, 305});
    calView_->setBackgroundColor(ui::Color::clear());
    if (isSimpleMode_) {
        if (DateUtil::isCFDateValidForYMD(datumDate_))
            calView_->setMinimumDate(StringUtil::nsDateForCFGregorianDate(datumDate_));
        if (DateUtil::isCFDateValidForYMD(datumEndDate_))
            calView_->setMaximumDate(StringUtil::nsDateForCFGregorianDate(datumEndDate_));
    }
    const auto& shown = curDateModeValue_ == 2 ? returnCalDay_ : goCalDay_;
    calView_->setDate(shown ? shown->date() : DeviceCalendar::now());
    frame_.mainScrollView->addSubview(calView_);
    // Comes last because the layout below the calendar starts from the bottom edge of calView_.
    refreshLayout();
}

void ZQCalendarViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    isHandChange_ = false;
    setTitle(CalendarScreenFrame::title());
    frame_.writeTexts();
    // The base screen drops every observation when it is covered or closed; a picker kept by
    // its opener and shown again listens for fares again.
    if (!isSimpleMode_) {
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Removing first keeps a single observation when the screen appears more than once.
        center.removeObserver(this, kFaresNotification);
        std::weak_ptr<ZQCalendarViewController> weak =
            std::static_pointer_cast<ZQCalendarViewController>(shared_from_this());
        center.addObserver(this, kFaresNotification, [weak](const foundation::Notification& n) {
            if (auto s = weak.lock()) s->calendarDataDidGet(n.userInfo);
        });
    }
}

void ZQCalendarViewController::convertFlightData() {
    goDateDict_ = indexFaresByDate(goDateArray_);
    returnDateDict_ = indexFaresByDate(returnDateArray_);
}

void ZQCalendarViewController::refreshLayout() {
    frame_.layout(isWangFanMode_, selectedGoDate_, selectedReturnDate_, curDateModeValue_,
                  calView_ ? std::optional(calView_->frame().maxY()) : std::nullopt);
}

void ZQCalendarViewController::showLoading() { ProgressIndicator::showDialWithView(view()); }
void ZQCalendarViewController::hideLoading() { ProgressIndicator::hideDialWithView(view()); }

// Until the view is loaded there is no calView_ to refresh, so the call repeats every 10
// milliseconds. The timer holds the controller weakly and the destructor cancels it.
void ZQCalendarViewController::refreshView() {
    std::weak_ptr<ZQCalendarViewController> weak = std::static_pointer_cast<ZQCalendarViewController>(shared_from_this());
    if (!isViewLoaded()) {
        retryTimer_ = foundation::RunLoop::main().after(0.01, [weak] {
            if (auto s = weak.lock()) s->refreshView();
        });
        return;
    }
    if (cancelLoadTimer_) cancelLoadTimer_->cancel();
    if (isCalendarLoaded_) {
        hideLoading();
    } else {
        // The indicator goes away after five seconds even when no fares ever come.
        cancelLoadTimer_ = foundation::RunLoop::main().after(5, [weak] {
            if (auto s = weak.lock()) s->cancelLoadView();
        });
    }
    // Lets a picker that is shown again accept a new choice.
    isPoped_ = false;
    refreshCalendarView(false);
}

void ZQCalendarViewController::cancelLoadView() { hideLoading(); }

// The minimum is set before the date, because the date change leads to the redraw in which cells
// are checked against it. In return mode the outbound day is the minimum, so earlier days get
// status 0. The plain form keeps the bounds set in viewDidLoad.
void ZQCalendarViewController::refreshCalendarView(bool animated) {
    std::optional<ZQCalDay> shown;
    if (isSimpleMode_) {
        shown = goCalDay_;
        animated = false;
    } else if (curDateModeValue_ == 2) {
        calView_->setMinimumDate(goCalDay_ ? std::optional(goCalDay_->date()) : std::nullopt);
        shown = returnCalDay_;
    } else {
        calView_->setMinimumDate(DeviceCalendar::now());
        shown = goCalDay_;
    }
    const auto date = shown ? shown->date() : DeviceCalendar::now();
    animated ? calView_->setDateWithAnimation(date) : calView_->setDate(date);
}

std::shared_ptr<ZQCalendarGridView> ZQCalendarViewController::calendarGridViewForRow(ZQCalendarView& view, unsigned,
                                                                                     unsigned, const ZQCalDay&) {
    if (auto cell = view.dequeueCalendarGridViewWithIdentifier(kPickerGridIdentifier)) return cell;
    return ZQCalendarGridView::viewFromNibWithIdentifier(kPickerGridIdentifier);
}

// Must give the same form as the "date" texts of the fare records, or no day would find its fare.
std::string ZQCalendarViewController::dayKey(const ZQCalDay& day) {
    return StringUtil::formatterDateToString(day.date(), "yyyy-MM-dd");
}

// A price of -1 means none: "-1" gives false, "980" gives true, and a missing or empty price gives
// false.
bool ZQCalendarViewController::hasPrice(const nlohmann::json& record) {
    const std::string price = fareText(record, "price");
    if (price.empty()) return false;
    try {
        return std::stod(price) != -1;
    } catch (const std::exception&) {
        return true; // a text that is no number still names a price
    }
}

const ZQCalendarViewController::FareIndex& ZQCalendarViewController::fareSide() const {
    return curDateModeValue_ == 2 ? *returnDateDict_ : *goDateDict_;
}

// Today wins over the month name when it is also the first of a month.
std::string ZQCalendarViewController::baseTitle(const ZQCalDay& day) const {
    if (day.isToday()) return localized("trip_flights_controller_03018", "今天");
    if (day.isFirstDay()) return day.getLocalizedMonthName();
    return "";
}

std::shared_ptr<ZQCalendarViewHeaderView> ZQCalendarViewController::headerViewForCalendarView(ZQCalendarView&) {
    return ZQCalendarViewHeaderView::viewFromNib();
}

// Sets status and texts of a cell being placed: 0 is before the minimum, 1 not available, 2 chosen
// without a price, 3 open, 4 chosen. The minimum is tested first, so an earlier day stays 0 even
// when it is the stored outbound or return day.
void ZQCalendarViewController::configGridView(ZQCalendarView& view, ZQCalendarGridView& grid) {
    auto& day = grid.calDay();
    if (!day) return;
    std::string title = baseTitle(*day);
    std::optional<std::string> subTitle;
    if (isSimpleMode_) {
        int status = 3;
        if (view.isEarlyerMinimumDay(*day)) status = 0;
        else if (view.isAfterMaximumDay(*day)) status = 1;
        else if (day->isEqualToDay(goCalDay_)) status = 4;
        grid.setDayStauts(status);
        grid.setTitle(title);
        grid.setSubTitle(std::string());
        return;
    }
    const bool isGo = day->isEqualToDay(goCalDay_), isReturn = day->isEqualToDay(returnCalDay_);
    bool chosen = false, clearSub = false;
    if (isWangFanMode_) {
        if (isGo && isReturn) {
            title = localized("trip_flights_controller_03017", "往返");
            chosen = clearSub = true;
        } else if (isGo) {
            title = localized("trip_flights_controller_03015", "出发");
            chosen = true;
            // While the return is being picked the fares are those of the return side, so the
            // outbound day shows its label without a price.
            clearSub = curDateModeValue_ == 2;
        } else if (isReturn) {
            title = localized("trip_flights_controller_03016", "返程");
            chosen = true;
            clearSub = curDateModeValue_ == 1;
        }
    } else if (curDateModeValue_ == 2 ? isReturn : isGo) {
        title = curDateModeValue_ == 2 ? localized("trip_flights_controller_03016", "返程")
                                       : localized("trip_flights_controller_03015", "出发");
        chosen = true;
    }
    const FareIndex& fares = fareSide();
    int status;
    // With fares loaded, the price decides: a chosen day without one gets 2 instead of 4, another
    // gets 1 instead of 3. The activity text is put on the cell's day here, and the view collects
    // it right after this call.
    if (!fares.empty()) {
        bool priced = false;
        if (auto it = fares.find(dayKey(*day)); it != fares.end()) {
            const std::string activity = fareText(it->second, "activity");
            if (!activity.empty()) day->setMessage(activity);
            subTitle = fareText(it->second, "priceDisplay");
            priced = hasPrice(it->second);
        }
        if (view.isEarlyerMinimumDay(*day)) status = 0;
        else if (chosen) status = priced ? 4 : 2;
        else status = priced ? 3 : 1;
    } else {
        subTitle = std::string();
        if (view.isEarlyerMinimumDay(*day)) status = 0;
        else if (view.isAfterMaximumDay(*day)) status = 1;
        else status = chosen ? 4 : 3;
    }
    if (clearSub) subTitle = std::string();
    grid.setTitle(title);
    grid.setSubTitle(subTitle);
    grid.setDayStauts(status);
}

// Runs after a tap but before calendarViewDidSelectDay, so goCalDay_ or returnCalDay_ still holds
// the old pick for the side being changed. That side is therefore judged by selectDay, and only
// the other leg by its stored day.
void ZQCalendarViewController::editGridView(ZQCalendarGridView& grid, const ZQCalDay& selectDay) {
    auto& day = grid.calDay();
    if (!day) return;
    std::string title = baseTitle(*day);
    std::optional<std::string> subTitle = std::string();
    bool chosen = false;
    auto priceDisplay = [&](const FareIndex& fares) {
        auto it = fares.find(dayKey(*day));
        return it != fares.end() ? fareText(it->second, "priceDisplay") : std::string();
    };
    const bool isNew = day->isEqualToDay(&selectDay);
    if (isSimpleMode_) {
        chosen = isNew;
    } else if (!isWangFanMode_) {
        chosen = isNew;
        if (chosen)
            title = curDateModeValue_ == 2 ? localized("trip_flights_controller_03016", "返程")
                                           : localized("trip_flights_controller_03015", "出发");
        subTitle = priceDisplay(fareSide());
    } else if (curDateModeValue_ == 1) {
        const bool isReturn = day->isEqualToDay(returnCalDay_);
        subTitle = priceDisplay(*goDateDict_);
        chosen = isNew || isReturn;
        if (isNew && isReturn) title = localized("trip_flights_controller_03017", "往返");
        else if (isNew) title = localized("trip_flights_controller_03015", "出发");
        else if (isReturn) title = localized("trip_flights_controller_03016", "返程");
        // This day belongs to the other leg, so an outbound fare under it would mislead;
        // configGridView leaves it out as well.
        if (isReturn) subTitle = std::string();
    } else {
        const bool isGo = day->isEqualToDay(goCalDay_);
        subTitle = priceDisplay(*returnDateDict_);
        chosen = isNew || isGo;
        if (isGo && isNew) title = localized("trip_flights_controller_03017", "往返");
        else if (isGo) title = localized("trip_flights_controller_03015", "出发");
        else if (isNew) title = localized("trip_flights_controller_03016", "返程");
        if (isGo) subTitle = std::string();
    }
    grid.setTitle(title);
    grid.setSubTitle(subTitle);
    // The old status carries whether the day has a price, so no second lookup is needed: losing
    // the mark turns 4 into 3 and 2 into 1, and a newly tapped 3 becomes 4.
    const int status = grid.dayStauts();
    if (chosen) grid.setDayStauts(status == 2 ? 2 : 4);
    else grid.setDayStauts(status == 2 ? 1 : 3);
}

// Takes the first priced day after the outbound one, or simply the next day. With 2024-05-10 out,
// 2024-05-11 at -1 and 2024-05-13 at 620, the result is 13 May. Comparing texts works because
// zero-padded year-month-day sorts like the dates.
CFGregorianDate ZQCalendarViewController::getReturnDayByGoDay() const {
    CFGregorianDate result = StringUtil::addDateByCfdate(selectedGoDate_, 1);
    const std::string goKey = StringUtil::cfGregorianDateToStringYMD(selectedGoDate_);
    for (const auto& [key, record] : *returnDateDict_) { // ascending text order
        if (key > goKey && hasPrice(record)) return StringUtil::stringDateToCFGregorianDate(key);
    }
    return result;
}

// The day passed in is the calendar's own selectedDay_ by reference. dateModeButtonClick makes the
// calendar rewrite it, so it must be copied first and not read after that call.
void ZQCalendarViewController::calendarViewDidSelectDay(ZQCalendarView&, const ZQCalDay& day) {
    const CFGregorianDate picked = StringUtil::cfGregorianDateForNSDate(day.date());
    if (isWangFanMode_ && curDateModeValue_ == 1) {
        goCalDay_ = day;
        selectedGoDate_ = picked;
        frame_.goDateLabel->setText(CalendarScreenFrame::dateLabelText(selectedGoDate_));
        // A return on the same day is kept; only an earlier one moves. With 10 May stored and 12
        // May tapped, the return becomes 13 May or the next priced day after 12 May.
        if (DateUtil::isCFDateValidForYMD(selectedReturnDate_) &&
            DateUtil::compareOneCFDate(selectedReturnDate_, selectedGoDate_) < 0) {
            setSelectedReturnDate(getReturnDayByGoDay());
            frame_.returnDateLabel->setText(CalendarScreenFrame::dateLabelText(selectedReturnDate_));
        }
        // Goes on to the return day. goCalDay_ must already be set, because refreshCalendarView
        // uses it as the new minimum.
        dateModeButtonClick(2);
        return;
    }
    // The return pick leaves the screen open; a round trip is handed over by confirmButtonClick.
    if (isWangFanMode_) {
        returnCalDay_ = day;
        selectedReturnDate_ = picked;
        frame_.returnDateLabel->setText(CalendarScreenFrame::dateLabelText(selectedReturnDate_));
        return;
    }
    // One tap chooses; further taps before the screen closes are ignored.
    if (isPoped_) return;
    isPoped_ = true;
    if (curDateModeValue_ == 2) {
        returnCalDay_ = day;
        selectedReturnDate_ = picked;
    } else {
        goCalDay_ = day;
        selectedGoDate_ = picked;
    }
    std::weak_ptr<ZQCalendarViewController> weak = std::static_pointer_cast<ZQCalendarViewController>(shared_from_this());
    foundation::RunLoop::main().after(0.5, [weak] {
        if (auto s = weak.lock()) s->goBack();
    });
}

// The delegate hears of the date only after the pop has been requested, and gets the side that
// curDateModeValue_ names.
void ZQCalendarViewController::goBack() {
    auto self = shared_from_this(); // the stack may hold the last reference
    if (auto nav = navigationController()) nav->pop(true);
    if (auto d = delegate_.lock()) d->selectDateChanged(curDateModeValue_ == 2 ? selectedReturnDate_ : selectedGoDate_);
}

// The indicator raised here is lowered by calendarDidDraw, which needs isHandChange_ set and a
// redraw, hence the refresh at the end. A tap on the active side changes nothing.
void ZQCalendarViewController::dateModeButtonClick(int tag) {
    if (tag == curDateModeValue_) return;
    curDateModeValue_ = tag;
    isHandChange_ = true;
    showLoading();
    frame_.moveMarkerTo(tag);
    refreshCalendarView(true);
}

void ZQCalendarViewController::confirmButtonClick() {
    auto self = shared_from_this(); // the stack may hold the last reference
    if (!CalendarScreenFrame::confirmRoundTrip(*this, selectedGoDate_, selectedReturnDate_)) return;
    if (auto d = delegate_.lock()) d->fromDateDidSelected(selectedGoDate_, selectedReturnDate_);
}

// A refusal must leave the indicator alone, since no month change and so no redraw would follow to
// hide it.
bool ZQCalendarViewController::shouldShowPreMonth(ZQCalendarView& view) {
    if (view.isPreMonthEarlyerThanCurrentMonth()) return false;
    isHandChange_ = true;
    showLoading();
    return true;
}

// With fares, the month of the last one is the limit: if that is 2024-08-15, July may move on to
// August but August not to September. A last key that cannot be parsed sets no limit. Without
// fares the calendar's maximum applies.
bool ZQCalendarViewController::shouldShowNextMonth(ZQCalendarView& view) {
    bool allowed;
    const FareIndex& fares = fareSide();
    if (!isSimpleMode_ && !fares.empty()) {
        auto last = DeviceCalendar::parse(fares.rbegin()->first, "yyyy-MM-dd");
        if (!last) {
            allowed = true;
        } else {
            const auto f = DeviceCalendar::fields(*last);
            allowed = !view.isNextMonthAfterSpecialMonth(f.year, f.month);
        }
    } else {
        allowed = !view.isNextMonthAfterMaximumMonth();
    }
    if (!allowed) return false;
    isHandChange_ = true;
    showLoading();
    return true;
}

// Only the first delivery counts, because isCalendarLoaded_ turns later ones away. A missing or
// malformed list is taken as empty, and the calendar then falls back to its date bounds.
void ZQCalendarViewController::calendarDataDidGet(const nlohmann::json& fares) {
    if (isSimpleMode_ || isCalendarLoaded_) return;
    // Fares that come after the picker was closed change nothing.
    if (!navigationController()) return;
    auto list = [&](const char* key) {
        if (fares.is_object()) {
            auto it = fares.find(key);
            if (it != fares.end() && it->is_array()) return *it;
        }
        return nlohmann::json::array();
    };
    goDateArray_ = list("GoDateData");
    returnDateArray_ = list("BackDateData");
    isCalendarLoaded_ = true;
    convertFlightData();
    if (cancelLoadTimer_) cancelLoadTimer_->cancel();
    // When another screen is on top, only the index is updated here and nothing is redrawn.
    if (isOnTop()) refreshCalendarView(false);
    // If the user has just changed month or side, the coming draw hides the indicator instead.
    if (!isHandChange_) hideLoading();
}

void ZQCalendarViewController::calendarDidDraw(const Messages& messages) {
    std::vector<CalendarScreenFrame::Festival> entries;
    auto text = [](const std::map<std::string, std::string>& m, const char* key) {
        auto it = m.find(key);
        return it != m.end() ? it->second : std::string();
    };
    for (const auto& m : messages) entries.push_back({text(m, "date"), text(m, "festival"), text(m, "activity")});
    // Adds up the offsets to get the grid's bottom edge within the main scroll view: with the
    // calendar at y 10, the grid at 52 and five rows 209 high, the list starts from 271.
    const double top =
        calView_->frame().y() + calView_->gridScrollView()->frame().y() + calView_->gridScrollView()->frame().height();
    frame_.showFestivals(entries, top, {105, 125, 185, 10});
    // Only a change made by the user ends the indicator here, so an ordinary draw does not hide it
    // while fares are still awaited.
    if (isHandChange_) {
        isHandChange_ = false;
        hideLoading();
    }
}

void ZQCalendarViewController::backPrePage(ui::View*) {
    hideLoading();
    // After a single pick goBack is already scheduled and will pop, so popping here too would
    // close a second screen.
    if (isWangFanMode_ || !isPoped_)
        if (auto nav = navigationController()) nav->pop(true);
}

// Frees the widgets only while the screen is off the window. The dates and fares stay in the
// controller, so viewDidLoad can rebuild the picker from them.
void ZQCalendarViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    if (!isViewLoaded() || view()->window()) return;
    calView_.reset();
    frame_ = CalendarScreenFrame();
    setView(nullptr);
}
