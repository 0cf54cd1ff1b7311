/*
 * Fetches one order and draws it as a table, with a pay bar and a countdown when something is
 * still owed. Each appearance runs initOrder(), whose reply stores the order, sets up countdown
 * and bar, rebuilds the list of actions and reloads the table, in that order, because each later
 * step reads what an earlier one stored. The table callbacks draw purely from airOrder_ and
 * btnArray_, and a tapped action goes through perform(). Network callbacks hold the controller
 * weakly and do nothing once it is gone. Row heights are computed apart from the drawing, so a
 * change of layout has to be made in both places.
 */
#include "classes/flights/orders/AirOrderDetailViewController.h"
#include "classes/flights/orders/PaymentCountdown.h"

#include <cstdio>

#include "classes/common/DESEncrytion.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeHomeController.h"
#include "classes/flights/change/FlightChangeInfoController.h"
#include "classes/flights/orders/AirOrderDetailCells.h"
#include "classes/flights/orders/AirOrderListCell.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/flights/orders/RefundAirOrderViewController.h"
#include "classes/flights/products/IncrementServiceSelectViewController.h"
#include "classes/flights/products/InrementServiceListViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {
using AirOrderDetailAction = AirOrderDetailViewController::Action;

// `number` is the tail of the text key: "02000" gives trip_flights_controller_normal_order_02000.
std::string airOrderDetailText(const char* number, const char* chinese) {
    return localized(std::string("trip_flights_controller_normal_order_") + number, chinese);
}

// The default dark grey is meant for captions; values pass black and sums pass the emphasis
// colour.
std::shared_ptr<ui::Label> airOrderDetailLine(ui::View& parent, ui::Rect frame, const std::string& text,
                                              double size = 14, ui::Color color = ui::Color::white(0.27)) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    parent.addSubview(label);
    return label;
}

// An empty language setting counts as Simplified Chinese.
bool airOrderDetailZhHans() {
    const std::string lang = InternationalUtil::userLanguage();
    return lang.empty() || lang == "zh-Hans";
}
} // namespace

// Covers a countdown that is still held when the controller goes away. It is only stopped here;
// taking it off the navigation item is closeTimer()'s part.
AirOrderDetailViewController::~AirOrderDetailViewController() {
    if (countdown_) countdown_->stop();
}

void AirOrderDetailViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(airOrderDetailText("02000", "订单详情"));
    // These frames are provisional: viewWillAppear() sets both again from the view's bounds.
    const double height = view()->frame().height();
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, height));
    myTableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 0.01)));
    myTableView_->setBackgroundColor(ui::Color{0.94, 0.94, 0.96, 1});
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setShowsVerticalScrollIndicator(false);
    myTableView_->setShowsHorizontalScrollIndicator(false);
    myTableView_->setDataSource(selfAs<AirOrderDetailViewController>());
    myTableView_->setDelegate(selfAs<AirOrderDetailViewController>());
    view()->addSubview(myTableView_);
    floatView_ = std::make_shared<ui::View>(ui::Rect(0, height - 50, 320, 50));
    floatView_->setBackgroundColor(ui::Color{0.2, 0.2, 0.2, 0.9});
    // The bar stays hidden until a fetched order shows that something is owed.
    floatView_->setHidden(true);
    view()->addSubview(floatView_);
    // Registers the two requests this screen starts with the base class, whose cancalHttp() is
    // called in backPrePage().
    addCancalHttpArrWithURLString(AirOrderEngine::kDetailPath, std::nullopt);
    addCancalHttpArrWithURLString(AirOrderEngine::kCancelPath, std::nullopt);
}

void AirOrderDetailViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The view has its size under the navigation bar only once it is on the stack.
    const double height = view()->bounds().height();
    myTableView_->setFrame({0, 0, 320, height});
    floatView_->setFrame({0, height - 50, 320, 50});
    initOrder();
}

// Pairs with viewWillAppear(): the countdown is closed on leaving, and the fetch on return starts
// a new one if the order still needs it.
void AirOrderDetailViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    closeTimer();
}

void AirOrderDetailViewController::initOrder() {
    ProgressIndicator::showDialWithView(view());
    // A weak pointer keeps a slow request from holding the controller alive after the user has
    // left.
    auto weak = std::weak_ptr(selfAs<AirOrderDetailViewController>());
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail(
        DESEncrytion::encryptWithText(jumpOrderNo_).value_or(std::string()), payFlag_,
        [weak](AirOrder order) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // The order has to be stored before anything is drawn, as drawCDButton(),
            // drawPayFloatView() and initBtnArray() all read airOrder_ and draw or list nothing
            // without it.
            s->airOrder_ = std::move(order);
            const AirOrder& o = *s->airOrder_;
            // The countdown runs unless the order is paid for and owes nothing.
            if (o.payFlag == 0) s->drawCDButton();
            // An unpaid order takes precedence over unpaid products: with both flags set the bar
            // shows the order's amount. The inner test keeps the countdown from being started
            // twice, as payFlag 0 has already started it above. With payFlag 1 and needPay set, it
            // starts here.
            if (o.needPay) {
                if (o.payFlag != 0) s->drawCDButton();
                s->drawPayFloatView("1");
            } else if (o.existNotPayXprod) {
                s->drawPayFloatView("2");
            } else {
                // The bar may still be showing from an earlier fetch, for example when the user
                // comes back after paying.
                s->floatView_->setHidden(true);
            }
            // Must come before the reload, because the number of sections is taken from btnArray_.
            s->initBtnArray();
            s->myTableView_->reloadData();
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
}

// Turns the order's flags into the rows below the three fixed sections. An order with only
// canCanCel and canRefund set gives two entries, shown as sections 3 and 4. Without an order the
// list ends up empty.
void AirOrderDetailViewController::initBtnArray() {
    btnArray_.clear();
    if (!airOrder_) return;
    const AirOrder& o = *airOrder_;
    // Kept in a list in this order: a map keyed by title had no order and let equal titles
    // hide one another.
    if (o.orderCanBuyXprod) btnArray_.emplace_back(airOrderDetailText("02028", "选购增值服务产品"), AirOrderDetailAction::buyIncrementService);
    if (o.canCanCel) btnArray_.emplace_back(airOrderDetailText("02005", "取消订单"), AirOrderDetailAction::cancelOrder);
    if (o.canChangeFlight) btnArray_.emplace_back(airOrderDetailText("02007", "航班变更"), AirOrderDetailAction::changeFlight);
    // One flag adds two rows, since a pending change can be either dropped or paid for.
    if (o.existNotPayFlightChange) {
        btnArray_.emplace_back(airOrderDetailText("02029", "取消航班变更"), AirOrderDetailAction::cancelChangeFlight);
        btnArray_.emplace_back(airOrderDetailText("02030", "支付航班变更"), AirOrderDetailAction::payChangeFlight);
    }
    if (o.canRefund) btnArray_.emplace_back(airOrderDetailText("02008", "申请退票"), AirOrderDetailAction::refundOrder);
    if (o.existNotPayXprod)
        btnArray_.emplace_back(airOrderDetailText("02031", "取消购买增值服务产品"), AirOrderDetailAction::goToIncrementService);
}

// Carries out a button's action on the order last fetched. Apart from cancelOrder, which first
// asks for confirmation, each action hands the order or its number to another screen. The pay bar
// for products also comes through here.
void AirOrderDetailViewController::perform(AirOrderDetailAction action) {
    if (!airOrder_) return;
    const AirOrder& o = *airOrder_;
    switch (action) {
    case AirOrderDetailAction::buyIncrementService: {
        auto buy = std::make_shared<IncrementServiceSelectViewController>();
        buy->setMoneyClassId(std::to_string(o.convertMoneyClassId));
        buy->setOrderNo(o.orderNo);
        buy->setCovertMoneyClassId(o.convertMoneyClassId);
        pushIfOnTop(buy);
        break;
    }
    // Nothing is cancelled yet. The tag leads clickedButtonAtIndex() to this alert, and only its
    // second button, index 1, starts the request.
    case AirOrderDetailAction::cancelOrder: {
        auto alert = std::make_shared<ui::AlertView>(
            airOrderDetailText("02001", "提示"), airOrderDetailText("02002", "确认要取消订单？"),
            selfAs<AirOrderDetailViewController>(), airOrderDetailText("02003", "取消"),
            std::vector<std::string>{airOrderDetailText("02004", "确定")});
        alert->setTag(kConfirmCancelTag);
        alert->show();
        break;
    }
    case AirOrderDetailAction::changeFlight: {
        auto change = std::make_shared<FlightChangeHomeController>("FlightChangeHomeController");
        change->setOrderNo(o.orderNo);
        pushIfOnTop(change);
        break;
    }
    // Both actions open the same screen, and the button type tells it which one was tapped: 3 for
    // cancelling the change, 2 for paying.
    case AirOrderDetailAction::cancelChangeFlight:
    case AirOrderDetailAction::payChangeFlight: {
        auto info = std::make_shared<FlightChangeInfoController>("FlightChangeInfoController");
        info->setOrderNo(o.orderNo);
        info->setFromButtonType(action == AirOrderDetailAction::cancelChangeFlight ? 3 : 2);
        info->setFirstOriginAirportCode(o.firstOriginAirportCode);
        pushIfOnTop(info);
        break;
    }
    case AirOrderDetailAction::refundOrder: {
        auto refund = std::make_shared<RefundAirOrderViewController>("RefundAirOrderViewController");
        refund->setAirOrder(o);
        pushIfOnTop(refund);
        break;
    }
    case AirOrderDetailAction::goToIncrementService: {
        auto list = std::make_shared<InrementServiceListViewController>("InrementServiceListViewController");
        list->setOrderId(o.orderNo);
        pushIfOnTop(list);
        break;
    }
    }
}

// Runs after the user has confirmed. Success leads to a second alert rather than straight back to
// the list, so the screen is left only when that alert is answered; failure keeps the user here.
void AirOrderDetailViewController::cancelOrderInBackground() {
    if (!airOrder_) return;
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<AirOrderDetailViewController>());
    AirOrderServiceDataCenter::sharedInstance()->cancelAirOrder(
        airOrder_->orderNo,
        [weak](const std::string&) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            auto alert = std::make_shared<ui::AlertView>(airOrderDetailText("02001", "提示"),
                                                         airOrderDetailText("02033", "订单取消成功！"),
                                                         s, airOrderDetailText("02004", "确定"));
            alert->setTag(kCancelledTag);
            alert->show();
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
}

// This controller is the delegate of two alerts and tells them apart by tag. The success alert has
// a single button, index 0, while in the confirmation index 0 is the cancel button and index 1
// goes ahead. Other combinations do nothing, so declining leaves the order untouched.
void AirOrderDetailViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert.tag() == kCancelledTag && index == 0) {
        if (auto nav = navigationController()) AirOrderListViewController::returnToOrderList(*nav, true);
    } else if (alert.tag() == kConfirmCancelTag && index == 1) {
        cancelOrderInBackground();
    }
}

// Requests are cancelled first, even if the screen turns out not to be on top. The countdown is
// closed here only when returnToOrderList() reports true, so a failed return leaves it running.
void AirOrderDetailViewController::backPrePage(ui::View*) {
    cancalHttp();
    if (!isOnTop()) return;
    auto nav = navigationController();
    if (nav && AirOrderListViewController::returnToOrderList(*nav, false)) closeTimer();
}

// Table.

int AirOrderDetailViewController::numberOfSections(ui::TableView&) { return static_cast<int>(btnArray_.size()) + 3; }

int AirOrderDetailViewController::numberOfRows(ui::TableView&, int) { return 1; }

// Must match the step of `y` in drawPassengers(). Two tickets, one with a single product and one
// with none, give 293 + 264 = 557. A ticket without a product list counts as having none.
int AirOrderDetailViewController::getHeight() const {
    if (!airOrder_ || !airOrder_->tickets) return 0;
    int height = 0;
    for (const auto& t : *airOrder_->tickets)
        height += 264 + 29 * static_cast<int>(t.xprodBeanOfGetSubProdBooked3s ? t.xprodBeanOfGetSubProdBooked3s->size() : 0);
    return height;
}

// The values follow the frames of the cells. Section 2 adds 70 points to the tickets: 30 for the
// heading above the boxes and 40 for the total below them, so the 557 points of the example at
// getHeight() make a row of 627. Before the order arrives, section 1 takes the round-trip height.
double AirOrderDetailViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    switch (ip.section) {
    case 0: return 155;
    case 1: return airOrder_ && airOrder_->orderType == 1 ? 134 : 238;
    case 2: return getHeight() + 70;
    default: return 58;
    }
}

double AirOrderDetailViewController::heightForFooter(ui::TableView& t, int section) {
    // Room for the pay bar under the last section.
    const bool payBar = airOrder_ && (airOrder_->needPay || airOrder_->existNotPayXprod);
    return payBar && section == numberOfSections(t) - 1 ? 50 : 0;
}

// Draws the heading, one box per ticket and the order total. It reads airOrder_ without testing
// it, so it may be called only when an order is present, which cellForRow() makes sure of.
void AirOrderDetailViewController::drawPassengers(ui::View& content) const {
    const ui::Color emphasis = AirOrderListCell::emphasis();
    airOrderDetailLine(content, {15, 0, 290, 30}, airOrderDetailText("02018", "乘机人信息"));
    const bool zhHans = airOrderDetailZhHans();
    double y = 30;
    bool firstBox = true;
    // Stands in for an absent ticket list. The heading and total are then still drawn, the total
    // at y = 41 in a row of 70. Being an lvalue of the same const type, it lets the conditional
    // below yield a reference.
    static const std::vector<AirTicket> none;
    // Referred to, not copied: the cell is drawn again each time the table asks for it.
    for (const auto& t : airOrder_->tickets ? *airOrder_->tickets : none) {
        const int products = t.xprodBeanOfGetSubProdBooked3s ? static_cast<int>(t.xprodBeanOfGetSubProdBooked3s->size()) : 0;
        // Boxes after the first are 265 high while `y` moves on by 264, so such a box's bottom
        // border falls on the top border of the next. The first box is one point lower in height,
        // 264.
        const double boxHeight = 265 + 29 * products - (firstBox ? 1 : 0);
        auto box = std::make_shared<ui::View>(ui::Rect(-1, y, 322, boxHeight));
        box->setBackgroundColor(ui::Color::white(1));
        box->layer().setBorderWidth(1);
        box->layer().setBorderColor(ui::Color{0.78, 0.78, 0.8, 1});
        content.addSubview(box);
        airOrderDetailLine(*box, {15, 12, 200, 22}, t.displayFamilyName, 16, ui::Color::black());
        // Only round trips need a badge to tell the two directions apart; a ticketOrderType other
        // than 1 is taken as the return. The width depends on the language's image, and
        // subtracting it from 305 keeps the right edge in line with the values: x is 273 for 32
        // and 245 for 60.
        if (airOrder_->orderType == 2) {
            const bool outbound = t.ticketOrderType == 1;
            const std::string image = zhHans ? (outbound ? "go_tkt.png" : "back_tkt.png")
                                             : (outbound ? "commonOneWay.png" : "commonRoundtrip.png");
            const double width = zhHans ? 32 : 60;
            auto badge = std::make_shared<ui::ImageView>(ui::Rect(305 - width, 12, width, 18));
            badge->setImage(ui::Image::named(image));
            badge->setAccessibilityIdentifier(image);
            box->addSubview(badge);
        }
        // `row` is shared with the lambda below, which moves it down 29 points per line. The six
        // fixed lines take it from 48 to 222, where the divider goes; the subtotal then sits from
        // 235 to 255 inside a box of 264. Each product adds 29 to both `row` and the box. Another
        // fixed line would need the box height, the step of `y` and getHeight() raised by 29 as
        // well.
        double row = 48;
        auto line = [&](const std::string& caption, const std::string& value) {
            airOrderDetailLine(*box, {15, row, 110, 20}, caption);
            airOrderDetailLine(*box, {125, row, 180, 20}, value, 14, ui::Color::black());
            row += 29;
        };
        line(airOrderDetailText("02019", "证件号码"), t.cardNo);
        line(airOrderDetailText("02020", "舱位"), t.seatName);
        line(airOrderDetailText("02021", "票价"), t.tktPriceDisplay);
        line(airOrderDetailText("02022", "机场/燃油费"), t.portPayDisplay + "/" + t.fuelPriceDisplay);
        line(airOrderDetailText("02034", "其它税费"), t.otherFyDisplay);
        if (t.xprodBeanOfGetSubProdBooked3s)
            for (const auto& p : *t.xprodBeanOfGetSubProdBooked3s) line(p.subProdName, p.bookPriceDisplay);
        line(airOrderDetailText("02025", "状态"), t.ticketStatusDescript);
        auto divider = std::make_shared<ui::ImageView>(ui::Rect(15, row, 290, 1));
        divider->setImage(ui::Image::named("xian.png"));
        box->addSubview(divider);
        airOrderDetailLine(*box, {15, row + 13, 110, 20}, airOrderDetailText("02026", "费用小计"), 14, emphasis);
        auto subtotal = airOrderDetailLine(*box, {125, row + 13, 180, 20}, t.ticketMoneyDisplay, 14, emphasis);
        subtotal->setFont(ui::Font::named("HelveticaNeue-Regular", 14));
        y += 264 + 29 * products;
        firstBox = false;
    }
    // The boxes end at about 30 + getHeight(), so 41 leaves some 10 points above the total. It
    // ends at getHeight() + 65, within the row's extra 70.
    const double totalY = getHeight() + 41;
    airOrderDetailLine(content, {15, totalY, 120, 24}, airOrderDetailText("02027", "订单总金额"), 18, emphasis);
    auto total = airOrderDetailLine(content, {135, totalY, 170, 24}, airOrder_->orderMoneyDisplay, 18, emphasis);
    total->setFont(ui::Font::named("HelveticaNeue-Regular", 18));
}

// Builds a new cell on every call and reuses none, so no old labels have to be cleared. Until an
// order arrives, every section gets a blank cell.
std::shared_ptr<ui::TableViewCell> AirOrderDetailViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    // The longest result, with two 11-character integers, takes 29 bytes including the terminator,
    // so 32 is enough.
    char id[32];
    std::snprintf(id, sizeof id, "cell_%d_%d", ip.section, ip.row);
    auto plain = [&] {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
        cell->setBackgroundColor(ui::Color::clear());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    };
    if (!airOrder_) return plain();
    const AirOrder& o = *airOrder_;
    if (ip.section == 0) {
        auto cell = AirOrderDetailCell::create();
        cell->orderNo->setText(o.orderNo);
        cell->orderPerson->setText(o.linkmanName);
        cell->orderPhone->setText(o.workTel);
        cell->orderTime->setText(o.orderDate);
        return cell;
    }
    if (ip.section == 1) {
        if (o.orderType == 1) {
            auto cell = FlightInfoSingleCell::create();
            cell->leg.show(o.firstFlightDateDisplay, o.firstFlightWeekDisplay, o.firstFlightNo, o.firstTakeOffTime,
                           o.firstDestTime, o.firstOriInfo, o.firstDestInfo);
            return cell;
        }
        if (o.orderType == 2) {
            auto cell = FlightInfoRoundCell::create();
            cell->leg1.show(o.firstFlightDateDisplay, o.firstFlightWeekDisplay, o.firstFlightNo, o.firstTakeOffTime,
                            o.firstDestTime, o.firstOriInfo, o.firstDestInfo);
            cell->leg2.show(o.secondFlightDateDisplay, o.secondFlightWeekDisplay, o.secondFlightNo,
                            o.secondTakeOffTime, o.secondDestTime, o.secondOriInfo, o.secondDestInfo);
            return cell;
        }
        // An order type other than 1 or 2 leaves the flight row blank, at the 238 points
        // heightForRow() gives it.
        return plain();
    }
    auto cell = plain();
    if (ip.section == 2) {
        drawPassengers(*cell->contentView());
        return cell;
    }
    // Section 3 is entry 0. A section beyond the end of the list gets the blank cell.
    const std::size_t k = static_cast<std::size_t>(ip.section - 3);
    if (k >= btnArray_.size()) return cell;
    const std::string& title = btnArray_[k].first;
    const Action action = btnArray_[k].second;
    auto button = std::make_shared<ui::Button>(ui::Rect(15, 10, 290, 38));
    button->setTitle(title, ui::StateNormal);
    button->setTitle(title, ui::StateHighlighted);
    button->setTitleColor(ui::Color::white(1));
    button->titleLabel()->setFont(ui::Font::named("Arial-BoldMT", 18));
    button->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    button->layer().setCornerRadius(3);
    button->setExclusiveTouch(true);
    // The action is captured by value, not as an index or reference, because the next fetch clears
    // and refills btnArray_ and could put another action at the same place.
    button->addAction(ui::TouchUpInside, ifAlive(selfAs<AirOrderDetailViewController>(),
                                                 [action](AirOrderDetailViewController& s, ui::Control&) {
                                                     s.perform(action);
                                                 }));
    cell->contentView()->addSubview(button);
    return cell;
}

// Pay bar and countdown.

void AirOrderDetailViewController::drawCDButton() {
    if (!airOrder_) return;
    // A fresh countdown replaces a running one.
    if (countdown_) countdown_->disappear(navigationItem());
    countdown_ = std::make_shared<PaymentCountdown>();
    countdown_->start(airOrder_->remainTimeSec);
    countdown_->appear(navigationItem());
}

// The first test is the reverse of the rule in initOrder() that starts a countdown (payFlag 0, or
// needPay), so the two must change together. The object is kept after closing. On the way back
// this can run twice, from backPrePage() and from viewWillDisappear().
void AirOrderDetailViewController::closeTimer() {
    if (!airOrder_ || (airOrder_->payFlag != 0 && !airOrder_->needPay)) return;
    if (!countdown_) return;
    countdown_->stop();
    countdown_->disappear(navigationItem());
}

// Mode "1" shows the order's amount and pays for the order; any other value shows the unpaid
// products' amount and opens their list. The bar is rebuilt from scratch each time, since
// initOrder() runs again whenever the screen appears.
void AirOrderDetailViewController::drawPayFloatView(const std::string& mode) {
    if (!airOrder_) return;
    // Walks a copy of the list, because removing a view changes the list of subviews being walked.
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>(floatView_->subviews())) v->removeFromSuperview();
    const bool order = mode == "1";
    auto caption = airOrderDetailLine(*floatView_, {15, 4, 150, 11},
                                      order ? airOrderDetailText("02010", "订单金额")
                                            : airOrderDetailText("02032", "增值服务产品金额"),
                                      11, ui::Color::white(1));
    caption->setTextAlignment(ui::TextAlignment::Left);
    auto amount = airOrderDetailLine(*floatView_, {15, 15, 145, 30},
                                     order ? airOrder_->orderMoneyDisplay : airOrder_->xprodNoPayMoneyDisplay, 23,
                                     ui::Color::white(1));
    amount->setFont(ui::Font::named("HelveticaNeue-Regular", 23));
    auto pay = std::make_shared<ui::Button>(ui::Rect(160, 10, 130, 25));
    const std::string title = airOrderDetailText("02011", "前往支付");
    pay->setTitle(title, ui::StateNormal);
    pay->setTitle(title, ui::StateHighlighted);
    pay->setTitleColor(ui::Color::white(1));
    pay->titleLabel()->setFont(ui::Font::system(17));
    pay->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    pay->addAction(ui::TouchUpInside, ifAlive(selfAs<AirOrderDetailViewController>(),
                                              [order](AirOrderDetailViewController& s, ui::Control&) {
                                                  if (order) s.goToPay();
                                                  else s.perform(AirOrderDetailAction::goToIncrementService);
                                              }));
    floatView_->addSubview(pay);
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect(290, 15, 10, 14));
    arrow->setImage(ui::Image::named("arrow_white.png"));
    floatView_->addSubview(arrow);
    floatView_->setHidden(false);
    // The bar overlaps the bottom 50 points of the table, so it has to lie in front to be seen and
    // tapped.
    view()->bringSubviewToFront(floatView_);
}

// Fetches the order once more so that the payment screen starts from its current state rather than
// from what was loaded when this screen appeared. The query passes 0 where initOrder() passes
// payFlag_. The reply goes only to the payment screen; airOrder_ stays as it was until the next
// appearance.
void AirOrderDetailViewController::goToPay() {
    if (!airOrder_) return;
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<AirOrderDetailViewController>());
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail(
        DESEncrytion::encryptWithText(airOrder_->orderNo).value_or(std::string()), 0,
        [weak](AirOrder fresh) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // A second tap's reply finds the payment screen on top and opens nothing.
            if (!s->isOnTop()) return;
            // These fields are filled in before the order is moved into the payment screen, as
            // `fresh` must not be relied on afterwards.
            fresh.orderSig = fresh.orderNo;
            fresh.orderSigFlag = "0";
            fresh.type = "1";
            auto payment = std::make_shared<PaymentViewController>("PaymentViewController");
            payment->setOrder(std::move(fresh));
            payment->setWhichPay(1);
            s->pushIfOnTop(payment, false);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
}
