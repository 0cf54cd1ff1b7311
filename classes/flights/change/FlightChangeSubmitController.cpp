/*
 * Carries a change application from the ticked terms to submission, payment or conflict handling,
 * for screens that supply their own texts and rows. A subclass calls buildControls once its view
 * is loaded, then fills fcsca_ and fcsDto_ and calls updateSubmitButton whenever the application
 * changes. nextButtonClick sends the application's id with fcsca_, and handleSubmission picks the
 * next step from the reply's flags. Alerts answer through clickedButtonAtIndex, where the tag
 * tells which question was asked.
 */
#include "classes/flights/change/FlightChangeSubmitController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeDataCenter.h"
#include "classes/flights/change/FlightChangeUtil.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/NavigationController.h"

std::string FlightChangeSubmitController::formatText() { return RequestResult::formatErrorText(); }

std::string FlightChangeSubmitController::refusedText() {
    return localized("trip_FlightChange_Controller_06013", "航班变更申请未通过,请稍后再试!");
}

// Has to run before viewWillAppear, which uses all four controls without a null test. The table
// asks this controller for its rows, so the subclass must be ready to answer with an empty list.
void FlightChangeSubmitController::buildControls() {
    // The button actions hold the screen weakly: the screen owns the buttons, so a strong pointer
    // in an action would form a cycle and neither would be freed.
    auto weak = std::weak_ptr(selfAs<FlightChangeSubmitController>());
    const Texts t = texts();
    const double height = view()->frame().height();
    // The bottom 95 points are kept for the controls. In a view 460 high the table ends at 365,
    // the tick box spans 370 to 395 and the submit button 405 to 445.
    uiTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, height - 95));
    uiTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    uiTableView_->setAllowsSelection(false);
    uiTableView_->setDataSource(selfAs<FlightChangeSubmitController>());
    uiTableView_->setDelegate(selfAs<FlightChangeSubmitController>());
    view()->addSubview(uiTableView_);
    checkButton_ = std::make_shared<ui::Button>(ui::Rect(15, height - 90, 25, 25));
    checkButton_->setAccessibilityIdentifier("checkButton");
    checkButton_->setImage(ui::Image::named("unchecked.png"));
    checkButton_->setImage(ui::Image::named("checked.png"), ui::StateSelected);
    checkButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->checkButtonClick();
    });
    view()->addSubview(checkButton_);
    showStandardButton_ = std::make_shared<ui::Button>(ui::Rect(45, height - 90, 260, 25));
    for (auto state : {ui::StateNormal, ui::StateHighlighted}) showStandardButton_->setTitle(t.terms, state);
    showStandardButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->showStandardButtonClick();
    });
    view()->addSubview(showStandardButton_);
    nextButton_ = std::make_shared<ui::Button>(ui::Rect(15, height - 55, 290, 40));
    for (auto state : {ui::StateNormal, ui::StateHighlighted}) nextButton_->setTitle(t.submit, state);
    nextButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->nextButtonClick();
    });
    view()->addSubview(nextButton_);
    updateSubmitButton();
}

// Repeats the offsets of buildControls, so a change to the layout has to be made in both places.
void FlightChangeSubmitController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // Sized to the view under the navigation bar, known once the screen is on the stack.
    const double height = view()->bounds().height();
    uiTableView_->setFrame({0, 0, 320, height - 95});
    checkButton_->setFrame({15, height - 90, 25, 25});
    showStandardButton_->setFrame({45, height - 90, 260, 25});
    nextButton_->setFrame({15, height - 55, 290, 40});
}

void FlightChangeSubmitController::updateSubmitButton() {
    const Texts t = texts();
    // With the submit text "Submit" and a total of "¥300" the button reads "Submit | ¥300".
    if (fcsDto_ && fcsDto_->totalFee) nextButton_->setTitle(t.submit + " | " + *fcsDto_->totalFee);
    // Submitting needs the application's id; until one is at hand the button does nothing.
    nextButton_->setEnabled(fcsDto_ && fcsDto_->hasId());
}

void FlightChangeSubmitController::checkButtonClick() {
    const bool on = !checkButton_->isSelected();
    checkButton_->setSelected(on);
    checkButton_->setHighlighted(on);
}

void FlightChangeSubmitController::showStandardButtonClick() {
    auto terms = std::make_shared<CommonWebViewController>();
    terms->setUrlString(Url::appendToMWebRootUrl("remote/notice.do?action=cabinDescription1"));
    pushIfOnTop(terms);
}

// The checks run from what the user can put right to what only the data can: the terms first, with
// an alert, then the subclass's own condition, then the id.
void FlightChangeSubmitController::nextButtonClick() {
    const Texts t = texts();
    if (!checkButton_->isSelected()) {
        Notify::showAlertDialog(selfAs<FlightChangeSubmitController>(), t.title, t.agree);
        return;
    }
    if (!readyToSubmit()) return;
    // The button is disabled without an id, but the request below dereferences both optionals, so
    // they are tested here as well.
    if (!fcsDto_ || !fcsDto_->hasId()) return;
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<FlightChangeSubmitController>());
    FlightChangeDataCenter::getFlightChangeSubmti(
        *fcsDto_->flightBgAppId, fcsca_,
        [weak](FlightChangeSchemeSubmitDTO reply) {
            auto s = weak.lock();
            if (!s) return;
            // The dial is taken down before the reply is handled, as handling may push another
            // screen or stop early.
            ProgressIndicator::hideDialWithView(s->view());
            s->handleSubmission(std::move(reply));
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            FlightChangeUtil::tellFailure(*s, text);
        });
}

// Goes from refusal to success: conflicts and refusals return first, then changes that failed
// singly, and only then is payment asked for or success told.
void FlightChangeSubmitController::handleSubmission(FlightChangeSchemeSubmitDTO reply) {
    // A reply that arrives after the user has moved on is dropped, so no alert or conflict screen
    // comes up over another page.
    if (!isOnTop()) return;
    if (reply.ifSuccess == "N") {
        if (reply.resubmitFlag == "1") {
            // Conflicts can be settled only on the application the host returned with them.
            if (reply.flightChangeSchemeDTO) showConflicts(std::move(*reply.flightChangeSchemeDTO));
            else Notify::showAlertDialog({}, formatText());
            return;
        }
        // Refused, whatever the flag: the host's code, else a text that says so.
        const std::string code = reply.errorCode.value_or(std::string());
        // Shows the host's code as it came, with refusedText standing in when it is absent or
        // empty.
        Notify::showAlertDialog(selfAs<FlightChangeSubmitController>(), code.empty() ? refusedText() : code);
        return;
    }
    // A true result ends the handling here, before the payment question or the success message.
    if (redrawFailedHeads(reply)) return;
    // An absent payFlag compares unequal to "1" and so leads to the success message.
    if (reply.payFlag == "1") askToPay();
    else tellSuccess();
}

void FlightChangeSubmitController::askToPay() {
    auto weak = std::weak_ptr(selfAs<FlightChangeSubmitController>());
    // The alert is queued on the main thread rather than shown from within the reply, so the
    // screen is locked and tested again when the block runs.
    foundation::Dispatch::mainAsync([weak] {
        auto s = weak.lock();
        if (!s || !s->isOnTop()) return;
        const Texts t = s->texts();
        // The amount is the calculated application's (the reply's own is not shown).
        const std::string total = s->fcsDto_ ? s->fcsDto_->totalFee.value_or(std::string()) : std::string();
        auto alert = std::make_shared<ui::AlertView>(t.title, t.payLead + total + t.payTail,
                                                     std::weak_ptr<ui::AlertViewDelegate>(s), t.later,
                                                     std::vector<std::string>{t.payNow});
        // The tag is how clickedButtonAtIndex tells this alert from the success one, as index 0
        // occurs in both.
        alert->setTag(kPayTag);
        alert->show();
    });
}

void FlightChangeSubmitController::tellSuccess() {
    auto weak = std::weak_ptr(selfAs<FlightChangeSubmitController>());
    foundation::Dispatch::mainAsync([weak] {
        auto s = weak.lock();
        if (!s || !s->isOnTop()) return;
        const Texts t = s->texts();
        auto alert = std::make_shared<ui::AlertView>(t.title, t.success, std::weak_ptr<ui::AlertViewDelegate>(s), t.ok);
        alert->setTag(kSuccessTag);
        alert->show();
    });
}

// Reached from the payment alert. Without an id there is nothing to pay for and it does nothing; a
// missing currency or total is passed on as empty text.
void FlightChangeSubmitController::pay() {
    if (!fcsDto_ || !fcsDto_->hasId()) return;
    FlightChangePayArg arg;
    arg.flightBgAppId = *fcsDto_->flightBgAppId;
    arg.moneyClassId = fcsDto_->moneyClassId.value_or(std::string());
    arg.totalFee = fcsDto_->totalFee.value_or(std::string());
    FlightChangeUtil::toSecondPayPage(selfAs<FlightChangeSubmitController>(), arg);
}

// Index 1 on the payment alert is "pay now". Index 0 is "later" there and the only button on the
// success alert, and both lead to the order list. Other tags are ignored, so a subclass with its
// own alerts handles them before calling this.
void FlightChangeSubmitController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const int tag = alert.tag();
    if (tag == kPayTag && index == 1) pay();
    else if ((tag == kSuccessTag || tag == kPayTag) && index == 0)
        FlightChangeUtil::toOrderListPage(selfAs<FlightChangeSubmitController>());
}
