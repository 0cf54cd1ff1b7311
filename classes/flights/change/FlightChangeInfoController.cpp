/*
 * Shows an existing change application and lets the traveller pay for it or cancel it, depending
 * on the mode in fromButtonType_. Coming into view triggers loadApplication(), and
 * showApplication() keeps the reply and builds the rows as pointers into it. The action button
 * either opens the payment page or asks for confirmation through an alert. Alert answers come back
 * through clickedButtonAtIndex(), which starts the cancellation and, once that has succeeded,
 * leads to the order list.
 */
#include "classes/flights/change/FlightChangeInfoController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeDataCenter.h"
#include "classes/flights/change/FlightChangeItemCell.h"
#include "classes/flights/change/FlightChangeText.h"
#include "classes/flights/change/FlightChangeUtil.h"
#include "classes/flights/orders/AirOrderEngine.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "platform/foundation/Dispatch.h"

void FlightChangeInfoController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle("");
    // Held weakly because the button belongs to this controller and keeps the action; a strong
    // capture would tie the two together for good.
    auto weak = std::weak_ptr(selfAs<FlightChangeInfoController>());
    const double height = view()->frame().height();
    // The 60 points below the table hold the 40-point button with 10 above and below it: in a view
    // 460 high the table ends at 400 and the button runs from 410 to 450.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, height - 60));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setBackgroundColor(ui::Color::white(1));
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(selfAs<FlightChangeInfoController>());
    tableView_->setDelegate(selfAs<FlightChangeInfoController>());
    view()->addSubview(tableView_);
    actionButton_ = std::make_shared<ui::Button>(ui::Rect(15, height - 50, 290, 40));
    actionButton_->setTitle(localized("trip_FlightChange_Controller_03002", "立即支付"));
    // Stays disabled until showApplication() has an application with an id to act on.
    actionButton_->setEnabled(false);
    actionButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->actionButtonClick();
    });
    view()->addSubview(actionButton_);
    addCancalHttpArrWithURLString(FlightChangeEngine::kSchemesPath, std::nullopt);
    addCancalHttpArrWithURLString(AirOrderEngine::kCancelChangePath, std::nullopt);
}

void FlightChangeInfoController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    const double height = view()->bounds().height();
    // Laid out again from the bounds the view has now, since the height used in viewDidLoad() may
    // differ.
    tableView_->setFrame({0, 0, 320, height - 60});
    actionButton_->setFrame({15, height - 50, 290, 40});
    loadApplication();
}

void FlightChangeInfoController::loadApplication() {
    // The rows go first and the table is told at once, so it shows nothing old while the request
    // runs.
    showDataArray_.clear();
    tableView_->reloadData();
    // Filled by position, and the members are all strings, so the compiler would not notice two
    // values swapped or a member inserted in the middle of the struct.
    FlightChangeInfoArg arg{orderNo_, "1", "1000", "", firstOriginAirportCode_};
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<FlightChangeInfoController>());
    FlightChangeDataCenter::getFlightChangeInfo(
        arg,
        [weak](FlightChangeSchemeDTO scheme) {
            // The reply may come after the screen is gone; then there is no view to take the dial
            // from and nothing to show. Both handlers hide the dial before anything else, so
            // neither outcome leaves it turning.
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            s->showApplication(std::move(scheme));
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            FlightChangeUtil::tellFailure(*s, text);
        });
}

void FlightChangeInfoController::showApplication(FlightChangeSchemeDTO scheme) {
    // The rows point into the application shown: a reply shown replaces them with its own.
    showDataArray_.clear();
    fcsDto_ = std::move(scheme);
    // Items of type "-1" get no row. The pointers stay valid as long as the item list of fcsDto_
    // is neither replaced nor changed in size, so any code that does so has to rebuild them.
    for (const auto& item : fcsDto_->flightChangeSchemeItems)
        if (item.orderType != "-1") showDataArray_.push_back(&item);
    tableView_->reloadData();
    const std::string payNow = localized("trip_FlightChange_Controller_03002", "立即支付");
    if (fromButtonType_ == kCancelMode) {
        actionButton_->setTitle(localized("trip_FlightChange_Controller_03003", "取消航班变更"));
    } else if (fromButtonType_ == kPayMode) {
        // With a fee of "120" the title reads "立即支付 | 120"; without one it is the plain caption.
        // The highlighted state gets the caption alone.
        actionButton_->setTitle(fcsDto_->totalFee ? flightchange::fill("%@ | %@", {payNow, *fcsDto_->totalFee}) : payNow);
        actionButton_->setTitle(payNow, ui::StateHighlighted);
    }
    // Paying and cancelling both name the application: without its id there is nothing to act on.
    actionButton_->setEnabled(fcsDto_->hasId());
}

double FlightChangeInfoController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    // Rows are found by section, not by row, so each item sits in a section of its own. Type "0"
    // means both legs and takes the taller cell; this test must agree with the one in
    // cellForRow(), or the cell would not fit its height.
    return showDataArray_.at(static_cast<std::size_t>(ip.section))->orderType == "0" ? FlightChangeItemCell::kTwoLegHeight
                                                                                   : FlightChangeItemCell::kOneLegHeight;
}

std::shared_ptr<ui::TableViewCell> FlightChangeInfoController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    // A reference into the kept application, good for this call; the labels are filled from it
    // before returning.
    const auto& item = *showDataArray_.at(static_cast<std::size_t>(ip.section));
    const bool two = item.orderType == "0";
    auto cell = two ? FlightChangeItemCell::make("FlightChangeInfos", "FlightChangeInfosCell", true)
                    : FlightChangeItemCell::make("FlightChangeInfo", "FlightChangeInfoCell", false);
    cell->titleButton()->setTitle(item.guestName);
    const std::string goName = localized("trip_FlightChange_Controller_03006", "去程(%@-%@)");
    const std::string backName = localized("trip_FlightChange_Controller_03007", "返程(%@-%@)");
    // The labels of one flight: number, month, day, "weekday time" and the cities.
    auto showLeg = [&](const std::string& prefix, bool second) {
        const auto leg = item.newLeg(second);
        // Label names are put together from the prefix and a fixed ending, so "newGoFlight" gives
        // "newGoFlightNoLabel" and "newFlight" gives "newFlightNoLabel". The endings must match
        // the names known to the cell's layout.
        cell->setText(prefix + "NoLabel", leg.flightNo);
        cell->setText(prefix + "MonthLabel", leg.month);
        cell->setText(prefix + "DayLabel", leg.day);
        cell->setText(prefix + "WeekTimeLabel", leg.week + " " + leg.time);
        // The cities are the item's first or second pair, picked by the same flag as the leg:
        // Beijing and Shanghai as the first pair read "去程(北京-上海)" when given in Chinese.
        cell->setText(prefix + "NameLabel", second ? flightchange::fill(backName, {item.secondOriCityName, item.secondDestCityName})
                                                   : flightchange::fill(goName, {item.firstOriCityName, item.firstDestCityName}));
    };
    if (two) {
        // The two-leg layout has separate price and fee labels for each leg, so the first and
        // second amounts are set side by side.
        showLeg("newGoFlight", false);
        showLeg("newBackFlight", true);
        cell->setText("goCaJiaMoneyLabel", item.firstDiffPrice);
        cell->setText("goFyMoneyLabel", item.firstGateFee);
        cell->setText("backCaJiaMoneyLabel", item.secondDiffPrice);
        cell->setText("backFyMoneyLabel", item.secondGateFee);
    } else {
        // Type "2" is a change of the return alone; any other type that gets here is shown as the
        // go leg. The flag then picks the flight, the caption, both amounts and the picture, so
        // they cannot disagree.
        const bool back = item.orderType == "2";
        showLeg("newFlight", back);
        cell->setText("caJiaLabel", back ? localized("trip_FlightChange_Controller_03004", "返程机票差价:")
                                         : localized("trip_FlightChange_Controller_03005", "去程机票差价:"));
        cell->setText("caJiaMoneyLabel", item.diffPrice(back));
        cell->setText("fyMoneyLabel", item.gateFee(back));
        cell->theNewFlagImageView()->setImage(
            ui::Image::named(back ? "flightChange_back_new.png" : "flightChange_go_new.png"));
    }
    // This label is set for both layouts, so each of them needs one of that name.
    cell->setText("flightChangeMoneyLabel", item.subtotalFee);
    return cell;
}

void FlightChangeInfoController::actionButtonClick() {
    // Checked here as well as by disabling the button, because the payment branch reads the id
    // without a further test.
    if (!fcsDto_ || !fcsDto_->hasId()) return;
    if (fromButtonType_ == kCancelMode) {
        auto weak = std::weak_ptr(selfAs<FlightChangeInfoController>());
        // The alert is raised in a later turn of the main queue, after the touch has been handled.
        // By then the screen may be gone or covered, so both are checked again inside.
        foundation::Dispatch::mainAsync([weak] {
            auto s = weak.lock();
            if (!s || !s->isOnTop()) return;
            auto alert = std::make_shared<ui::AlertView>(
                localized("trip_FlightChange_Controller_03008", "提示"),
                localized("trip_FlightChange_Controller_03001", "点击确定取消本次的航班变更申请!"),
                std::weak_ptr<ui::AlertViewDelegate>(s), localized("trip_FlightChange_Controller_03009", "取消"),
                std::vector<std::string>{localized("trip_FlightChange_Controller_03010", "确定")});
            // The tag is how clickedButtonAtIndex() tells this question from the later notice of
            // success.
            alert->setTag(kConfirmCancelTag);
            alert->show();
        });
    } else if (fromButtonType_ == kPayMode) {
        FlightChangePayArg arg;
        arg.flightBgAppId = *fcsDto_->flightBgAppId;
        // A missing money class or fee goes on as empty text; the id has no such fallback, as the
        // check at the top has already covered it.
        arg.moneyClassId = fcsDto_->moneyClassId.value_or(std::string());
        arg.totalFee = fcsDto_->totalFee.value_or(std::string());
        FlightChangeUtil::toSecondPayPage(selfAs<FlightChangeInfoController>(), arg);
    }
}

void FlightChangeInfoController::cancelFlightChange() {
    // The answer to the alert comes some time after the tap that raised it, so the application is
    // checked again before its id is read.
    if (!fcsDto_ || !fcsDto_->hasId()) return;
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<FlightChangeInfoController>());
    AirOrderServiceDataCenter::sharedInstance()->cancelFlightChange(
        *fcsDto_->flightBgAppId,
        [weak](const std::string&) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // Tested after the dial is hidden, so a covered screen still loses its dial but raises
            // no alert over another screen.
            if (!s->isOnTop()) return;
            auto alert = std::make_shared<ui::AlertView>(
                localized("trip_common_util_notify_001", "提示"), localized("trip_FlightChange_Controller_03011", "取消航班变更成功!"),
                std::weak_ptr<ui::AlertViewDelegate>(s), localized("trip_common_util_notify_003", "确定"));
            // Marks the notice whose single button, index 0, leads on to the order list.
            alert->setTag(kCancelledTag);
            alert->show();
        },
        [weak](const std::string&) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // The text handed to this handler is ignored in favour of a fixed message. The
            // application stays as it was, so the traveller can try again.
            s->alertIfOnTop({}, localized("trip_FlightChange_Controller_03012", "取消航班变更失败!"));
        });
}

void FlightChangeInfoController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Both alerts of this screen report here. Index 1 of the question is its confirming button;
    // its index 0 matches neither branch, so backing out does nothing.
    if (alert.tag() == kConfirmCancelTag && index == 1) cancelFlightChange();
    else if (alert.tag() == kCancelledTag && index == 0)
        AirOrderListViewController::openThroughLoginGate(selfAs<FlightChangeInfoController>());
}
