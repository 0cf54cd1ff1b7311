/*
 * Runs the order form of one booking: it loads fares and services, lists flights, passengers,
 * baggage and contact in a table, and submits the order. The first viewDidLoad starts the price
 * query and the account restriction query. Submission goes from clickOrderTicketBtn through
 * sendAirOrder and addUserConnectAndRule to resvInBackGround, which the kSubmitOrder notification
 * can also start once a side step is done. Passengers and their counts live in the order, while
 * contact text, baggage counts, consent and SMS code live in members here, so that cells can be
 * thrown away and rebuilt from them.
 */
#include "classes/flights/booking/OrderInfoViewController.h"

#include <cmath>
#include <exception>

#include "classes/account/User.h"
#include "classes/common/EncryptString.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/NumberPadButton.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/flights/booking/BirthdayAddViewController.h"
#include "classes/flights/booking/DomesticViewController.h"
#include "classes/flights/booking/InternationalViewController.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/booking/PassengerInfoViewController.h"
#include "classes/flights/booking/SpecialPassengerViewController.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/OrderDisplayViewController.h"
#include "classes/passengers/CardType.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace {
using nlohmann::json;

// A "%d" text with the number put in.
std::string orderInfoCount(std::string pattern, int n) {
    // Only the first placeholder is replaced, so "买%d份" with 2 gives "买2份". A translation without
    // the placeholder comes back unchanged.
    const auto at = pattern.find("%d");
    if (at != std::string::npos) pattern.replace(at, 2, std::to_string(n));
    return pattern;
}

// The literal text "null" counts as no value here, so a field holding it is shown blank.
std::string orderInfoShown(const std::string& text) { return StringUtil::isEmpty(text) || text == "null" ? "" : text; }

std::shared_ptr<ui::Label> orderInfoLabel(ui::Rect frame, const std::string& text, double size, bool bold = false) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(bold ? ui::Font::boldSystem(size) : ui::Font::system(size));
    return label;
}

// The rows draw their own lines: full width, or inset by 15 between rows of one block.
std::shared_ptr<ui::View> orderInfoLine(double y, bool inset = false) {
    // The inset line is 15 + 305 = 320 wide in all, so both kinds end at the same right edge.
    return TableViewSeparatorColorView::setTableViewSeparatorColor(
        inset ? ui::Rect(15, y, 305, 1) : ui::Rect(0, y, 320, 1));
}

std::shared_ptr<ui::ImageView> orderInfoImage(ui::Rect frame, const std::string& name) {
    auto image = std::make_shared<ui::ImageView>(frame);
    image->setImage(ui::Image::named(name));
    return image;
}

std::shared_ptr<ui::View> orderInfoHeader(const std::string& title) {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 58));
    v->addSubview(orderInfoLabel(ui::Rect(15, 29, 200, 20), title, 16, true));
    // Header rows are 57 high and clip their content, so a line of height 1 at 56 fills the last
    // visible point of this 58-high view.
    v->addSubview(orderInfoLine(56));
    return v;
}
} // namespace

OrderInfoViewController::OrderInfoViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

OrderInfoViewController::~OrderInfoViewController() {
    // The observer is registered under this pointer, so it has to go before the object does.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (checkTimer_) checkTimer_->invalidate();
    // The order may be the shared instance, which outlives this form. Passengers, contact and
    // counts are emptied so that they do not turn up in the next booking that uses it.
    if (orderInfo_) {
        orderInfo_->firstPassengers.reset();
        orderInfo_->secondPassengers.reset();
        orderInfo_->booker.reset();
        orderInfo_->adultNum = orderInfo_->childNum = orderInfo_->infantNum = 0;
    }
}

// ---- Opening and loading

void OrderInfoViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_OrderInfoVC_01000", "订单填写"));
    for (const char* path :
         {OrderRequest::kPricePath, OrderRequest::kProductsPath, OrderRequest::kSmsCodePath,
          OrderRequest::kCheckCodePath, OrderRequest::kRestrictPath, "tovane3g/remote/wr/act.wr?action=movieStar",
          OrderRequest::kReservePath})
        addCancalHttpArrWithURLString(path, Params{});
    observeSubmitOrder();
    // An order handed in before the view loads takes precedence over the shared one.
    if (!orderInfo_) orderInfo_ = OrderInfo::getInstance();
    // The answer is stored on the order because the passenger rows, the edit forms and the
    // elderly-passenger records read the field and do not work it out again.
    orderInfo_->isDomesticOrder = orderInfo_->isDomesticResv();
    // Card type names are looked up under this key in setSecondSectionView. Domestic is tested
    // first, and "010" is what remains when the booking is neither domestic nor international.
    orderInfo_->cardTypePragram = orderInfo_->isDomesticOrder       ? "100"
                                  : orderInfo_->isInternationalResv() ? "001"
                                                                      : "010";
    // viewDidLoad runs again when a view dropped by didReceiveMemoryWarning is needed once more.
    // Resetting state and sending the opening requests must happen only the first time, or the
    // traveller's input would be lost.
    const bool first = !hadLoadData_;
    if (first) {
        hadLoadData_ = true;
        // The order can still hold the totals of an earlier booking, and these would be shown
        // until the new fares arrive.
        orderInfo_->totalPrice.clear();
        orderInfo_->totalPortPrice.clear();
        orderInfo_->totalFuelFee.clear();
        acceptRule_ = false;
        numFirstBagCount_ = numSecondBagCount_ = 0;
        checkTextString_.clear();
    }
    auto self = selfAs<OrderInfoViewController>();
    orderInfoTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, view()->bounds().size.width, MyNavigationViewController::getScreenHeight() - 64));
    orderInfoTableView_->setDataSource(self);
    orderInfoTableView_->setDelegate(self);
    orderInfoTableView_->setShowsVerticalScrollIndicator(false);
    orderInfoTableView_->setSeparatorColor(ui::Color::clear());
    view()->addSubview(orderInfoTableView_);
    lang_ = InternationalUtil::userLanguageforHttp();
    fillInBooker();
    // This list drives the flight rows: its size gives their number, and its last entry is the row
    // that carries the totals. The return flight is left out for type 0 even if one is set.
    flightInfoArray_.clear();
    if (orderInfo_->fromFlight) flightInfoArray_.push_back(orderInfo_->fromFlight);
    if (orderInfo_->flightType != 0 && orderInfo_->toFlight) flightInfoArray_.push_back(orderInfo_->toFlight);
    // A view rebuilt after a memory warning keeps the contact as the traveller left it.
    if (contacts_ && first) {
        // A contact that was already chosen before the first load wins over the account's own name
        // and phone.
        contactorName_ = contacts_->name;
        contactorPhone_ = contacts_->phone;
    } else if (first) {
        contactorName_ = StringUtil::trim(User::sharedInstance()->realName());
        contactorPhone_ = getUserPhoneNumber();
    }
    if (first) initOrderData();
}

void OrderInfoViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    // A view that is on screen is kept; one that was never loaded has nothing to release.
    if (!isViewLoaded() || view()->window()) return;
    // Passengers, contact, baggage and code stay; the next showing rebuilds the view from them.
    orderInfoTableView_.reset();
    setView(nullptr);
}

// Screens pushed on top can change the order's passengers, so rows and counts are taken from it
// again on each showing. The done button is rebuilt because viewWillDisappear throws it away.
void OrderInfoViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    creatDoneBtn();
    setPassengerInfo();
}

void OrderInfoViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    // The button sits in the keyboard's window and not in this view, so it would stay behind if it
    // were not taken out by hand.
    if (doneBtn_) doneBtn_->removeFromSuperview();
    doneBtn_.reset();
    // The base ends every observation; "SubmitOrder" must outlive it, as the side steps pushed
    // on top post it.
    observeSubmitOrder();
}

void OrderInfoViewController::observeSubmitOrder() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // This method runs on loading and again on each disappearance. Without removing the earlier
    // registration, one post would call resvInBackGround several times and book more than once.
    center.removeObserver(this, kSubmitOrder);
    // The centre keeps the callback, so it holds the controller weakly; a strong pointer would
    // keep the form alive and its destructor would not run.
    std::weak_ptr<OrderInfoViewController> weak = selfAs<OrderInfoViewController>();
    center.addObserver(this, kSubmitOrder, [weak](const foundation::Notification&) {
        if (auto me = weak.lock()) me->resvInBackGround();
    });
}

void OrderInfoViewController::backPrePage(ui::View* sender) {
    // The countdown repeats each second and is of no use once the form is left. The button titles
    // need no reset here, unlike in resetCheckTimer.
    if (checkTimer_) {
        checkTimer_->invalidate();
        checkTimer_.reset();
    }
    MyNavigationViewController::backPrePage(sender);
}

void OrderInfoViewController::initOrderData() {
    std::weak_ptr<OrderInfoViewController> weak = selfAs<OrderInfoViewController>();
    // After the login the indicator comes late; by then the fares may be in already.
    loadingPrice_ = true;
    auto show = [weak] {
        // If the reply came within the 0.3 seconds, loadingPrice_ is already false and nothing is
        // shown. Otherwise the late indicator would appear after hideLoading had run and stay up.
        if (auto me = weak.lock(); me && me->loadingPrice_) ProgressIndicator::showDialWithView(me->view());
    };
    if (jumpFromLoginView_) foundation::Dispatch::after(0.3, show);
    else show(); // already on the main thread
    // loadingPrice_ has to be set before this call, since the reply is what clears it.
    queryFlightPriceAndSupportService();
    getRestrict();
}

void OrderInfoViewController::queryFlightPriceAndSupportService() {
    auto user = User::sharedInstance();
    OrderDataCenter().queryFlightSupportServiceAndSpecificPrice(
        orderInfo_, user->userId(), user->custId(),
        ifAlive(selfAs<OrderInfoViewController>(), [](OrderInfoViewController& me, const BookingResult& r) {
            me.loadingPrice_ = false;
            // The indicator goes down before success is examined, so a failure does not leave it
            // covering the alert.
            me.hideLoading();
            if (!r.ok()) {
                // The tag decides what happens when the alert is closed: this one status code
                // leads to the order list, and any other failure leaves the form, which cannot go
                // on without fares.
                me.alertTagged(r.message(), r.statusCode() == "3G_ERR100_002" ? kOrderListAlertTag : kLeaveAlertTag);
                return;
            }
            // The reply may bring a filled order object that replaces the present one. The
            // reference below must be taken after the swap, or the flags and arrays would be
            // written to the old object.
            if (auto filled = r.get<OrderInfo>()) me.orderInfo_ = filled;
            auto& o = *me.orderInfo_;
            // Both flags decide which baggage rows exist, so they are set before the table is
            // reloaded.
            me.canBuyFirstNumBag_ = o.isIfFirstNumBag();
            me.canBuySecondNumBag_ = o.isIfSecondNumBag();
            o.firstOverBaggageChooseArray = o.getFirstOverBaggageChooseArray();
            o.secondOverBaggageChooseArray = o.getSecondOverBaggageChooseArray();
            me.orderInfoTableView_->reloadData();
            if (o.supportService && !StringUtil::isEmpty(o.supportService->cabinNotice))
                Notify::showAlertDialog({}, o.supportService->cabinNotice);
        }));
}

void OrderInfoViewController::getRestrict() {
    OrderDataCenter().getUserRestrict(
        User::sharedInstance()->userId(),
        ifAlive(selfAs<OrderInfoViewController>(), [](OrderInfoViewController& me, const BookingResult& r) {
            const auto& data = r.data();
            // The value may come as a number or as text. Anything else, and text that does not
            // start with a number, counts as 0, which is a valid answer and opens the gate in
            // sendAirOrder.
            int value = 0;
            if (data.is_number()) value = data.get<int>();
            else if (data.is_string()) value = std::atoi(data.get<std::string>().c_str());
            // The request layer turns every failure into -1: that is not an answer, so the gate
            // stays shut and asks again at the next booking.
            me.userRestrict_ = r.ok() ? value : -1;
            me.restrictKnown_ = r.ok() && value != -1;
            // The table was laid out before this answer was known, so it is reloaded when the code
            // row is to be shown.
            if (me.showsCodeRow()) me.orderInfoTableView_->reloadData();
        }));
}

void OrderInfoViewController::hideLoading() { ProgressIndicator::hideDialWithView(view()); }

void OrderInfoViewController::alert(const std::string& message) { Notify::showAlertDialog({}, message); }

// The controller is the alert's delegate, and the tag is how clickedButtonAtIndex later tells
// which follow-up belongs to it. Plain messages go through alert and need no follow-up.
void OrderInfoViewController::alertTagged(const std::string& message, int tag) {
    auto a = std::make_shared<ui::AlertView>(localized("trip_common_util_notify_001", "提示"), message,
                                             selfAs<OrderInfoViewController>(),
                                             localized("trip_common_util_notify_003", "确定"));
    a->setTag(tag);
    a->show();
}

void OrderInfoViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Index 0 is the confirm button, the one button these alerts are given.
    if (index != 0) return;
    if (alert.tag() == kOrderListAlertTag) {
        auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
        list->setIfRefresh(false);
        if (auto nav = navigationController()) nav->push(list, true);
    } else if (alert.tag() == kLeaveAlertTag) {
        backPrePage(nullptr);
    }
}

// ---- The list

int OrderInfoViewController::numberOfSections(ui::TableView&) { return hasBaggageSection() ? 5 : 4; }

// The flight section keeps one row even without flights, which setFirstSectionView leaves blank.
// Passengers add a header and an "add" row: three travellers make 5 rows, with 0 the header, 1 to
// 3 the people and 4 the add row. The contact section has header, name, phone and terms, plus the
// SMS code when it is asked for.
int OrderInfoViewController::numberOfRows(ui::TableView&, int section) {
    if (section == 0) return std::max<int>(1, static_cast<int>(flightInfoArray_.size()));
    if (section == 1) return static_cast<int>(passengerArray_.size()) + 2;
    if (hasBaggageSection() && section == 2) return 1 + int(canBuyFirstNumBag_) + int(canBuySecondNumBag_);
    if (section == contactSection()) return showsCodeRow() ? 5 : 4;
    return 1;
}

double OrderInfoViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.section == 0) {
        // The first of two flights is shorter because the totals are printed under the last one
        // only.
        if (ip.row == 0 && flightInfoArray_.size() == 2) return 95;
        // The condition must stay the same as "tall" in setFirstSectionView, which places the
        // totals and the closing line by it. If the two differ, the cell clips the foot of the
        // row.
        return lang_ == "zh_CN" && MoneySymbol().getNowMoney() == "0" ? 123 : 153;
    }
    if (ip.section == numberOfSections(*orderInfoTableView_) - 1) return 98;
    return ip.row == 0 ? 57 : 44;
}

std::shared_ptr<ui::TableViewCell> OrderInfoViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // Cells are built new each time and not reused. Whatever a row must remember has to be in a
    // member, because its controls disappear with the cell.
    auto cell = std::make_shared<ui::TableViewCell>();
    // Several content views are taller than their rows, for example 50 in a row of 44, and would
    // otherwise run over the next row.
    cell->setClipsToBounds(true);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    std::shared_ptr<ui::View> content;
    const int last = numberOfSections(t) - 1;
    if (ip.section == 0) {
        content = setFirstSectionView(ip.row);
    } else if (ip.section == 1) {
        content = setSecondSectionView(ip.row);
        // Only the add row shows a highlight here. With two passengers it is row 3, after the
        // header and the two people.
        if (ip.row == static_cast<int>(passengerArray_.size()) + 1)
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    } else if (hasBaggageSection() && ip.section == 2) {
        content = setValueAddedServiceView(ip.row);
        if (ip.row > 0) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    } else if (ip.section == contactSection()) {
        content = setThreeSectionView(ip.row);
    } else if (ip.section == last) {
        content = setFinalView();
    }
    if (content) cell->contentView()->addSubview(content);
    return cell;
}

void OrderInfoViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    if (ip.section == 1) {
        // The same row arithmetic as in numberOfRows: row 0 is the header and does nothing, and
        // row 1 opens passenger 0.
        if (ip.row == static_cast<int>(passengerArray_.size()) + 1) clickAddPassenger();
        else if (ip.row > 0) openPassenger(ip.row - 1);
    } else if (hasBaggageSection() && ip.section == 2 && ip.row > 0) {
        // With both legs on sale row 1 is outbound and row 2 is return. With one leg on sale there
        // is just row 1, and it stands for whichever leg that is.
        clickBuyBaggageBtn(canBuyFirstNumBag_ && (!canBuySecondNumBag_ || ip.row == 1) ? kOutboundBaggageTag
                                                                                        : kReturnBaggageTag);
    } else if (ip.section == contactSection() && ip.row == 3) {
        // Row 3 is the terms row: touching its text opens the terms, while consent is given by the
        // switch in the same row.
        auto web = std::make_shared<CommonWebViewController>("CommonWebViewController");
        web->setUrlString(Url::appendToMWebRootUrl("remote/notice.do?action=notice&lang=" +
                                                   InternationalUtil::userLanguageforHttp()));
        pushIfOnTop(web);
    }
}

std::shared_ptr<ui::View> OrderInfoViewController::setFirstSectionView(int row) {
    const bool tall = !(lang_ == "zh_CN" && MoneySymbol().getNowMoney() == "0");
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, tall ? 153 : 123));
    // The row kept for an order without flights has no entry in the array, so the pointer stays
    // null and an empty view is returned.
    const Flight* f =
        row < static_cast<int>(flightInfoArray_.size()) ? flightInfoArray_[static_cast<std::size_t>(row)].get() : nullptr;
    if (!f) return v;
    v->addSubview(orderInfoLabel(ui::Rect(15, 5, 290, 20), f->flightDateDisplay + "   " + f->flightWeekDisplay, 13));
    v->addSubview(orderInfoImage(ui::Rect(255, 5, 50, 18), row == 0 ? "flight_go.png" : "flight_back.png"));
    const std::string no = OrderInfo::getFlightNo(f);
    // A flight number of 8 characters or more gets a wider, taller frame and a second line;
    // shorter ones stay on one.
    auto number = orderInfoLabel(no.size() >= 8 ? ui::Rect(15, 30, 80, 36) : ui::Rect(15, 30, 70, 20), no, 13);
    if (no.size() >= 8) number->setNumberOfLines(2);
    v->addSubview(number);
    const std::string from = OrderInfo::getFlightFromTime(f), to = OrderInfo::getFlightArrivalDate(f);
    auto fromLabel = orderInfoLabel(ui::Rect(95, 28, 70, 24), from, 20);
    fromLabel->setFont(ui::Font::named("HelveticaNeue-Thin", 20));
    v->addSubview(fromLabel);
    auto toLabel = orderInfoLabel(ui::Rect(200, 28, 70, 24), to, 20);
    toLabel->setFont(ui::Font::named("HelveticaNeue-Thin", 20));
    v->addSubview(toLabel);
    // The times are compared as text, which works for zero-padded 24-hour times: "23:10" is
    // greater than "01:35", so the arrival is marked as the next day.
    if (from > to) v->addSubview(orderInfoLabel(ui::Rect(270, 28, 24, 14), "+1", 11));
    v->addSubview(orderInfoLabel(ui::Rect(95, 55, 100, 18),
                                 OrderInfo::getFlightFromCity(f) + OrderInfo::getFlightFromAirport(f), 13));
    v->addSubview(orderInfoLabel(ui::Rect(200, 55, 110, 18),
                                 OrderInfo::getFlightToCity(f) + OrderInfo::getFlightArrivalAirport(f), 13));
    const bool lastRow = row == static_cast<int>(flightInfoArray_.size()) - 1;
    if (lastRow) {
        v->addSubview(orderInfoLine(v->frame().height() - 1));
    } else {
        // The first of two flights ends in a dotted line at the foot of its shorter row (the
        // cell clips the rest of the view); the totals stand once, under the last.
        const double rowHeight = heightForRow(*orderInfoTableView_, {0, row});
        v->addSubview(orderInfoImage(ui::Rect(11, rowHeight - 1, 298, 1), "new_xian_dotted1.png"));
    }
    if (lastRow) {
        // The totals belong to the whole order and not to this flight, which is why they come from
        // the order and appear once.
        const auto& o = *orderInfo_;
        v->addSubview(orderInfoLabel(
            ui::Rect(15, 85, 290, 18),
            localized("trip_flights_controller_normal_order_OrderInfoVC_01002", "机票价格") + " " +
                orderInfoShown(o.totalPrice),
            13));
        v->addSubview(orderInfoLabel(
            ui::Rect(15, tall ? 110 : 100, 290, 18),
            localized("trip_flights_controller_normal_order_OrderInfoVC_01003", "机建/燃油费") + " " +
                orderInfoShown(o.totalPortPrice) + "/" + orderInfoShown(o.totalFuelFee),
            13));
    }
    return v;
}

// ---- Passengers and contact

void OrderInfoViewController::fillInBooker() {
    // A contact already on the order is left alone, so a rebuilt view or a prepared order does not
    // lose its details to the account's data.
    if (orderInfo_->booker) return;
    auto user = User::sharedInstance();
    auto b = std::make_shared<Booker>();
    b->name = StringUtil::trim(user->realName());
    // All three numbers are empty when the login name is not a phone number; the profile's mobile
    // is kept apart in the next line.
    b->workTel = b->loginMobile = b->personalTel = getUserPhoneNumber();
    b->mobile = StringUtil::trim(user->mobile());
    b->email = StringUtil::trim(user->email());
    b->memberCode = StringUtil::trim(user->custId());
    orderInfo_->booker = b;
}

// Only plain digits count, 11 or 12 of them. A leading plus, a space or a dash makes the text
// fail, as does an empty one.
bool OrderInfoViewController::isPhoneNum(const std::string& text) {
    if (text.size() != 11 && text.size() != 12) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string OrderInfoViewController::getUserPhoneNumber() {
    const std::string login = User::sharedInstance()->loginId();
    // Accounts can log in with something other than a phone number. Such a login gives an empty
    // text, so that it does not end up in the phone field.
    return isPhoneNum(login) ? login : std::string();
}

// For display only. contactorPhone_ keeps the full number, which is what the requests and the
// order are given, so the masked text must not be written back into it.
std::string OrderInfoViewController::maskedPhone() const {
    return EncryptString::encryptCardNo(EncryptString::kMobile, contactorPhone_);
}

// The rows work on a copy of the order's list, in the same order. clickDeleteBtn and openPassenger
// rely on that, because a row index is used as the index in the order too.
void OrderInfoViewController::setPassengerInfo() {
    passengerArray_.clear();
    auto shared = OrderInfo::getInstance();
    if (orderInfo_->firstPassengers) passengerArray_ = *orderInfo_->firstPassengers;
    // The counts are built up from zero, as this runs on each showing and would otherwise add the
    // same people again. Types 1, 2 and 3 are adult, child and infant; other types are not
    // counted.
    shared->adultNum = shared->childNum = shared->infantNum = 0;
    for (const auto& p : passengerArray_) {
        if (p->type == 1) ++shared->adultNum;
        else if (p->type == 2) ++shared->childNum;
        else if (p->type == 3) ++shared->infantNum;
    }
    if (orderInfoTableView_) orderInfoTableView_->reloadData();
}

std::shared_ptr<ui::View> OrderInfoViewController::setSecondSectionView(int row) {
    if (row == 0) return orderInfoHeader(localized("trip_flights_controller_normal_order_OrderInfoVC_01004", "乘机人"));
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 50));
    const int index = row - 1;
    // Row 0 was the header, so an index past the last passenger can only be the add row.
    if (index >= static_cast<int>(passengerArray_.size())) {
        const double x = lang_ == "en_US" ? 110 : 125;
        v->addSubview(orderInfoImage(ui::Rect(x - 15, 16, 12, 12), "orderPlus.png"));
        auto add = orderInfoLabel(ui::Rect(x, 12, 180, 20),
                                  localized("trip_flights_controller_normal_order_OrderInfoVC_01005", "添加乘机人"), 16,
                                  true);
        add->setTextColor(ui::Color::blue());
        v->addSubview(add);
        v->addSubview(orderInfoLine(43));
        return v;
    }
    const auto& p = passengerArray_[static_cast<std::size_t>(index)];
    // The red badge lies in a wider clear button, which takes the finger.
    auto del = std::make_shared<ui::Button>(ui::Rect(15, 9, 54, 24));
    del->setBackgroundColor(ui::Color::clear());
    del->setTag(index);
    auto badge = orderInfoLabel(ui::Rect(0, 0, lang_ == "en_US" ? 44 : 35, 24),
                                localized("trip_flights_controller_normal_order_OrderInfoVC_010012", "删除"), 14, true);
    badge->setTextColor(ui::Color::white());
    badge->setBackgroundColor(ui::Color::red());
    badge->setTextAlignment(ui::TextAlignment::Center);
    del->addSubview(badge);
    // The index is fixed when the cell is made. It stays right because clickDeleteBtn reloads the
    // table after a removal, and the remaining rows get buttons with new indexes.
    del->addAction(ui::TouchUpInside,
                   ifAlive(selfAs<OrderInfoViewController>(), [index](OrderInfoViewController& me) { me.clickDeleteBtn(index); }));
    v->addSubview(del);
    v->addSubview(
        orderInfoLabel(ui::Rect(70, 2, 230, 18), p->getPassengerTypeLabel().value_or("") + "  " + p->getNameLabel(), 14));
    std::string second;
    // A passenger whose card data cannot be turned into text gets an empty second line and a log
    // entry. The exception must not get out of here, or one bad record would break the whole list.
    try {
        std::string typeName;
        // A card type below 1 means no document was chosen, and the line is then labelled as a
        // date of birth.
        if (p->cardType >= 1) {
            if (auto t = CardType::getCardTypeById(p->cardType, orderInfo_->cardTypePragram)) typeName = t->cardTypeName.value_or("");
        } else {
            typeName = localized("trip_flights_controller_normal_order_OrderInfoVC_010014", "出生日期");
        }
        second = typeName + "  " + p->getCardNoLabel(orderInfo_->isDomesticOrder);
    } catch (const std::exception& e) {
        second.clear();
        MonitorCenter::logInfo(std::string("-[OrderInfoViewController setSecondSectionView:] ") + e.what(), 2);
    }
    v->addSubview(orderInfoLabel(ui::Rect(70, 20, 230, 18), second, 12));
    v->addSubview(TableViewSeparatorColorView::setTableViewRightArrow(15));
    v->addSubview(orderInfoLine(43, true));
    return v;
}

void OrderInfoViewController::clickAddPassenger() {
    // Ending the edit first stores the text of the open field through didEndEditing before another
    // screen covers this one.
    keyBoardResign();
    auto picker = std::make_shared<PassengerInfoViewController>();
    picker->setOrderInfo(orderInfo_);
    pushIfOnTop(picker);
}

void OrderInfoViewController::openPassenger(int index) {
    if (index < 0 || index >= static_cast<int>(passengerArray_.size())) return;
    const auto& passenger = passengerArray_[static_cast<std::size_t>(index)];
    const bool domesticOrder = orderInfo_->isDomesticOrder;
    // The form works on a record made from the passenger, with products prepared from the
    // passenger itself.
    const auto record = FrequentFlyer::initWithPassenger(*passenger, domesticOrder);
    std::shared_ptr<PassengerFormViewController> form;
    // The two kinds of form differ in insurance products, and the domestic one also needs the card
    // id. What follows the branches is common to both and goes through the base type.
    if (domesticOrder) {
        auto domestic = std::make_shared<DomesticViewController>();
        domestic->cardId = record.cardType1.value_or("");
        domestic->safetyArray = InsuranceProduct::setAdditionalProduct(passenger);
        form = domestic;
    } else {
        form = std::make_shared<InternationalViewController>();
        form->safetyArray = InsuranceProduct::setJWInsuranceProduct(passenger, record.type);
    }
    form->frequentFlyer = record;
    form->checkInArray = CheckInProduct::setAdditionalProduct(passenger, record.type);
    form->overBaggageArray = OverBaggageProduct::setOverBaggageProduct(passenger, record.type);
    form->setOrderInfo(orderInfo_);
    // These two fields mark the form as changing an existing passenger and say which one. The
    // index is valid for the order's list because the rows keep its order.
    form->isModifyAction = true;
    form->passengerModifyIndex = index;
    pushIfOnTop(form);
}

// When a third traveller is removed n is 2, so counts of 3 and 1 become 2 and 1. Both arguments
// are changed in place.
void OrderInfoViewController::fitBagCounts(int n, int& first, int& second) {
    // Never more pieces than travellers who may carry them; a count nobody chose stays 0.
    first = std::min(first, n);
    second = std::min(second, n);
}

void OrderInfoViewController::clickDeleteBtn(int index) {
    if (index < 0 || index >= static_cast<int>(passengerArray_.size()) || !orderInfo_->firstPassengers) return;
    auto& list = *orderInfo_->firstPassengers;
    // The order's list is checked separately from the row copy, as it is a different container and
    // could be shorter.
    if (index >= static_cast<int>(list.size())) return;
    passengerArray_.erase(passengerArray_.begin() + index);
    // Held by value because the type is still needed after the entry has been erased from the
    // list.
    const auto removed = list[static_cast<std::size_t>(index)];
    auto shared = OrderInfo::getInstance();
    if (removed->type == 1) --shared->adultNum;
    else if (removed->type == 2) --shared->childNum;
    else if (removed->type == 3) --shared->infantNum;
    list.erase(list.begin() + index);
    // Infants carry no piece baggage, so removing one leaves the allowed number as it was. For
    // others the counts must already be lowered at this point, since n is worked out from them.
    if (removed->type != 3) {
        const int n = shared->adultNum + shared->childNum;
        // Type 0 has no return leg, so only the outbound count needs trimming.
        if (orderInfo_->flightType != 0) fitBagCounts(n, numFirstBagCount_, numSecondBagCount_);
        else numFirstBagCount_ = std::min(numFirstBagCount_, n);
    }
    orderInfoTableView_->reloadData();
}

void OrderInfoViewController::clickAddContacts() {
    keyBoardResign();
    auto picker = std::make_shared<ContactsViewController>();
    // The picker hands its choice back through callBack on this object.
    picker->setAddressBookCallBackDelegate(selfAs<OrderInfoViewController>());
    pushIfOnTop(picker);
}

void OrderInfoViewController::callBack(const Contacts& contact) {
    // The members are set first because a rebuilt row reads them. The fields are then updated
    // directly, without a reload; a row that is scrolled away has no field to find, and the cast
    // gives null.
    contacts_ = contact;
    contactorName_ = contact.name;
    contactorPhone_ = contact.phone;
    if (auto f = std::dynamic_pointer_cast<ui::TextField>(view()->viewWithTag(kNameTag)))
        f->setText(orderInfoShown(contactorName_));
    if (auto f = std::dynamic_pointer_cast<ui::TextField>(view()->viewWithTag(kPhoneTag)))
        f->setText(orderInfoShown(contactorPhone_));
}

std::shared_ptr<ui::View> OrderInfoViewController::setThreeSectionView(int row) {
    auto self = selfAs<OrderInfoViewController>();
    if (row == 0) {
        auto v = orderInfoHeader(localized("trip_flights_controller_normal_order_OrderInfoVC_01007", "联系人"));
        const bool en = lang_ == "en_US";
        v->addSubview(orderInfoImage(ui::Rect(en ? 165 : 225, 28, 22, 22), "Order_Contacts.png"));
        auto book = std::make_shared<ui::Button>(ui::Rect(en ? 185 : 250, 24, en ? 130 : 55, 30));
        book->setTitle(localized("trip_flights_controller_normal_order_OrderInfoVC_01008", "通讯录"));
        book->setTitleColor(ui::Color::blue());
        book->titleLabel()->setFont(ui::Font::boldSystem(16));
        book->addAction(ui::TouchUpInside, ifAlive(self, &OrderInfoViewController::clickAddContacts));
        v->addSubview(book);
        return v;
    }
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 50));
    // Name and phone share one layout. The tag set on the field is what the editing methods later
    // use to tell them apart.
    if (row == 1 || row == 2) {
        const bool name = row == 1;
        v->addSubview(orderInfoLabel(
            ui::Rect(15, 12, 80, 21),
            name ? localized("trip_flights_controller_normal_order_OrderInfoVC_01009", "姓名")
                 : localized("trip_flights_controller_normal_order_OrderInfoVC_010010", "联系电话"),
            15));
        auto field = std::make_shared<ui::TextField>(ui::Rect(100, 12, 205, 21));
        field->setTag(name ? kNameTag : kPhoneTag);
        field->setPlaceholder(name ? localized("trip_flights_controller_normal_order_OrderInfoVC_010015", "请输入联系人姓名")
                                   : localized("trip_flights_controller_normal_order_OrderInfoVC_010016", "请输入联系电话"));
        // The phone is shown masked while it is not being edited; shouldBeginEditing puts the full
        // number back.
        field->setText(name ? contactorName_ : maskedPhone());
        field->setKeyboardType(name ? ui::KeyboardType::Default : ui::KeyboardType::NumberPad);
        field->setReturnKeyType(name ? ui::ReturnKeyType::Next : ui::ReturnKeyType::Done);
        field->setDelegate(self);
        v->addSubview(field);
        v->addSubview(orderInfoLine(43, true));
        return v;
    }
    if (row == 3) {
        auto text = orderInfoLabel(
            ui::Rect(15, 2, 200, 40),
            localized("trip_flights_controller_normal_order_OrderInfoVC_010011", "我已经阅读并接受岚羽航空各项服务条款"), 13);
        text->setNumberOfLines(2);
        v->addSubview(text);
        auto sw = std::make_shared<ui::Switch>(ui::Device::systemVersionNumber() >= 7 ? ui::Rect(250, 6, 55, 30)
                                                                                      : ui::Rect(230, 8, 55, 30));
        sw->setAccessibilityIdentifier("acceptRuleSwitch");
        // Consent is kept in acceptRule_, so a row that is built again shows the state the
        // traveller left.
        sw->setOn(acceptRule_);
        // The action is stored inside the switch itself, so a strong pointer to the switch there
        // would form a cycle and it would not be freed.
        std::weak_ptr<ui::Switch> weakSwitch = sw;
        sw->addAction(ui::ValueChanged, ifAlive(self, [weakSwitch](OrderInfoViewController& me) {
                          if (auto s = weakSwitch.lock()) me.acceptRule_ = s->isOn();
                      }));
        v->addSubview(sw);
        // The line is inset when the code row follows in the same block, and full width when this
        // row ends it.
        v->addSubview(orderInfoLine(43, showsCodeRow()));
        return v;
    }
    // The SMS code row.
    v->addSubview(orderInfoLabel(ui::Rect(15, 12, 80, 21),
                                 localized("trip_flights_controller_normal_order_OrderInfoVC_010023", "验证码"), 15));
    auto code = std::make_shared<ui::TextField>(ui::Rect(100, 12, 105, 21));
    code->setTag(kCodeTag);
    code->setPlaceholder(localized("trip_flights_controller_normal_order_OrderInfoVC_010025", "请输入验证码"));
    code->setText(checkTextString_);
    code->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    code->setReturnKeyType(ui::ReturnKeyType::Done);
    code->setDelegate(self);
    v->addSubview(code);
    // Unlike the other controls, this button is made once and moved from cell to cell. A reload
    // during the countdown would otherwise bring back an enabled button with the starting title.
    if (!checkBtn_) {
        checkBtn_ = std::make_shared<ui::Button>(ui::Rect(218, 10, 87, 24));
        checkBtn_->setTitle(localized("trip_taxi_controller_StartBook_04007", "获取验证码"));
        checkBtn_->setBackgroundImage(ui::Image::named("btnBlueBg.png"));
        checkBtn_->layer().setCornerRadius(5);
        checkBtn_->addAction(ui::TouchUpInside, ifAlive(self, &OrderInfoViewController::checkBtnClick));
    }
    checkBtn_->removeFromSuperview();
    v->addSubview(checkBtn_);
    v->addSubview(orderInfoLine(43));
    return v;
}

bool OrderInfoViewController::shouldBeginEditing(ui::TextField& field) {
    // Recorded before changeViewPosition, which asks for the active field to decide how far to
    // move.
    setActivtyTextField(std::static_pointer_cast<ui::TextField>(field.shared_from_this()));
    const bool numberPad = field.keyboardType() == ui::KeyboardType::NumberPad;
    // The number pad marks the phone field. The full number has to replace the mask before editing
    // starts, because didEndEditing stores whatever text the field then holds.
    if (numberPad) field.setText(contactorPhone_);
    if (doneBtn_) doneBtn_->setHidden(!numberPad);
    changeViewPosition();
    return true;
}

bool OrderInfoViewController::shouldReturn(ui::TextField& field) {
    // Next on the name goes on to the phone and leaves the view raised; the other fields end the
    // editing and let it down.
    if (field.tag() == kNameTag) {
        if (auto phone = view()->viewWithTag(kPhoneTag)) phone->becomeFirstResponder();
        return true;
    }
    field.resignFirstResponder();
    putViewBack();
    return true;
}

void OrderInfoViewController::creatDoneBtn() {
    // One button serves a whole showing. It starts hidden and is revealed by shouldBeginEditing
    // for the number pad, which has no return key to close it with.
    if (doneBtn_) return;
    doneBtn_ = NumberPadButton::createHiddenDone();
    doneBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<OrderInfoViewController>(), &OrderInfoViewController::keyBoardResign));
}

void OrderInfoViewController::keyboardWillShow(const foundation::Notification&) {
    NumberPadButton::placeInKeyboardWindow(doneBtn_);
}

void OrderInfoViewController::keyBoardResign() {
    // Ending the edit calls didEndEditing, which stores the text. Methods that read the contact or
    // the code straight afterwards depend on this.
    if (auto window = ui::Application::shared().keyWindow()) window->endEditing(true);
    if (doneBtn_) doneBtn_->setHidden(true);
    putViewBack();
}

// The list scrolls the contact rows up to a fixed distance from its end, and the view rises by
// a fixed amount for the row, both by system version (the bars cover the view from version 7).
void OrderInfoViewController::changeViewPosition() {
    auto field = activtyTextField();
    if (!field || !isViewLoaded()) return;
    const bool code = field->tag() == kCodeTag;
    // Fields other than the contact name, phone and code do not move the view.
    if (!code && field->tag() != kNameTag && field->tag() != kPhoneTag) return;
    const bool flat = ui::Device::systemVersionNumber() >= 7;
    const bool tall = ui::Screen::bounds().height() > 480;
    // The distance is measured back from the end of the list, so it fits any number of passengers
    // above. On a tall screen from version 7 on, content of 1000 scrolls to 1000 - 508 = 492. A
    // short screen has a value of its own for the code row.
    const double fromEnd = !flat ? 416 : tall ? 508 : code ? 420 : 468;
    const double top = flat ? -60 : code ? -120 : -75;
    const double content = orderInfoTableView_->contentSize().height;
    orderInfoTableView_->setContentOffset({orderInfoTableView_->contentOffset().x, content - fromEnd});
    view()->setFrame({0, top, view()->frame().width(), ui::Screen::bounds().height() - 64});
}

void OrderInfoViewController::putViewBack() {
    if (!isViewLoaded()) return;
    // Undoes the raise of changeViewPosition; it may also be called when nothing was raised, as it
    // sets a fixed frame.
    view()->setFrame({0, getScreenHeightS(), view()->frame().width(), ui::Screen::bounds().height() - 64});
}

void OrderInfoViewController::didEndEditing(ui::TextField& field) {
    if (field.tag() == kCodeTag) {
        checkTextString_ = field.text();
    } else if (field.tag() == kNameTag) {
        contactorName_ = field.text();
    } else if (field.tag() == kPhoneTag) {
        // The order matters: the typed number is stored first and then covered by the mask. The
        // other way round the masked text would become the contact's phone.
        contactorPhone_ = field.text();
        field.setText(maskedPhone());
    }
}

// ---- SMS code

void OrderInfoViewController::checkBtnClick() {
    auto phone = std::dynamic_pointer_cast<ui::TextField>(view()->viewWithTag(kPhoneTag));
    // What is tested is the text on screen, so a number still being typed counts. If the row is
    // scrolled away there is no field, and the stored number is tested.
    const std::string shown = phone ? phone->text() : contactorPhone_;
    if (StringUtil::isEmpty(shown) || shown == "null") {
        alert(localized("trip_flights_controller_normal_order_WrongString_010034", "手机号码不能为空"));
        return;
    }
    ProgressIndicator::showDialWithView(view());
    // This has to come before getCheckNum, which sends contactorPhone_; ending the edit is what
    // puts a freshly typed number there.
    keyBoardResign();
    getCheckNum();
}

void OrderInfoViewController::getCheckNum() {
    OrderDataCenter().getSmsCodeForOrder(
        contactorPhone_, ifAlive(selfAs<OrderInfoViewController>(), [](OrderInfoViewController& me, const BookingResult& r) {
            me.hideLoading();
            const auto& data = r.data();
            // A missing key, a value that is not text or a reply that is not an object all read as
            // empty, so they end in the general failure message below and not in an exception.
            auto field = [&](const char* key) {
                return data.is_object() && data.contains(key) && data[key].is_string() ? data[key].get<std::string>()
                                                                                       : std::string();
            };
            if (r.ok() && field("ifSuccess") == "Y") {
                Notify::showAlertDialog({}, localized("trip_custCenter_password_01000", "提示"),
                                        localized("trip_custCenter_password_01030",
                                                  "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取"));
                // The waiting time begins after a confirmed sending, so a failed request can be
                // repeated at once.
                me.startCheckTimer();
                return;
            }
            // The error code is read only from a reply that arrived. A failed request has an empty
            // one and gets the general message.
            const std::string code = r.ok() ? field("errCode") : std::string();
            if (code == "ERR990-1002")
                me.alert(localized("trip_flights_controller_normal_order_WrongString_010036", "手机号码格式有误！"));
            else if (code == "ERR990-1005")
                me.alert(localized("trip_flights_controller_normal_order_WrongString_010037", "每天每个手机号最多只能接收5次！"));
            else if (code == "ERR990-1006")
                me.alert(localized("trip_flights_controller_normal_order_WrongString_010038", "每天每台设备最多只能发送20次！"));
            else
                me.alert(localized("trip_flights_controller_normal_order_WrongString_010039", "获取验证码失败，请稍后再试！"));
        }));
}

void OrderInfoViewController::startCheckTimer() {
    // The start is kept as a clock time, and scrollTimer works out the rest from it. Late or
    // missed ticks therefore do not lengthen the wait.
    startDateSecond_ = std::chrono::duration<double>(foundation::Clock::current().wallNow().time_since_epoch()).count();
    checkBtn_->setEnabled(false);
    // A timer still running is stopped first; two of them would both keep updating the button.
    if (checkTimer_) checkTimer_->invalidate();
    checkTimer_ = foundation::Timer::scheduled(1.0, true, ifAlive(selfAs<OrderInfoViewController>(),
                                                                  &OrderInfoViewController::scrollTimer));
}

void OrderInfoViewController::scrollTimer() {
    const double now = std::chrono::duration<double>(foundation::Clock::current().wallNow().time_since_epoch()).count();
    // With enableTime_ at 60 and 12.7 seconds gone, the elapsed part is floored to 12 and 48 is
    // shown. Zero is still displayed, so the button comes back on the first tick after 61 full
    // seconds.
    const int remaining = enableTime_ - static_cast<int>(std::floor(now - startDateSecond_));
    if (remaining >= 0) {
        const std::string title = InternationalUtil::userLanguage() == "en"
                                      ? std::to_string(remaining) + " s"
                                      : std::to_string(remaining) + " " + localized("trip_custCenter_password_01042", "秒");
        // The title is set for the disabled state, which is the one the button is in during the
        // countdown.
        checkBtn_->setTitle(title, ui::StateDisabled);
        return;
    }
    resetCheckTimer();
}

void OrderInfoViewController::resetCheckTimer() {
    // Also called after a successful booking, when no code may have been requested. Without a
    // timer there is nothing to undo, and the button may not even exist.
    if (!checkTimer_) return;
    const std::string title = localized("trip_flights_controller_normal_order_OrderInfoVC_010024", "获取验证码");
    checkBtn_->setTitle(title, ui::StateNormal);
    // The disabled title still holds the last countdown text and is replaced too, so that the next
    // countdown does not open with it.
    checkBtn_->setTitle(title, ui::StateDisabled);
    enableTime_ = 60;
    checkBtn_->setEnabled(true);
    checkTimer_->invalidate();
    checkTimer_.reset();
}

// ---- Submission

void OrderInfoViewController::clickOrderTicketBtn() {
    // A field still being edited holds text not yet taken (the code, a changed phone): ending
    // the editing commits it before any check reads it, and puts the keyboard away.
    hiddenKeyboard(nullptr);
    ProgressIndicator::showDialWithView(view());
    // The short delay hands control back to the main loop, so the indicator can be drawn before
    // the checks start.
    foundation::Dispatch::after(0.1, ifAlive(selfAs<OrderInfoViewController>(), &OrderInfoViewController::sendAirOrder));
}

void OrderInfoViewController::sendAirOrder() {
    // Reset at each attempt, so a "Y" from an earlier one does not stand for a check that has not
    // been passed now. The indicator is already showing, and each way out that stops here has to
    // hide it.
    orderInfo_->ifYhPolicy = "N";
    if (!restrictKnown_) {
        // Whether this account must pass the SMS check is not known yet: ask again rather than
        // book as if no check were needed.
        hideLoading();
        alert(RequestResult::networkMessage());
        getRestrict();
        return;
    }
    // This value blocks the booking outright; no code is sent for checking.
    if (userRestrict_ == 2) {
        hideLoading();
        alert(localized("trip_flights_controller_normal_order_WrongString_01004", "验证码输入错误，请重新输入！"));
        return;
    }
    // Without a code row no SMS check is required of this account, so the booking goes on as if it
    // had been passed.
    if (!showsCodeRow()) {
        orderInfo_->ifYhPolicy = "Y";
        addUserConnectAndRule();
        return;
    }
    OrderDataCenter().checkNumByPhoneNum(
        contactorPhone_, checkTextString_,
        ifAlive(selfAs<OrderInfoViewController>(), [](OrderInfoViewController& me, const BookingResult& r) {
            const auto& data = r.data();
            // Both are needed: the request has to succeed and the reply has to confirm the code.
            // Anything else ends in the same message, and ifYhPolicy stays "N".
            if (r.ok() && codeCheckPassed(data)) {
                me.orderInfo_->ifYhPolicy = "Y";
                me.addUserConnectAndRule();
                return;
            }
            me.hideLoading();
            me.alert(localized("trip_flights_controller_normal_order_WrongString_010040", "手机验证未成功，请重试！"));
        }));
}

bool OrderInfoViewController::codeCheckPassed(const json& reply) {
    // Only the exact text "Y" passes; any other value is a failed check.
    return foundation::values::textField(reply, "ifSuccess") == "Y";
}

void OrderInfoViewController::addUserConnectAndRule() {
    try {
        // The typed contact reaches the order only; it is not kept on the device, as nothing reads it back.
        auto booker = orderInfo_->booker ? orderInfo_->booker : std::make_shared<Booker>();
        // Contact and phone are written to the order before the rules run, because
        // checkReservationInfoInfact examines the booker as well.
        booker->name = StringUtil::trim(contactorName_);
        booker->workTel = StringUtil::trim(contactorPhone_);
        orderInfo_->booker = booker;
        orderInfo_->isNeedCheckBirthday = false;
        // A broken rule leaves here as an exception, and the handler below shows its text. Consent
        // is asked for after this, so errors in the data are reported first.
        orderInfo_->checkReservationInfoInfact();
        if (!acceptRule_) {
            Notify::showAlertDialog({}, localized("trip_flights_controller_normal_order_WrongString_01001", "提示"),
                                    localized("trip_flights_controller_normal_order_WrongString_01003", "请选择同意条款后继续！"));
            hideLoading();
            return;
        }
        // Baggage goes into the order before the side steps, because those end in resvInBackGround
        // through the notification and do not pass here again.
        orderInfo_->buyFirstBagCount = numFirstBagCount_;
        orderInfo_->buySecondBagCount = numSecondBagCount_;
        // At most one side step is opened from here, and missing birthdays come first. The
        // elderly-passenger records are not built while a birthday is still missing.
        if (orderInfo_->isMissBirthday()) {
            auto step = std::make_shared<BirthdayAddViewController>();
            step->setOrderInfo(orderInfo_);
            if (auto nav = navigationController()) nav->push(step, true);
            hideLoading();
        } else if (orderInfo_->isExistOldPassenger()) {
            auto step = std::make_shared<SpecialPassengerViewController>();
            step->setOrderInfo(orderInfo_);
            // The index is static and would otherwise keep its value from an earlier visit.
            SpecialPassengerViewController::setCurrentIndex(0);
            if (auto nav = navigationController()) nav->push(step, true);
            hideLoading();
        } else {
            // With no side step needed the indicator stays up until the reply to the reservation.
            resvInBackGround();
        }
    } catch (const std::exception& e) {
        // The exception's text goes to the traveller as it is, so it has to be readable as a
        // message.
        Notify::showAlertDialog({}, localized("trip_flights_controller_normal_order_WrongString_01001", "提示"), e.what());
        hideLoading();
    }
}

// Reached directly or by the notification, and it repeats none of the checks, so the order must
// have passed addUserConnectAndRule before.
void OrderInfoViewController::resvInBackGround() {
    // The added services have to be in the order before it is sent.
    orderInfo_->buyAddedService();
    OrderDataCenter().reserve(
        orderInfo_, ifAlive(selfAs<OrderInfoViewController>(), [](OrderInfoViewController& me, const BookingResult& r) {
            const auto& data = r.data();
            const std::string orderNo = data.is_string() ? data.get<std::string>() : std::string();
            // An accepted order is recognised by a non-empty order number, not by the status
            // alone.
            if (r.ok() && !StringUtil::isEmpty(orderNo)) {
                me.resetCheckTimer();
                // The booking is done, so the order is emptied and the baggage counts here follow
                // it. Left alone, they would apply to travellers who are no longer in the order.
                me.orderInfo_->clearOrderInfo();
                me.numFirstBagCount_ = me.numSecondBagCount_ = 0;
                std::weak_ptr<OrderInfoViewController> weak = me.selfAs<OrderInfoViewController>();
                // The push waits for the main queue, after this callback has returned. The number
                // is copied into the task and the controller is held weakly, as it may be gone by
                // then.
                foundation::Dispatch::mainAsync([weak, orderNo] {
                    auto self = weak.lock();
                    if (!self) return;
                    auto display = std::make_shared<OrderDisplayViewController>();
                    display->setOrderNo(orderNo);
                    display->setTicketSource(self->ticketSource_);
                    if (auto nav = self->navigationController()) nav->push(display, true);
                });
                return;
            }
            me.hideLoading();
            // An acceptance without an order number comes as a failure of the request layer.
            if (r.statusCode() == "ERR803-021") {
                // For this code, closing the alert opens the order list; after other failures the
                // form stays open so that the traveller can try again.
                me.alertTagged(r.message(), kOrderListAlertTag);
            } else {
                me.alert(r.message());
            }
        }));
}

std::shared_ptr<ui::View> OrderInfoViewController::setFinalView() {
    // The height has to match the 98 that heightForRow gives the last section.
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 98));
    auto button = std::make_shared<ui::Button>(ui::Rect(15, 29, 290, 38));
    button->setTitle(localized("trip_flights_controller_normal_order_OrderInfoVC_010022", "预  订"));
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::boldSystem(18));
    button->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    button->layer().setCornerRadius(3);
    button->addAction(ui::TouchUpInside,
                      ifAlive(selfAs<OrderInfoViewController>(), &OrderInfoViewController::clickOrderTicketBtn));
    v->addSubview(button);
    return v;
}

// ---- Baggage

std::shared_ptr<ui::View> OrderInfoViewController::setValueAddedServiceView(int row) {
    if (row == 0) return orderInfoHeader(localized("trip_flights_controller_normal_order_OrderInfoVC_010017", "按件行李"));
    // Row 1 is the outbound leg when that leg is on sale; otherwise the row belongs to the return
    // leg. The same choice is made in didSelectRow.
    const bool outbound = canBuyFirstNumBag_ && row == 1;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 50));
    const auto des = outbound ? orderInfo_->getFirstNumBagDes() : orderInfo_->getSecondNumBagDes();
    v->addSubview(orderInfoImage(ui::Rect(17, 8, 28, 28), "Order_Baggage.png"));
    // Japanese and English offers take two smaller lines.
    if (lang_ == "ja_JP" || lang_ == "en_US") {
        const double width = lang_ == "ja_JP" ? 170 : 190;
        auto text = orderInfoLabel(ui::Device::systemVersionNumber() >= 7 ? ui::Rect(52, 8, width, 32)
                                                                          : ui::Rect(52, 4, width, 38),
                                   des.value_or(""), 13);
        text->setNumberOfLines(2);
        v->addSubview(text);
    } else {
        v->addSubview(orderInfoLabel(ui::Rect(52, 11, 235, 20), des.value_or(""), 15));
    }
    // The label is remembered per leg, so the picker can change its text without reloading the
    // table.
    auto count = orderInfoLabel(lang_ == "ja_JP" ? ui::Rect(210, 12, 80, 20) : ui::Rect(235, 12, 60, 20),
                                orderInfoCount(localized("trip_flights_controller_normal_order_OrderInfoVC_01001", "买%d份"),
                                                   outbound ? numFirstBagCount_ : numSecondBagCount_),
                                15);
    count->setTextAlignment(ui::TextAlignment::Right);
    (outbound ? firstNumBagLabel_ : secondNumBagLabel_) = count;
    v->addSubview(count);
    v->addSubview(TableViewSeparatorColorView::setTableViewRightArrow(15));
    // With both legs on sale there are 3 rows: for row 1, 2 < 3 gives an inset line, and for row
    // 2, 3 < 3 fails and gives the closing full-width line.
    const bool otherLegFollows = row + 1 < 1 + int(canBuyFirstNumBag_) + int(canBuySecondNumBag_);
    v->addSubview(orderInfoLine(43, otherLegFollows));
    return v;
}

void OrderInfoViewController::clickBuyBaggageBtn(int tag) {
    keyBoardResign();
    // Infants are left out, in keeping with clickDeleteBtn, which lowers the chosen counts to the
    // same sum.
    const int n = orderInfo_->adultNum + orderInfo_->childNum;
    if (n == 0) {
        alert(localized("trip_flights_controller_normal_order_OrderInfoVC_010020", "请先添加乘机人"));
        return;
    }
    numBagDataSource_.clear();
    // The list runs from 0 to n, so two travellers give three entries and 0 cancels a choice. The
    // row number is thus the number of pieces, which bagNumBag and the picker's didSelectRow rely
    // on.
    for (int i = 0; i <= n; ++i)
        numBagDataSource_.push_back(
            orderInfoCount(localized("trip_flights_controller_normal_order_OrderInfoVC_010021", "%d份"), i));
    bagNumBag(tag);
}

void OrderInfoViewController::bagNumBag(int tag) {
    auto self = selfAs<OrderInfoViewController>();
    bagSheet_ = std::make_shared<ZQActionSheet>(
        localized("trip_flights_controller_normal_order_OrderInfoVC_010017", "按件行李"), self, true, false);
    // The tag carries the leg to the picker's didSelectRow, which has no other way of knowing it.
    bagSheet_->setTag(tag);
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, ZQActionSheet::kHeaderHeight + 10, 320, 200));
    picker->setShowsSelectionIndicator(true);
    picker->setDataSource(self);
    picker->setDelegate(self);
    bagSheet_->addContentView(picker);
    bagSheet_->showInView(view());
    // The picker opens at the count chosen earlier; row and count are the same number.
    picker->selectRow(tag == kReturnBaggageTag ? numSecondBagCount_ : numFirstBagCount_, 0, false);
}

int OrderInfoViewController::numberOfRows(ui::PickerView&, int) { return static_cast<int>(numBagDataSource_.size()); }

std::string OrderInfoViewController::titleForRow(ui::PickerView&, int row, int) {
    // A row outside the list gives an empty text, so a stale request does not read past the end.
    return row >= 0 && row < static_cast<int>(numBagDataSource_.size()) ? numBagDataSource_[static_cast<std::size_t>(row)]
                                                                          : std::string();
}

std::shared_ptr<ui::View> OrderInfoViewController::viewForRow(ui::PickerView& p, int row, int component,
                                                               std::shared_ptr<ui::View>) {
    return ZQActionSheet::pickerRowLabel(titleForRow(p, row, component));
}

void OrderInfoViewController::didSelectRow(ui::PickerView&, int row, int) {
    if (!bagSheet_) return;
    // The local pointer keeps the sheet alive while it closes, since its tag is read afterwards.
    auto sheet = bagSheet_;
    sheet->done();
    const auto text =
        orderInfoCount(localized("trip_flights_controller_normal_order_OrderInfoVC_01001", "买%d份"), row);
    if (sheet->tag() == kReturnBaggageTag) {
        // The count is stored for the order and for later rebuilt rows, and the visible label is
        // changed at once if its row has been made.
        numSecondBagCount_ = row;
        if (secondNumBagLabel_) secondNumBagLabel_->setText(text);
    } else if (sheet->tag() == kOutboundBaggageTag) {
        numFirstBagCount_ = row;
        if (firstNumBagLabel_) firstNumBagLabel_->setText(text);
    }
}
