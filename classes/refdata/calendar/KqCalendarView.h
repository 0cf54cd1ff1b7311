#pragma once
// A month calendar that draws itself: a header bar with the month title and two arrows, the
// weekday names from Monday, and 42 day cells (six weeks) that show each day's number, a short
// text under it (low fare, festival, message or month name) and a dot on festival days. Days
// may be chosen one at a time or as a dragged range, within a window of days and, once fares
// have arrived, only where a fare exists. Months change by the arrows and by swipes.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/refdata/calendar/CalendarDay.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Image.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"

namespace ui {
class SwipeGestureRecognizer;
}

class KqCalendarView;

class KqCalendarViewDelegate {
public:
    virtual ~KqCalendarViewDelegate() = default;
    virtual void selectDateChanged(const CFGregorianDate& /*date*/) {}
    virtual void monthChanged(const CFGregorianDate& /*month*/, ui::Point /*viewLeftTop*/, double /*height*/) {}
    virtual void beforeMonthChange(KqCalendarView& /*view*/, const CFGregorianDate& /*month*/,
                                   const nlohmann::json& /*festivals*/) {}
    virtual void calendarDidDraw() {}
    virtual void selectDateArrayChanged(const CalendarDay* /*from*/, const CalendarDay* /*to*/) {}
    virtual void startTouchSelect(const CalendarDay* /*from*/, const CalendarDay* /*to*/) {}
    virtual void moveTouchSelect(const CalendarDay* /*from*/, const CalendarDay* /*to*/) {}
    virtual void endTouchSelect(const CalendarDay* /*from*/, const CalendarDay* /*to*/) {}
};

class KqCalendarView : public ui::View {
public:
    using Date = foundation::WallTime;
    using Image = foundation::Image;

    // Header bar and weekday row above the grid; six rows of 40 below.
    static constexpr double kGridTop = 65;
    static constexpr double kRowHeight = 40;
    static constexpr double kCalHeight = 305;

    explicit KqCalendarView(ui::Rect frame = {});
    // From a stored layout: the same as from a frame.
    static std::shared_ptr<KqCalendarView> create(ui::Rect frame);
    std::string className() const override { return "KqCalendarView"; }
    // The month title a person reads at the top.
    std::string visibleText() const override;

    // ---- state (the date properties are read and written as a whole from any thread)
    Date currentTime() const;
    void setCurrentTime(Date t);
    CFGregorianDate datumDate() const;
    void setDatumDate(const CFGregorianDate& d);
    CFGregorianDate datumEndDate() const;
    void setDatumEndDate(const CFGregorianDate& d);
    CFGregorianDate currentMonthDate() const;
    void setCurrentMonthDate(const CFGregorianDate& d);
    CFGregorianDate currentSelectDate() const;
    void setCurrentSelectDate(const CFGregorianDate& d);
    bool isShowLoadingView() const;
    void setIsShowLoadingView(bool b);

    int model() const { return model_; }
    void setModel(int m) { model_ = m; }
    int currentType() const { return currentType_; }
    void setCurrentType(int t) { currentType_ = t; }
    bool isShowAllDate() const { return isShowAllDate_; }
    void setIsShowAllDate(bool b) { isShowAllDate_ = b; }
    bool isShowFestivalComment() const { return isShowFestivalComment_; }
    void setIsShowFestivalComment(bool b) { isShowFestivalComment_ = b; }
    bool isShowComment() const { return isShowComment_; }
    void setIsShowComment(bool b) { isShowComment_ = b; }
    bool isCalendarDataLoaded() const { return isCalendarDataLoaded_; }
    void setIsCalendarDataLoaded(bool b) { isCalendarDataLoaded_ = b; }
    const nlohmann::json& canSelDateArray() const { return canSelDateArray_; }
    void setCanSelDateArray(nlohmann::json records) { canSelDateArray_ = std::move(records); }
    const std::vector<std::string>& messageArray() const { return messageArray_; }
    void setMessageArray(std::vector<std::string> m) { messageArray_ = std::move(m); }
    const nlohmann::json& festivalArray() const { return festivalArray_; }
    int maxCurrentNum() const { return maxCurrentNum_; }
    void setMaxCurrentNum(int n) { maxCurrentNum_ = n; }
    int minCurrentNum() const { return minCurrentNum_; }
    void setMinCurrentNum(int n) { minCurrentNum_ = n; }
    void setCalendarViewDelegate(const std::shared_ptr<KqCalendarViewDelegate>& d) { delegate_ = d; }

    struct Colors {
        ui::Color nowDateColor = ui::Color::rgb(252, 128, 30);
        ui::Color nowDateUnableColor = ui::Color::rgb(196, 224, 232);
        ui::Color normalDateColor = ui::Color::rgb(109, 163, 213);
        ui::Color unEnabledDateColor = ui::Color::rgb(240, 240, 240);
        ui::Color radioSelectedDateColor = ui::Color::rgb(70, 153, 7);
        ui::Color unenableFestivalColor = ui::Color::rgb(193, 193, 193);
        ui::Color enableFestivalColor = ui::Color::rgb(255, 254, 250);
    };
    Colors& colors() { return colors_; }

    // Supplied by the view's user; none by default.
    struct Images {
        std::optional<Image> prevImage, nextImage, topBarImage, horLineImage, verLineImage;
        std::optional<Image> commentLeftImage, commentCenterImage, commentRightImage;
        std::optional<Image> nowDateImage, normalImage, unEnabledImage, raidoSelectedImage;
        std::optional<Image> checkBoxSelectedImage_from, checkBoxSelectedImage_left, checkBoxSelectedImage_common;
        std::optional<Image> checkBoxSelectedImage_middle, checkBoxSelectedImage_right, checkBoxSelectedImage_to;
    };
    Images& images() { return images_; }

    const std::shared_ptr<ui::SwipeGestureRecognizer>& leftSwipeGestureRecognizer() const { return leftSwipe_; }
    const std::shared_ptr<ui::SwipeGestureRecognizer>& rightSwipeGestureRecognizer() const { return rightSwipe_; }

    // Range ends (range mode); null while not chosen.
    const std::shared_ptr<CalendarDay>& selectedFromDate() const { return selectedFromDate_; }
    const std::shared_ptr<CalendarDay>& selectedToDate() const { return selectedToDate_; }
    const std::vector<CalendarDay>& allCalDayArray() const { return allCalDayArray_; }

    // ---- operations
    CFGregorianDate getCurrentDate() const;
    void initSelectedDateArray(const std::string& startDate, const std::string& endDate);
    // Asks for a redraw on the main thread without waiting.
    void reDrawCalendarView();
    void drawPrevButton(ui::GraphicsContext& ctx, ui::Point p);
    void drawNextButton(ui::GraphicsContext& ctx, ui::Point p);

    std::string getAirLinePriceByDate(const CFGregorianDate& day) const;
    std::string getActivityByDate(const CFGregorianDate& day) const;
    std::string getMessageByDate(const CFGregorianDate& day) const;
    bool checkEnabled(const CFGregorianDate& datum, const CFGregorianDate& day, const std::string& message) const;
    bool checkIsFestivalWithDrawDate(const CFGregorianDate& day) const;
    bool checkIsThereMessageToShow(const CFGregorianDate& day) const;
    bool checkSlectedWithDrawDate(const CFGregorianDate& day) const;
    const nlohmann::json& getActiveInfoInMonthDate(const CFGregorianDate& month);
    void returnCurrentMonthFestivals();

    void movePrevNext(int offset);
    void movePrevMonth();
    void moveNextMonth();
    void handleSwipes(bool left);

    void touchesBegan(const ui::Touches& touches) override;
    void touchesMoved(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& /*touches*/) override {}

    void touchAtDate(ui::Point p);
    void touchAtDates(ui::Point anchor, ui::Point end);
    void touchAtComment(ui::Point p);
    void checkMinCurrentNum();
    void resetSelectedDayBackImage(CalendarDay& cell) const;
    std::shared_ptr<CalendarDay> getCellCalendarDay(const CFGregorianDate& day) const;
    void initCommentCalDay();
    const std::shared_ptr<CalendarDay>& commentCalDay() const { return commentCalDay_; }

    // ---- drawing
    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;
    void didMoveToWindow() override;
    // What the last display pass drew: what a person sees now.
    const ui::GraphicsContext& shownDrawing() const { return shown_; }

private:
    void setup();
    void refreshCalendarByMonth(int offset);
    void setAllCalDayDate();
    void fillCell(CalendarDay& cell, int index) const;
    void drawTopGradientBar(ui::GraphicsContext& ctx) const;
    void drawTopBarWords(ui::GraphicsContext& ctx) const;
    void drawMonthDateWords(ui::GraphicsContext& ctx);
    void drawDateCell(ui::GraphicsContext& ctx, const CalendarDay& cell) const;
    void drawCommentCalDay(ui::GraphicsContext& ctx) const;
    void moveMonth(int step);
    bool inGrid(ui::Point p) const;
    CFGregorianDate dayAtPoint(ui::Point p) const;
    ui::Point anchorAtCellOf(const CFGregorianDate& day) const;
    double gridHeightOfMonth(const CFGregorianDate& month) const;
    void tellMonthChanged(double height);
    void display();

    mutable std::mutex mutex_;
    Date currentTime_;
    CFGregorianDate datumDate_;
    CFGregorianDate datumEndDate_;
    CFGregorianDate currentMonthDate_;
    CFGregorianDate currentSelectDate_;
    bool isShowLoadingView_ = false;

    int model_ = 1;
    int currentType_ = 1;
    bool isShowAllDate_ = false;
    bool isShowFestivalComment_ = false;
    bool isShowComment_ = false;
    bool isCalendarDataLoaded_ = false;
    nlohmann::json canSelDateArray_;
    std::vector<std::string> messageArray_;
    nlohmann::json festivalArray_;
    int maxCurrentNum_ = 0;
    int minCurrentNum_ = 0;
    std::weak_ptr<KqCalendarViewDelegate> delegate_;
    Colors colors_;
    Images images_;
    std::shared_ptr<ui::SwipeGestureRecognizer> leftSwipe_;
    std::shared_ptr<ui::SwipeGestureRecognizer> rightSwipe_;

    double s_width_ = 0;
    std::vector<CalendarDay> allCalDayArray_;
    std::shared_ptr<CalendarDay> commentCalDay_;
    std::shared_ptr<CalendarDay> selectedFromDate_;
    std::shared_ptr<CalendarDay> selectedToDate_;
    ui::Point startTouchPoint_;
    ui::Point endTouchPoint_;
    ui::Point tempEndTouchPoint_;
    bool removeCurrentSelectedDate_ = false;
    bool lastDateSelected_ = false;
    bool isMoveTouch_ = false;
    bool isReDrawView_ = false;

    bool displayPending_ = false;
    ui::GraphicsContext shown_;
};
