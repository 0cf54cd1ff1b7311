/*
 * Turns a month into a grid of reusable cells and keeps the chosen day, the shown month and those
 * cells in step. A new date or month goes through setCalMonth, which empties the grid into a pool
 * and asks for layout; layoutSubviews then rebuilds it through layoutGridCells and placeCell. The
 * data source may supply the cells and the delegate sets their status and texts, after which the
 * view maps the status to a colour. Taps update the selection in place, while header buttons and
 * swipes ask the delegate before the month moves.
 */
#include "classes/refdata/calendar/ZQCalendarView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/calendar/CalendarDateUtil.h"
#include "classes/refdata/calendar/CalendarStringUtil.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace {

const char* const kGridIdentifierFallback = "BaseCalendarGridView";

// A month earlier than another, by year then month.
bool calendarMonthBefore(int y1, int m1, int y2, int m2) { return y1 != y2 ? y1 < y2 : m1 < m2; }

class PushTransition : public ui::LayerAnimation {};

} // namespace

ZQCalendarView::ZQCalendarView(ui::Rect frame)
    : ui::View(frame), date_(DeviceCalendar::now()), selectedDay_(date_), calMonth_(date_) {}

// Runs awakeFromNib only after a shared_ptr owns the view, because it calls shared_from_this and
// could not run from the constructor. A view made by the constructor alone has no header, hint or
// grid subviews.
std::shared_ptr<ZQCalendarView> ZQCalendarView::viewFromNib() {
    auto view = std::make_shared<ZQCalendarView>();
    const double w = view->bounds().width();
    view->headerView_ = std::make_shared<ui::View>(ui::Rect{0, 0, w, 30});
    view->weekHintView_ = std::make_shared<ui::View>(ui::Rect{0, 30, w, 20});
    for (int tag = 1; tag <= 7; ++tag) {
        // Labels step by 45, a cell's width of 44 plus the gap of 1 in getFrameForRow, so tag 3
        // starts at x 90 above column 2.
        auto label = std::make_shared<ui::Label>(ui::Rect{(tag - 1) * 45.0, 0, 44, 20});
        label->setTag(tag);
        label->setTextAlignment(ui::TextAlignment::Center);
        view->weekHintView_->addSubview(label);
    }
    view->gridScrollView_ = std::make_shared<ZQCalendarScrollView>(ui::Rect{0, 52, w, 250});
    view->addSubview(view->headerView_);
    view->addSubview(view->weekHintView_);
    view->addSubview(view->gridScrollView_);
    view->awakeFromNib();
    return view;
}

void ZQCalendarView::awakeFromNib() {
    auto self = std::static_pointer_cast<ZQCalendarView>(shared_from_this());
    setMultipleTouchEnabled(false);
    gridScrollView_->setMultipleTouchEnabled(false);
    gridScrollView_->setCalendarDelegate(self);
    firstLayout_ = true;
    const Date now = DeviceCalendar::now();
    // The default range is today and the 90 days after it (7776000 / 86400 = 90).
    setMinimumDate(now);
    setMaximumDate(now + std::chrono::seconds(7776000));
    initParameters();
    initUnchangeView();
    std::weak_ptr<ZQCalendarView> weak = self;
    for (bool left : {true, false}) {
        auto recognizer = std::make_shared<ui::SwipeGestureRecognizer>([weak, left](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->swipe(left);
        });
        recognizer->setDirection(left ? ui::SwipeLeft : ui::SwipeRight);
        addGestureRecognizer(recognizer);
    }
}

void ZQCalendarView::initParameters() {
    gridSize_ = {44, 40};
    date_ = DeviceCalendar::now();
    calMonth_ = ZQCalMonth(date_);
    selectedDay_ = ZQCalDay(date_);
    // No month needs more than six rows: 31 days from a Saturday give (7 + 31 - 2) / 7 + 1 = 6.
    gridViewsArray_.assign(6, {});
    recyledGridSetDic_.clear();
    monthGridViewsArray_.clear();
    // Indexed by a cell's dayStauts, 0 to 4; in the picker 2 and 4 both mark a chosen day.
    statusColorArray_ = {ui::Color::rgb(210, 210, 210), ui::Color::rgb(240, 240, 240), ui::Color::rgb(252, 128, 30),
                         ui::Color::rgb(109, 163, 213), ui::Color::rgb(252, 128, 30)};
    messageArray_.clear();
}

void ZQCalendarView::initUnchangeView() {
    if (!calendarHeaderView_) {
        calendarHeaderView_ = ZQCalendarViewHeaderView::viewFromNib();
        calendarHeaderView_->setDelegate(std::static_pointer_cast<ZQCalendarView>(shared_from_this()));
        const ui::Size size = calendarHeaderView_->bounds().size;
        const ui::Size slot = headerView_->bounds().size;
        calendarHeaderView_->setFrame(
            {(slot.width - size.width) / 2, (slot.height - size.height) / 2, size.width, size.height});
        headerView_->addSubview(calendarHeaderView_);
    }
    for (int tag = 1; tag <= 7; ++tag) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(weekHintView_->viewWithTag(tag)))
            label->setText(localized("trip_flights_controller_0300" + std::to_string(tag + 1), "周几"));
    }
}

void ZQCalendarView::setDate(std::optional<Date> date) {
    if (!date) return;
    date_ = *date;
    selectedDay_ = ZQCalDay(*date);
    setCalMonth(ZQCalMonth(*date));
}

void ZQCalendarView::setDateWithAnimation(std::optional<Date> date) {
    if (!date) return;
    const ZQCalDay day(*date);
    // Compared with the month still on screen, so it must come before setCalMonth. A date in the
    // same month counts as forward.
    const bool back = calendarMonthBefore(day.getYear(), day.getMonth(), calMonth_.getYear(), calMonth_.getMonth());
    startTransition(!back);
    date_ = *date;
    selectedDay_ = day;
    setCalMonth(ZQCalMonth(*date));
}

void ZQCalendarView::setMinimumDate(std::optional<Date> date) {
    minimumDate_ = date;
    minimumDay_ = date ? std::optional<ZQCalDay>(ZQCalDay(*date)) : std::nullopt;
}

void ZQCalendarView::setMaximumDate(std::optional<Date> date) {
    maximumDate_ = date;
    maximumDay_ = date ? std::optional<ZQCalDay>(ZQCalDay(*date)) : std::nullopt;
}

// Cells only go back to the pool here. Until the next layout pass the grid is empty and
// getGridViewAtRow returns null, so callers cannot restyle cells straight after this.
void ZQCalendarView::setCalMonth(ZQCalMonth month) {
    recyleAllGridViews();
    calMonth_ = std::move(month);
    // The chosen day is kept across month changes: it is marked again when its month returns.
    selectedDay_ = ZQCalDay(date_);
    firstLayout_ = true;
    setNeedsLayout();
}

void ZQCalendarView::nextMonth() { animationChangeMonth(true); }
void ZQCalendarView::previousMonth() { animationChangeMonth(false); }

void ZQCalendarView::animationChangeMonth(bool forward) {
    startTransition(forward);
    setCalMonth(forward ? calMonth_.nextMonth() : calMonth_.previousMonth());
}

// Blocks touches during the half-second transition so that a tap or swipe cannot start another
// one. animationDidStop lifts the block, so without the delegate set here the view would stay
// unresponsive.
void ZQCalendarView::startTransition(bool forward) {
    setUserInteractionEnabled(false);
    auto transition = std::make_shared<PushTransition>();
    transition->setDuration(0.5);
    transition->setKeyPath("transition");
    transition->setDelegate(std::static_pointer_cast<ZQCalendarView>(shared_from_this()));
    gridScrollView_->layer().addAnimation(transition, forward ? "NextMonth" : "PreviousMonth");
}

void ZQCalendarView::animationDidStop(ui::LayerAnimation&, bool) { setUserInteractionEnabled(true); }

std::shared_ptr<ZQCalendarGridView> ZQCalendarView::dequeueCalendarGridViewWithIdentifier(const std::string& identifier) {
    auto it = recyledGridSetDic_.find(identifier);
    if (it == recyledGridSetDic_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    return cell;
}

bool ZQCalendarView::isEarlyerMinimumDay(const ZQCalDay& day) const {
    return minimumDay_ && day.compare(*minimumDay_) < 0;
}

bool ZQCalendarView::isAfterMaximumDay(const ZQCalDay& day) const {
    return maximumDay_ && day.compare(*maximumDay_) > 0;
}

// Measured against today's month, not minimumDay_: in June with June on screen, May lies before it
// and the answer is true.
bool ZQCalendarView::isPreMonthEarlyerThanCurrentMonth() const {
    const ZQCalMonth pre = calMonth_.previousMonth();
    return calendarMonthBefore(pre.getYear(), pre.getMonth(), CalendarDateUtil::getCurrentYear(),
                       CalendarDateUtil::getCurrentMonth());
}

bool ZQCalendarView::isNextMonthAfterMaximumMonth() const {
    return maximumDay_ && isNextMonthAfterSpecialMonth(maximumDay_->getYear(), maximumDay_->getMonth());
}

// December rolls over to January of the next year: with December 2023 shown and given as the
// limit, January 2024 lies after it, so the result is true.
bool ZQCalendarView::isNextMonthAfterSpecialMonth(int year, int month) const {
    const int nextYear = calMonth_.getMonth() == 12 ? calMonth_.getYear() + 1 : calMonth_.getYear();
    const int nextMonth = calMonth_.getMonth() == 12 ? 1 : calMonth_.getMonth() + 1;
    return calendarMonthBefore(year, month, nextYear, nextMonth);
}

// Sunday is weekday 1, so weekday minus one cells lead the month. A 30-day month from a Friday
// gives (6 + 30 - 2) / 7 + 1 = 5; one more day makes it 6.
int ZQCalendarView::getRows() const {
    return (calMonth_.firstDay().getWeekDay() + calMonth_.days() - 2) / 7 + 1;
}

std::shared_ptr<ZQCalendarGridView> ZQCalendarView::getGridViewAtRow(unsigned row, unsigned column) const {
    if (row >= gridViewsArray_.size() || column >= gridViewsArray_[row].size()) return nullptr;
    return gridViewsArray_[row][column];
}

// Growing a row leaves null slots: when the first leading cell lands in column 2, slots 0 and 1
// stay null until their own cells arrive.
void ZQCalendarView::addGridViewAtRow(const std::shared_ptr<ZQCalendarGridView>& grid, unsigned row,
                                      unsigned column) {
    if (row >= gridViewsArray_.size()) gridViewsArray_.resize(row + 1);
    auto& list = gridViewsArray_[row];
    if (column >= list.size()) list.resize(column + 1);
    list[column] = grid;
}

void ZQCalendarView::removeGridViewAtRow(unsigned row, unsigned column) {
    if (row < gridViewsArray_.size() && column < gridViewsArray_[row].size()) gridViewsArray_[row][column] = nullptr;
}

// setStatusColorArray accepts a list of any length, so an unknown status takes the first colour
// and an empty list gives a clear one.
ui::Color ZQCalendarView::getDayColorByStatus(int status) const {
    if (status >= 0 && static_cast<std::size_t>(status) < statusColorArray_.size())
        return statusColorArray_[static_cast<std::size_t>(status)];
    return statusColorArray_.empty() ? ui::Color::clear() : statusColorArray_.front();
}

// Files each cell under its own identifier for a later dequeue. Rows are cleared, not filled with
// nulls, because layoutGridCells relies on back() being the cell it has just placed.
void ZQCalendarView::recyleAllGridViews() {
    for (auto& row : gridViewsArray_) {
        for (auto& cell : row) {
            if (!cell) continue;
            cell->removeFromSuperview();
            recyledGridSetDic_[cell->identifier()].push_back(cell);
        }
        row.clear();
    }
    monthGridViewsArray_.clear();
}

ui::Rect ZQCalendarView::getFrameForRow(unsigned row, unsigned column) const {
    return {column * (gridSize_.width + 1), row * (gridSize_.height + 1), gridSize_.width, gridSize_.height};
}

// Cells are rebuilt only when firstLayout_ is set, but the title and calendarDidDraw follow on
// every pass. The delegate comes last because the picker reads the grid's final frame there.
void ZQCalendarView::layoutSubviews() {
    if (firstLayout_) {
        layoutGridCells();
        firstLayout_ = false;
    }
    if (calendarHeaderView_)
        calendarHeaderView_->setTitle(CalendarStringUtil::fillIntegers(localized("common_components_calendar_01014", "%d年%d月"),
                                                  {calMonth_.getYear(), calMonth_.getMonth()}));
    if (auto d = delegate_.lock()) d->calendarDidDraw(messageArray_);
}

void ZQCalendarView::layoutGridCells() {
    messageArray_.clear();
    const int w = calMonth_.firstDay().getWeekDay();
    // Works backwards from the end of the previous month: if the first is a Wednesday (4) after a
    // 30-day month, days 30, 29 and 28 go to columns 2, 1 and 0.
    if (w >= 2) {
        const ZQCalMonth pre = calMonth_.previousMonth();
        for (int i = 0; i < w - 1; ++i) placeCell(*pre.calDayAtDay(pre.days() - i), 0, false);
    }
    // The leading cells shift the row: with w = 4, day 4 gives 6 / 7 = 0 and day 5 gives 7 / 7 =
    // 1, the Sunday that opens row 1.
    for (const ZQCalDay& day : calMonth_.daysOfMonth())
        placeCell(day, static_cast<unsigned>((day.getDay() + w - 2) / 7), true);
    ui::Size content;
    // Leading cells are not measured; they sit left of day 1 in the same row, so they cannot
    // enlarge the content.
    for (const auto& cell : monthGridViewsArray_) {
        content.width = std::max(content.width, cell->frame().maxX());
        content.height = std::max(content.height, cell->frame().maxY());
    }
    const int v = calMonth_.lastDay().getWeekDay();
    if (v < 7) {
        const ZQCalMonth next = calMonth_.nextMonth();
        const auto lastRow = static_cast<unsigned>(getRows() - 1);
        // Fills the last row up to Saturday: a month ending on Thursday (5) gets days 1 and 2.
        // Columns rise with d, so back() is the newest cell.
        for (int d = 1; d <= 7 - v; ++d) {
            placeCell(*next.calDayAtDay(d), lastRow, false);
            const auto& cell = gridViewsArray_[lastRow].back();
            content.width = std::max(content.width, cell->frame().maxX());
            content.height = std::max(content.height, cell->frame().maxY());
        }
    }
    content.height += 5;
    gridScrollView_->setContentSize(content);
    gridScrollView_->setFrame({gridScrollView_->frame().origin, content});
}

// The order of steps matters. The delegate reads the cell's day, so setCalDay comes before
// configGridView; that call may attach a message to the day and set the status, so the message
// list and the colour follow it. The view sets no status itself, so a pooled cell depends on the
// delegate to replace what it last showed.
void ZQCalendarView::placeCell(const ZQCalDay& day, unsigned row, bool ownMonth) {
    const auto column = static_cast<unsigned>(day.getWeekDay() - 1);
    std::shared_ptr<ZQCalendarGridView> cell;
    if (auto source = dataSource_.lock()) cell = source->calendarGridViewForRow(*this, row, column, day);
    if (!cell) cell = dequeueCalendarGridViewWithIdentifier(kGridIdentifierFallback);
    if (!cell) cell = ZQCalendarGridView::viewFromNibWithIdentifier(kGridIdentifierFallback);
    cell->setDelegate(std::static_pointer_cast<ZQCalendarView>(shared_from_this()));
    cell->setCalDay(day);
    cell->setRow(row);
    cell->setColumn(column);
    cell->setFrame(getFrameForRow(row, column));
    if (auto d = delegate_.lock()) d->configGridView(*this, *cell);
    updateMessagesForCalendarView(*cell);
    cell->setBackgroundColor(getDayColorByStatus(cell->dayStauts()));
    cell->setNeedsLayout();
    gridScrollView_->addSubview(cell);
    addGridViewAtRow(cell, row, column);
    if (ownMonth) monthGridViewsArray_.push_back(cell);
}

// A day with neither festival nor message adds no entry, and an entry lacks the key of whichever
// is missing. Cells of the neighbouring months are included.
void ZQCalendarView::updateMessagesForCalendarView(const ZQCalendarGridView& grid) {
    const auto& day = grid.calDay();
    if (!day) return;
    const bool hasMessage = day->message() && !day->message()->empty();
    if (day->festival().empty() && !hasMessage) return;
    std::map<std::string, std::string> entry;
    entry["date"] = CalendarStringUtil::fillIntegers(localized("common_components_calendar_01013", "%i年%i月%i日"),
                                {day->getYear(), day->getMonth(), day->getDay()});
    if (!day->festival().empty()) entry["festival"] = day->festival();
    if (hasMessage) entry["activity"] = *day->message();
    messageArray_.push_back(std::move(entry));
}

void ZQCalendarView::calendarGridViewDidSelectGrid(ZQCalendarGridView& grid) {
    if (grid.calDay() && !grid.calDay()->isEqualToDay(&selectedDay_)) {
        selectedDay_ = *grid.calDay();
        // date_ must follow the selection, because setCalMonth rebuilds selectedDay_ from it.
        date_ = selectedDay_.date();
        updateSelectedGridViewState();
        if (auto d = delegate_.lock()) d->editGridView(grid, selectedDay_);
        grid.setBackgroundColor(getDayColorByStatus(grid.dayStauts()));
        grid.setNeedsLayout();
    }
    if (auto d = delegate_.lock()) d->calendarViewDidSelectDay(*this, selectedDay_);
}

// Visits the cells marked as chosen (status 2 or 4) and lets the delegate judge them against the
// new selectedDay_. It may keep a mark, as for the other leg of a round trip, so the marks are not
// simply cleared here.
void ZQCalendarView::updateSelectedGridViewState() {
    auto d = delegate_.lock();
    for (unsigned row = 0; row < static_cast<unsigned>(getRows()); ++row) {
        for (unsigned column = 0; column < 7; ++column) {
            auto cell = getGridViewAtRow(row, column);
            if (!cell || (cell->dayStauts() != 2 && cell->dayStauts() != 4)) continue;
            if (d) d->editGridView(*cell, selectedDay_);
            cell->setBackgroundColor(getDayColorByStatus(cell->dayStauts()));
            cell->setNeedsLayout();
        }
    }
}

// No delegate means yes. The picker also raises its loading indicator when it agrees and lowers it
// on the next draw, so a yes has to be followed by the month change.
void ZQCalendarView::showPreviousIfAllowed() {
    auto d = delegate_.lock();
    if (d && !d->shouldShowPreMonth(*this)) return;
    previousMonth();
}

void ZQCalendarView::showNextIfAllowed() {
    auto d = delegate_.lock();
    if (d && !d->shouldShowNextMonth(*this)) return;
    nextMonth();
}

// While kSwipeMarker is in place the first test fails. A touch of 0.3 seconds is far from the
// marker and below 2, so it passes both.
void ZQCalendarView::swipe(bool left) {
    // Only a swipe whose touch has ended, less than 2 seconds after it began, changes month.
    if (!(std::fabs(swipeTimeInterval_ - kSwipeMarker) > 1 && swipeTimeInterval_ < 2)) return;
    left ? showNextIfAllowed() : showPreviousIfAllowed();
}

void ZQCalendarView::calendarViewHeaderViewPreviousMonth(ZQCalendarViewHeaderView&) { showPreviousIfAllowed(); }
void ZQCalendarView::calendarViewHeaderViewNextMonth(ZQCalendarViewHeaderView&) { showNextIfAllowed(); }

// Restores the marker so that the length of an earlier touch cannot let this one through.
void ZQCalendarView::calendarSrollViewTouchesBegan(ZQCalendarScrollView&, const ui::Touches& t) {
    if (t.empty()) return;
    swipeTimeInterval_ = kSwipeMarker;
    begintimeInterval_ = t.front().timestamp;
}

void ZQCalendarView::touchEnded(const ui::Touches& t) {
    if (!t.empty()) swipeTimeInterval_ = std::fabs(t.front().timestamp - begintimeInterval_);
}

void ZQCalendarView::calendarSrollViewTouchesEnded(ZQCalendarScrollView&, const ui::Touches& t) { touchEnded(t); }
void ZQCalendarView::calendarSrollViewTouchesCancelled(ZQCalendarScrollView&, const ui::Touches& t) {
    touchEnded(t);
}
