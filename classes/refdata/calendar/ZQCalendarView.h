/*
 * Separates a month calendar into a view, which owns the cells and their layout, and two
 * interfaces through which its owner supplies cells and decides their look. The view also receives
 * the callbacks of its cells, header, scroll view and month animation, so user input ends up in
 * one object. It refers to the data source and delegate weakly, and each use first checks that
 * they still exist. An instance should come from viewFromNib, which creates the subviews the other
 * methods rely on.
 */
#pragma once
// One month as a grid of seven columns, Sunday first, under a header that names the month and
// steps to its neighbours; a horizontal swipe changes month too. Which days can be chosen and
// how a cell reads is left to the data source and the delegate (the date picker).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "classes/refdata/calendar/ZQCalMonth.h"
#include "classes/refdata/calendar/ZQCalendarGridView.h"
#include "platform/ui/Color.h"
#include "platform/ui/LayerAnimation.h"

class ZQCalendarView;

class ZQCalendarViewDataSource {
public:
    virtual ~ZQCalendarViewDataSource() = default;
    // May return a pooled cell or a new one. On null the view finds a cell itself, so an
    // implementation need not cover every day.
    virtual std::shared_ptr<ZQCalendarGridView> calendarGridViewForRow(ZQCalendarView& view, unsigned row,
                                                                       unsigned column, const ZQCalDay& day) = 0;
    // Offered to a data source; the month view draws its own header and does not ask.
    virtual std::shared_ptr<ZQCalendarViewHeaderView> headerViewForCalendarView(ZQCalendarView& /*view*/) {
        return nullptr;
    }
};

class ZQCalendarViewDelegate {
public:
    using Messages = std::vector<std::map<std::string, std::string>>;
    virtual ~ZQCalendarViewDelegate() = default;
    // Called while a cell is being placed, when its day, row, column and frame are set but its
    // colour is not. The status set here decides that colour.
    virtual void configGridView(ZQCalendarView& /*view*/, ZQCalendarGridView& /*grid*/) {}
    // Called after a tap for the cells marked as chosen and then for the tapped one, before
    // calendarViewDidSelectDay.
    virtual void editGridView(ZQCalendarGridView& /*grid*/, const ZQCalDay& /*selectDay*/) {}
    // Also reports a tap on the day that was already selected.
    virtual void calendarViewDidSelectDay(ZQCalendarView& /*view*/, const ZQCalDay& /*day*/) {}
    // Runs on each layout pass, whether or not the cells were rebuilt.
    virtual void calendarDidDraw(const Messages& /*messages*/) {}
    // Asked for header buttons and swipes only; nextMonth() and previousMonth() called directly
    // skip both questions.
    virtual bool shouldShowPreMonth(ZQCalendarView& /*view*/) { return true; }
    virtual bool shouldShowNextMonth(ZQCalendarView& /*view*/) { return true; }
};

class ZQCalendarView : public ui::View,
                       public ZQCalendarGridViewDelegate,
                       public ZQCalendarViewHeaderViewDelegate,
                       public ZQCalendarScrollViewDelegate,
                       public ui::AnimationDelegate {
public:
    using Date = foundation::WallTime;
    using Messages = ZQCalendarViewDelegate::Messages;
    // Stands for "touch not ended yet" in swipeTimeInterval_; it only has to be far above the
    // 2-second limit of swipe.
    static constexpr double kSwipeMarker = 978307200;

    explicit ZQCalendarView(ui::Rect frame = {0, 0, 314, 305});
    std::string className() const override { return "ZQCalendarView"; }
    static std::shared_ptr<ZQCalendarView> viewFromNib();

    Date date() const { return date_; }
    void setDate(std::optional<Date> date);
    void setDateWithAnimation(std::optional<Date> date);
    std::optional<Date> minimumDate() const { return minimumDate_; }
    std::optional<Date> maximumDate() const { return maximumDate_; }
    void setMinimumDate(std::optional<Date> date);
    void setMaximumDate(std::optional<Date> date);
    const ZQCalDay& selectedDay() const { return selectedDay_; }
    Date selectedDate() const { return selectedDay_.date(); }
    const ZQCalMonth& calMonth() const { return calMonth_; }
    void setCalMonth(ZQCalMonth month);
    void nextMonth();
    void previousMonth();

    std::shared_ptr<ZQCalendarGridView> dequeueCalendarGridViewWithIdentifier(const std::string& identifier);
    bool isEarlyerMinimumDay(const ZQCalDay& day) const;
    bool isAfterMaximumDay(const ZQCalDay& day) const;
    bool isPreMonthEarlyerThanCurrentMonth() const;
    bool isNextMonthAfterMaximumMonth() const;
    bool isNextMonthAfterSpecialMonth(int year, int month) const;
    // The year and month on screen, not today's, unlike the CalendarDateUtil functions of the same
    // names.
    int getCurrentYear() const { return calMonth_.getYear(); }
    int getCurrentMonth() const { return calMonth_.getMonth(); }
    int getRows() const;
    std::shared_ptr<ZQCalendarGridView> getGridViewAtRow(unsigned row, unsigned column) const;
    void addGridViewAtRow(const std::shared_ptr<ZQCalendarGridView>& grid, unsigned row, unsigned column);
    void removeGridViewAtRow(unsigned row, unsigned column);

    ui::Size gridSize() const { return gridSize_; }
    // Cells already placed keep their frames, and the weekday labels keep their fixed step of 45.
    void setGridSize(ui::Size s) { gridSize_ = s; }
    const std::vector<ui::Color>& statusColorArray() const { return statusColorArray_; }
    void setStatusColorArray(std::vector<ui::Color> colors) { statusColorArray_ = std::move(colors); }
    const Messages& messageArray() const { return messageArray_; }
    // The next grid rebuild clears this list and collects it again.
    void setMessageArray(Messages m) { messageArray_ = std::move(m); }
    // The caller must keep the data source and the delegate alive, since only weak references are
    // stored.
    void setDataSource(const std::shared_ptr<ZQCalendarViewDataSource>& d) { dataSource_ = d; }
    void setDelegate(const std::shared_ptr<ZQCalendarViewDelegate>& d) { delegate_ = d; }
    std::shared_ptr<ui::View> weekHintView() const { return weekHintView_; }
    std::shared_ptr<ui::View> headerView() const { return headerView_; }
    std::shared_ptr<ZQCalendarScrollView> gridScrollView() const { return gridScrollView_; }
    std::shared_ptr<ZQCalendarViewHeaderView> calendarHeaderView() const { return calendarHeaderView_; }

    void layoutSubviews() override;
    ui::Color getDayColorByStatus(int status) const;

    // Cell taps, header buttons, touches of the grid and the end of a month transition.
    void calendarGridViewDidSelectGrid(ZQCalendarGridView& grid) override;
    void calendarViewHeaderViewPreviousMonth(ZQCalendarViewHeaderView& header) override;
    void calendarViewHeaderViewNextMonth(ZQCalendarViewHeaderView& header) override;
    void calendarSrollViewTouchesBegan(ZQCalendarScrollView& view, const ui::Touches& t) override;
    void calendarSrollViewTouchesEnded(ZQCalendarScrollView& view, const ui::Touches& t) override;
    void calendarSrollViewTouchesCancelled(ZQCalendarScrollView& view, const ui::Touches& t) override;
    void animationDidStop(ui::LayerAnimation& anim, bool finished) override;

private:
    void awakeFromNib();
    void initParameters();
    void initUnchangeView();
    void swipe(bool left);
    void showPreviousIfAllowed();
    void showNextIfAllowed();
    void animationChangeMonth(bool forward);
    void startTransition(bool forward);
    void recyleAllGridViews();
    void layoutGridCells();
    void placeCell(const ZQCalDay& day, unsigned row, bool ownMonth);
    void updateMessagesForCalendarView(const ZQCalendarGridView& grid);
    void updateSelectedGridViewState();
    ui::Rect getFrameForRow(unsigned row, unsigned column) const;
    void touchEnded(const ui::Touches& t);

    // Must stay declared before selectedDay_ and calMonth_, which the constructor builds from it.
    Date date_;
    ZQCalDay selectedDay_;
    ZQCalMonth calMonth_;
    std::optional<Date> minimumDate_, maximumDate_;
    std::optional<ZQCalDay> minimumDay_, maximumDay_;
    ui::Size gridSize_{44, 40};
    std::vector<ui::Color> statusColorArray_;
    Messages messageArray_;
    // Indexed by row, then column, with the neighbouring months' days included; a slot may be
    // null.
    std::vector<std::vector<std::shared_ptr<ZQCalendarGridView>>> gridViewsArray_;
    // Only the shown month's own cells, used to measure the content.
    std::vector<std::shared_ptr<ZQCalendarGridView>> monthGridViewsArray_;
    // Cells off the grid and ready for reuse, by identifier.
    std::map<std::string, std::vector<std::shared_ptr<ZQCalendarGridView>>> recyledGridSetDic_;
    std::shared_ptr<ZQCalendarViewHeaderView> calendarHeaderView_;
    // Means "rebuild the cells on the next layout"; each setCalMonth sets it again.
    bool firstLayout_ = true;
    double swipeTimeInterval_ = kSwipeMarker;
    double begintimeInterval_ = 0;
    std::weak_ptr<ZQCalendarViewDataSource> dataSource_;
    std::weak_ptr<ZQCalendarViewDelegate> delegate_;
    std::shared_ptr<ui::View> weekHintView_, headerView_;
    std::shared_ptr<ZQCalendarScrollView> gridScrollView_;
};
