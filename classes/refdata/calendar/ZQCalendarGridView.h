#pragma once
// The pieces of the date picker's month grid: one day cell, the month header with its previous
// and next buttons, the scroll view that holds the cells and reports touches, and the drawn
// header frame.
#include <memory>
#include <optional>
#include <string>

#include "classes/refdata/calendar/ZQCalDay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

class ZQCircleView;
class ZQCalendarGridView;

class ZQCalendarGridViewDelegate {
public:
    virtual ~ZQCalendarGridViewDelegate() = default;
    virtual void calendarGridViewDidSelectGrid(ZQCalendarGridView& /*grid*/) {}
};

// One day. Its status (set by the calendar's delegate) decides its colours and whether it can
// be tapped: 3 and 4 (and anything outside 0..4) can, 0, 1 and 2 cannot.
class ZQCalendarGridView : public ui::View {
public:
    explicit ZQCalendarGridView(ui::Rect frame = {0, 0, 44, 40});
    std::string className() const override { return "ZQCalendarGridView"; }

    static std::shared_ptr<ZQCalendarGridView> viewFromNib();
    static std::shared_ptr<ZQCalendarGridView> viewFromNibWithIdentifier(const std::string& identifier);

    const std::optional<ZQCalDay>& calDay() const { return calDay_; }
    std::optional<ZQCalDay>& calDay() { return calDay_; } // the delegate attaches the day's message
    void setCalDay(std::optional<ZQCalDay> day) { calDay_ = std::move(day); }
    unsigned row() const { return row_; }
    void setRow(unsigned r) { row_ = r; }
    unsigned column() const { return column_; }
    void setColumn(unsigned c) { column_ = c; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    int dayStauts() const { return dayStauts_; }
    void setDayStauts(int status) { dayStauts_ = status; }
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::optional<std::string>& subTitle() const { return subTitle_; }
    void setSubTitle(std::optional<std::string> t) { subTitle_ = std::move(t); }
    bool selectedEanable() const { return selectedEanable_; }
    void setSelected(bool) { setNeedsLayout(); }
    void setDelegate(const std::shared_ptr<ZQCalendarGridViewDelegate>& d) { delegate_ = d; }

    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
    std::shared_ptr<ui::Label> subTitleLabel() const { return subTitleLabel_; }
    std::shared_ptr<ZQCircleView> circleView() const { return circleView_; }
    std::shared_ptr<ui::Button> maskButton() const { return maskButton_; }

    void maskButtonTouched();
    void layoutSubviews() override;

private:
    void build();

    std::optional<ZQCalDay> calDay_;
    unsigned row_ = 0, column_ = 0;
    std::string identifier_;
    int dayStauts_ = 0;
    std::string title_;
    std::optional<std::string> subTitle_;
    bool selectedEanable_ = true;
    std::weak_ptr<ZQCalendarGridViewDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLabel_, subTitleLabel_;
    std::shared_ptr<ZQCircleView> circleView_;
    std::shared_ptr<ui::Button> maskButton_;
};

class ZQCalendarViewHeaderView;

class ZQCalendarViewHeaderViewDelegate {
public:
    virtual ~ZQCalendarViewHeaderViewDelegate() = default;
    virtual void calendarViewHeaderViewPreviousMonth(ZQCalendarViewHeaderView& /*header*/) {}
    virtual void calendarViewHeaderViewNextMonth(ZQCalendarViewHeaderView& /*header*/) {}
};

// The month title between the previous and next month buttons.
class ZQCalendarViewHeaderView : public ui::View {
public:
    explicit ZQCalendarViewHeaderView(ui::Rect frame = {0, 0, 314, 30});
    std::string className() const override { return "ZQCalendarViewHeaderView"; }
    static std::shared_ptr<ZQCalendarViewHeaderView> viewFromNib();

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    void setDelegate(const std::shared_ptr<ZQCalendarViewHeaderViewDelegate>& d) { delegate_ = d; }

    std::shared_ptr<ui::Label> monthLabel() const { return monthLabel_; }
    std::shared_ptr<ui::Button> previousMonthButton() const { return previousMonthButton_; }
    std::shared_ptr<ui::Button> nextMonthButton() const { return nextMonthButton_; }

    void onPreviousMonthButtonTouched();
    void onNextMonthButtonTouched();

private:
    void build();

    std::string title_;
    std::weak_ptr<ZQCalendarViewHeaderViewDelegate> delegate_;
    std::shared_ptr<ui::Label> monthLabel_;
    std::shared_ptr<ui::Button> previousMonthButton_, nextMonthButton_;
};

class ZQCalendarScrollView;

class ZQCalendarScrollViewDelegate {
public:
    virtual ~ZQCalendarScrollViewDelegate() = default;
    virtual void calendarSrollViewTouchesBegan(ZQCalendarScrollView&, const ui::Touches&) {}
    virtual void calendarSrollViewTouchesMoved(ZQCalendarScrollView&, const ui::Touches&) {}
    virtual void calendarSrollViewTouchesEnded(ZQCalendarScrollView&, const ui::Touches&) {}
    virtual void calendarSrollViewTouchesCancelled(ZQCalendarScrollView&, const ui::Touches&) {}
};

// Holds the cells; passes every touch on to its calendar after handling it itself.
class ZQCalendarScrollView : public ui::ScrollView {
public:
    using ui::ScrollView::ScrollView;
    std::string className() const override { return "ZQCalendarScrollView"; }
    void setCalendarDelegate(const std::shared_ptr<ZQCalendarScrollViewDelegate>& d) { calendarDelegate_ = d; }

    void touchesBegan(const ui::Touches& t) override;
    void touchesMoved(const ui::Touches& t) override;
    void touchesEnded(const ui::Touches& t) override;
    void touchesCancelled(const ui::Touches& t) override;
    // The grid is exactly as large as its content and never scrolls; its drag recogniser is
    // switched off so that it does not win over the calendar's month swipes.
    void didMoveToWindow() override;

private:
    std::weak_ptr<ZQCalendarScrollViewDelegate> calendarDelegate_;
};

// A frame for a 30-point header with arrow cells at both ends.
class ZQCalendarHeaderBorderView : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "ZQCalendarHeaderBorderView"; }
    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;
};
