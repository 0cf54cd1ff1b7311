#pragma once
// One leg's new date and flight for every ticked passenger: the old flights above, a date from
// the calendar (no earlier than the given day), the changeable flights of that date below, one
// of which may be chosen. "Next" writes this leg's pairs into the pair lists the whole change
// shares ("null" for a passenger with nothing to change here) and opens the return leg's screen
// when some passenger has a return ticket to change, else the scheme screen; the leg may stay
// unchanged (no flight chosen), but not both legs. The screen keeps its date and choice while
// later screens are on top.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/flights/change/FlightChangeEntry.h"
#include "classes/flights/change/FulfillChangeRulesFlightDTO.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class FlightChangeQueryToController : public MyNavigationViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ZQCalendarViewControllerDelegate {
public:
    // [0] the outbound pairs, [1] the return pairs.
    using PairLists = std::array<std::vector<std::string>, 2>;
    // Passenger name, old flight number, "起飞日期:" date, head id.
    using OldRow = std::array<std::string, 4>;
    // Flight number, "起飞:" time, "到达:" time, segment id.
    using NewRow = std::array<std::string, 4>;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightChangeQueryToController"; }

    void setCardNoHeadIdDic(std::vector<FlightChangeEntry> v) { cardNoHeadIdDic_ = std::move(v); }
    void setControllerType(int v) { controllerType_ = v; }
    void setStartSelectableDate(std::string v) { startSelectableDate_ = std::move(v); }
    void setFlightBgPairList(std::shared_ptr<PairLists> v) { flightBgPairList_ = std::move(v); }
    int controllerType() const { return controllerType_; }
    const std::string& startSelectableDate() const { return startSelectableDate_; }
    const std::shared_ptr<PairLists>& flightBgPairList() const { return flightBgPairList_; }

    void viewDidLoad() override;

    void dateButtonClick();
    void selectDateChanged(const CFGregorianDate& date) override;
    void queryChangeButtonClick();
    void nextButtonClick();

    const std::vector<std::optional<OldRow>>& oldDataArray() const { return oldDataArray_; }
    const std::vector<OldRow>& showOldDataArray() const { return showOldDataArray_; }
    const std::vector<NewRow>& changeDataArray() const { return changeDataArray_; }
    std::optional<int> selectedIndexPath() const { return selectedIndexPath_; }
    std::string dateText() const { return dateLabel_->text(); }
    std::string hint() const { return hintLabel_->text(); }
    bool toSecondChange() const { return toSecondChange_; }
    std::shared_ptr<ui::Button> dateButton() const { return dateButton_; }
    std::shared_ptr<ui::Button> queryButton() const { return queryButton_; }
    std::shared_ptr<ui::Button> nextButton() const { return nextButton_; }
    std::shared_ptr<ui::TableView> oldTable() const { return oldTable_; }
    std::shared_ptr<ui::TableView> newTable() const { return newTable_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 40; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    int leg() const { return controllerType_ == 2 ? 1 : 0; }
    void buildOldRows();
    void clearNewFlights();
    void showFlights(const std::vector<FulfillChangeRulesFlightDTO>& flights);

    std::vector<FlightChangeEntry> cardNoHeadIdDic_;
    int controllerType_ = 1;
    std::string startSelectableDate_;
    std::shared_ptr<PairLists> flightBgPairList_;
    std::vector<std::optional<OldRow>> oldDataArray_;
    std::vector<OldRow> showOldDataArray_;
    std::vector<std::string> queryOrderHeadIds_;
    bool toSecondChange_ = false;
    std::string newOriDateStr_;
    std::vector<NewRow> changeDataArray_;
    std::optional<int> selectedIndexPath_;
    std::shared_ptr<ZQCalendarViewController> airlineCalendarViewController_;
    std::shared_ptr<ui::Button> titleButton_, dateButton_, queryButton_, nextButton_;
    std::shared_ptr<ui::Label> dateCaption_, dateLabel_, hintLabel_;
    std::shared_ptr<ui::TableView> oldTable_, newTable_;
};
