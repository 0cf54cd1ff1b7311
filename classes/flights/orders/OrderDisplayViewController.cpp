/*
 * Shows a freshly booked order for confirmation and leads on to payment. After a short delay the
 * screen loads the order once, and initOrderDisplayData flattens it into parallel arrays for legs,
 * ticket values, captions and row heights, which the table callbacks read by row. The table has
 * the legs first, then an optional welcome line, then the tickets, then the total; whether
 * welcomeWord_ is empty decides the section numbers everywhere. Paying fetches the order again and
 * opens the payment screen only if it still needs paying. A countdown follows the screen as it
 * appears and disappears, and is stopped on the ways out handled here.
 */
#include "classes/flights/orders/OrderDisplayViewController.h"

#include "classes/common/DESEncrytion.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"

namespace {
std::string orderDisplayText(const std::string& key, const char* text) {
    return localized("trip_flights_controller_normal_order_" + key, text);
}

// Adds the label to parent and also returns it, so callers can adjust it further, for example its
// line count or background.
std::shared_ptr<ui::Label> orderDisplayLabel(ui::View& parent, ui::Rect frame, const std::string& text,
                                             ui::Font font, ui::Color color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}

std::shared_ptr<ui::View> orderDisplayLine(ui::View& parent, double y, double width) {
    auto line = std::make_shared<ui::View>(ui::Rect(0, y, width, 1));
    line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    parent.addSubview(line);
    return line;
}

std::shared_ptr<ui::ImageView> orderDisplayDotted(ui::View& parent, ui::Rect frame) {
    auto dotted = std::make_shared<ui::ImageView>(frame);
    dotted->setImage(ui::Image::named("new_xian_dotted1.png"));
    parent.addSubview(dotted);
    return dotted;
}

const ui::Color kOrderDisplayGrey = ui::Color::rgb(68, 68, 68);
const ui::Color kOrderDisplayOrange = ui::Color::rgb(255, 87, 4);
} // namespace

OrderDisplayViewController::OrderDisplayViewController() : MyNavigationViewController("OrderDisplayViewController") {}

OrderDisplayViewController::~OrderDisplayViewController() = default;

void OrderDisplayViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(orderDisplayText("OrderDisplayVC_01000", "订单确认"));
    addCancalHttpArrWithURLString(kDetailPath, std::nullopt);
    orderDisplayTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, view()->frame().height()));
    orderDisplayTableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 0.01)));
    orderDisplayTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    orderDisplayTableView_->setBackgroundColor(ui::Color{0.94, 0.94, 0.96, 1});
    // The table is attached before there is any data; numberOfSections answers 0 until order_ is
    // set, so the row arrays are not touched before then.
    orderDisplayTableView_->setDataSource(selfAs<OrderDisplayViewController>());
    orderDisplayTableView_->setDelegate(selfAs<OrderDisplayViewController>());
    view()->addSubview(orderDisplayTableView_);
    // Has to exist before the screen appears, since viewWillAppear and viewWillDisappear use it
    // without a null check.
    countdown_ = std::make_shared<PaymentCountdown>();
    // Height for one line of welcome text; setWelcomeContent raises it to 42 when the text needs
    // more.
    kWelcomeViewHeight_ = 21;
    ProgressIndicator::showDialWithView(view());
    foundation::Dispatch::after(0.1, ifAlive(selfAs<OrderDisplayViewController>(),
                                             &OrderDisplayViewController::getOrderDisplayData));
}

void OrderDisplayViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    const double height = view()->bounds().height();
    // Before the order has loaded there is no pay bar and the table takes the full height.
    // Afterwards the bottom 49 points belong to the bar, so both frames are set together from the
    // current bounds.
    orderDisplayTableView_->setFrame({0, 0, 320, payView_ ? height - 49 : height});
    if (payView_) payView_->setFrame({0, height - 49, 320, 49});
    countdown_->appear(navigationItem());
}

void OrderDisplayViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    countdown_->disappear(navigationItem());
}

void OrderDisplayViewController::getOrderDisplayData() {
    // Allows a single load per screen. loadStarted_ is not reset on failure, which fits the
    // failure alert: its button leaves the screen instead of retrying.
    if (order_ || loadStarted_) return;
    loadStarted_ = true;
    // The reply may come after the screen is gone, so the callback holds it weakly and gives up if
    // it cannot be locked.
    auto weak = std::weak_ptr(selfAs<OrderDisplayViewController>());
    OrderDataCenter().orderDetailQueryNew(OrderDetailArgument(orderNo_, "", "0"), [weak](const BookingResult& result) {
        auto s = weak.lock();
        if (!s) return;
        ProgressIndicator::hideDialWithView(s->view());
        auto order = result.get<NewOrder>();
        // Both checks are needed: a successful result must also carry a NewOrder before it is
        // copied into order_. Everything else falls through to the failure alert.
        if (result.ok() && order) {
            s->order_ = *order;
            s->initOrderDisplayData();
            return;
        }
        auto alert = std::make_shared<ui::AlertView>(orderDisplayText("WrongString_01001", "提示"), result.message(),
                                                     s->selfAs<OrderDisplayViewController>(),
                                                     localized("trip_common_util_notify_003", "确定"));
        // Lets clickedButtonAtIndex tell this alert apart and close the screen when it is
        // dismissed.
        alert->setTag(kFailureAlertTag);
        alert->show();
    });
}

// Appends to the row arrays without clearing them, so it must run only once per screen; the guard
// in getOrderDisplayData ensures that for the load.
void OrderDisplayViewController::initOrderDisplayData() {
    if (!order_) return;
    const NewOrder& o = *order_;
    if (!StringUtil::isEmpty(o.serviceNotice))
        Notify::showAlertDialog({}, orderDisplayText("WrongString_01001", "提示"), o.serviceNotice);
    // setFirstSectionView looks these keys up by name, so both legs must supply the same set.
    flightInfoArray_.push_back({{"DateDisplay", o.firstFlightDateDisplay + "  " + o.firstFlightWeekDisplay},
                                {"FlightNo", o.firstFlightNo},
                                {"TakeOffTime", o.firstTakeOffTime},
                                {"OriInfo", o.firstOriInfo},
                                {"DestTime", o.firstDestTime},
                                {"DestInfo", o.firstDestInfo}});
    // A second flight number that is not blank is what makes this a return trip. It adds the
    // second leg and turns on the outbound and return badges on the ticket rows.
    if (!StringUtil::trim(o.secondFlightNo).empty()) {
        flightInfoArray_.push_back({{"DateDisplay", o.secondFlightDateDisplay + "  " + o.secondFlightWeekDisplay},
                                    {"FlightNo", o.secondFlightNo},
                                    {"TakeOffTime", o.secondTakeOffTime},
                                    {"OriInfo", o.secondOriInfo},
                                    {"DestTime", o.secondDestTime},
                                    {"DestInfo", o.secondDestInfo}});
        isShowBackOrGoImage_ = true;
    }
    const bool several = o.tickets().size() > 1;
    // Builds one row per ticket. values holds the name, the ticket type, one value per caption,
    // and the ticket's subtotal last; labels holds only the captions. So labels[k] belongs to
    // values[k + 2], and values is always three longer than labels.
    for (const auto& t : o.tickets()) {
        std::vector<std::string> values = {t.displayFamilyName, std::to_string(t.ticketOrderType), t.cardNo, t.seatName};
        std::vector<std::string> labels = {orderDisplayText("OrderDisplayVC_010010", "证件号码"),
                                           orderDisplayText("OrderDisplayVC_010011", "舱位")};
        // The seat goes into both lists or neither; adding it to one alone would shift every later
        // caption against its value.
        if (!t.seatNo.empty()) {
            values.push_back(t.seatNo);
            labels.push_back(orderDisplayText("OrderDisplayVC_010021", "座位号"));
        }
        values.push_back(t.tktPriceDisplay);
        values.push_back(t.portPayDisplay + "/" + t.fuelPriceDisplay);
        values.push_back(t.otherFyDisplay);
        labels.push_back(orderDisplayText("OrderDisplayVC_010012", "票价"));
        labels.push_back(orderDisplayText("OrderDisplayVC_010013", "机场/燃油费"));
        labels.push_back(orderDisplayText("OrderDisplayVC_010022", "其它税费"));
        for (const auto& product : t.xprodBeans) {
            values.push_back(product.bookPriceDisplay);
            labels.push_back(product.subProdName);
        }
        values.push_back(t.ticketMoneyDisplay);
        // Must equal the number of captions: document, cabin, fare, airport/fuel and other taxes
        // make five, plus one for a seat number and one for each product. A seat and two products
        // give 8.
        const int lines = 5 + (t.seatNo.empty() ? 0 : 1) + static_cast<int>(t.xprodBeans.size());
        passengerInfoArray_.push_back(std::move(values));
        nameDesArray_.push_back(std::move(labels));
        // Each line takes 27 points, with 50 more for the name and margins, or 90 when a subtotal
        // is drawn as well. Eight lines make a row of 266 points for a single ticket and 306 when
        // there are several.
        passengerCellHeightArray_.push_back(lines * 27 + (several ? 90 : 50));
    }
    // Must come before the reload, because welcomeWord_ decides how many sections the table
    // reports.
    setWelcomeContent();
    refreashTableView();
}

void OrderDisplayViewController::setWelcomeContent() {
    welcomeWord_.clear();
    if (!order_) return;
    // The first ticket with a welcome text supplies it for the whole order; later ones are
    // ignored.
    for (const auto& t : order_->tickets()) {
        if (t.welcomeWord.empty()) continue;
        welcomeWord_ = t.welcomeWord;
        break;
    }
    if (welcomeWord_.empty()) return;
    const auto size = ui::TextMetrics::measure(welcomeWord_, ui::Font::system(13), 320, 0);
    // Text that measures taller than one 21-point line gets 42 points. setSecondSectionView allows
    // two lines at exactly that value, so the two places have to change together.
    if (size.height > kWelcomeViewHeight_) kWelcomeViewHeight_ = 42;
}

void OrderDisplayViewController::refreashTableView() {
    countdown_->start(foundation::values::intValue(order_ ? order_->remainTimeSec : std::string()));
    // Shortens the table to make room for the bar before the rows are loaded.
    setPayView();
    orderDisplayTableView_->reloadData();
}

// List --------------------------------------------------------------------------------------

int OrderDisplayViewController::numberOfSections(ui::TableView&) {
    if (!order_) return 0;
    // Legs, tickets and total make three sections; a welcome text adds a fourth, in second place.
    return welcomeWord_.empty() ? 3 : 4;
}

int OrderDisplayViewController::numberOfRows(ui::TableView& t, int section) {
    // Index of the ticket section, which moves from 1 to 2 when a welcome line sits in front of
    // it. heightForRow and cellForRow work it out the same way and must agree with this.
    const int tickets = welcomeWord_.empty() ? 1 : 2;
    if (section == 0) return static_cast<int>(flightInfoArray_.size());
    if (section == tickets) return static_cast<int>(passengerInfoArray_.size());
    (void)t;
    // The welcome line and the total are single-row sections.
    return 1;
}

double OrderDisplayViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    const int tickets = welcomeWord_.empty() ? 1 : 2;
    if (ip.section == 0) return 95;
    if (!welcomeWord_.empty() && ip.section == 1) return kWelcomeViewHeight_;
    if (ip.section == tickets) return passengerCellHeightArray_.at(ip.row);
    return 90;
}

std::shared_ptr<ui::TableViewCell> OrderDisplayViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    // A new cell is built for every request instead of being reused, so no views from another row
    // can be left in it.
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setClipsToBounds(true);
    const int tickets = welcomeWord_.empty() ? 1 : 2;
    std::shared_ptr<ui::View> content;
    // The order of these tests mirrors heightForRow; a section sent to a different builder here
    // would get the wrong height.
    if (ip.section == 0) content = setFirstSectionView(ip.row);
    else if (!welcomeWord_.empty() && ip.section == 1) content = setSecondSectionView();
    else if (ip.section == tickets) content = setThreeSectionView(ip.row);
    else content = orderFourSectionView();
    cell->contentView()->addSubview(content);
    return cell;
}

std::shared_ptr<ui::View> OrderDisplayViewController::setFirstSectionView(int row) const {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 95));
    v->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    const auto& leg = flightInfoArray_.at(row);
    orderDisplayLabel(*v, {11, 3, 200, 20}, leg.at("DateDisplay"), ui::Font::system(13), ui::Color::black());
    const std::string flightNo = leg.at("FlightNo");
    // Counts bytes. "CA1234" has 6 and stays on one line, while "CA1234/5" has 8, so the icon and
    // number move 10 points left and the label gets a second line.
    const bool wraps = flightNo.size() >= 8;
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(wraps ? 226 : 236, 5, 17, 17));
    icon->setImage(ui::Image::named(row == 0 ? "flight_go.png" : "flight_back.png"));
    v->addSubview(icon);
    auto number = orderDisplayLabel(*v, {wraps ? 245.0 : 255.0, 3, 65, wraps ? 34.0 : 20.0}, flightNo,
                                    ui::Font::system(13), ui::Color::black());
    number->setNumberOfLines(wraps ? 2 : 1);
    const std::string takeOff = leg.at("TakeOffTime"), arrive = leg.at("DestTime");
    orderDisplayLabel(*v, {11, 32, 80, 24}, takeOff, ui::Font::named("HelveticaNeue-Thin", 20), ui::Color::black());
    orderDisplayLabel(*v, {11, 62, 80, 24}, arrive, ui::Font::named("HelveticaNeue-Thin", 20), ui::Color::black());
    orderDisplayLabel(*v, {94, 34, 220, 20}, leg.at("OriInfo"), ui::Font::system(17), ui::Color::black());
    orderDisplayLabel(*v, {94, 64, 220, 20}, leg.at("DestInfo"), ui::Font::system(17), ui::Color::black());
    // Times are compared as text, which orders them correctly when both are zero-padded 24-hour
    // values. Leaving at 23:10 and arriving at 01:25 shows "+1"; 08:00 to 10:30 does not.
    if (takeOff > arrive)
        orderDisplayLabel(*v, {64, 60, 24, 14}, "+1",
                          ui::Device::systemVersionNumber() >= 7 ? ui::Font::named("HelveticaNeue-Thin", 12)
                                                                  : ui::Font::system(11),
                          ui::Color::black());
    // A solid line closes the last leg, whether it is the only one or the second; a dotted line
    // separates the first leg from the return.
    if (flightInfoArray_.size() == 1 || row == 1) orderDisplayLine(*v, 94, 320);
    else orderDisplayDotted(*v, {11, 94, 320 - 22, 1});
    return v;
}

std::shared_ptr<ui::View> OrderDisplayViewController::setSecondSectionView() const {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, kWelcomeViewHeight_));
    auto label = orderDisplayLabel(*v, {0, 0, 320, static_cast<double>(kWelcomeViewHeight_)}, welcomeWord_,
                                   ui::Font::system(13), ui::Color::white(1));
    label->setBackgroundColor(kOrderDisplayOrange);
    label->setNumberOfLines(kWelcomeViewHeight_ == 42 ? 2 : 1);
    return v;
}

std::shared_ptr<ui::View> OrderDisplayViewController::setGoOrBackView(bool outbound) const {
    auto badge = std::make_shared<ui::ImageView>();
    badge->setAccessibilityLabel(outbound ? "去程" : "返程");
    // The Chinese badge is 32 points wide and the one for other languages 60, so each has its own
    // frame and picture.
    if (InternationalUtil::userLanguageforHttp() == "zh_CN") {
        badge->setFrame({269, 13, 32, 20});
        badge->setImage(ui::Image::named(outbound ? "go_tkt.png" : "back_tkt.png"));
    } else {
        badge->setFrame({245, 13, 60, 20});
        badge->setImage(ui::Image::named(outbound ? "commonOneWay.png" : "commonRoundtrip.png"));
    }
    return badge;
}

std::shared_ptr<ui::View> OrderDisplayViewController::setThreeSectionView(int row) const {
    // Uses the height stored for this row, the same one heightForRow reports, so that the subtotal
    // and closing line land at the bottom of the cell.
    const double height = passengerCellHeightArray_.at(row);
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    const auto& values = passengerInfoArray_.at(row);
    const auto& labels = nameDesArray_.at(row);
    orderDisplayLabel(*v, {15, 12, 220, 20}, values.at(0), ui::Font::system(16), kOrderDisplayGrey);
    // The ticket type was stored as text in second place; "1" is the outbound leg.
    if (isShowBackOrGoImage_) v->addSubview(setGoOrBackView(values.at(1) == "1"));
    for (std::size_t k = 0; k < labels.size(); ++k) {
        // The first caption sits at y 46, below the name, and each further one 27 points lower.
        // With five captions the last is at 154 and ends at 172, inside a single ticket's
        // 185-point row.
        const double y = (k + 1) * 27.0 + 19;
        orderDisplayLabel(*v, {15, y, 105, 18}, labels[k], ui::Font::system(14), kOrderDisplayGrey);
        orderDisplayLabel(*v, {120, y, 190, 18}, values.at(k + 2), ui::Font::system(14), kOrderDisplayGrey);
    }
    // Shown only with more than one ticket, the same condition that added the extra 40 points to
    // the row height. With a single ticket the order total below already serves.
    if (passengerInfoArray_.size() > 1) {
        orderDisplayDotted(*v, {15, height - 40, 290, 1});
        orderDisplayLabel(*v, {15, height - 30, 120, 20}, orderDisplayText("OrderDisplayVC_010018", "费用小计"),
                          ui::Font::system(16), kOrderDisplayOrange);
        orderDisplayLabel(*v, {120, height - 30, 190, 20}, values.back(), ui::Font::system(16), kOrderDisplayOrange);
    }
    orderDisplayLine(*v, height - 1, 320);
    return v;
}

std::shared_ptr<ui::View> OrderDisplayViewController::orderFourSectionView() const {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 90));
    v->setBackgroundColor(ui::Color::clear());
    if (passengerInfoArray_.size() == 1) orderDisplayLine(*v, 0, 320);
    const std::string lang = InternationalUtil::userLanguageforHttp();
    const double labelWidth = lang == "en_US" ? 75 : 95;
    // The amount's position is tuned by language. Its x follows from the caption width: 15 + 75 =
    // 90 for English, 110 otherwise.
    const double amountY = lang == "en_US" ? 13 : lang == "ja_JP" ? 11 : 10;
    if (!passengerInfoArray_.empty())
        orderDisplayLabel(*v, {15, 10, labelWidth, 22}, orderDisplayText("02027", "订单总金额"), ui::Font::system(18),
                          kOrderDisplayOrange);
    orderDisplayLabel(*v, {15 + labelWidth, amountY, 180, 22}, order_ ? order_->orderMoneyDisplay : std::string(),
                      ui::Font::system(18), kOrderDisplayOrange);
    return v;
}

// Pay ---------------------------------------------------------------------------------------

void OrderDisplayViewController::setPayView() {
    const double height = view()->bounds().height();
    // Takes the previous bar off the view first, so calling this again replaces the bar instead of
    // stacking another on top.
    if (payView_) payView_->removeFromSuperview();
    payView_ = std::make_shared<ui::View>(ui::Rect(0, height - 49, 320, 49));
    payView_->setBackgroundColor(ui::Color::clear());
    auto fill = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 49));
    fill->setBackgroundColor(ui::Color::rgb(21, 208, 47, 0.85));
    payView_->addSubview(fill);
    orderDisplayLabel(*payView_, {15, 4, 150, 12}, orderDisplayText("OrderDisplayVC_010019", "订单金额"),
                      ui::Font::system(11), ui::Color::white(1));
    orderDisplayLabel(*payView_, {15, 18, 200, 26}, order_ ? order_->orderMoneyDisplay : std::string(),
                      ui::Font::named("HelveticaNeue-Regular", 23), ui::Color::white(1));
    const std::string lang = InternationalUtil::userLanguageforHttp();
    const double goX = lang == "ja_JP" ? 234 : lang == "en_US" ? 254 : 224;
    orderDisplayLabel(*payView_, {goX, 14, 70, 22}, orderDisplayText("02011", "前往支付"),
                      ui::Font::system(lang == "en_US" ? 19 : 17), ui::Color::white(1));
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect(294, 17, 9, 15));
    arrow->setImage(ui::Image::named("arrow_white.png"));
    payView_->addSubview(arrow);
    // Covers the whole bar and is added after the fill, texts and arrow, so a tap anywhere on the
    // bar starts payment.
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, 320, 49));
    button->setExclusiveTouch(true);
    button->setAccessibilityIdentifier("orderDisplayPay");
    button->addAction(ui::TouchUpInside, ifAlive(selfAs<OrderDisplayViewController>(),
                                                 [](OrderDisplayViewController& s, ui::Control&) { s.clickGoPayBtn(); }));
    payView_->addSubview(button);
    view()->addSubview(payView_);
    orderDisplayTableView_->setFrame({0, 0, 320, height - 49});
}

void OrderDisplayViewController::clickGoPayBtn() {
    // The event below is sent once the request has been started, so it counts the tap whatever the
    // reply turns out to be. Only ticketSource_ values 1 and 2 send one.
    goToPaymentView();
    if (ticketSource_ == 1)
        sdk::Analytics::event(" /Special_pay", {{"description", "step_Special_pay"}, {"type", "click"}, {"Special_pay", "pay"}});
    else if (ticketSource_ == 2)
        sdk::Analytics::event(" /Re_pay ", {{"description", "step_Re_pay"}, {"type", "click"}, {"Re_pay", "Re_pay"}});
}

void OrderDisplayViewController::goToPaymentView() {
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<OrderDisplayViewController>());
    // Fetches the order again instead of using order_, because the payment screen takes an
    // AirOrder and whether payment is still due may have changed since this screen loaded.
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail(
        DESEncrytion::encryptWithText(orderNo_).value_or(std::string()), 0,
        [weak](AirOrder fresh) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // An order paid already is never offered for payment again.
            if (!fresh.needPay) {
                // If another screen is now on top, the paid notice is skipped and the countdown is
                // left running.
                if (s->isOnTop()) {
                    s->countdown_->stop();
                    PaymentViewController::showPaidOrder(*s->navigationController());
                }
                return;
            }
            // These fields are filled in on the fetched order here, before it is moved into the
            // payment screen.
            fresh.orderSig = s->orderNo_;
            fresh.orderSigFlag = "0";
            fresh.type = "1";
            auto payment = std::make_shared<PaymentViewController>("PaymentViewController");
            payment->setOrder(std::move(fresh));
            payment->setWhichPay(1);
            // The push waits for a later turn of the main queue, so the screen is locked again
            // there: it may have gone in the meantime. The lambda keeps the payment screen alive
            // until then.
            foundation::Dispatch::mainAsync([weak, payment] {
                auto screen = weak.lock();
                // A reply that finds the traveller gone elsewhere opens nothing.
                if (screen) screen->pushIfOnTop(payment, false);
            });
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
}

// Leaving -----------------------------------------------------------------------------------

void OrderDisplayViewController::backPrePage(ui::View*) {
    // A second tap while the screen is already leaving, or a call when another screen is on top,
    // changes nothing.
    if (!isOnTop()) return;
    countdown_->stop();
    if (auto info = OrderInfo::getInstance()) info->orderDisplayVCBack = true;
    cancalHttp();
    auto nav = navigationController();
    // A copy of the stack, so popping screens inside the loop does not disturb the iteration.
    const auto stack = nav->viewControllers();
    bool returned = false;
    for (const auto& screen : stack) {
        // Going back skips any screens between this one and the booking's information screen,
        // which is found by its class name.
        if (screen->className() != "OrderInfoViewController") continue;
        nav->popTo(screen, true);
        returned = true;
    }
    // Opened from anywhere else, back still leaves.
    if (!returned) nav->pop(true);
}

void OrderDisplayViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Only the first button of the load-failure alert closes the screen; alerts with other tags
    // are ignored.
    if (alert.tag() != kFailureAlertTag || index != 0) return;
    countdown_->stop();
    // Pops only while this screen is on top, as otherwise the pop would remove a different one.
    if (auto nav = navigationController(); nav && isOnTop()) nav->pop(true);
}
