/*
 * Runs seat choice for the passengers of an order on a web seat map. The passenger reply fills
 * seatForPerson_ and starts the page, then picking a card tells the page whose seat is being
 * chosen. The page answers by navigating to command addresses, which shouldStartLoad intercepts
 * and turns into changes of that map. orderHeadId_ ties the two directions together, since the
 * commands are applied to whichever passenger it names. Leaving by either button hands the map to
 * the delegate.
 */
#include "classes/flights/products/IncrementSelectSeatViewController.h"

#include <cstdio>
#include <iterator>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/products/IncrementServiceDataCenter.h"
#include "classes/flights/products/ProductBar.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"

void IncrementSelectSeatViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("increment_select_seat_controller_01001", "网上选座"));
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    const ui::Rect b = view()->bounds();
    // The top 90 points are left free for the passenger cards, which loadPersons adds once the
    // names are known.
    selectSeatView_ = PageBridge::pageView(ui::Rect(0, 90, b.width(), b.height() - 90 - ProductBar::kHeight),
                                           selfAs<IncrementSelectSeatViewController>());
    view()->addSubview(selectSeatView_);
    bar_ = ProductBar::make(*view(), localized("increment_select_seat_controller_01001", "网上选座"),
                            localized("increment_select_seat_controller_01005", "确定"));
    floatView_ = bar_.view;
    floatViewCostLabel_ = bar_.caption;
    meatCost_ = bar_.amount;
    sureLabel_ = bar_.action;
    sureButton_ = bar_.button;
    sureButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<IncrementSelectSeatViewController>(),
                                                      [](IncrementSelectSeatViewController& s, ui::Control&) { s.goToBack(); }));
    showTotal();

    ProgressIndicator::showDialWithView(view());
    // The request may outlive the screen, so both callbacks hold it weakly and do nothing once it
    // is gone.
    auto weak = std::weak_ptr(selfAs<IncrementSelectSeatViewController>());
    IncrementServiceDataCenter::getPersonInfo_DataCenter(
        {{"orderNo", orderId_}, {"segHeadId", segHeadId_}},
        [weak](const nlohmann::json& reply) {
            if (auto s = weak.lock()) s->loadPersons(reply);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
    addCancalHttpArrWithURLString(IncrementServiceEngine::kSeatsPath, std::nullopt);
    if (!url_.empty()) addCancalHttpArrWithURLString(url_, std::nullopt);
}

void IncrementSelectSeatViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    bar_.place(*selectSeatView_);
}

void IncrementSelectSeatViewController::loadPersons(const nlohmann::json& reply) {
    // With no address there is no page load to hide the progress dial later, so it is hidden here.
    // The passengers are still listed below.
    if (url_.empty()) {
        ProgressIndicator::hideDialWithView(view());
        Notify::showAlertDialog({}, localized("increment_select_seat_controller_01002", "链接地址为空"));
    } else {
        selectSeatView_->loadRequest(net::URLRequest(url_, net::CachePolicy::UseProtocolCachePolicy, 30));
    }
    using foundation::values::field;
    using foundation::values::stringValue;
    if (reply.is_array())
        for (const auto& person : reply) {
            const std::string id = stringValue(field(person, "orderHeadId"));
            if (!person.is_object() || id.empty()) continue; // a passenger without an id has no key
            Seat seat;
            seat.personName = stringValue(field(person, "personName"));
            seat.orderHeadId = id;
            seat.seatNo = stringValue(field(person, "seatNo"));
            // A seat picked earlier wins over the one in the reply and brings its price and seatId
            // with it, so the total counts it again when the screen reopens.
            if (auto earlier = seatNoFromPopview_.find(id); earlier != seatNoFromPopview_.end()) {
                seat.seatNo = earlier->second.seatNo;
                seat.price = earlier->second.price;
                seat.seatId = earlier->second.seatId;
            }
            // If an id occurs twice in the reply, the later entry replaces the earlier one.
            seatForPerson_[id] = seat;
        }
    openFlow_ = std::make_shared<OpenFlow>(ui::Rect(0, 0, 320, 90));
    openFlow_->setBackgroundColor(ui::Color::clear());
    openFlow_->setDelegate(selfAs<IncrementSelectSeatViewController>());
    view()->addSubview(openFlow_);
    // The cards can be built only now, after the map is filled.
    openFlow_->setFlowView(tiles());
    auto line = std::make_shared<ui::View>(ui::Rect(0, 89, 320, 1));
    line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    view()->addSubview(line);
    showTotal();
}

// Card i belongs to the i-th entry of the map's iteration order. selectionDidChange and showSeatOf
// rely on that same order to go between cards and passengers.
std::vector<std::shared_ptr<ui::View>> IncrementSelectSeatViewController::tiles() const {
    std::vector<std::shared_ptr<ui::View>> out;
    for (const auto& [id, seat] : seatForPerson_) out.push_back(OpenFlow::card(seat.personName, seat.seatNo));
    return out;
}

void IncrementSelectSeatViewController::showSeatOf(const std::string& id) {
    if (!openFlow_) return;
    // Only this passenger's card can have changed: the others are handed back as they are, so a
    // seat picked costs one card, not one per passenger.
    auto cards = openFlow_->viewArray();
    // The counts differ when chooseSeat has added a passenger the cards do not know yet. Positions
    // may then have shifted, so all cards are rebuilt.
    if (cards.size() != seatForPerson_.size()) {
        cards = tiles();
    } else if (auto found = seatForPerson_.find(id); found != seatForPerson_.end()) {
        // With the keys "101", "102" and "105", a change for "102" has distance 1 and replaces the
        // second card.
        cards[std::distance(seatForPerson_.begin(), found)] = OpenFlow::card(found->second.personName, found->second.seatNo);
    }
    openFlow_->updateOpenFlow(std::move(cards));
}

void IncrementSelectSeatViewController::showTotal() {
    float total = 0;
    for (const auto& [id, seat] : seatForPerson_) total += seat.price;
    char amount[48];
    // Prices of 20.5 and 30 give "50.5", written after the currency unit.
    std::snprintf(amount, sizeof amount, "%0.1f", static_cast<double>(total));
    meatCost_->setText(priceUnit_ + amount);
}

void IncrementSelectSeatViewController::selectionDidChange(int index) {
    // didFinishLoad asks for index 0 even when there are no passengers, and this check makes that
    // call harmless.
    if (index < 0 || index >= static_cast<int>(seatForPerson_.size())) return;
    auto it = std::next(seatForPerson_.begin(), index);
    if (it->first.empty()) return;
    // Stored before the script runs, because the seat commands that follow are applied to this
    // passenger.
    orderHeadId_ = it->second.orderHeadId;
    // The id goes in as a script string literal: a quote in it cannot end the call.
    const std::string id = StringUtil::convertEmpty(orderHeadId_);
    selectSeatView_->stringByEvaluatingJavaScript("setOrderHeadId(" + nlohmann::json(id).dump() + ");");
}

// Returning true lets the web view follow the address, false stops it. Ordinary links and commands
// with other names load as usual, while the two seat commands are carried out here and do not
// replace the page.
bool IncrementSelectSeatViewController::shouldStartLoad(ui::WebView&, const net::URLRequest& request,
                                                        ui::WebNavigationType) {
    const std::string address = request.url();
    auto command = PageBridge::read(address);
    if (!command || command->query.empty()) return true;
    const bool choose = command->names("chooseSeat");
    if (!choose && !command->names("cancelSeat")) return true;
    // A command from anywhere but the seat map's own host is neither taken nor followed.
    if (!PageBridge::fromPageHost(address, url_)) return false;
    if (choose) chooseSeat(*command);
    else cancelSeat(*command);
    return false;
}

void IncrementSelectSeatViewController::chooseSeat(const PageCommand& command) {
    auto found = seatForPerson_.find(orderHeadId_);
    // The changes go into a copy, so leaving the loop early keeps the stored seat whole. If a
    // readable price is followed by a refusal, that price is dropped with the copy.
    Seat seat = found != seatForPerson_.end() ? found->second : Seat{};
    for (const auto& [key, value] : command.pairs) {
        if (key == "seatId") seat.seatId = value;
        else if (key == "seatNo") seat.seatNo = PageBridge::decoded(value);
        else if (key == "price") {
            auto price = PageBridge::price(value);
            if (!price) return; // an unreadable price takes no seat
            seat.price = *price;
        } else if (key == "warnMsg" && value != "canChoose") {
            // Here warnMsg carries either the word canChoose or a message for the traveller. A
            // message ends the choice, and neither cards nor total change.
            Notify::showAlertDialog({}, PageBridge::decoded(value));
            return;
        }
    }
    seat.segHeadId = segHeadId_;
    // With no passenger selected, the seat has no key to be stored under and is dropped.
    if (!orderHeadId_.empty()) {
        seat.orderHeadId = orderHeadId_;
        seatForPerson_[orderHeadId_] = seat;
    }
    showSeatOf(orderHeadId_);
    showTotal();
}

void IncrementSelectSeatViewController::cancelSeat(const PageCommand& command) {
    // The whole command is searched for a refusal before anything is cleared. An empty warnMsg
    // does not count as one.
    for (const auto& [key, value] : command.pairs)
        if (key == "warnMsg" && value != "canCancel" && !value.empty()) {
            Notify::showAlertDialog({}, PageBridge::decoded(value));
            return;
        }
    // The entry itself stays with an empty seat and a zero price. The number of cards and their
    // positions therefore hold, and the delegate still receives this passenger.
    if (auto found = seatForPerson_.find(orderHeadId_); found != seatForPerson_.end()) {
        found->second.seatId.clear();
        found->second.seatNo.clear();
        found->second.price = 0;
    }
    showSeatOf(orderHeadId_);
    showTotal();
}

void IncrementSelectSeatViewController::didStartLoad(ui::WebView&) { ProgressIndicator::showDialWithView(view()); }

void IncrementSelectSeatViewController::didFinishLoad(ui::WebView&) {
    // The script call needs a loaded page, so the first passenger is announced here and not when
    // the list arrives. A later page load also moves the selection back to the first passenger.
    selectionDidChange(0);
    ProgressIndicator::hideDialWithView(view());
}

void IncrementSelectSeatViewController::didFailLoad(ui::WebView&, const net::NetError&) {
    ProgressIndicator::hideDialWithView(view());
    Notify::showAlertDialog({}, localized("increment_select_seat_controller_01003", "加载信息失败"));
}

// The delegate gets the seats before the screen is popped, with tag_ passed along. If the delegate
// is already gone, the screen still closes.
void IncrementSelectSeatViewController::handBack() {
    if (auto d = seatSelectViewDeleget_.lock()) d->setSelectSeatLabel(tag_, seatForPerson_);
    if (auto nav = navigationController()) nav->pop(true);
}

void IncrementSelectSeatViewController::goToBack() {
    // Without this check a second tap after the pop would hand the seats over again and pop
    // another screen.
    if (isOnTop()) handBack();
}

void IncrementSelectSeatViewController::backPrePage(ui::View*) {
    if (!isOnTop()) return;
    // Going back keeps the chosen seats just as the confirm button does; the extra step is this
    // call before the hand-over.
    cancalHttp();
    handBack();
}
