/*
 * Runs a calendar screen for picking flight dates, either in a simple mode without fares or with
 * fare days delivered by a notification. refreshView and arriving fares ask for a drawing through
 * refreshCalendarManager, and calendarDidDraw, called after a drawing, starts the next one if more
 * were asked for meanwhile. needRefreshCount_ and isCalendarRefreshed_ carry that exchange, while
 * isShowLoading_ and faresAwaited_ decide when the loading indicator goes. The chosen dates live
 * on the screen and reach the delegate after a single tap for one way, or on confirmation for a
 * round trip.
 */
#include "classes/flights/search/AirlineCalendarViewController.h"

#include "classes/common/DateUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/refdata/calendar/CalendarStringUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

namespace {
bool validDay(const CFGregorianDate& d) { return DateUtil::isCFDateValidForYMD(d); }

// A missing or malformed list becomes an empty array, so the calendar is handed an array in either
// case.
nlohmann::json fareList(const nlohmann::json& info, const char* key) {
    if (info.is_object())
        if (auto it = info.find(key); it != info.end() && it->is_array()) return *it;
    return nlohmann::json::array();
}

// A value that is not text, such as a number, reads as empty; get<std::string>() would throw on
// it.
std::string festivalText(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

// The notification centre knows this screen by its raw address, so the registration must go before
// the object does.
AirlineCalendarViewController::~AirlineCalendarViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (cancelLoadTimer_) cancelLoadTimer_->cancel();
    if (retryTimer_) retryTimer_->cancel();
}

void AirlineCalendarViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    if (isSimpleMode_) {
        // No fares are coming in simple mode, so the calendar counts as loaded from the start.
        isCalendarLoaded_ = true;
        isWangFanMode_ = false;
    } else {
        observeFares();
    }
    frame_.buildFor(*this);
    isCalendarRefreshed_ = false;
    isGetCalendarNotification_ = false;
    needRefreshCount_ = 1; // the calendar's first drawing
    calView_ = KqCalendarView::create({0, 10, 320, 310});
    calView_->setAccessibilityIdentifier("fareCalendar");
    calView_->setCalendarViewDelegate(selfAs<AirlineCalendarViewController>());
    calView_->setIsCalendarDataLoaded(isCalendarLoaded_);
    if (!calView_->superview()) frame_.mainScrollView->addSubview(calView_);
    if (isSimpleMode_) {
        if (validDay(datumDate_)) calView_->setDatumDate(datumDate_);
        if (validDay(datumEndDate_)) calView_->setDatumEndDate(datumEndDate_);
    }
    // A view rebuilt after a memory warning shows the chosen side again from its first drawing.
    showSideOnCalendar();
    refreshLayout();
}

void AirlineCalendarViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    setTitle(CalendarScreenFrame::title());
    frame_.writeTexts();
    // The base screen drops every observation when the screen is covered; listen again.
    if (!isSimpleMode_) observeFares();
}

// Both viewDidLoad and viewWillAppear come here. Removing the earlier registration first keeps one
// notification from being heard twice. The handler holds the screen weakly, so listening does not
// keep it alive.
void AirlineCalendarViewController::observeFares() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserver(this, kFaresNotification);
    std::weak_ptr<AirlineCalendarViewController> weak = selfAs<AirlineCalendarViewController>();
    center.addObserver(this, kFaresNotification, [weak](const foundation::Notification& n) {
        if (auto s = weak.lock()) s->calendarDataDidGet(n.userInfo);
    });
}

void AirlineCalendarViewController::refreshLayout() {
    frame_.layout(isWangFanMode_, selectedGoDate_, selectedReturnDate_, curDateModeValue_,
                  calView_ ? std::optional(calView_->frame().maxY()) : std::nullopt);
}

// Passes through a background queue and back, so the step runs in a later pass of the main queue.
// A screen released in between is skipped.
void AirlineCalendarViewController::onNextPass(void (AirlineCalendarViewController::*step)()) {
    std::weak_ptr<AirlineCalendarViewController> weak = selfAs<AirlineCalendarViewController>();
    foundation::Dispatch::globalAsync([weak, step] {
        foundation::Dispatch::mainAsync([weak, step] {
            if (auto s = weak.lock()) ((*s).*step)();
        });
    });
}

void AirlineCalendarViewController::refreshView() {
    std::weak_ptr<AirlineCalendarViewController> weak = selfAs<AirlineCalendarViewController>();
    // Until the view is loaded this tries again every 0.01 seconds; the weak reference ends the
    // retries once the screen is gone.
    if (!isViewLoaded()) {
        retryTimer_ = foundation::RunLoop::main().after(0.01, [weak] {
            if (auto s = weak.lock()) s->refreshView();
        });
        return;
    }
    ProgressIndicator::hideDialWithView(view());
    refreshLayout();
    // A screen shown again must accept a new tap, which selectDateChanged refuses while this is
    // set.
    isPoped_ = false;
    if (isSimpleMode_) {
        // Simple mode draws directly and uncounted, matching calendarDidDraw, which returns at
        // once in that mode.
        refreshCalendarView();
        return;
    }
    if (!isGetCalendarNotification_) {
        isShowLoading_ = true;
        ProgressIndicator::showDialWithView(view());
        // An older deadline left running would cut the new five-second wait short.
        if (cancelLoadTimer_) cancelLoadTimer_->cancel();
        // Fares that never come leave the days bare, not the indicator up.
        faresAwaited_ = true;
        cancelLoadTimer_ = foundation::RunLoop::main().after(5, [weak] {
            if (auto s = weak.lock()) s->cancelLoadView();
        });
    }
    onNextPass(&AirlineCalendarViewController::refreshCalendarManager);
}

// isShowLoading_ stays set, so the next calendarDidDraw can clear it. Fares arriving after this
// are still accepted.
void AirlineCalendarViewController::cancelLoadView() {
    faresAwaited_ = false;
    if (isViewLoaded()) ProgressIndicator::hideDialWithView(view());
}

// Counts a request and starts it only if the calendar is idle. With the first drawing still
// running the count goes from 1 to 2; its end brings 1 and a second drawing, whose end brings 0.
// Tab changes draw without being counted, which can take the count below zero, so it is first
// brought back to 0 or this request would be lost.
void AirlineCalendarViewController::refreshCalendarManager() {
    if (needRefreshCount_ < 0) needRefreshCount_ = 0;
    ++needRefreshCount_;
    if (isCalendarRefreshed_) {
        isCalendarRefreshed_ = false;
        refreshCalendarView();
    }
}

void AirlineCalendarViewController::calendarDidDraw() {
    if (isSimpleMode_) return;
    isCalendarRefreshed_ = true;
    --needRefreshCount_;
    if (needRefreshCount_ > 0) {
        isCalendarRefreshed_ = false;
        // A drawing made while fares are still awaited leaves the indicator up.
        refreshCalendarView();
    } else if (isShowLoading_ && (isCalendarLoaded_ || !faresAwaited_)) {
        // Without fares and no longer waiting for them, a tab's drawing ends the indicator too.
        isShowLoading_ = false;
        ProgressIndicator::hideDialWithView(view());
        if (cancelLoadTimer_) cancelLoadTimer_->cancel();
    }
}

// Callers make sure calView_ exists. An unset date is not passed on, so the calendar keeps the
// selection it had.
void AirlineCalendarViewController::showSideOnCalendar() {
    calView_->setIsCalendarDataLoaded(isCalendarLoaded_);
    const bool go = curDateModeValue_ == 1;
    const CFGregorianDate& chosen = go ? selectedGoDate_ : selectedReturnDate_;
    if (validDay(chosen)) calView_->setCurrentSelectDate(chosen);
    calView_->setCanSelDateArray(go ? goDateArray_ : returnDateArray_);
}

void AirlineCalendarViewController::refreshCalendarView() {
    if (!calView_) return;
    showSideOnCalendar();
    calView_->movePrevNext(0);
}

// Tag 1 is the outbound side, and any other value is treated as the return side.
void AirlineCalendarViewController::dateModeButtonClick(int tag) {
    if (tag == curDateModeValue_) return;
    curDateModeValue_ = tag;
    frame_.moveMarkerTo(tag);
    if (!calView_) return;
    showSideOnCalendar();
    isShowLoading_ = true;
    ProgressIndicator::showDialWithView(view());
    // The calendar itself is held weakly, because a memory warning may release it before the
    // queued drawing runs.
    std::weak_ptr<KqCalendarView> calendar = calView_;
    foundation::Dispatch::mainAsync([calendar] {
        if (auto c = calendar.lock()) c->movePrevNext(0);
    });
}

void AirlineCalendarViewController::selectDateChanged(const CFGregorianDate& date) {
    if (!isWangFanMode_) {
        // One tap chooses; taps before the screen has closed are ignored.
        if (isPoped_) return;
        isPoped_ = true;
        selectedGoDate_ = date;
        std::weak_ptr<AirlineCalendarViewController> weak = selfAs<AirlineCalendarViewController>();
        foundation::RunLoop::main().after(0.5, [weak] {
            if (auto s = weak.lock()) s->goBack();
        });
        return;
    }
    if (curDateModeValue_ == 1) {
        selectedGoDate_ = date;
        // A return earlier than the new departure moves to the day after it: departure on the 10th
        // with return on the 8th gives the 11th. A return on the same day is kept.
        if (validDay(selectedReturnDate_) && DateUtil::compareOneCFDate(selectedReturnDate_, selectedGoDate_) < 0)
            selectedReturnDate_ = CalendarStringUtil::addDateByCfdate(selectedGoDate_, 1);
        frame_.showDates(selectedGoDate_, selectedReturnDate_);
        // The dates must be stored before the switch to the return side, since showSideOnCalendar
        // reads them from the members.
        dateModeButtonClick(2);
        return;
    }
    // A return before the departure is taken here and refused at confirm.
    selectedReturnDate_ = date;
    frame_.showDates(selectedGoDate_, selectedReturnDate_);
}

void AirlineCalendarViewController::goBack() {
    auto self = shared_from_this(); // the stack may hold the last reference
    if (auto nav = navigationController()) nav->pop(true);
    if (auto d = delegate_.lock()) d->selectDateChanged(selectedGoDate_);
}

// The delegate hears the two dates only after confirmRoundTrip has accepted them; a refusal leaves
// the choice as it was.
void AirlineCalendarViewController::confirmButtonClick() {
    auto self = shared_from_this(); // the stack may hold the last reference
    if (!CalendarScreenFrame::confirmRoundTrip(*this, selectedGoDate_, selectedReturnDate_)) return;
    if (auto d = delegate_.lock()) d->fromDateDidSelected(selectedGoDate_, selectedReturnDate_);
}

void AirlineCalendarViewController::backPrePage(ui::View*) {
    ProgressIndicator::hideDialWithView(view());
    // After a one-way tap the delayed goBack is already going to pop the screen, so popping here
    // too would take a second screen off the stack.
    if (isWangFanMode_ || !isPoped_)
        if (auto nav = navigationController()) nav->pop(true);
}

// Entries that are not objects are dropped, and the rest are listed from the calendar's lower
// edge, passed along because the calendar's frame sets it.
void AirlineCalendarViewController::beforeMonthChange(KqCalendarView& calendar, const CFGregorianDate&,
                                                      const nlohmann::json& festivals) {
    if (!isViewLoaded()) return;
    std::vector<CalendarScreenFrame::Festival> entries;
    if (festivals.is_array())
        for (const auto& e : festivals)
            if (e.is_object())
                entries.push_back({festivalText(e, "date"), festivalText(e, "festival"), festivalText(e, "activity")});
    frame_.showFestivals(entries, calendar.frame().maxY(), {});
}

// The first fares win; later notifications are ignored because isCalendarLoaded_ stays set. A
// covered screen only stores the days, and showSideOnCalendar hands them over at the next drawing.
void AirlineCalendarViewController::calendarDataDidGet(const nlohmann::json& fares) {
    if (isCalendarLoaded_) return;
    goDateArray_ = fareList(fares, "GoDateData");
    returnDateArray_ = fareList(fares, "BackDateData");
    isCalendarLoaded_ = true;
    isGetCalendarNotification_ = true;
    if (isOnTop()) refreshCalendarManager();
}

void AirlineCalendarViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    // Views are dropped only while off the window. Dates, side and fares are members outside them,
    // so viewDidLoad can rebuild the same state.
    if (!isViewLoaded() || view()->window()) return;
    calView_.reset();
    frame_ = CalendarScreenFrame();
    setView(nullptr);
}
