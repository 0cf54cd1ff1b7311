#pragma once
// A date-choice screen around the drawn month calendar: one date, chosen by a single tap that
// closes the screen, or a departure and a return date on two tabs with a confirm button. It
// shows the route's daily fares (from its opener, or later from the low-fare calendar
// notification) and lists the month's festivals and activities under the calendar. The
// calendar draws one pass at a time: redraws asked for during a pass are merged into one more.
// No screen opens it; the opener sets it up, pushes it, then calls refreshView.
#include <memory>

#include <nlohmann/json.hpp>

#include "classes/common/CFGregorianDate.h"
#include "classes/refdata/calendar/CalendarScreenFrame.h"
#include "classes/refdata/calendar/KqCalendarView.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/RunLoop.h"

// The opener hears only what it answers.
class AirlineCalendarViewControllerDelegate {
public:
    virtual ~AirlineCalendarViewControllerDelegate() = default;
    virtual void selectDateChanged(const CFGregorianDate& /*date*/) {}
    virtual void fromDateDidSelected(const CFGregorianDate& /*from*/, const CFGregorianDate& /*to*/) {}
};

class AirlineCalendarViewController : public MyNavigationViewController, public KqCalendarViewDelegate {
public:
    static constexpr const char* kFaresNotification = "FlightCalendarDidGetNotification";

    AirlineCalendarViewController() = default;
    ~AirlineCalendarViewController() override;
    std::string className() const override { return "AirlineCalendarViewController"; }

    void setDelegate(const std::shared_ptr<AirlineCalendarViewControllerDelegate>& d) { delegate_ = d; }
    void setIsWangFanMode(bool on) { isWangFanMode_ = on; }
    void setIsSimpleMode(bool on) { isSimpleMode_ = on; }
    void setCurDateModeValue(int mode) { curDateModeValue_ = mode; }
    void setGoDateArray(nlohmann::json fares) { goDateArray_ = std::move(fares); }
    void setReturnDateArray(nlohmann::json fares) { returnDateArray_ = std::move(fares); }
    void setSelectedGoDate(const CFGregorianDate& d) { selectedGoDate_ = d; }
    void setSelectedReturnDate(const CFGregorianDate& d) { selectedReturnDate_ = d; }
    void setDatumDate(const CFGregorianDate& d) { datumDate_ = d; }
    void setDatumEndDate(const CFGregorianDate& d) { datumEndDate_ = d; }
    void setIsCalendarLoaded(bool on) { isCalendarLoaded_ = on; }
    void refreshView();

    int curDateModeValue() const { return curDateModeValue_; }
    const CFGregorianDate& selectedGoDate() const { return selectedGoDate_; }
    const CFGregorianDate& selectedReturnDate() const { return selectedReturnDate_; }
    const nlohmann::json& goDateArray() const { return goDateArray_; }
    const nlohmann::json& returnDateArray() const { return returnDateArray_; }
    bool isCalendarLoaded() const { return isCalendarLoaded_; }
    std::shared_ptr<KqCalendarView> calView() const { return calView_; }
    const CalendarScreenFrame& outlets() const { return frame_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;
    void didReceiveMemoryWarning() override;

    void dateModeButtonClick(int tag);
    void confirmButtonClick();

    // The calendar's answers.
    void selectDateChanged(const CFGregorianDate& date) override;
    void beforeMonthChange(KqCalendarView& view, const CFGregorianDate& month, const nlohmann::json& festivals) override;
    void calendarDidDraw() override;
    void monthChanged(const CFGregorianDate&, ui::Point, double) override {}

private:
    void observeFares();
    void calendarDataDidGet(const nlohmann::json& fares);
    void refreshLayout();
    void refreshCalendarManager();
    void refreshCalendarView();
    void showSideOnCalendar();
    void cancelLoadView();
    void goBack();
    // The next pass of the main queue, after a hop through a background queue.
    void onNextPass(void (AirlineCalendarViewController::*step)());

    std::weak_ptr<AirlineCalendarViewControllerDelegate> delegate_;
    bool isWangFanMode_ = false, isSimpleMode_ = false;
    int curDateModeValue_ = 1;
    nlohmann::json goDateArray_ = nlohmann::json::array(), returnDateArray_ = nlohmann::json::array();
    CFGregorianDate selectedGoDate_{}, selectedReturnDate_{}, datumDate_{}, datumEndDate_{};
    bool isCalendarLoaded_ = false;
    bool isGetCalendarNotification_ = false;
    bool isCalendarRefreshed_ = false;
    int needRefreshCount_ = 1;
    bool isShowLoading_ = false;
    bool faresAwaited_ = false; // the five-second wait for the fare notification runs
    bool isPoped_ = false;
    std::shared_ptr<KqCalendarView> calView_;
    CalendarScreenFrame frame_;
    std::shared_ptr<foundation::Cancelable> cancelLoadTimer_, retryTimer_;
};
