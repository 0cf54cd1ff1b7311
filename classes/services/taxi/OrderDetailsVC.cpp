/*
 * Shows the order that the list left in the shared BookTaxiModel and lets the user cancel it. The
 * cancel button opens a confirmation, whose answer arrives in clickedButtonAtIndex and, if it is
 * yes, starts the request in cancelOrderOperate. Alerts that are given this screen as delegate
 * come back to the same method and close the screen, while alerts without a delegate leave it
 * open.
 */
#include "classes/services/taxi/OrderDetailsVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/taxi/BookTaxiModel.h"
#include "classes/services/taxi/TaxiService.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"

OrderDetailsVC::OrderDetailsVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

void OrderDetailsVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    const double top = getScreenHeightS();
    auto order = BookTaxiModel::shareInstance()->taxiOrderModel;
    // Without a chosen order an empty one stands in, so the labels stay blank instead of a null
    // pointer being read. The shared model itself stays null, which cancelOrderOperate checks.
    if (!order) order = std::make_shared<TaxiOrderModel>();
    setTitle(localized("trip_taxi_controller_OrderDetials_04000", "预约订单详情"));
    laddressFrom_ = std::make_shared<ui::Label>(ui::Rect(15, top + 10, 290, 22));
    laddressTo_ = std::make_shared<ui::Label>(ui::Rect(15, top + 36, 290, 22));
    laddressFrom_->setText(order->addressFrom.value_or(""));
    laddressTo_->setText(order->addressTo.value_or(""));
    view()->addSubview(laddressFrom_);
    view()->addSubview(laddressTo_);
    infoBG_ = std::make_shared<ui::View>(ui::Rect(10, top + 68, 300, 170));
    infoBG_->layer().setBorderWidth(1);
    infoBG_->layer().setBorderColor(ui::Color{0.7, 0.7, 0.7, 1});
    view()->addSubview(infoBG_);
    titleOrderInfo_ = std::make_shared<ui::Label>(ui::Rect(10, 5, 280, 22));
    titleOrderInfo_->setText(localized("trip_taxi_controller_OrderDetials_04001", "订单信息"));
    infoBG_->addSubview(titleOrderInfo_);
    // Each row holds the address of a member pointer, so the loop below can create the label and
    // store it in that member. rows, values and texts are matched by index and must keep the same
    // order and length.
    const std::pair<std::shared_ptr<ui::Label>*, std::string> rows[] = {
        {&titleOrderNO_, localized("trip_taxi_controller_OrderDetials_04002", "预约号")},
        {&titleOrderDate_, localized("trip_taxi_controller_OrderDetials_04003", "预定时间")},
        {&titleOrderName_, localized("trip_taxi_controller_OrderDetials_04004", "预约人")},
        {&titleOrderTel_, localized("trip_taxi_controller_OrderDetials_04005", "联系电话")},
        {&titleOrderStatus_, localized("trip_taxi_controller_OrderDetials_04006", "预约状态")},
    };
    std::shared_ptr<ui::Label>* values[] = {&lorderNo_, &lorderDate_, &lname_, &lphoneNo_, &lflag_};
    const std::string texts[] = {order->orderNo.value_or(""), order->orderDate.value_or(""), order->name.value_or(""),
                                 order->phoneNo.value_or(""), TaxiOrderModel::getTaxiOderStatus(order->flag)};
    for (std::size_t i = 0; i < 5; ++i) {
        // Rows are 27 points apart: the first starts at 32 and the fifth at 140, ending at 162
        // inside the box of height 170.
        const double y = 32 + 27.0 * static_cast<double>(i);
        *rows[i].first = std::make_shared<ui::Label>(ui::Rect(10, y, 80, 22));
        (*rows[i].first)->setText(rows[i].second);
        *values[i] = std::make_shared<ui::Label>(ui::Rect(95, y, 195, 22));
        (*values[i])->setText(texts[i]);
        infoBG_->addSubview(*rows[i].first);
        infoBG_->addSubview(*values[i]);
    }
    cancelBtn_ = std::make_shared<ui::Button>(ui::Rect(10, top + 255, 300, 40));
    cancelBtn_->setTitle(localized("trip_taxi_controller_OrderDetials_04007", "取消预约"));
    cancelBtn_->setBackgroundColor(ui::Color{0.1, 0.3, 0.9, 1});
    cancelBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<OrderDetailsVC>(), &OrderDetailsVC::cancelOrder));
    // A missing flag is not equal to "4", so an order without a status still gets the button.
    if (order->flag == std::optional<std::string>("4")) cancelBtn_->setHidden(true);
    else cancelBtn_->layer().setCornerRadius(3);
    view()->addSubview(cancelBtn_);
}

void OrderDetailsVC::cancelOrder() {
    // The alert is kept in confirm_ so that clickedButtonAtIndex can tell this question from the
    // result alerts, which share the same delegate.
    confirm_ = std::make_shared<ui::AlertView>(localized("trip_taxi_controller_OrderDetials_04010", "提示"),
                                               localized("trip_taxi_controller_OrderDetials_04012", "是否确定取消预约"),
                                               selfAs<OrderDetailsVC>(),
                                               localized("trip_taxi_controller_OrderDetials_04013", "点错了"),
                                               std::vector<std::string>{localized("trip_taxi_controller_OrderDetials_04011", "确定")});
    confirm_->show();
}

void OrderDetailsVC::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The alerts are told apart by address, not by title, since the confirmation and the result
    // alerts carry the same title.
    if (&alert == confirm_.get()) {
        // The member is cleared before the request starts, so alerts that follow are taken as
        // results. The alert reference must not be used after this, as confirm_ may have been its
        // last owner.
        confirm_.reset();
        // Index 1 is the confirming button; index 0, the one that backs out, just closes the
        // question.
        if (index == 1) cancelOrderOperate();
        return;
    }
    // A result or refusal alert: back to the list, which reloads.
    if (auto nav = navigationController(); nav && isOnTop()) nav->pop(true);
}

void OrderDetailsVC::cancelOrderOperate() {
    auto order = BookTaxiModel::shareInstance()->taxiOrderModel;
    if (!order) return;
    // The indicator goes up before the request, and both callbacks take it down first, before they
    // look at the result.
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<OrderDetailsVC>();
    TaxiService::cancelUserBooktaxiOrder(
        order->taxiOrderID.value_or(""),
        ifAlive(self, [](OrderDetailsVC& s, const nlohmann::json& reply) {
            ProgressIndicator::hideDialWithView(s.view());
            if (!reply.is_object()) {
                // No delegate is passed, so closing this alert keeps the screen open and the
                // cancel can be tried again.
                s.alertIfOnTop({}, localized("trip_taxi_infrastructure_TaxiNetwork_04000", "返回数据格式错误"));
                return;
            }
            const std::string ok = foundation::values::stringValue(foundation::values::field(reply, "ifSuccess"));
            const std::string code = foundation::values::stringValue(foundation::values::field(reply, "errCode"));
            // Passed as delegate to the two refusal alerts, this makes closing them lead back to
            // the list.
            auto me = s.selfAs<OrderDetailsVC>();
            if (ok == "Y") {
                s.alertView(localized("trip_taxi_controller_OrderDetials_04008", "取消预约成功"));
                // The booking is cancelled now, so the button is disabled to keep a second request
                // from being sent while the alert is open.
                s.cancelBtn_->setEnabled(false);
                s.cancelBtn_->setBackgroundColor(ui::Color::white(0.85));
                s.cancelBtn_->setBackgroundImage(std::nullopt);
            } else if (ok == "N" && code == "ERR996-1008") {
                s.alertIfOnTop(me, localized("trip_taxi_controller_OrderDetials_04009", "取消预约失败"));
            } else if (ok == "N" && code == "ERR996-1007") {
                s.alertIfOnTop(me, localized("trip_taxi_controller_OrderDetials_04014", "只有当状态为受理中和派单中才可以取消"));
            }
        }),
        ifAlive(self, [](OrderDetailsVC& s, const std::string& text) {
            ProgressIndicator::hideDialWithView(s.view());
            // A failed request also keeps the screen open, and the button stays enabled for
            // another try.
            if (!text.empty()) s.alertIfOnTop({}, text);
        }));
}

void OrderDetailsVC::alertView(const std::string& message) {
    // With another screen on top nothing is shown, and so no later tap on an alert can pop the
    // wrong screen.
    if (!isOnTop()) return;
    // This alert is not stored in confirm_, so its single button takes the branch of
    // clickedButtonAtIndex that pops the screen.
    auto alert = std::make_shared<ui::AlertView>(localized("trip_taxi_controller_OrderDetials_04010", "提示"), message,
                                                 selfAs<OrderDetailsVC>(),
                                                 localized("trip_taxi_controller_OrderDetials_04011", "确定"));
    alert->show();
}
