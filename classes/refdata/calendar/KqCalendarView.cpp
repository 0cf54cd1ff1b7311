/*
 * Draws a month as a six-week grid with header arrows and weekday names, and turns touches and
 * swipes into a single date or a date range. Cells are built once per month by setAllCalDayDate,
 * from the fares, messages, festivals and date limits held at that moment; a drawing pass then
 * works out selection and colours on top of them. Touch handlers update the selection and set
 * isReDrawView_ to ask for a redraw, while month changes go from moveMonth through movePrevNext to
 * refreshCalendarByMonth, which rebuilds the cells and reports to the delegate. Views are made
 * through create, because setup needs a shared owner.
 */
#include "classes/refdata/calendar/KqCalendarView.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numbers>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ProcessState.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/refdata/calendar/CalendarStringUtil.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/calendar/MyCalendarUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"

namespace {

const ui::Color kKqHeaderColor = ui::Color::rgb(109, 163, 213);
// The platform's standard button font size: the weekday row sits 25 points below it.
constexpr double kKqButtonFontSize = 18;
// Six rows of seven days, enough for 31 days starting in the last column (6 + 31 = 37).
constexpr int kKqCellCount = 42;

// Once per process.
std::atomic<bool>& kqDrawnOnce() {
    // Shared by the views of the process, so the first-draw report in draw is made for one view
    // and not once per view.
    static std::atomic<bool> drawn{false};
    // The static initialiser makes the enrolment happen once; the enrolled callback puts the flag
    // back to false, after which the next draw reports again.
    static const bool enrolled = (ProcessState::enroll(typeid(KqCalendarView), [] { drawn = false; }), true);
    (void)enrolled;
    return drawn;
}

// Rebuilds the date from year, month and day, so that time fields, such as the second set in
// touchAtDate, are not carried along.
CFGregorianDate kqDayOf(const CFGregorianDate& d) { return makeCFGregorianDate(d.year, d.month, d.day); }

// The time part is dropped before the addition and again after it, so the result is a plain day.
CFGregorianDate kqAddDays(const CFGregorianDate& d, int days) {
    return kqDayOf(CalendarStringUtil::addDateByCfdate(kqDayOf(d), days));
}

// The distance has no sign, so callers must know the order of the two days themselves. A date that
// cannot be converted gives 0, which reads the same as "same day".
long long kqDaysApart(const CFGregorianDate& a, const CFGregorianDate& b) {
    auto ta = CalendarStringUtil::nsDateForCFGregorianDate(a);
    auto tb = CalendarStringUtil::nsDateForCFGregorianDate(b);
    if (!ta || !tb) return 0;
    return std::llabs(DeviceCalendar::daysBetween(*ta, *tb));
}

// One-digit days are padded with a space, so 5 becomes " 5", and the width measured for centring
// includes that space.
std::string kqDayNumber(int day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", day);
    return buf;
}

ui::Size kqMeasure(const std::string& text, const ui::Font& font) { return ui::TextMetrics::measure(text, font); }

// The point is the top left corner of the text; the rectangle is sized from the same font that
// draws it.
void kqDrawTextAt(ui::GraphicsContext& ctx, const std::string& text, ui::Point at, const ui::Font& font,
                  ui::Color color) {
    ctx.drawText(text, ui::Rect{at, kqMeasure(text, font)}, font, color);
}

// The first fare record of the day ("date" equal to the key); null entries are skipped.
const nlohmann::json* kqRecordOfDay(const nlohmann::json& records, const std::string& key,
                                    const char* requiredField = nullptr) {
    if (!records.is_array()) return nullptr;
    for (const auto& r : records) {
        if (!r.is_object()) continue;
        auto d = r.find("date");
        if (d == r.end() || foundation::values::stringValue(*d) != key) continue;
        // A record whose required field is absent or null is passed over, so a later record of the
        // same day can still supply it.
        if (requiredField) {
            auto f = r.find(requiredField);
            if (f == r.end() || f->is_null()) continue;
        }
        // The pointer leads into the given array, so it must not be kept once that array changes.
        return &r;
    }
    return nullptr;
}

std::string kqRecordText(const nlohmann::json& records, const CFGregorianDate& day, const char* field) {
    // The field is passed as required, so a record that comes back is sure to contain it when it
    // is indexed below.
    const auto* r = kqRecordOfDay(records, CalendarStringUtil::cfGregorianDateToStringYMD(day), field);
    return r ? foundation::values::stringValue((*r)[field]) : std::string();
}

} // namespace

KqCalendarView::KqCalendarView(ui::Rect frame) : ui::View(frame) {
    const Date now = DeviceCalendar::now();
    currentTime_ = now;
    const CFGregorianDate today = kqDayOf(CalendarStringUtil::cfGregorianDateForNSDate(now));
    datumDate_ = today;
    // checkEnabled treats the end date as exclusive, so with these defaults the last day inside
    // the limits is today + 89.
    datumEndDate_ = kqAddDays(today, 90);
    currentMonthDate_ = makeCFGregorianDate(today.year, today.month, 1);
    setBackgroundColor(ui::Color::white());
    // The column width comes from the frame given here; cell geometry and hit testing both use it,
    // so the two must stay in step.
    s_width_ = frame.width() / 7;
    festivalArray_ = nlohmann::json::array();
}

std::shared_ptr<KqCalendarView> KqCalendarView::create(ui::Rect frame) {
    auto view = std::make_shared<KqCalendarView>(frame);
    // This must follow make_shared: setup takes a weak pointer to the view, which needs an owner
    // that does not exist yet inside the constructor.
    view->setup();
    return view;
}

void KqCalendarView::setup() {
    // The recognizers belong to the view, so a strong pointer in their callbacks would keep the
    // view alive through a cycle.
    std::weak_ptr<KqCalendarView> weak = selfAs<KqCalendarView>();
    auto make = [&](bool left) {
        auto g = std::make_shared<ui::SwipeGestureRecognizer>([weak, left](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->handleSwipes(left);
        });
        g->setDirection(left ? ui::SwipeLeft : ui::SwipeRight);
        addGestureRecognizer(g);
        return g;
    };
    leftSwipe_ = make(true);
    rightSwipe_ = make(false);
    // Loading is put on the main queue instead of holding up creation, which is why draw and
    // movePrevNext check whether the festivals are there.
    if (!LunarHelper::isFestivalLoaded()) foundation::Dispatch::mainAsync([] { LunarHelper::loadData(); });
}

std::string KqCalendarView::visibleText() const {
    const CFGregorianDate m = currentMonthDate();
    return CalendarStringUtil::fillIntegers(localized("common_components_calendar_01014", "%d年%d月"),
                                            {m.year, m.month});
}

// ---- atomic state

KqCalendarView::Date KqCalendarView::currentTime() const {
    // The accessors in this section copy under the lock and release it at once. A read followed by
    // a write is therefore two separate steps, not one atomic change.
    std::lock_guard lock(mutex_);
    return currentTime_;
}
void KqCalendarView::setCurrentTime(Date t) {
    std::lock_guard lock(mutex_);
    currentTime_ = t;
}
CFGregorianDate KqCalendarView::datumDate() const {
    std::lock_guard lock(mutex_);
    return datumDate_;
}
void KqCalendarView::setDatumDate(const CFGregorianDate& d) {
    std::lock_guard lock(mutex_);
    datumDate_ = d;
}
CFGregorianDate KqCalendarView::datumEndDate() const {
    std::lock_guard lock(mutex_);
    return datumEndDate_;
}
void KqCalendarView::setDatumEndDate(const CFGregorianDate& d) {
    std::lock_guard lock(mutex_);
    datumEndDate_ = d;
}
CFGregorianDate KqCalendarView::currentMonthDate() const {
    std::lock_guard lock(mutex_);
    return currentMonthDate_;
}
void KqCalendarView::setCurrentMonthDate(const CFGregorianDate& d) {
    std::lock_guard lock(mutex_);
    currentMonthDate_ = d;
}
CFGregorianDate KqCalendarView::currentSelectDate() const {
    std::lock_guard lock(mutex_);
    return currentSelectDate_;
}
void KqCalendarView::setCurrentSelectDate(const CFGregorianDate& d) {
    std::lock_guard lock(mutex_);
    currentSelectDate_ = d;
}
bool KqCalendarView::isShowLoadingView() const {
    std::lock_guard lock(mutex_);
    return isShowLoadingView_;
}
void KqCalendarView::setIsShowLoadingView(bool b) {
    std::lock_guard lock(mutex_);
    isShowLoadingView_ = b;
}

CFGregorianDate KqCalendarView::getCurrentDate() const {
    // "Today" follows currentTime_, which draw refreshes, so the highlighted day moves on with the
    // next drawing pass after midnight.
    return kqDayOf(CalendarStringUtil::cfGregorianDateForNSDate(currentTime()));
}

// ---- day lookups

std::string KqCalendarView::getAirLinePriceByDate(const CFGregorianDate& day) const {
    return kqRecordText(canSelDateArray_, day, "priceDisplay");
}

std::string KqCalendarView::getActivityByDate(const CFGregorianDate& day) const {
    return kqRecordText(canSelDateArray_, day, "activity");
}

std::string KqCalendarView::getMessageByDate(const CFGregorianDate& day) const {
    // The first source that has text wins: fare, festival if enabled, a custom message, then the
    // month name on the first. checkIsThereMessageToShow tests the same sources and must change
    // together with this method.
    if (auto price = getAirLinePriceByDate(day); !price.empty()) return price;
    if (isShowFestivalComment_) {
        auto festival = LunarHelper::festivalByCacheNSDate(CalendarStringUtil::nsDateForCFGregorianDate(day));
        if (!festival.empty()) return festival;
    }
    // Custom messages are stored as the day's text, a colon and the message. One with nothing
    // after the colon is not longer than the prefix and is skipped.
    const std::string prefix = CalendarStringUtil::cfGregorianDateToStringYMD(day) + ":";
    for (const auto& m : messageArray_)
        if (m.size() > prefix.size() && m.compare(0, prefix.size(), prefix) == 0) return m.substr(prefix.size());
    if (day.day == 1) return LunarHelper::getLocalMonthNameByMonth(day.month);
    return {};
}

bool KqCalendarView::checkIsThereMessageToShow(const CFGregorianDate& day) const {
    // The first of the month counts without a lookup because getMessageByDate falls back to the
    // month name there.
    if (!getAirLinePriceByDate(day).empty() || day.day == 1) return true;
    if (isShowFestivalComment_ && checkIsFestivalWithDrawDate(day)) return true;
    const std::string prefix = CalendarStringUtil::cfGregorianDateToStringYMD(day) + ":";
    for (const auto& m : messageArray_)
        if (m.size() > prefix.size() && m.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

bool KqCalendarView::checkIsFestivalWithDrawDate(const CFGregorianDate& day) const {
    return !LunarHelper::festivalByCacheNSDate(CalendarStringUtil::nsDateForCFGregorianDate(day)).empty();
}

bool KqCalendarView::checkEnabled(const CFGregorianDate& datum, const CFGregorianDate& day,
                                  const std::string& message) const {
    // An empty or unloaded fare list counts as no fares, so the fare test at the end is skipped
    // and the date limits alone decide.
    const bool faresLoaded = isCalendarDataLoaded_ && canSelDateArray_.is_array() && !canSelDateArray_.empty();
    const CFGregorianDate end = datumEndDate();
    // compareByYMD gives 1 when its first day is the earlier one and -1 when it is the later one,
    // so "not 1" lets the start day itself through.
    const bool notBeforeStart = MyCalendarUtil::compareByYMD(day, datum) != 1;
    // An end year of 0 means there is no end. Otherwise the day must be strictly earlier: with an
    // end of 10 May, 9 May passes and 10 May does not.
    const bool beforeEnd = end.year == 0 || MyCalendarUtil::compareByYMD(day, end) == 1;
    bool allowed = true;
    // Mode 1 checks the dates, and loaded fares lift its end limit. Mode 2 asks only for a
    // message, and mode 3 wants both the date range and a message. Other values set no limit of
    // their own.
    switch (model_) {
    case 1: allowed = notBeforeStart && (faresLoaded || beforeEnd); break;
    case 2: allowed = !message.empty(); break;
    case 3: allowed = notBeforeStart && beforeEnd && !message.empty(); break;
    default: break;
    }
    // A day already refused stays refused; fares can narrow the choice but not widen it.
    if (!allowed || !faresLoaded) return allowed;
    // With fares present only a priced day may be chosen: "-1" or a null price means none.
    const auto* record = kqRecordOfDay(canSelDateArray_, CalendarStringUtil::cfGregorianDateToStringYMD(day));
    // Once fares are loaded, a day without a record is closed. A record that has no price field at
    // all leaves its day open, unlike one whose price is null.
    if (!record) return false;
    auto price = record->find("price");
    if (price == record->end()) return true;
    if (price->is_null()) return false;
    return foundation::values::doubleValue(*price) != -1;
}

bool KqCalendarView::checkSlectedWithDrawDate(const CFGregorianDate& day) const {
    // Until both ends of a range exist, range mode falls back to comparing with the single
    // selected date.
    if (currentType_ == 2 && selectedFromDate_ && selectedToDate_) {
        // The two ends are tested for equality first because the comparison below is strict and
        // would leave them out.
        if (MyCalendarUtil::isEquals(day, selectedFromDate_->nowDate) ||
            MyCalendarUtil::isEquals(day, selectedToDate_->nowDate))
            return true;
        return MyCalendarUtil::compareByYMD(selectedFromDate_->nowDate, day) == 1 &&
               MyCalendarUtil::compareByYMD(day, selectedToDate_->nowDate) == 1;
    }
    return MyCalendarUtil::isEquals(day, currentSelectDate());
}

// ---- festival and activity list

const nlohmann::json& KqCalendarView::getActiveInfoInMonthDate(const CFGregorianDate& month) {
    // The list is a member that is rebuilt on each call, so the returned reference shows the new
    // month after the next call.
    festivalArray_ = nlohmann::json::array();
    // Positions start at 1 and cover the whole grid, so festivals on the visible days of
    // neighbouring months are listed too.
    for (int i = 1; i <= kKqCellCount; ++i) {
        const CFGregorianDate day = MyCalendarUtil::getCFGregorianDateByMonth(month, i);
        const std::string festival =
            LunarHelper::festivalByCacheNSDate(CalendarStringUtil::nsDateForCFGregorianDate(day));
        const std::string activity = getActivityByDate(day);
        if (festival.empty() && activity.empty()) continue;
        nlohmann::json record;
        record["date"] = CalendarStringUtil::fillIntegers(localized("common_components_calendar_01013", "%i年%i月%i日"),
                                                          {day.year, day.month, day.day});
        if (!festival.empty()) record["festival"] = festival;
        if (!activity.empty()) record["activity"] = activity;
        festivalArray_.push_back(std::move(record));
    }
    return festivalArray_;
}

void KqCalendarView::returnCurrentMonthFestivals() {
    auto d = delegate_.lock();
    // Without a delegate the list is not rebuilt, so festivalArray_ keeps what it held before.
    if (!d) return;
    const CFGregorianDate month = currentMonthDate();
    // Must run before the call below, which hands over the member filled here.
    getActiveInfoInMonthDate(month);
    d->beforeMonthChange(*this, month, festivalArray_);
}

// ---- cells

void KqCalendarView::setAllCalDayDate() {
    // Assigning fresh cells clears leftovers such as an old message or selection before fillCell
    // writes the new values.
    allCalDayArray_.assign(kKqCellCount, CalendarDay{});
    for (int i = 0; i < kKqCellCount; ++i) fillCell(allCalDayArray_[static_cast<std::size_t>(i)], i);
}

// Index 9 lies in column 9 % 7 = 2 and row 9 / 7 = 1, so its cell starts at two column widths and
// one row below kGridTop. The day lookup counts from 1, hence index + 1.
void KqCalendarView::fillCell(CalendarDay& cell, int index) const {
    const double x = (index % 7) * s_width_;
    const double y = kGridTop + kRowHeight * (index / 7);
    cell.frame = {x, y, s_width_, kRowHeight};
    cell.nowDate = kqDayOf(MyCalendarUtil::getCFGregorianDateByMonth(currentMonthDate(), index + 1));
    std::string text = getMessageByDate(cell.nowDate);
    // This uses the full text, before it is shortened or cleared below. A message too wide to show
    // therefore still enables its day in modes 2 and 3.
    cell.enabled = checkEnabled(datumDate(), cell.nowDate, text);
    cell.isFestival = checkIsFestivalWithDrawDate(cell.nowDate);
    if (cell.isFestival) cell.festivalPoint = {x + s_width_ / 2, y + 6};

    const std::string number = kqDayNumber(cell.nowDate.day);
    cell.dateFont = ui::Font::boldSystem(12);
    const double numberWidth = kqMeasure(number, cell.dateFont).width;
    // The number moves up four points when a line of text will stand beneath it.
    cell.datePoint = {x + (s_width_ - numberWidth) / 2, y + (checkIsThereMessageToShow(cell.nowDate) ? 8 : 12)};

    if (!text.empty()) {
        // Leaves three points free on either side of the centred text.
        const double room = s_width_ - 6;
        // Goes down one point at a time and stops at size 5, so the result may still be too wide
        // and has to be measured again.
        auto fit = [&](double from) {
            double size = from;
            while (kqMeasure(text, ui::Font::system(size)).width > room && size > 5) size -= 1;
            return size;
        };
        double size = fit(11);
        // Too wide even at size 5: text of more than four characters is cut to four plus "..", and
        // refitted from size 9. Shorter text is dropped, because cutting it would gain nothing.
        if (kqMeasure(text, ui::Font::system(size)).width > room) {
            // Splitting into characters, not bytes, keeps multi-byte text such as Chinese whole
            // when it is cut.
            auto chars = ui::TextMetrics::characters(text);
            if (chars.size() > 4) {
                text = chars[0] + chars[1] + chars[2] + chars[3] + "..";
                size = fit(9);
            } else {
                text.clear();
            }
        }
        cell.msgFont = ui::Font::system(size);
        // The height at size 11 is used whatever size was chosen, so shrunken messages start at
        // the same level as full-size ones.
        const double h11 = kqMeasure(text, ui::Font::system(11)).height;
        cell.msgPoint = {x + (s_width_ - kqMeasure(text, cell.msgFont).width) / 2, y + kRowHeight - h11 - 2};
    }
    cell.message = text;
}

// ---- drawing


void KqCalendarView::didMoveToWindow() {
    // Does nothing when the view is taken out of its window.
    if (window()) reDrawCalendarView();
}

void KqCalendarView::reDrawCalendarView() {
    std::weak_ptr<KqCalendarView> weak = selfAs<KqCalendarView>();
    // The work is posted to the main queue, so the drawing flags are changed there and the caller
    // returns before anything is drawn.
    foundation::Dispatch::mainAsync([weak] {
        auto s = weak.lock();
        if (!s) return;
        s->setNeedsDisplay();
        if (s->displayPending_) return;
        s->displayPending_ = true;
        // One display pass per turn of the loop, however many redraws were asked.
        foundation::Dispatch::mainAsync([weak] {
            if (auto v = weak.lock()) v->display();
        });
    });
}

void KqCalendarView::display() {
    // Cleared before drawing, so a redraw requested during the pass can queue another one.
    displayPending_ = false;
    ui::GraphicsContext ctx;
    draw(ctx, bounds());
    // The picture is replaced after the whole pass has run, so shown_ does not hold a half-drawn
    // month.
    shown_ = std::move(ctx);
}

void KqCalendarView::draw(ui::GraphicsContext& ctx, ui::Rect /*rect*/) {
    // Must come before the cells are drawn, since they find today through currentTime_.
    setCurrentTime(DeviceCalendar::now());
    drawTopGradientBar(ctx);
    drawTopBarWords(ctx);
    // exchange returns the old value, so the report runs on the first draw and later draws skip
    // it.
    if (!kqDrawnOnce().exchange(true)) {
        const CFGregorianDate month = currentMonthDate();
        // Counts the weeks the month really touches. With 31 days starting in column 6 it is (31 +
        // 6 - 2) / 7 + 1 = 6 rows; with 28 days starting in column 1 it is 27 / 7 + 1 = 4.
        const int rows = (MyCalendarUtil::getDayCountOfaMonth(month) + MyCalendarUtil::getMonthWeekday(month) - 2) / 7 + 1;
        tellMonthChanged(rows * kRowHeight + kGridTop);
        if (LunarHelper::isFestivalLoaded()) {
            returnCurrentMonthFestivals();
        } else {
            std::weak_ptr<KqCalendarView> weak = selfAs<KqCalendarView>();
            // Festivals are not loaded yet, so the report waits for a later turn of the main
            // queue.
            foundation::Dispatch::mainAsync([weak] {
                if (auto s = weak.lock()) s->returnCurrentMonthFestivals();
            });
        }
    }
    try {
        drawMonthDateWords(ctx);
    } catch (const std::exception&) {
        // A cell that cannot be drawn ends the pass; the header stays.
    }
    if (isShowComment_) drawCommentCalDay(ctx);
    // The flag is used up by one pass: the dial shown by moveMonth disappears once the new month
    // is drawn.
    if (isShowLoadingView()) {
        setIsShowLoadingView(false);
        ProgressIndicator::hideDialWithView(selfAs<KqCalendarView>());
    }
    // Sent after the cell drawing even when that ended early with an exception, because the
    // exception is caught above.
    if (auto d = delegate_.lock()) d->calendarDidDraw();
}

void KqCalendarView::drawTopGradientBar(ui::GraphicsContext& ctx) const {
    const double w = bounds().width();
    ctx.setStrokeColor(kKqHeaderColor);
    ctx.setLineWidth(0.8);
    ctx.strokeRect({3, 4, w - 6, 30});
    auto line = [&](ui::Point a, ui::Point b) {
        ctx.moveTo(a);
        ctx.lineTo(b);
        ctx.strokePath();
    };
    // The dividers stand 43 points from the edges, just outside the 40-point strips that
    // touchesBegan treats as the arrow buttons.
    line({43, 4}, {43, 34});
    line({w - 43, 4}, {w - 43, 34});
    line({13, 19}, {33, 19});
    line({13, 19}, {23, 9});
    line({13, 19}, {23, 29});
    line({w - 13, 19}, {w - 33, 19});
    line({w - 13, 19}, {w - 23, 9});
    line({w - 13, 19}, {w - 23, 29});
    const std::string title = visibleText();
    const ui::Font font = ui::Font::system(18);
    kqDrawTextAt(ctx, title, {(w - kqMeasure(title, font).width) / 2, 7}, font, kKqHeaderColor);
    // Puts the colours back to black so the header's blue does not leak into later drawing on the
    // same context.
    ctx.setStrokeColor(ui::Color::black());
    ctx.setFillColor(ui::Color::black());
}

void KqCalendarView::drawTopBarWords(ui::GraphicsContext& ctx) const {
    // The order is that of the columns, Monday to Sunday, although Sunday has the lowest key
    // number.
    static const char* const keys[7][2] = {
        {"trip_flights_controller_03003", "周一"}, {"trip_flights_controller_03004", "周二"},
        {"trip_flights_controller_03005", "周三"}, {"trip_flights_controller_03006", "周四"},
        {"trip_flights_controller_03007", "周五"}, {"trip_flights_controller_03008", "周六"},
        {"trip_flights_controller_03002", "周日"}};
    const std::string lang = InternationalUtil::userLanguage();
    const ui::Font font = ui::Font::boldSystem(lang == "en" || lang == "ja" ? 8 : 12);
    // 18 + 25 places the row at y = 43, below the header box that ends at 34.
    const double y = kKqButtonFontSize + 25;
    for (int k = 0; k < 7; ++k) {
        const std::string name = localized(keys[k][0], keys[k][1]);
        kqDrawTextAt(ctx, name, {k * s_width_ + (45 - kqMeasure(name, font).width) / 2, y}, font, ui::Color::black());
    }
}

void KqCalendarView::drawMonthDateWords(ui::GraphicsContext& ctx) {
    // The cells are kept between passes. New fares, messages or limits show up only after
    // setAllCalDayDate has run again.
    if (allCalDayArray_.empty()) setAllCalDayDate();
    for (auto& cell : allCalDayArray_) {
        cell.selected = checkSlectedWithDrawDate(cell.nowDate);
        // Cells outlive a pass, so a day that is no longer selected must lose its earlier image
        // and colour here.
        cell.bakImage.reset();
        cell.backgroundColor.reset();
        // Range cells get no background colour of their own, which affects the order of colours in
        // drawDateCell.
        if (cell.selected && currentType_ == 2) {
            resetSelectedDayBackImage(cell);
        } else if (cell.selected) {
            cell.bakImage = images_.raidoSelectedImage;
            cell.backgroundColor = colors_.radioSelectedDateColor;
        }
        drawDateCell(ctx, cell);
    }
}

void KqCalendarView::drawDateCell(ui::GraphicsContext& ctx, const CalendarDay& cell) const {
    const bool today = MyCalendarUtil::isEquals(cell.nowDate, getCurrentDate());
    ui::Color fill = colors_.normalDateColor;
    ui::Color text = ui::Color::white();
    if (cell.enabled) {
        // The cell's own colour comes first, so a single selected day hides the today colour. In a
        // range backgroundColor is empty, so today keeps its colour even when it is selected.
        fill = cell.backgroundColor ? *cell.backgroundColor
               : today              ? colors_.nowDateColor
               : cell.selected      ? colors_.radioSelectedDateColor
                                    : colors_.normalDateColor;
    } else if (today) {
        // Today keeps its colour and white text even when it cannot be chosen; other disabled days
        // get black text.
        fill = colors_.nowDateColor;
    } else {
        fill = colors_.unEnabledDateColor;
        text = ui::Color::black();
    }
    ctx.setFillColor(fill);
    // Half a point off each side leaves a one-point gap between neighbouring cells, which serves
    // as the grid line.
    ctx.fillRect(cell.frame.insetBy(0.5, 0.5));
    if (cell.isFestival) {
        ctx.setFillColor(cell.enabled ? colors_.enableFestivalColor : colors_.unenableFestivalColor);
        ctx.addArc(cell.festivalPoint, 2, 0, 2 * std::numbers::pi, true);
        ctx.fillPath();
    }
    kqDrawTextAt(ctx, kqDayNumber(cell.nowDate.day), cell.datePoint, cell.dateFont, text);
    if (!cell.message.empty()) kqDrawTextAt(ctx, cell.message, cell.msgPoint, cell.msgFont, text);
}

void KqCalendarView::drawCommentCalDay(ui::GraphicsContext& ctx) const {
    // A missing image means the bubble is hidden; the touch handlers reset it for that purpose
    // when a touch ends or leaves the grid.
    if (!commentCalDay_ || !commentCalDay_->bakImage) return;
    const ui::Rect f = commentCalDay_->frame;
    ctx.drawImage(commentCalDay_->bakImage->name(), f);
    const CFGregorianDate day = commentCalDay_->nowDate;
    const std::string number = kqDayNumber(day.day);
    const ui::Font numberFont = ui::Font::boldSystem(30);
    double x = f.x() + f.width() / 2 - kqMeasure(number, numberFont).width / 2;
    const int weekday = MyCalendarUtil::getDateWeekDay(day);
    // Moves the number 10 points inwards for the outer columns, matching the left and right bubble
    // images chosen in touchAtComment.
    if (weekday == 7) x -= 10;
    if (weekday == 1) x += 10;
    const double y = f.y() + 25;
    const std::string month = LunarHelper::getLocalMonthNameByMonth(day.month);
    const ui::Font monthFont = ui::Font::boldSystem(15);
    // The month name ends seven points below the top of the number, whatever its own height.
    kqDrawTextAt(ctx, month, {x - 10, y - kqMeasure(month, monthFont).height + 7}, monthFont, ui::Color::red());
    kqDrawTextAt(ctx, number, {x, y}, numberFont, ui::Color::red());
}

void KqCalendarView::drawPrevButton(ui::GraphicsContext& ctx, ui::Point p) {
    if (images_.prevImage) ctx.drawImage(images_.prevImage->name(), {p.x, p.y, 15, 15});
}

void KqCalendarView::drawNextButton(ui::GraphicsContext& ctx, ui::Point p) {
    if (images_.nextImage) ctx.drawImage(images_.nextImage->name(), {p.x, p.y, 15, 15});
}

// ---- selection

void KqCalendarView::initSelectedDateArray(const std::string& startDate, const std::string& endDate) {
    if (startDate.empty() || endDate.empty()) return;
    // Equal dates set the single selection and leave the range ends as they were.
    if (startDate == endDate) {
        setCurrentSelectDate(kqDayOf(CalendarStringUtil::stringDateToCFGregorianDate(startDate)));
        return;
    }
    CFGregorianDate a = kqDayOf(CalendarStringUtil::stringDateToCFGregorianDate(startDate));
    CFGregorianDate b = kqDayOf(CalendarStringUtil::stringDateToCFGregorianDate(endDate));
    // -1 means a is the later day, so the ends are swapped; the range tests rely on from not being
    // after to.
    if (MyCalendarUtil::compareByYMD(a, b) == -1) std::swap(a, b);
    selectedFromDate_ = getCellCalendarDay(a);
    selectedToDate_ = getCellCalendarDay(b);
}

// Builds a cell that stands apart from the grid: it has no frame or points and serves as a range
// end. Its selected flag copies enabled.
std::shared_ptr<CalendarDay> KqCalendarView::getCellCalendarDay(const CFGregorianDate& day) const {
    auto cell = std::make_shared<CalendarDay>();
    cell->nowDate = kqDayOf(day);
    cell->message = getMessageByDate(cell->nowDate);
    cell->enabled = cell->selected = checkEnabled(datumDate(), cell->nowDate, cell->message);
    return cell;
}

void KqCalendarView::resetSelectedDayBackImage(CalendarDay& cell) const {
    if (!selectedFromDate_ || !selectedToDate_) return;
    if (!cell.enabled) {
        cell.bakImage = images_.unEnabledImage;
        return;
    }
    // The images follow the distance from the start. For the 10th to the 13th, g is 3: the 10th
    // gets from, the 11th left, the 12th right and the 13th to. With g = 2 the single inner day
    // gets the middle image.
    const long long g = kqDaysApart(selectedFromDate_->nowDate, selectedToDate_->nowDate);
    // This distance has no sign, so a day before the start would look like one after it. The
    // caller must pass selected cells only.
    const long long v = kqDaysApart(cell.nowDate, selectedFromDate_->nowDate);
    // Tested first, so a range of one day, where g is also 0, gets the from image.
    if (v == 0) cell.bakImage = images_.checkBoxSelectedImage_from;
    else if (v == g) cell.bakImage = images_.checkBoxSelectedImage_to;
    else if (v == 1 && g == 2) cell.bakImage = images_.checkBoxSelectedImage_middle;
    else if (v == 1) cell.bakImage = images_.checkBoxSelectedImage_left;
    else if (v == g - 1) cell.bakImage = images_.checkBoxSelectedImage_right;
    else cell.bakImage = images_.checkBoxSelectedImage_common;
}

bool KqCalendarView::inGrid(ui::Point p) const {
    return p.x >= 0 && p.x < bounds().width() && p.y >= kGridTop && p.y < kCalHeight;
}

CFGregorianDate KqCalendarView::dayAtPoint(ui::Point p) const {
    // getDateByPoint counts from the top of the grid, so the header height is taken off first;
    // anchorAtCellOf adds it back.
    return kqDayOf(MyCalendarUtil::getDateByPoint({p.x, p.y - kGridTop}, currentMonthDate(), s_width_, kRowHeight));
}

ui::Point KqCalendarView::anchorAtCellOf(const CFGregorianDate& day) const {
    const ui::Rect r = MyCalendarUtil::getFrameByMonth(currentMonthDate(), day, s_width_, kRowHeight);
    // Five points inside the corner, so that dayAtPoint finds this same cell again and not its
    // neighbour.
    return {r.x() + 5, r.y() + kGridTop + 5};
}

void KqCalendarView::touchAtDate(ui::Point p) {
    const CFGregorianDate day = dayAtPoint(p);
    // A day that cannot be chosen leaves the selection, the delegate and the redraw flag
    // untouched.
    if (!checkEnabled(datumDate(), day, getMessageByDate(day))) return;
    CFGregorianDate chosen = day;
    chosen.second = 1;
    setCurrentSelectDate(chosen);
    const CFGregorianDate month = currentMonthDate();
    // A tap on a day of a neighbouring month also turns the page; during a drag it does not, or
    // the month would change under the finger.
    if (!isMoveTouch_ && (day.year != month.year || day.month != month.month)) {
        // Cleared so that moveMonth shows no dial for this page turn.
        setIsShowLoadingView(false);
        // The grid ends with early days of the next month, at most 42 - 28 = 14, and begins with
        // the last days of the previous one. A day below 21 therefore belongs to the next month.
        if (day.day < 21) moveNextMonth();
        else movePrevMonth();
    }
    if (auto d = delegate_.lock()) d->selectDateChanged(chosen);
    isReDrawView_ = true;
}

void KqCalendarView::touchAtDates(ui::Point anchor, ui::Point end) {
    if (end.x >= bounds().width()) end.x = bounds().width() - 5;
    if (end.y >= kCalHeight) end.y = kCalHeight - 5;
    const CFGregorianDate datum = datumDate();
    CFGregorianDate startDay = dayAtPoint(anchor);
    CFGregorianDate endDay = dayAtPoint(end);
    // An end that cannot be chosen is replaced by the start of the allowed period.
    if (!checkEnabled(datum, startDay, {})) startDay = kqDayOf(datum);
    if (!checkEnabled(datum, endDay, {})) endDay = kqDayOf(datum);
    const int order = MyCalendarUtil::compareByYMD(startDay, endDay);
    // Part of the range lies outside the visible month, so the far end cannot be read from an
    // anchor point. Just the dragged end is replaced: the start if lastDateSelected_ is set,
    // otherwise the end.
    if (removeCurrentSelectedDate_) {
        (lastDateSelected_ ? selectedFromDate_ : selectedToDate_) = getCellCalendarDay(endDay);
    } else {
        // Dragging backwards gives -1, and the two days change places so that from stays the
        // earlier one.
        selectedFromDate_ = getCellCalendarDay(order == -1 ? endDay : startDay);
        selectedToDate_ = getCellCalendarDay(order == -1 ? startDay : endDay);
    }
    // The limit is a distance: 3 allows the 7th to the 10th. Values below 1 mean no limit.
    if (maxCurrentNum_ >= 1 && selectedFromDate_ && selectedToDate_ &&
        kqDaysApart(selectedFromDate_->nowDate, selectedToDate_->nowDate) > maxCurrentNum_) {
        // The day under the finger stays and the anchored end follows. With a limit of 3, dragging
        // from the 1st to the 10th leaves the 7th to the 10th.
        if (order == -1) selectedToDate_ = getCellCalendarDay(kqAddDays(selectedFromDate_->nowDate, maxCurrentNum_));
        else if (order == 1) selectedFromDate_ = getCellCalendarDay(kqAddDays(selectedToDate_->nowDate, -maxCurrentNum_));
        else selectedFromDate_ = getCellCalendarDay(selectedToDate_->nowDate);
    }
    isReDrawView_ = true;
}

void KqCalendarView::checkMinCurrentNum() {
    // A minimum below 2 is met by a single day already. With a minimum of 3, a range starting and
    // ending on the 10th is extended to the 12th, which makes three days counting both ends.
    if (!selectedFromDate_ || !selectedToDate_ || minCurrentNum_ < 2) return;
    if (kqDaysApart(selectedFromDate_->nowDate, selectedToDate_->nowDate) < minCurrentNum_)
        selectedToDate_ = getCellCalendarDay(kqAddDays(selectedFromDate_->nowDate, minCurrentNum_ - 1));
    isReDrawView_ = true;
}

void KqCalendarView::initCommentCalDay() { commentCalDay_ = std::make_shared<CalendarDay>(); }

void KqCalendarView::touchAtComment(ui::Point p) {
    if (!commentCalDay_) initCommentCalDay();
    const CFGregorianDate day = dayAtPoint(p);
    // Over a day that cannot be chosen the bubble stays where it was.
    if (!checkEnabled(datumDate(), day, getMessageByDate(day))) return;
    const ui::Rect cell = MyCalendarUtil::getFrameByMonth(currentMonthDate(), day, s_width_, kRowHeight).offsetBy(0, kGridTop);
    // The bubble reaches 40 points beyond the cell on both sides and starts 80 points above it, so
    // the finger does not cover the number.
    commentCalDay_->frame = {cell.x() - 40, cell.y() - 80, cell.width() + 80, 120};
    const int weekday = MyCalendarUtil::getDateWeekDay(day);
    // The outer columns have images of their own; drawCommentCalDay shifts its text for the same
    // two weekdays.
    commentCalDay_->bakImage = weekday == 1   ? images_.commentLeftImage
                               : weekday == 7 ? images_.commentRightImage
                                              : images_.commentCenterImage;
    commentCalDay_->nowDate = day;
    isReDrawView_ = true;
}

// ---- touches

void KqCalendarView::touchesBegan(const ui::Touches& touches) {
    if (touches.empty()) return;
    const ui::Point p = touches.front().locationInView(this);
    isMoveTouch_ = false;
    isReDrawView_ = false;
    // The arrow strips are handled first and return, so they do not start a selection. The flag is
    // set before the move because moveMonth reads it to show the dial.
    if (p.x < 40 && p.y < kGridTop) {
        setIsShowLoadingView(true);
        movePrevMonth();
        return;
    }
    if (p.x > bounds().width() - 40 && p.y < kGridTop) {
        setIsShowLoadingView(true);
        moveNextMonth();
        return;
    }
    if (p.y <= kGridTop) return;
    if (currentType_ == 2) {
        // With a range present, pressing one of its ends picks that end up and anchors the drag at
        // the other; pressing elsewhere begins a new range.
        if (selectedFromDate_ && selectedToDate_) {
            const CFGregorianDate day = dayAtPoint(p);
            lastDateSelected_ = false;
            if (MyCalendarUtil::isEquals(day, selectedFromDate_->nowDate)) {
                // A drag from the range start moves the start: the anchor is the other end.
                if (removeCurrentSelectedDate_) {
                    startTouchPoint_ = tempEndTouchPoint_;
                    lastDateSelected_ = true;
                } else {
                    startTouchPoint_ = anchorAtCellOf(selectedToDate_->nowDate);
                }
            } else if (MyCalendarUtil::isEquals(day, selectedToDate_->nowDate)) {
                // When the range began in an earlier month, refreshCalendarByMonth has already put
                // the anchor into the first cell, so it is left alone here.
                if (!removeCurrentSelectedDate_) startTouchPoint_ = anchorAtCellOf(selectedFromDate_->nowDate);
            } else {
                // A new range replaces both ends, so the mode that moves a single end must be
                // switched off.
                removeCurrentSelectedDate_ = false;
                startTouchPoint_ = p;
            }
        } else {
            startTouchPoint_ = p;
        }
        // The pointers may be null and belong to the view; the next drag step replaces the
        // objects, so a delegate should not keep them.
        if (auto d = delegate_.lock()) d->startTouchSelect(selectedFromDate_.get(), selectedToDate_.get());
    }
    // In single mode a press selects nothing yet; the day is chosen when the finger moves or
    // lifts.
    if (isShowComment_) touchAtComment(p);
    if (isReDrawView_) reDrawCalendarView();
}

void KqCalendarView::touchesMoved(const ui::Touches& touches) {
    if (touches.empty()) return;
    const ui::Point p = touches.front().locationInView(this);
    isMoveTouch_ = true;
    isReDrawView_ = false;
    // Leaving the grid ends the drag step: the minimum length is applied and the bubble hidden.
    if (!inGrid(p)) {
        checkMinCurrentNum();
        if (isShowComment_) {
            if (commentCalDay_) commentCalDay_->bakImage.reset();
            reDrawCalendarView();
        }
        return;
    }
    // The touch began in the header, so the first point inside the grid becomes the anchor.
    if (startTouchPoint_.y < kGridTop) {
        startTouchPoint_ = p;
        return;
    }
    if (currentType_ == 2) {
        endTouchPoint_ = p;
        touchAtDates(startTouchPoint_, p);
    } else {
        touchAtDate(p);
    }
    if (isShowComment_) touchAtComment(p);
    if (auto d = delegate_.lock()) d->moveTouchSelect(selectedFromDate_.get(), selectedToDate_.get());
    if (isReDrawView_) reDrawCalendarView();
}

void KqCalendarView::touchesEnded(const ui::Touches& touches) {
    if (touches.empty()) return;
    const ui::Point p = touches.front().locationInView(this);
    // Lifting the finger outside the grid sends no final selection to the delegate.
    if (!inGrid(p)) return;
    if (isShowComment_ && commentCalDay_) commentCalDay_->bakImage.reset();
    // Must be cleared before touchAtDate, so that lifting the finger on a day of a neighbouring
    // month turns the page even after a drag.
    isMoveTouch_ = false;
    isReDrawView_ = false;
    if (currentType_ == 2) {
        endTouchPoint_ = p;
        touchAtDates(startTouchPoint_, p);
        // The minimum is applied before the delegate is told, so it receives the final range.
        checkMinCurrentNum();
        if (auto d = delegate_.lock()) {
            d->selectDateArrayChanged(selectedFromDate_.get(), selectedToDate_.get());
            d->endTouchSelect(selectedFromDate_.get(), selectedToDate_.get());
        }
    } else {
        touchAtDate(p);
    }
    if (isReDrawView_) reDrawCalendarView();
}

// ---- months

void KqCalendarView::handleSwipes(bool left) {
    setIsShowLoadingView(true);
    // Swiping left brings the next month, as when turning a page.
    if (left) moveNextMonth();
    else movePrevMonth();
}

void KqCalendarView::movePrevMonth() { moveMonth(-1); }
void KqCalendarView::moveNextMonth() { moveMonth(1); }

void KqCalendarView::moveMonth(int step) {
    const CFGregorianDate month = currentMonthDate();
    // isShowAllDate_ lifts the limits on paging; whether a day can be chosen is still decided by
    // checkEnabled.
    if (!isShowAllDate_) {
        const CFGregorianDate datum = datumDate();
        if (datum.year != 0) {
            const CFGregorianDate target = MyCalendarUtil::add(makeCFGregorianDate(month.year, month.month, 1),
                                                               MyCalendarUtil::Month, step);
            // Whole months are compared, so the months holding the first and the end date can both
            // be opened. With limits of 20 May and 18 August, paging runs from May to August.
            if (step < 0 && MyCalendarUtil::compareByYM(target, datum) == 1) return;
            const CFGregorianDate end = datumEndDate();
            if (step > 0 && end.year != 0 && MyCalendarUtil::compareByYM(target, end) == -1) return;
        } else {
            // Without a start date the outermost cell in the direction of travel decides: if it
            // cannot be chosen, the page does not turn.
            const CFGregorianDate edge = MyCalendarUtil::getCFGregorianDateByMonth(month, step < 0 ? 1 : kKqCellCount);
            if (!checkEnabled(datum, kqDayOf(edge), {})) return;
        }
    }
    if (isShowLoadingView()) ProgressIndicator::showDialWithView(selfAs<KqCalendarView>());
    // Through a background queue and back, so that the dial shows before the month is built.
    std::weak_ptr<KqCalendarView> weak = selfAs<KqCalendarView>();
    foundation::Dispatch::globalAsync([weak, step] {
        foundation::Dispatch::mainAsync([weak, step] {
            auto s = weak.lock();
            if (!s) return;
            // The month is read again because another queued move may have changed it since the
            // request.
            const CFGregorianDate m = s->currentMonthDate();
            // The step starts from the first of the month, a day that exists in the target month
            // too; the 31st may not.
            s->setCurrentMonthDate(MyCalendarUtil::add(makeCFGregorianDate(m.year, m.month, 1), MyCalendarUtil::Month, step));
            s->movePrevNext(step);
        });
    });
}

void KqCalendarView::movePrevNext(int offset) {
    // Without the festival table the refresh is queued on the main queue, behind work already
    // waiting there.
    if (LunarHelper::isFestivalLoaded()) {
        refreshCalendarByMonth(offset);
        return;
    }
    std::weak_ptr<KqCalendarView> weak = selfAs<KqCalendarView>();
    foundation::Dispatch::mainAsync([weak, offset] {
        if (auto s = weak.lock()) s->refreshCalendarByMonth(offset);
    });
}

void KqCalendarView::refreshCalendarByMonth(int /*offset*/) {
    // Must come first: the range checks below read the first and last cell of the new month.
    setAllCalDayDate();
    returnCurrentMonthFestivals();
    removeCurrentSelectedDate_ = false;
    lastDateSelected_ = false;
    if (currentType_ == 2 && selectedFromDate_ && selectedToDate_) {
        const CFGregorianDate first = allCalDayArray_.front().nowDate;
        const CFGregorianDate last = allCalDayArray_.back().nowDate;
        // The first cell is selected but is not the start, so the start lies before this grid.
        if (checkSlectedWithDrawDate(first) && !MyCalendarUtil::isEquals(first, selectedFromDate_->nowDate)) {
            // The range began in an earlier month: a drag from its end moves only the end.
            startTouchPoint_ = {5, 70};
            removeCurrentSelectedDate_ = true;
        } else if (checkSlectedWithDrawDate(last) && !MyCalendarUtil::isEquals(last, selectedToDate_->nowDate)) {
            // The mirror case: the range runs on past the last cell, so that cell serves as anchor
            // and a drag from the start moves only the start. A range that overruns both sides is
            // handled by the branch above.
            tempEndTouchPoint_ = {bounds().width() - 5, kCalHeight - 5};
            removeCurrentSelectedDate_ = true;
            lastDateSelected_ = true;
        }
    }
    reDrawCalendarView();
    ui::Rect f = frame();
    f.size.height = kCalHeight;
    setFrame(f);
    // After a page turn the full grid height is reported, while the first draw reports the height
    // of the rows the month needs.
    tellMonthChanged(kCalHeight);
}

void KqCalendarView::tellMonthChanged(double height) {
    if (auto d = delegate_.lock()) d->monthChanged(currentMonthDate(), frame().origin, height);
}
