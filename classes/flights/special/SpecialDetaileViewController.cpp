/*
 * Asks the host for the special tickets of a span of days, lists them, and carries a tapped ticket
 * through to the order form. A span travels from viewDidLoad or selectFromIndex through
 * getSpecialDataWithDateRange to toloadData, which shows the table, the no-ticket view or an
 * alert. A booking travels from didSelectRow through loadSpecialTicketService, reserve and
 * jumpToFillInVC, and comes back in callbackLoginInSuccess, where the form is pushed. The table
 * reads its rows straight from allListArray_, so that vector and reloadData go together. The data,
 * key and pass-key setters belong before the view loads, because the first request leaves from
 * viewDidLoad.
 */
#include "classes/flights/special/SpecialDetaileViewController.h"

#include <exception>

#include "classes/account/User.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/booking/BookingResult.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/special/SpecialCells.h"
#include "classes/flights/special/SpecialFillInGate.h"
#include "classes/flights/special/SpecialNetRequest.h"
#include "classes/flights/special/SpecialService.h"
#include "classes/flights/special/SpecialTicketArgument.h"
#include "classes/flights/special/SpecialTicketData.h"
#include "classes/flights/special/SpecialFlightTabs.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace {
using nlohmann::json;

std::string detailText(const std::string& number, const std::string& text) {
    return localized("trip_flights_controller_special_city_" + number, text);
}

// The order is a contract: a title's position is the index that rangeOf turns into days and that
// selectDateIndex_ holds. There are five, and at 35 points a row they fill the drop-down's height
// of 175 exactly.
std::vector<std::string> detailSpanTitles() {
    return {detailText("01006", "第1周"), detailText("01007", "第2周"), detailText("01008", "第3周"), detailText("01009", "第4周"),
            detailText("010010", "4周以上")};
}
} // namespace

SpecialDetaileViewController::SpecialDetaileViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// Days to ask for, as the text the request carries: index 0 gives 0 * 7 + 7 = "7" and index 3
// gives "28". The open-ended last span does not follow the formula, which would give "35", and
// asks for "89".
std::string SpecialDetaileViewController::rangeOf(int index) {
    return index == 4 ? "89" : std::to_string(index * 7 + 7);
}

void SpecialDetaileViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<SpecialDetaileViewController>();
    const auto bounds = view()->bounds();
    titleArray_ = detailSpanTitles();
    allListArray_.clear();

    // Both views are made before the request below, since its reply switches their hidden flags.
    // They start hidden, so neither an empty table nor the no-ticket message shows while the first
    // answer is awaited.
    noTicketView_ = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.width(), bounds.height()));
    noTicketView_->setHidden(true);
    view()->addSubview(noTicketView_);
    listTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, bounds.width(), bounds.height()));
    listTableView_->setHidden(true);
    listTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    listTableView_->setDataSource(self);
    listTableView_->setDelegate(self);
    view()->addSubview(listTableView_);

    // These two belong together: 4 is the index for which rangeOf gives "89". The button's first
    // title, taken from titleArray_[4], has to name the same span.
    selectDateIndex_ = 4;
    getSpecialDataWithDateRange("89");

    rButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 90, 30));
    rButton_->setTitle(titleArray_[4]);
    rButton_->titleLabel()->setFont(ui::Font::system(InternationalUtil::userLanguage() == "en" ? 14 : 16));
    rButton_->setTitleColor(ui::Color::white());
    rButton_->setImage(ui::Image::named("Trangle_White"));
    rButton_->setImageEdgeInsets({0, 81, 0, 0});
    rButton_->setAccessibilityIdentifier("spanButton");
    rButton_->addAction(ui::TouchUpInside, ifAlive(self, [](SpecialDetaileViewController& s) { s.toMyRootPage(nullptr); }));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(rButton_));

    // The dates come from the row handed over in setDataDic and are needed only once the drop-down
    // opens, so they can be read after the request has gone out.
    ticketData_ = SpecialTicketData::initWithCoder(dataDic_);
    dateNameArray_ = ticketData_->getDateArray();
    addCancalHttpArrWithURLString(SpecialNetRequest::kTicketListPath, std::nullopt);
    // Comes after noTicketView_ is made, because the label takes its width from that view and
    // becomes its subview.
    addCheckLabel();
}

void SpecialDetaileViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The frames set in viewDidLoad came from the bounds of that moment; both views are fitted
    // again to the bounds the screen has when it appears.
    noTicketView_->setFrame(view()->bounds());
    listTableView_->setFrame(view()->bounds());
}

void SpecialDetaileViewController::addCheckLabel() {
    // The 30 taken off the width are the left margin of 15 and an equal one on the right: a view
    // 320 wide gives a label of 290.
    checkLabel_ = std::make_shared<RichTextLabel>(ui::Rect(15, 20, noTicketView_->frame().width() - 30, 80));
    checkLabel_->setNumberOfLines(0);
    // The link's address is kLinkMarker, the very string richTextLabelClickLink compares with. An
    // address that differs from it makes the tap do nothing.
    const std::string message =
        detailText("010013", std::string("很抱歉,暂时没有可预订航班或者该航班特价机票已售完。请查询预订其他折扣机票,<a href='") +
                         kLinkMarker + "'>[点击这里]</a>");
    checkLabel_->setContent(message, ui::Font::system(15), ui::Color::black(), ui::Color::rgb(1, 121, 197), false);
    checkLabel_->setDelegate(selfAs<SpecialDetaileViewController>());
    noTicketView_->addSubview(checkLabel_);
}

// ---- the tickets of a span ------------------------------------------------------------------------

void SpecialDetaileViewController::getSpecialDataWithDateRange(const std::string& dateRange) {
    // The indicator goes up here and comes down in the reply handlers. Calling
    // toGetSpecialTicketDateWithDateRange directly sends the same request without showing one.
    ProgressIndicator::showDialWithView(view());
    toGetSpecialTicketDateWithDateRange(dateRange);
}

void SpecialDetaileViewController::toGetSpecialTicketDateWithDateRange(const std::string& dateRange) {
    // The number is taken before sending and kept by both handlers. If one span goes out as 2 and
    // another as 3 before the first answers, reply 2 finds spanRequests_ at 3 and is dropped,
    // whichever arrives first.
    const int asked = ++spanRequests_;
    auto self = selfAs<SpecialDetaileViewController>();
    SpecialService().getSpecialDetaileListWithDic(
        keyDic_, dateRange,
        ifAlive(self,
                [asked](SpecialDetaileViewController& s, const json& reply) {
                    // An earlier span answered late: the list belongs to the span asked last.
                    if (asked != s.spanRequests_) return;
                    ProgressIndicator::hideDialWithView(s.view());
                    s.toloadData(reply);
                }),
        ifAlive(self, [asked](SpecialDetaileViewController& s, const std::string& text) {
            // A late failure is dropped as well: it must neither raise an alert for a span no
            // longer wanted nor take down the indicator that the newer request still needs.
            if (asked != s.spanRequests_) return;
            ProgressIndicator::hideDialWithView(s.view());
            s.alertIfOnTop({}, text);
        }));
}

// The tests run from the outside in: a reply without a status counts as a connection failure, "N"
// as no tickets, and any other status still has to bring a list. The two alert branches leave the
// table and the no-ticket view as they were.
void SpecialDetaileViewController::toloadData(const json& reply) {
    using foundation::values::field;
    const auto& status = field(reply, "statusCode");
    if (status.is_null()) {
        alertIfOnTop({}, localized("trip_flights_infrastructure_01004", " 网络连接失败，请重新尝试连接！"));
    } else if (foundation::values::stringValue(status) == "N") {
        noTicketView_->setHidden(false);
        listTableView_->setHidden(true);
        listTableView_->reloadData();
    } else if (const auto& list = field(reply, "specialPassengerTicketList"); list.is_null()) {
        alertIfOnTop({}, RequestResult::networkMessage());
    } else {
        noTicketView_->setHidden(true);
        listTableView_->setHidden(false);
        // Emptied first because the loop below appends; without this the tickets of the previous
        // span would stay above the new ones.
        allListArray_.clear();
        // An element that is no ticket is left out.
        if (list.is_array())
            for (const auto& element : list)
                if (auto ticket = SpecialPassengerTicket::initWithDic(element, passKey_))
                    allListArray_.push_back(std::move(*ticket));
        listTableView_->setFrame(view()->bounds());
        // Reloading waits until the vector is complete, since numberOfRows and cellForRow read it
        // directly.
        listTableView_->reloadData();
    }
    ProgressIndicator::hideDialWithView(view());
}

// ---- the week list ------------------------------------------------------------------------------

void SpecialDetaileViewController::toMyRootPage(ui::View*) {
    // The button works as a toggle. An open list is told to shrink before the reference is
    // dropped, and with dropDown_ empty the next tap builds a new list.
    if (dropDown_) {
        dropDown_->hideDropDown();
        rel();
        return;
    }
    dropDown_ = SpecialDetaileListView::initShowDropDown(view(), kDropDownHeight, titleArray_, dateNameArray_,
                                                         selectDateIndex_);
    // The factory takes no delegate, so it is set right after. The list keeps it as a weak
    // pointer, which avoids an ownership cycle with this screen, the holder of dropDown_.
    dropDown_->setDelegate(selfAs<SpecialDetaileViewController>());
    dropDown_->setTag(kDropDownTag);
}

// The index and the button title change at once, without waiting for the reply, so they keep the
// new choice even if the request fails. Index 1, for example, sends "14" both to the host and to
// the analytics event. dropDown_ is not released here; niDropDownDelegateMethod does that.
void SpecialDetaileViewController::selectFromIndex(int index, SpecialDetaileListView&, const std::string& title) {
    selectDateIndex_ = index;
    const std::string range = rangeOf(index);
    getSpecialDataWithDateRange(range);
    rButton_->setTitle(title);
    sdk::Analytics::event(" /Special_Time",
                          {{"description", "choose_Special_Time"}, {"type", "click"}, {"Special_Time", range}});
}

void SpecialDetaileViewController::niDropDownDelegateMethod(SpecialDetaileListView&) { rel(); }

// ---- the rows ------------------------------------------------------------------------------------

int SpecialDetaileViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(allListArray_.size()); }

// A dequeued cell may still carry another ticket's texts, so every label and the last-row flag are
// set on each call. The row is used unchecked and relies on the count given by numberOfRows.
std::shared_ptr<ui::TableViewCell> SpecialDetaileViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<SpecialDetailCell>(t.dequeueReusableCell("SpecialDetailCell"));
    if (!cell) cell = SpecialDetailCell::create();
    const auto& ticket = allListArray_[static_cast<std::size_t>(ip.row)];
    cell->startTimeLabel->setText(ticket.flightMMDD);
    cell->flightTimeLabel->setText(ticket.departureTimeLocal);
    cell->endTimeLabel->setText(ticket.destinationTimeLocal);
    cell->priceLabel->setText(ticket.minCabinPriceDisplay);
    cell->startPointName->setText(ticket.departureCityName + ticket.departureAirportName);
    cell->endPointName->setText(ticket.destinationCityName + ticket.destinationAirportName);
    // Set to true or false each time: with three tickets only row 2 satisfies 2 + 1 == 3.
    cell->setIsLastRow(ip.row + 1 == static_cast<int>(allListArray_.size()));
    return cell;
}

void SpecialDetaileViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    // Rows outside the current list are ignored, so the index below stays within the vector.
    if (ip.row < 0 || ip.row >= static_cast<int>(allListArray_.size())) return;
    const auto& ticket = allListArray_[static_cast<std::size_t>(ip.row)];
    SpecialTicketArgument arg;
    arg.departureCityCode = ticket.departureCityCode;
    arg.destinationCityCode = ticket.destinationCityCode;
    arg.flightDate = ticket.flightDateLocal;
    arg.flightType = 0;
    arg.specialType = "0";
    arg.segHeadId = ticket.segHeadId;
    ProgressIndicator::showDialWithView(view());
    // The argument is captured by value. The ticket is a reference into allListArray_, which a
    // reply arriving during the delay could refill.
    foundation::Dispatch::after(0.1, ifAlive(selfAs<SpecialDetaileViewController>(),
                                             [arg](SpecialDetaileViewController& s) { s.loadSpecialTicketService(arg); }));
}

// ---- booking ---------------------------------------------------------------------------------------

void SpecialDetaileViewController::loadSpecialTicketService(const SpecialTicketArgument& arg) {
    // The callback holds the screen weakly, so an answer that comes after the screen is gone is
    // dropped and does not keep it alive.
    std::weak_ptr<SpecialDetaileViewController> weak = selfAs<SpecialDetaileViewController>();
    OrderDataCenter().filterSpecialTicket(arg, [weak](const BookingResult& result) {
        auto s = weak.lock();
        if (!s) return;
        // The provider is read only from a successful result. The null test then comes before
        // isEmpty, and both come before front() is taken further down.
        auto provider = result.ok() ? result.get<FlightProvider>() : nullptr;
        if (result.ok() && (!provider || provider->isEmpty())) {
            // A success without a flight is no flight to book, and says so.
            ProgressIndicator::hideDialWithView(s->view());
            s->alertIfOnTop({}, localized("trip_flights_controller_05010", "航班查询失败!"));
            return;
        }
        if (!result.ok()) {
            ProgressIndicator::hideDialWithView(s->view());
            s->alertIfOnTop({}, result.message());
            return;
        }
        // The first flight is copied into an object of the screen's own, so reserve can fill in
        // its chosen cabin without altering the provider's flight. The indicator stays up, for
        // reserve or jumpToFillInVC to deal with.
        s->flight_ = std::make_shared<Flight>(provider->flights->front());
        s->reserve();
    });
}

void SpecialDetaileViewController::reserve() {
    if (!flight_) return;
    // A flight without a cabin name has no cheapest fare to choose and is treated like one sold
    // out.
    if (StringUtil::isEmpty(flight_->minCabinName) || flight_->isSaleOut) {
        ProgressIndicator::hideDialWithView(view());
        alertIfOnTop({}, localized("trip_flights_controller_05005", "该航班已售完"));
        return;
    }
    // A cabin already chosen is kept and updated; otherwise an empty one is created, so that the
    // dereference below is valid.
    if (!flight_->chooseCabin) flight_->chooseCabin = FlightCabin();
    auto& cabin = *flight_->chooseCabin;
    cabin.cabinFlag = flight_->cabinLevel;
    cabin.cabinName = flight_->minCabinName;
    cabin.salePrice = flight_->minCabinPrice;
    cabin.displayPrice = flight_->minCabinPriceDisplay;
    // The two ids are overwritten only when the flight carries its own, so an empty value does not
    // wipe out what the cabin already holds.
    if (!flight_->saleSegId.empty()) cabin.saleSegId = flight_->saleSegId;
    if (!flight_->subProdId.empty()) cabin.subProdId = flight_->subProdId;
    orderInfo_ = OrderInfo::init();
    orderInfo_->flightType = flight_->resvType;
    orderInfo_->fromFlight = flight_;
    auto fillIn = std::make_shared<OrderInfoViewController>("OrderInfoViewController");
    // The order and both flags are set before the jump, because for a signed-in traveller the form
    // is pushed within that call. The gate also reaches the order through the form to set the
    // number of adults.
    fillIn->setOrderInfo(orderInfo_);
    fillIn->setIsSpecialTicket(true);
    fillIn->setTicketSource(1);
    jumpToFillInVC(fillIn);
}

void SpecialDetaileViewController::jumpToFillInVC(const std::shared_ptr<OrderInfoViewController>& fillIn) {
    try {
        // Signing in needs the traveller's input, so the indicator is removed before the login
        // screen goes up.
        if (!User::sharedInstance()->isLoggedIn()) ProgressIndicator::hideDialWithView(view());
        specialgate::openFillIn(*this, selfAs<SpecialDetaileViewController>(), fillIn, nullptr);
    } catch (const std::exception&) {
        // An exception on the way to the form ends here: the indicator is taken down and the
        // ticket list stays usable.
        ProgressIndicator::hideDialWithView(view());
    }
}

// Reached directly from openFillIn when the traveller is signed in, otherwise through the delegate
// given to the login screen. An object that holds no fill-in form is ignored.
void SpecialDetaileViewController::callbackLoginInSuccess(const std::any& object) {
    auto fillIn = specialgate::fillInFromLogin(object);
    if (!fillIn) return;
    fillIn->setTicketSource(1);
    if (auto nav = navigationController()) nav->push(fillIn, true);
}

// ---- the no-ticket link -------------------------------------------------------------------------

void SpecialDetaileViewController::richTextLabelClickLink(RichTextLabel&, const std::string& url) {
    if (url == kLinkMarker) goToFlightView();
}

void SpecialDetaileViewController::goToFlightView() {
    json jump = json::object();
    // Copies a field only if it has a value, so the query screen receives no empty entries. A row
    // with both city codes but no flightDateBegin gives a jump with two keys.
    auto put = [&](const char* key, const char* from) {
        const auto& v = foundation::values::field(dataDic_, from);
        if (!StringUtil::isObjectEmpty(v)) jump[key] = foundation::values::stringValue(v);
    };
    put("FromCityForJump", "oriCityCode");
    put("ToCityForJump", "arrCityCode");
    put("GoDateForJump", "flightDateBegin");
    SpecialFlightTabs::open(selfAs<SpecialDetaileViewController>(), jump);
}

void SpecialDetaileViewController::flightBack(ui::View*) { SpecialFlightTabs::flightBack(*this); }
