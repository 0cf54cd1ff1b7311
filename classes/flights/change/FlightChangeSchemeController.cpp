/*
 * Prices a flight change and shows the result, one table section per passenger, on top of the
 * submission flow inherited from FlightChangeSubmitController. viewDidLoad turns the pair lists
 * into changeType_ and fcsca_, so the lists have to be set before the view loads. Each appearance
 * then asks for a calculation with fcsca_. The reply fills showDataArray_, from which the table
 * draws, and fcsDto_, from which the inherited submit and pay steps take the application's id and
 * total. When a submission comes back with conflicts, the same type and argument go on to the
 * conflict screen.
 */
#include "classes/flights/change/FlightChangeSchemeController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeCalshController.h"
#include "classes/flights/change/FlightChangeDataCenter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/NavigationController.h"

// The list is positional and has to follow the order of the members of Texts: two entries swapped
// would still compile and put the wrong words on a button or alert. The base sets the total
// between the fifth and sixth texts.
FlightChangeSubmitController::Texts FlightChangeSchemeController::texts() const {
    return {localized("trip_FlightChange_Controller_06007", "提交变更"),
            localized("trip_FlightChange_Controller_06008", "我已阅读航班变更相关条款"),
            localized("trip_FlightChange_Controller_06011", "提示"),
            localized("trip_FlightChange_Controller_06012", "请选择同意条款后继续！"),
            localized("trip_FlightChange_Controller_06001", "变更航班的申请已初步审核通过,航班变更所产生的费用共计"),
            localized("trip_FlightChange_Controller_06002", "元,当支付成功后申请才正式生效."),
            localized("trip_FlightChange_Controller_06003", "稍后支付"),
            localized("trip_FlightChange_Controller_06004", "立即支付"),
            localized("trip_FlightChange_Controller_06005", "航班变更成功,跳转到订单列表页面"),
            localized("trip_FlightChange_Controller_06006", "知道了")};
}

void FlightChangeSchemeController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle("");
    buildControls();
    // Stays -1 when no lists were handed over or both are empty; orderType then reads "-1".
    changeType_ = -1;
    if (flightBgPairList_) {
        // Index 0 holds the outbound pairs and index 1 the return pairs. Both are read as soon as
        // lists are set, so an unchanged leg needs an empty list, not a missing one.
        const auto& go = (*flightBgPairList_)[0];
        const auto& back = (*flightBgPairList_)[1];
        if (!go.empty() && !back.empty()) changeType_ = 0;
        else if (!go.empty()) changeType_ = 1;
        else if (!back.empty()) changeType_ = 2;
        fcsca_.flightBgPairList.clear();
        // Outbound pairs go first and return pairs after them: with two passengers and type 0 the
        // argument holds four pairs, the return ones at indexes 2 and 3.
        if (changeType_ == 0 || changeType_ == 1) fcsca_.flightBgPairList = go;
        if (changeType_ == 0 || changeType_ == 2)
            fcsca_.flightBgPairList.insert(fcsca_.flightBgPairList.end(), back.begin(), back.end());
    }
    fcsca_.orderType = std::to_string(changeType_);
    addCancalHttpArrWithURLString(FlightChangeEngine::kSubmitPath, std::nullopt);
    addCancalHttpArrWithURLString(FlightChangeEngine::kSchemeCalcPath, std::nullopt);
}

void FlightChangeSchemeController::viewWillAppear(bool animated) {
    FlightChangeSubmitController::viewWillAppear(animated);
    uiTableView_->setAllowsSelection(false);
}

// Runs on each appearance, so coming back from a screen pushed on top of this one calculates
// again, and the new reply replaces the rows and the application.
void FlightChangeSchemeController::viewDidAppear(bool animated) {
    getFlightChangeScheme();
    FlightChangeSubmitController::viewDidAppear(animated);
}

void FlightChangeSchemeController::getFlightChangeScheme() {
    ProgressIndicator::showDialWithView(view());
    // The old rows go before the request, so that no earlier price stands on screen while the new
    // one is awaited. The reload has to follow the clearing at once, because cellForRow indexes
    // the array by section.
    if (!showDataArray_.empty()) {
        showDataArray_.clear();
        uiTableView_->reloadData();
    }
    // Held weakly, so the pending request does not keep a closed screen alive; a late reply then
    // finds nothing to lock and is dropped.
    auto weak = std::weak_ptr(selfAs<FlightChangeSchemeController>());
    FlightChangeDataCenter::getFlightChangeScheme(
        fcsca_,
        [weak](FlightChangeSchemeDTO scheme) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // The items are copied out before the scheme is moved into fcsDto_; the other way
            // round they would be read from a moved-from object.
            s->showDataArray_ = scheme.flightChangeSchemeItems;
            s->fcsDto_ = std::move(scheme);
            // The button reads its total and its enabled state from fcsDto_, so this comes after
            // the assignment.
            s->updateSubmitButton();
            s->uiTableView_->reloadData();
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // An empty text ends here with no alert, and the screen stays open without rows.
            if (text.empty()) return;
            foundation::Dispatch::mainAsync([weak, text] {
                auto s = weak.lock();
                // Tested when the queued block runs, as the user may have left the screen since
                // the failure arrived.
                if (!s || !s->isOnTop()) return;
                auto alert = std::make_shared<ui::AlertView>(
                    localized("trip_FlightChange_Controller_06011", "提示"), text, std::weak_ptr<ui::AlertViewDelegate>(s),
                    localized("trip_FlightChange_Controller_06006", "知道了"));
                alert->setTag(kCalcFailedTag);
                alert->show();
            });
        });
}

void FlightChangeSchemeController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert.tag() == kCalcFailedTag) {
        // pop takes away whichever screen is on top, so it runs only while that is this one.
        if (index == 0 && isOnTop())
            if (auto nav = navigationController()) nav->pop(true);
        return;
    }
    // Payment and success alerts carry other tags and are answered by the base.
    FlightChangeSubmitController::clickedButtonAtIndex(alert, index);
}

// Called by handleSubmission with the application the host returned, not the calculated one in
// fcsDto_. initShowData comes last, once scheme, type and argument are all in place.
void FlightChangeSchemeController::showConflicts(FlightChangeSchemeDTO scheme) {
    auto calsh = std::make_shared<FlightChangeCalshController>("FlightChangeCalshController");
    calsh->setFcsDto(std::move(scheme));
    calsh->setChangeType(changeType_);
    calsh->setFcsca(fcsca_);
    calsh->initShowData();
    pushIfOnTop(calsh);
}

double FlightChangeSchemeController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    // Has to make the same choice as cellForRow, or a cell would get the other layout's height:
    // only "0" is a two-leg row, and every other type counts as one leg.
    return showDataArray_.at(static_cast<std::size_t>(ip.section)).orderType == "0" ? FlightChangeItemCell::kTwoLegHeight
                                                                                   : FlightChangeItemCell::kOneLegHeight;
}

std::shared_ptr<ui::TableViewCell> FlightChangeSchemeController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    const auto& item = showDataArray_.at(static_cast<std::size_t>(ip.section));
    const bool two = item.orderType == "0";
    auto cell = two ? FlightChangeItemCell::make("FlightChangePlans", "FlightChangePlansCell1", true)
                    : FlightChangeItemCell::make("FlightChangePlan", "FlightChangePlanCell2", false);
    cell->initButtonStyle();
    cell->titleButton()->setTitle(item.guestName);
    // A one-leg row shows the return leg for type "2", else the outbound leg.
    const bool back = !two && item.orderType == "2";
    // For a two-leg item `back` is false, so these are the outbound flights; the return flights
    // are filled in further down.
    const auto oldGo = item.oldLeg(back), newGo = item.newLeg(back);
    // A two-leg row joins both numbers in one label: "AB101" and "AB102" show as "AB101/AB102".
    cell->setText("oldFlightNoLabel", two ? oldGo.flightNo + "/" + item.secondOldFlinghtNo : oldGo.flightNo);
    cell->setText("theNewFlightNoLabel", two ? newGo.flightNo + "/" + item.secondNewFlinghtNo : newGo.flightNo);
    cell->setFlight("oldGoFlight", oldGo);
    cell->setFlight("theNewGoFlight", newGo);
    cell->setText("goCaJiaMoneyLabel", item.diffPrice(back));
    cell->setText("goFyMoneyLabel", item.gateFee(back));
    if (two) {
        cell->setFlight("oldBackFlight", item.oldLeg(true));
        cell->setFlight("theNewBackFlight", item.newLeg(true));
        cell->setText("backCaJiaMoneyLabel", item.secondDiffPrice);
        cell->setText("backFyMoneyLabel", item.secondGateFee);
    } else {
        // The one-leg cell serves either direction, so the flags and the price caption have to say
        // which leg it shows.
        cell->oldFlagImageView()->setImage(
            ui::Image::named(back ? "flightChange_back_old.png" : "flightChange_go_old.png"));
        cell->theNewFlagImageView()->setImage(
            ui::Image::named(back ? "flightChange_back_new.png" : "flightChange_go_new.png"));
        cell->setText("caJiaLabel", back ? localized("trip_FlightChange_Controller_06009", "返程机票差价:")
                                         : localized("trip_FlightChange_Controller_06010", "去程机票差价:"));
    }
    cell->setText("flightChangeMoneyLabel", item.subtotalFee);
    return cell;
}
