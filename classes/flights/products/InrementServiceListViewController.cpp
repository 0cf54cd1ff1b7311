/*
 * Loads the sub-order of a paid order, shows its product lines as one table block per group, and
 * lets the user pay or cancel it. The query's reply fills incrementServiceDic_ and a sorted copy
 * of its groups, keys_: the table draws from keys_, while the total, the payment fields and the
 * cancel ids come from incrementServiceDic_. The footer with its two buttons is drawn only after a
 * reply has arrived. Alerts report back through their tags, which decide between cancelling the
 * sub-order and leaving the screen.
 */
#include "classes/flights/products/InrementServiceListViewController.h"

#include <algorithm>

#include "classes/common/DESEncrytion.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/orders/AirOrderDetailViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/flights/products/IncrementServiceForListDataCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
const ui::Color kText = ui::Color::rgb(68, 68, 68);
const ui::Color kLine = ui::Color::rgb(200, 199, 204);

std::shared_ptr<ui::Label> listLabel(ui::Rect frame, const std::string& text, double size, ui::Color color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    l->setFont(ui::Font::system(size));
    l->setTextColor(color);
    l->setBackgroundColor(ui::Color::clear());
    return l;
}
} // namespace

void InrementServiceListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("increment_service_list_view_01006", "增值服务产品"));
    listTableView_ = std::make_shared<ui::TableView>(view()->bounds());
    listTableView_->setDataSource(selfAs<InrementServiceListViewController>());
    listTableView_->setDelegate(selfAs<InrementServiceListViewController>());
    // The blocks draw their own one-point lines, so the table's separators are turned off.
    listTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(listTableView_);
    ProgressIndicator::showDialWithView(view());
    queryIncrementServiceDic();
    addCancalHttpArrWithURLString(IncrementServiceForListEngine::kListPath, std::nullopt);
    addCancalHttpArrWithURLString(IncrementServiceForListEngine::kCancelPath, std::nullopt);
}

// Both outcomes hide the dial first. A reply is stored and then drawn; a failure with a text shows
// the leaving alert, and a failure without one shows nothing.
void InrementServiceListViewController::queryIncrementServiceDic() {
    ProgressIndicator::showDialWithView(view());
    // The callbacks hold the controller weakly because a reply can come after the screen is gone;
    // lock() then gives null and the reply is dropped.
    auto weak = std::weak_ptr(selfAs<InrementServiceListViewController>());
    IncrementServiceForListDataCenter::getIncrementServiceList_DataCenter(
        {{"flightsOrderNo", DESEncrytion::encryptWithText(orderId_).value_or(std::string())}, {"payFlag", "0"}},
        [weak](const IncrementSubOrder& result) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            s->incrementServiceDic_ = result;
            // A copy is sorted, so maps keeps the reply's order, which getOtherOrderHeadIds
            // follows. The comparison calls front(), so each group must hold at least one line.
            s->keys_ = result.maps;
            // Outbound before return; a leg's groups by the first passenger's family name.
            std::stable_sort(s->keys_.begin(), s->keys_.end(), [](const auto& a, const auto& b) {
                // Flight types compare as numbers, names as plain strings: groups (2, Li), (1,
                // Wang), (1, Chen) come out as Chen, Wang, Li. Groups equal in both keep the
                // reply's order.
                const int la = foundation::values::intValue(a.second.front().flightType);
                const int lb = foundation::values::intValue(b.second.front().flightType);
                if (la != lb) return la < lb;
                return a.second.front().userFamName < b.second.front().userFamName;
            });
            // The rows read keys_ and the footer's total reads incrementServiceDic_, so both are
            // set before anything is drawn.
            s->listTableView_->reloadData();
            s->drawTabelViewHead();
            s->drawTabelViewFooter();
            s->view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (text.empty()) return;
            s->showLeavingAlert(localized("healthy_garden_list_view_01005", "提示"), text,
                                localized("healthy_garden_list_view_01006", "确定"));
        });
}

void InrementServiceListViewController::showLeavingAlert(const std::string& title, const std::string& message,
                                                         const std::string& button) {
    auto alert = std::make_shared<ui::AlertView>(title, message, selfAs<InrementServiceListViewController>(), button);
    // clickedButtonAtIndex tells the alerts apart by this tag alone; without it, closing the alert
    // would not leave the screen.
    alert->setTag(kLeaveTag);
    alert->show();
}

// An empty clear strip, 25 points high, that sets the first block off from the top of the table.
void InrementServiceListViewController::drawTabelViewHead() {
    auto head = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 25));
    head->setBackgroundColor(ui::Color::clear());
    listTableView_->setTableHeaderView(head);
}

// Builds a new footer from the stored sub-order on each call, so it has to run after a reply is
// stored for the total to show.
void InrementServiceListViewController::drawTabelViewFooter() {
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 200));
    footer->setBackgroundColor(ui::Color::clear());
    const std::string total = localized("increment_service_list_view_01001", "总金额") + " " +
                              StringUtil::convertEmpty(incrementServiceDic_ ? incrementServiceDic_->text("factMoneyDisplay") : "");
    footer->addSubview(listLabel({20, 0, 200, 40}, total, 18, ui::Color::rgb(255, 87, 4)));
    // Both buttons share this layout and differ only in position, title and the member function
    // they call.
    auto button = [&](double y, const std::string& title, void (InrementServiceListViewController::*action)()) {
        auto b = std::make_shared<ui::Button>(ui::Rect(15, y, 290, 38));
        b->setTitle(title);
        b->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
        b->setClipsToBounds(true);
        b->layer().setCornerRadius(3);
        b->addAction(ui::TouchUpInside, ifAlive(selfAs<InrementServiceListViewController>(),
                                                [action](InrementServiceListViewController& s, ui::Control&) { (s.*action)(); }));
        footer->addSubview(b);
    };
    button(60, localized("increment_service_list_view_01002", "前往支付"), &InrementServiceListViewController::goToPay);
    button(127, localized("increment_service_list_view_01003", "取消订单"), &InrementServiceListViewController::cancelOrder);
    listTableView_->setTableFooterView(footer);
}

int InrementServiceListViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(keys_.size()); }

// A row has 25 points for each product line plus 36 for the name above and the bottom line below:
// two lines give 86. A row outside keys_ has height 0.
double InrementServiceListViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(keys_.size())) return 0;
    return 25.0 * keys_[ip.row].second.size() + 36;
}

std::shared_ptr<ui::TableViewCell> InrementServiceListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // The id names the exact position, such as IncrementServiceListCell_0_2 for the third row, so
    // a dequeued cell was built for this same row and already has its block. It is returned as it
    // is; filling it again would stack a second block on the first.
    const std::string id = "IncrementServiceListCell_" + std::to_string(ip.section) + "_" + std::to_string(ip.row);
    if (auto cell = t.dequeueReusableCell(id)) return cell;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
    cell->setBackgroundColor(ui::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (ip.row < 0 || ip.row >= static_cast<int>(keys_.size())) return cell;
    const auto& lines = keys_[ip.row].second;
    // Taken from heightForRow so that the white block covers exactly the row the table reserves.
    const double height = heightForRow(t, ip);
    auto block = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    block->setBackgroundColor(ui::Color::white());
    // Each block draws a line at its bottom, so only the first one needs a line at its top as
    // well.
    if (ip.row == 0) {
        auto top = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 1));
        top->setBackgroundColor(kLine);
        block->addSubview(top);
    }
    // The name and flight type are taken from the first line and stand for the whole group.
    const auto& first = lines.front();
    block->addSubview(listLabel({15, 3, 200, 30}, first.userFamNameDisplay, 16, kText));
    // The direction picture appears only when the language is simplified Chinese and the type is 1
    // or 2; otherwise the corner stays empty.
    if (InternationalUtil::userLanguage() == "zh-Hans" && (first.flightType == "1" || first.flightType == "2")) {
        auto mark = std::make_shared<ui::ImageView>(ui::Image::named(first.flightType == "1" ? "go_tkt.png" : "back_tkt.png"));
        mark->setFrame({260, 10, 32, 20});
        block->addSubview(mark);
    }
    // Line i starts 30 + 25 * i points down, below the name: the first at 30, the second at 55.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        block->addSubview(listLabel({15, 30 + 25.0 * i, 145, 25}, lines[i].subProdName, 14, kText));
        block->addSubview(listLabel({150, 30 + 25.0 * i, 100, 25}, lines[i].bookPriceDisplay, 14, kText));
    }
    // With two lines the texts end at 80, this line lies at 82 and the row ends at 86. A change to
    // these offsets has to be matched in heightForRow.
    auto bottom = std::make_shared<ui::View>(ui::Rect(0, 25.0 * lines.size() + 32, 320, 1));
    bottom->setBackgroundColor(kLine);
    block->addSubview(bottom);
    cell->contentView()->addSubview(block);
    return cell;
}

// Builds the payment screen's order from the stored sub-order: orderSig carries the sub-order's
// own number, orderNo the id of the paid order it belongs to. Does nothing until a reply is
// stored.
void InrementServiceListViewController::goToPay() {
    if (!incrementServiceDic_) return;
    AirOrder order;
    order.moneyClassCode = incrementServiceDic_->text("moneyClassName");
    order.moneyClassId = foundation::values::intValue(incrementServiceDic_->text("moneyClassId"));
    order.convertMoneyClassId = convertMoneyClassId_;
    order.orderSig = incrementServiceDic_->text("otherOrderNo");
    order.orderSigFlag = "1";
    order.type = "4";
    order.orderNo = orderId_;
    auto pay = std::make_shared<PaymentViewController>("PaymentViewController");
    pay->setOrder(order);
    pay->setWhichPay(2);
    // A push that fails is announced only while this screen is still on top; once another screen
    // covers it, the failure stays silent.
    if (!pushIfOnTop(pay, false) && isOnTop())
        Notify::showAlertDialog({}, localized("increment_service_controller_01004", "跳转支付失败"));
}

// Only asks; the request is sent from clickedButtonAtIndex once the user confirms.
void InrementServiceListViewController::cancelOrder() {
    auto alert = std::make_shared<ui::AlertView>(
        "", localized("increment_service_list_view_01007", "确认要取消订单？"), selfAs<InrementServiceListViewController>(),
        localized("increment_service_list_view_01008", "取消"),
        std::vector<std::string>{localized("increment_service_list_view_01009", "确定")});
    alert->setTag(kSureCancelTag);
    alert->show();
}

void InrementServiceListViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert.tag() == kSureCancelTag) {
        // Index 1 is the confirming button, the first after the alert's own cancel button; any
        // other index keeps the sub-order.
        if (index == 1) cancleIncrementServices();
        return;
    }
    if (alert.tag() != kLeaveTag) return;
    // The check keeps a late tap from popping some other screen that has come on top meanwhile.
    if (auto nav = navigationController(); nav && isOnTop()) nav->pop(true);
}

// Ids are neither filtered nor made unique, and the last comma stays: lines with heads 7, 7 and 9
// give "7,7,9,". Without a stored sub-order the result is empty.
std::string InrementServiceListViewController::getOtherOrderHeadIds() const {
    std::string ids;
    if (incrementServiceDic_)
        for (const auto& [key, lines] : incrementServiceDic_->maps)
            for (const auto& line : lines) ids += line.otherOrderHeadId + ",";
    return ids;
}

// Sends the head ids of all lines in one request, so the sub-order is cancelled as a whole and not
// line by line.
void InrementServiceListViewController::cancleIncrementServices() {
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<InrementServiceListViewController>());
    IncrementServiceForListDataCenter::cancelIncrementServices_DataCenter(
        {{"otherOrderHeadIds", getOtherOrderHeadIds()}, {"channelId", "2"}},
        [weak](const nlohmann::json& reply) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            using foundation::values::field;
            using foundation::values::stringValue;
            // A reply can arrive and still be a refusal: only status "Y" counts as cancelled and
            // leads off the screen. Any other status shows the reply's description, if it has one,
            // and the screen stays.
            if (stringValue(field(reply, "statusCode")) == "Y") {
                s->showLeavingAlert("", localized("increment_service_list_view_01004", "增值服务订单取消成功"),
                                    localized("increment_select_seat_controller_01005", "确定"));
                return;
            }
            const std::string text = stringValue(field(reply, "statusDescription"));
            if (!text.empty()) Notify::showAlertDialog({}, std::string(), text);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) Notify::showAlertDialog({}, std::string(), text);
        });
}

// Acts only while the screen is on top, so a repeated tap during a transition does not pop twice.
void InrementServiceListViewController::backPrePage(ui::View*) {
    if (!isOnTop()) return;
    cancalHttp();
    auto nav = navigationController();
    if (!nav) return;
    // Popping to the order detail also removes the screens between it and this one, such as the
    // product selection.
    for (const auto& screen : nav->viewControllers())
        if (std::dynamic_pointer_cast<AirOrderDetailViewController>(screen)) {
            nav->popTo(screen, true);
            return;
        }
    // No order detail below (opened from elsewhere): one screen back.
    nav->pop(true);
}
