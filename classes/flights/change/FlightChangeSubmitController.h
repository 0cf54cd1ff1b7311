#pragma once
// What the scheme screen and the conflict screen share: a list of the application's passengers,
// the terms tick box and link, the submit button (usable only once an application with an id is
// at hand, its title carrying the total), the submission and the reading of its reply, the
// payment question and the success message with their alert buttons. A reply is read in one
// order on both screens: a refusal ("ifSuccess" "N") shows its code or a failure text unless it
// reports conflicts, which are shown; then (on the conflict screen) changes that failed redraw
// the screen; then a payment is asked for; anything else is a success. Alerts act by their own
// tags only (1 success, 2 payment question); a `Notify` alert (tag 0) never acts.
#include <memory>
#include <optional>
#include <string>

#include "classes/flights/change/FlightChangeSchemeCalcArg.h"
#include "classes/flights/change/FlightChangeSchemeDTO.h"
#include "classes/flights/change/FlightChangeSchemeSubmitDTO.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class FlightChangeSubmitController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::AlertViewDelegate {
public:
    static constexpr int kSuccessTag = 1, kPayTag = 2;

    using MyNavigationViewController::MyNavigationViewController;

    void setFcsDto(std::optional<FlightChangeSchemeDTO> v) { fcsDto_ = std::move(v); }
    void setChangeType(int v) { changeType_ = v; }
    void setFcsca(FlightChangeSchemeCalcArg v) { fcsca_ = std::move(v); }
    const std::optional<FlightChangeSchemeDTO>& fcsDto() const { return fcsDto_; }
    const FlightChangeSchemeCalcArg& fcsca() const { return fcsca_; }
    int changeType() const { return changeType_; }

    void viewWillAppear(bool animated) override;
    void checkButtonClick();
    void showStandardButtonClick();
    void nextButtonClick();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    std::shared_ptr<ui::TableView> uiTableView() const { return uiTableView_; }
    std::shared_ptr<ui::Button> nextButton() const { return nextButton_; }
    std::shared_ptr<ui::Button> checkButton() const { return checkButton_; }
    std::shared_ptr<ui::Button> showStandardButton() const { return showStandardButton_; }

protected:
    struct Texts {
        std::string submit, terms, title, agree, payLead, payTail, later, payNow, success, ok;
    };
    virtual Texts texts() const = 0;
    // Something else that must be settled before submitting (shows its own message).
    virtual bool readyToSubmit() { return true; }
    // The host reports conflicts to settle, with its application.
    virtual void showConflicts(FlightChangeSchemeDTO scheme) = 0;
    // A reply whose changes partly failed; true when handled.
    virtual bool redrawFailedHeads(FlightChangeSchemeSubmitDTO&) { return false; }

    void buildControls();
    // The submit title "提交变更 | total" once a total is known; usable only with an id.
    void updateSubmitButton();
    void handleSubmission(FlightChangeSchemeSubmitDTO reply);
    // "返回数据格式错误" and the failure text of a refusal without a code.
    static std::string formatText();
    static std::string refusedText();

    std::optional<FlightChangeSchemeDTO> fcsDto_;
    FlightChangeSchemeCalcArg fcsca_;
    int changeType_ = -1;
    std::shared_ptr<ui::TableView> uiTableView_;
    std::shared_ptr<ui::Button> nextButton_, checkButton_, showStandardButton_;

private:
    void askToPay();
    void tellSuccess();
    void pay();
};
