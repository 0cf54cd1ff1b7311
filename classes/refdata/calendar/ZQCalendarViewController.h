/*
 * Takes mode, dates and fares from an opener, acts as both data source and delegate of the month
 * grid it holds, and reports the choice to a weakly held delegate. Fares arrive as raw JSON arrays
 * and are kept beside per-day indexes, one pair for each direction, so a day's record is found by
 * key. The opener speaks in CFGregorianDate and the grid in ZQCalDay, so the chosen days are held
 * in both types. These values live in the controller rather than in the views, so a rebuilt view
 * can be filled from them.
 */
#pragma once
// The travel-date picker: the month grid with each day's lowest fare and the chosen days
// marked, the month's festivals and fare activities listed under it. One-way (a tap chooses and
// closes), round trip (two tabs and a confirm button) and simple (no fares, optional limits).
// Fares come from the opener or later by the "FlightCalendarDidGetNotification" notification.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/CFGregorianDate.h"
#include "classes/refdata/calendar/CalendarScreenFrame.h"
#include "classes/refdata/calendar/ZQCalendarView.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/RunLoop.h"

class ZQCalendarViewControllerDelegate {
public:
    virtual ~ZQCalendarViewControllerDelegate() = default;
    // Pure virtual, so an opener must implement it, while the two-date call below has an empty
    // body and can be left out by an opener that wants a single date.
    virtual void selectDateChanged(const CFGregorianDate& date) = 0;
    virtual void fromDateDidSelected(const CFGregorianDate& /*from*/, const CFGregorianDate& /*to*/) {}
};

class ZQCalendarViewController : public MyNavigationViewController,
                                 public ZQCalendarViewDataSource,
                                 public ZQCalendarViewDelegate {
public:
    // "yyyy-MM-dd" -> fare record; built once per arrival of fares and never changed after.
    using FareIndex = std::map<std::string, nlohmann::json>;
    static constexpr const char* kFaresNotification = "FlightCalendarDidGetNotification";

    ZQCalendarViewController();
    ~ZQCalendarViewController() override;
    std::string className() const override { return "ZQCalendarViewController"; }

    // Stored as a weak pointer: the opener must keep the delegate alive itself, and one passed as
    // a temporary is gone at once.
    void setDelegate(const std::shared_ptr<ZQCalendarViewControllerDelegate>& d) { delegate_ = d; }
    void setIsSimpleMode(bool on) { isSimpleMode_ = on; }
    void setIsWangFanMode(bool on) { isWangFanMode_ = on; }
    void setCurDateModeValue(int mode) { curDateModeValue_ = mode; }
    void setSelectedGoDate(const CFGregorianDate& date);
    void setSelectedReturnDate(const CFGregorianDate& date);
    // Replaces the raw array and nothing else. The per-day index is a separate member, so it still
    // describes the earlier fares until it is built again.
    void setGoDateArray(nlohmann::json fares) { goDateArray_ = std::move(fares); }
    void setReturnDateArray(nlohmann::json fares) { returnDateArray_ = std::move(fares); }
    void setIsCalendarLoaded(bool on) { isCalendarLoaded_ = on; }
    void setDatumDate(const CFGregorianDate& date) { datumDate_ = date; }
    void setDatumEndDate(const CFGregorianDate& date) { datumEndDate_ = date; }
    void refreshView();

    int curDateModeValue() const { return curDateModeValue_; }
    // A reference into the controller: it follows later changes and dies with the controller, so
    // copy the date to keep it.
    const CFGregorianDate& selectedGoDate() const { return selectedGoDate_; }
    const CFGregorianDate& selectedReturnDate() const { return selectedReturnDate_; }
    // Null until the calendar is first built, and again once a memory warning has dropped it, so
    // test it before use.
    std::shared_ptr<ZQCalendarView> calView() const { return calView_; }
    std::shared_ptr<ui::Label> goDateLabel() const { return frame_.goDateLabel; }
    std::shared_ptr<ui::Label> returnDateLabel() const { return frame_.returnDateLabel; }
    std::shared_ptr<ui::View> festivalScrollView() const { return frame_.festivalScrollView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;
    // Off screen, the calendar and the view go; the next showing builds them again.
    void didReceiveMemoryWarning() override;

    // The month grid's data source and delegate.
    std::shared_ptr<ZQCalendarGridView> calendarGridViewForRow(ZQCalendarView& view, unsigned row, unsigned column,
                                                               const ZQCalDay& day) override;
    std::shared_ptr<ZQCalendarViewHeaderView> headerViewForCalendarView(ZQCalendarView& view) override;
    void configGridView(ZQCalendarView& view, ZQCalendarGridView& grid) override;
    void editGridView(ZQCalendarGridView& grid, const ZQCalDay& selectDay) override;
    void calendarViewDidSelectDay(ZQCalendarView& view, const ZQCalDay& day) override;
    void calendarDidDraw(const Messages& messages) override;
    bool shouldShowPreMonth(ZQCalendarView& view) override;
    bool shouldShowNextMonth(ZQCalendarView& view) override;

    void dateModeButtonClick(int tag);
    void confirmButtonClick();
    // Const and returned by value, so it works out a date without altering the stored return
    // selection.
    CFGregorianDate getReturnDayByGoDay() const;

private:
    void convertFlightData();
    void refreshLayout();
    void refreshCalendarView(bool animated);
    void calendarDataDidGet(const nlohmann::json& fares);
    void goBack();
    void cancelLoadView();
    void showLoading();
    void hideLoading();
    std::string baseTitle(const ZQCalDay& day) const;
    const FareIndex& fareSide() const;
    static bool hasPrice(const nlohmann::json& record);
    // The text must match the index keys exactly, zeros included: 5 March 2024 is found under
    // "2024-03-05", while "2024-3-5" would miss. Fixed-width keys also make the map's text order
    // the same as date order.
    static std::string dayKey(const ZQCalDay& day);

    std::weak_ptr<ZQCalendarViewControllerDelegate> delegate_;
    bool isSimpleMode_ = false, isWangFanMode_ = false;
    int curDateModeValue_ = 1;
    CFGregorianDate selectedGoDate_{}, selectedReturnDate_{};
    // Unlike the two dates above, which have a value from the start, these can say that no day is
    // chosen; check them before reading.
    std::optional<ZQCalDay> goCalDay_, returnCalDay_;
    // Start as empty arrays rather than JSON null, so they already test as arrays before any fares
    // arrive.
    nlohmann::json goDateArray_ = nlohmann::json::array(), returnDateArray_ = nlohmann::json::array();
    // Null until first built. The maps are const, so new fares mean a new map put in place of the
    // old one, and a holder of the old pointer can go on reading it undisturbed.
    std::shared_ptr<const FareIndex> goDateDict_, returnDateDict_;
    bool isCalendarLoaded_ = false;
    CFGregorianDate datumDate_{}, datumEndDate_{};
    bool isHandChange_ = false, isPoped_ = false;
    std::shared_ptr<foundation::Cancelable> cancelLoadTimer_, retryTimer_;
    std::shared_ptr<ZQCalendarView> calView_;
    CalendarScreenFrame frame_;
};
