/*
 * Runs the screen where value-added products are chosen for the passengers of an order. The offers
 * are fetched once on loading; the flow at the top picks a passenger, whose legs become the
 * table's sections and whose offers become its rows. Switches, the picker sheet, web pages and the
 * seat page all write their outcome into the shared offer objects and then update the list of
 * chosen offers and the subtotal. Controls find their offer by a tag that counts rows across
 * sections, so tags belong to the passenger shown. Paying books the chosen list and opens the
 * sub-order list.
 */
#include "classes/flights/products/IncrementServiceSelectViewController.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "classes/common/ArrayToJson.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/products/IncrementSelectButtonCell.h"
#include "classes/flights/products/IncrementSelectButtonTipCell.h"
#include "classes/flights/products/IncrementSelectSeatViewController.h"
#include "classes/flights/products/IncrementSelectSwitchCell.h"
#include "classes/flights/products/IncrementSelectWebViewController.h"
#include "classes/flights/products/IncrementServiceDataCenter.h"
#include "classes/flights/products/InrementServiceListViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Values.h"
#include "platform/net/URL.h"
#include "platform/ui/NavigationController.h"

namespace {
const ui::Color kSectionGrey = ui::Color::rgb(235, 235, 241);
const ui::Color kLineGrey = ui::Color::rgb(200, 199, 204);

// Takes one value at a time: run over a whole query it would also escape the & and = that hold the
// query together.
std::string encoded(const std::string& v) { return Url::urlEncodeValue(v); }
} // namespace

void IncrementServiceSelectViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("increment_service_controller_01001", "增值服务选择"));
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    const ui::Rect b = view()->bounds();
    // The top 90 points are kept free for the passenger flow, which showOffers adds once there are
    // passengers.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 90, b.width(), b.height() - 90));
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);

    bar_ = ProductBar::make(*view(), localized("increment_service_controller_01003", "增值服务费用小计"),
                            localized("increment_service_controller_01002", "立即支付"));
    // Stays hidden until showOffers has something to sell, so an empty result offers no pay
    // button.
    bar_.view->setHidden(true);
    bar_.button->addAction(ui::TouchUpInside, ifAlive(selfAs<IncrementServiceSelectViewController>(),
                                                      [](IncrementServiceSelectViewController& s, ui::Control&) { s.goToPay(); }));
    // Needs bar_ to exist. With nothing chosen yet it writes "0.0" without a currency symbol.
    subtotal();

    servicePicker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, 246));
    servicePicker_->setDataSource(selfAs<IncrementServiceSelectViewController>());
    servicePicker_->setDelegate(selfAs<IncrementServiceSelectViewController>());

    noProductLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 100, b.width(), 100));
    noProductLabel_->setText(localized("increment_service_controller_01010", "未找到符合您选择的增值服务产品"));
    noProductLabel_->setTextColor(ui::Color::gray());
    noProductLabel_->setTextAlignment(ui::TextAlignment::Center);
    noProductLabel_->setHidden(true);
    view()->addSubview(noProductLabel_);

    addCancalHttpArrWithURLString(IncrementServiceEngine::kOffersPath, std::nullopt);
    addCancalHttpArrWithURLString(IncrementServiceEngine::kBookPath, std::nullopt);
    addCancalHttpArrWithURLString(IncrementServiceEngine::kSeatsPath, std::nullopt);
    // Comes last because showOffers uses the table, the bar and the notice label, which must all
    // exist by the time a reply is handled.
    queryOffers();
}

void IncrementServiceSelectViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The table runs under the bar (its footer keeps the last row clear of it).
    bar_.place(*tableView_);
    const ui::Rect b = view()->bounds();
    // Set after the bar is placed, so this frame is the one that stands. The max keeps the height
    // from going negative on a view shorter than 90 points.
    tableView_->setFrame({0, 90, b.width(), std::max(0.0, b.height() - 90)});
}

void IncrementServiceSelectViewController::queryOffers() {
    ProgressIndicator::showDialWithView(view());
    // The handlers hold the screen weakly: a reply that comes after it is gone is dropped, and a
    // pending request does not keep it alive.
    auto weak = std::weak_ptr(selfAs<IncrementServiceSelectViewController>());
    IncrementServiceDataCenter::getIncrementService_DataCenter(
        {{"lang", InternationalUtil::userLanguageforHttp()},
         {"orderNo", orderNo_},
         {"channelId", "-2"},
         {"saleTypeDetail", "3"},
         {"moneyClassId", moneyClassId_},
         {"flag", "0"}},
        [weak](const IncrementOffers& offers) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            s->showOffers(offers);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // A failure without text just takes the progress dial away. With a text, the alert
            // carries the closing tag, so answering it leaves this screen, which has no offers to
            // show.
            if (!text.empty())
                s->showClosingAlert(localized("healthy_garden_list_view_01005", "提示"), text,
                                    localized("healthy_garden_list_view_01006", "确定"));
        });
}

void IncrementServiceSelectViewController::showOffers(const IncrementOffers& offers) {
    persons_ = offers.persons;
    // Indexes the seat offers of all passengers by ticket id and display name, so that
    // setSelectSeatLabel can match a seat report without walking every passenger and leg. The
    // pointers are shared with persons_, so a change made through the index shows in the table
    // too.
    seatOffers_.clear();
    for (const auto& person : persons_) {
        const std::string name = person.displayName();
        for (const auto& segment : person.personTickets)
            for (const auto& o : segment.incrementServices)
                if (o->xTypeId == IncrementService::kSeat) seatOffers_[{o->headOrderId, name}].push_back(o);
    }
    // Without passengers the table gets no data source and the bar stays hidden, leaving just the
    // notice. Returning here also protects persons_.front() below, which must not be called on an
    // empty list.
    if (persons_.empty()) {
        noProductLabel_->setHidden(false);
        return;
    }
    openFlow_ = std::make_shared<OpenFlow>(ui::Rect(0, 0, 320, 90));
    openFlow_->setBackgroundColor(ui::Color::clear());
    openFlow_->setDelegate(selfAs<IncrementServiceSelectViewController>());
    view()->addSubview(openFlow_);
    std::vector<std::shared_ptr<ui::View>> cards;
    for (const auto& p : persons_) cards.push_back(OpenFlow::card(p.displayName()));
    openFlow_->setFlowView(std::move(cards));
    auto line = std::make_shared<ui::View>(ui::Rect(0, 89, 320, 1));
    line->setBackgroundColor(kLineGrey);
    view()->addSubview(line);

    nowSelected_ = 0;
    // Must be filled before the reload, since the table's row and section counts are read from it.
    // It belongs to the first passenger, matching nowSelected_ at 0.
    dataSource_ = persons_.front().personTickets;
    tableView_->setDataSource(selfAs<IncrementServiceSelectViewController>());
    tableView_->setDelegate(selfAs<IncrementServiceSelectViewController>());
    // A clear footer as blank space under the last row, so it can be scrolled out from beneath the
    // bar.
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 50));
    footer->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(footer);
    bar_.view->setHidden(false);
    // The flow and the line were added after the bar and would otherwise lie above it where they
    // meet.
    view()->bringSubviewToFront(bar_.view);
    tableView_->setBackgroundColor(kSectionGrey);
    tableView_->reloadData();
}

void IncrementServiceSelectViewController::selectionDidChange(int index) {
    // The range check guards persons_[index]. Switching passengers loses no choice, because
    // choices live in the offer objects and in the chosen list, not in the rows.
    if (index < 0 || index >= static_cast<int>(persons_.size())) return;
    nowSelected_ = index;
    dataSource_ = persons_[index].personTickets;
    tableView_->reloadData();
}

// Turns a running row number back into an offer by taking off each section's size in turn. With
// sections of 3 and 2 rows, tag 4 is not below 3, becomes 1, and names the second row of the
// second section; tag 5 runs past the end and gives null. Callers must check for null. cellForRow
// builds the tags by the same count, so the two must change together.
IncrementServicePtr IncrementServiceSelectViewController::offerAt(int tag) const {
    if (tag < 0) return nullptr;
    for (const auto& segment : dataSource_) {
        const int n = static_cast<int>(segment.incrementServices.size());
        if (tag < n) return segment.incrementServices[tag];
        tag -= n;
    }
    return nullptr;
}

IncrementServiceSelectViewController::RowKind IncrementServiceSelectViewController::kindOf(const IncrementService& o) const {
    // Tested before the button case, as both take offers opened by page. The notice form needs a
    // tip and a single leg: the same offer on a round trip with two sections becomes a plain
    // button row.
    if (!o.tip.empty() && dataSource_.size() <= 1 && o.selectType == IncrementService::kByPage) return RowKind::Tip;
    if (o.selectType == IncrementService::kBySwitch) return RowKind::Switch;
    if (o.selectType == IncrementService::kByPicker || o.selectType == IncrementService::kByPage) return RowKind::Button;
    return RowKind::Empty;
}

int IncrementServiceSelectViewController::numberOfSections(ui::TableView&) { return static_cast<int>(dataSource_.size()); }

int IncrementServiceSelectViewController::numberOfRows(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(dataSource_.size())) return 0;
    return static_cast<int>(dataSource_[section].incrementServices.size());
}

double IncrementServiceSelectViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.section < 0 || ip.section >= static_cast<int>(dataSource_.size())) return 44;
    const auto& offers = dataSource_[ip.section].incrementServices;
    if (ip.row < 0 || ip.row >= static_cast<int>(offers.size())) return 44;
    // Asks the same kindOf that cellForRow switches on, so the height fits the cell that is built.
    // A tip row takes 156 points for its text, others 44.
    return kindOf(*offers[ip.row]) == RowKind::Tip ? 156 : 44;
}

// A single leg needs no heading, so headers start at two sections; viewForHeader applies the same
// limit and gives no view below it.
double IncrementServiceSelectViewController::heightForHeader(ui::TableView&, int) { return dataSource_.size() >= 2 ? 40 : 0; }

std::shared_ptr<ui::View> IncrementServiceSelectViewController::viewForHeader(ui::TableView&, int section) {
    if (dataSource_.size() < 2 || section < 0 || section >= static_cast<int>(dataSource_.size())) return nullptr;
    const auto& segment = dataSource_[section];
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 40));
    header->setBackgroundColor(kSectionGrey);
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, 290, 39));
    label->setFont(ui::Font::system(14));
    label->setTextColor(ui::Color::rgb(68, 68, 68));
    std::string leg;
    if (segment.goBackType == 1) leg = localized("increment_service_controller_01006", "去程");
    else if (segment.goBackType == 2) leg = localized("increment_service_controller_01007", "返程");
    // A goBackType other than 1 or 2 leaves the label blank, though the header keeps its place and
    // its line.
    if (!leg.empty()) label->setText(leg + "(" + segment.originCity + " - " + segment.destCity + ")");
    header->addSubview(label);
    auto line = std::make_shared<ui::View>(ui::Rect(0, 39, 320, 1));
    line->setBackgroundColor(kLineGrey);
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> IncrementServiceSelectViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.section < 0 || ip.section >= static_cast<int>(dataSource_.size()))
        return std::make_shared<ui::TableViewCell>();
    const auto& offers = dataSource_[ip.section].incrementServices;
    if (ip.row < 0 || ip.row >= static_cast<int>(offers.size())) return std::make_shared<ui::TableViewCell>();
    const auto& offer = offers[ip.row];
    // The tag is the row's number counted over all sections: row 1 of section 1, after a first
    // section of 3 rows, gets 3 + 1 = 4. offerAt undoes this.
    int tag = ip.row;
    for (int s = 0; s < ip.section; ++s) tag += static_cast<int>(dataSource_[s].incrementServices.size());
    const bool last = ip.row + 1 == static_cast<int>(offers.size());
    auto self = selfAs<IncrementServiceSelectViewController>();
    // The control's action for a web-page or picker offer.
    auto opener = [&](const IncrementService& o) {
        using Action = void (IncrementServiceSelectViewController::*)(ui::Control&);
        // The picker test goes first, so a seat offer with choices by picker would still open the
        // picker. Among the rest, seats get their own page since one seat page serves all
        // passengers of a leg, while other products open a page for a single offer.
        Action action = o.selectType == IncrementService::kByPicker ? &IncrementServiceSelectViewController::selectPicker
                        : o.xTypeId == IncrementService::kSeat      ? &IncrementServiceSelectViewController::selectSeatWebView
                                                                    : &IncrementServiceSelectViewController::selectWebView;
        return ifAlive(self, [action](IncrementServiceSelectViewController& s, ui::Control& c) { (s.*action)(c); });
    };
    // A full-width line closes a section, or stands over a notice row that follows.
    const bool fullLine = last || (!offers[ip.row + 1]->tip.empty() && dataSource_.size() <= 1);

    std::shared_ptr<IncrementSelectCell> cell;
    switch (kindOf(*offer)) {
    case RowKind::Tip: {
        auto tip = IncrementSelectButtonTipCell::make();
        tip->setIncrementService(offer);
        tip->update();
        tip->clickButton()->addAction(ui::TouchUpInside, opener(*offer));
        tip->setBackgroundColor(kSectionGrey);
        if (last) tip->spliteView()->setHidden(true);
        cell = tip;
        break;
    }
    case RowKind::Switch: {
        auto row = IncrementSelectSwitchCell::make();
        row->setIncrementService(offer);
        row->update();
        row->incrementServiceSwitch()->setTag(tag);
        row->incrementServiceSwitch()->setAccessibilityIdentifier("incrementServiceSwitch" + std::to_string(tag));
        row->incrementServiceSwitch()->addAction(
            ui::ValueChanged, ifAlive(self, [](IncrementServiceSelectViewController& s, ui::Control& c) {
                if (auto* sw = dynamic_cast<ui::Switch*>(&c)) s.switchValueChanged(*sw);
            }));
        if (fullLine) row->splitImageView()->setFrame({0, 43, 320, 1});
        row->contentView()->setBackgroundColor(ui::Color::white());
        // An offer whose selectDefault is not 0 joins the choice when its row is built. Once it is
        // in chosen_, rebuilding the row skips this block, so it is neither added nor counted
        // twice.
        if (!chosen_.count(offer.get()) && offer->selectDefault != 0) {
            choose(offer, true);
            subtotal();
        }
        cell = row;
        break;
    }
    case RowKind::Button: {
        auto row = IncrementSelectButtonCell::make();
        row->setIncrementService(offer);
        row->update();
        row->clickButton()->addAction(ui::TouchUpInside, opener(*offer));
        if (fullLine) row->splitImageView()->setFrame({0, 43, 320, 1});
        row->contentView()->setBackgroundColor(ui::Color::white());
        cell = row;
        break;
    }
    case RowKind::Empty:
        break;
    }
    if (!cell) {
        // An offer with an unknown selectType still needs a cell, because numberOfRows has counted
        // it; leaving it out would shift the tags of the rows after it.
        auto empty = std::make_shared<ui::TableViewCell>();
        empty->setTag(tag);
        empty->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return empty;
    }
    cell->setTag(tag);
    // The button needs the tag as well as the cell: the select handlers receive the button as
    // sender and look up the offer by its tag.
    if (auto button = cell->clickButton()) button->setTag(tag);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Links tapped in the description come back through richTextLabelClickLink.
    if (auto text = cell->descriptionLabel()) text->setDelegate(selfAs<IncrementServiceSelectViewController>());
    return cell;
}

// Keeps two views of one choice in step: chosen_ answers quickly whether an offer is in, and
// selectedIncrementService_ holds the offers in the order they were chosen. Repeating a call
// changes nothing, as the set reports whether the offer was new or present.
void IncrementServiceSelectViewController::choose(const IncrementServicePtr& offer, bool chosen) {
    if (chosen) {
        if (chosen_.insert(offer.get()).second) selectedIncrementService_.push_back(offer);
    } else if (chosen_.erase(offer.get())) {
        // Relies on the offer being in the list whenever it was in the set; erasing at end() would
        // be undefined behaviour. Code that changes one of the two must change the other.
        selectedIncrementService_.erase(std::find(selectedIncrementService_.begin(), selectedIncrementService_.end(), offer));
    }
}

void IncrementServiceSelectViewController::chosenByPrice(const IncrementServicePtr& offer) {
    tableView_->reloadData();
    // A negative price stands for no purchase. The buy-nothing row sets -1 and takes the offer
    // out, while a price of 0 is a free product and stays chosen.
    choose(offer, offer->price >= 0);
    subtotal();
}

void IncrementServiceSelectViewController::subtotal() {
    std::string symbol;
    float amount = 0;
    for (const auto& o : selectedIncrementService_) {
        // The first symbol that is not empty is used for the whole sum; the prices are added as
        // they are, without conversion. For example, 50 and 30.5 show as the symbol followed by
        // 80.5.
        if (symbol.empty()) symbol = o->moneyCodeDisplay;
        amount += o->price;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(amount));
    bar_.amount->setText(symbol + text);
}

void IncrementServiceSelectViewController::switchValueChanged(ui::Switch& sender) {
    auto offer = offerAt(sender.tag());
    if (!offer) return;
    // Written back so that a reload respects the traveller's decision: cellForRow would otherwise
    // choose a default-on offer again right after it was switched off.
    offer->selectDefault = sender.isOn() ? 1 : 0;
    choose(offer, sender.isOn());
    subtotal();
}

void IncrementServiceSelectViewController::selectPicker(ui::Control& sender) {
    auto offer = offerAt(sender.tag());
    if (!offer) return;
    // An offer without choices gives no rows at all; an empty list still offers buying nothing.
    pickerData_ = IncrementServiceForBaggage::getIncrementServiceForBaggage(
        offer->addInfo.empty() ? std::nullopt : std::optional<std::string>(offer->addInfo));
    pickerActionSheet_ = std::make_shared<ZQActionSheet>("", selfAs<IncrementServiceSelectViewController>(), true, true);
    // The sheet carries the control's tag, by which actionSheet finds the offer once the traveller
    // confirms.
    pickerActionSheet_->setTag(sender.tag());
    const double width = pickerActionSheet_->frame().width();
    servicePicker_->setFrame({0, 0, width > 0 ? width : 320, 246});
    // One picker view serves every offer, so its rows are reloaded from the new pickerData_ before
    // a row is selected. The earlier pick is restored when its index fits the new rows.
    servicePicker_->reloadAllComponents();
    if (offer->pickViewSelectRow >= 0 && offer->pickViewSelectRow < static_cast<int>(pickerData_.size()))
        servicePicker_->selectRow(offer->pickViewSelectRow, 0);
    pickerActionSheet_->addContentView(servicePicker_);
    pickerActionSheet_->showInView(view());
}

int IncrementServiceSelectViewController::numberOfRows(ui::PickerView&, int) { return static_cast<int>(pickerData_.size()); }

std::string IncrementServiceSelectViewController::titleForRow(ui::PickerView&, int row, int) {
    return row >= 0 && row < static_cast<int>(pickerData_.size()) ? pickerData_[row].name : std::string();
}

void IncrementServiceSelectViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // Button 1 confirms; any other index leaves the offer as it was.
    if (buttonIndex != 1) return;
    auto offer = offerAt(sheet.tag());
    const int row = servicePicker_->selectedRowInComponent(0);
    if (!offer || row < 0 || row >= static_cast<int>(pickerData_.size())) return;
    const auto& picked = pickerData_[row];
    // Remembered so that the sheet opens on this row next time.
    offer->pickViewSelectRow = row;
    if (picked.isToSelect) {
        offer->suggestionSelected.clear();
        offer->price = -1;
        offer->addInfoTemp.clear();
    } else {
        offer->suggestionSelected = picked.title;
        offer->price = picked.price;
        // The weight goes into addInfoTemp because addInfo holds the list of choices, which
        // selectPicker parses again at each opening. Seat offers differ: there addInfo itself
        // holds the chosen seat's id.
        offer->addInfoTemp = picked.weight;
    }
    chosenByPrice(offer);
}

void IncrementServiceSelectViewController::selectWebView(ui::Control& sender) {
    auto offer = offerAt(sender.tag());
    if (!offer) return;
    // Every value is escaped: ids and the language come from outside.
    const std::string query = "flightsOrderHeadId=" + encoded(offer->headOrderId) +
                              "&saleTypeDetail=3&channelId=-2&lang=" + encoded(InternationalUtil::userLanguageforHttp()) +
                              "&moneyClassId=" + std::to_string(foundation::values::intValue(moneyClassId_)) +
                              "&sxId=" + encoded(StringUtil::convertEmpty(offer->subProdId));
    auto page = std::make_shared<IncrementSelectWebViewController>();
    page->setWebViewDeleget(selfAs<IncrementServiceSelectViewController>());
    page->setUrl(net::URL::appendingQuery(offer->goUrl, query));
    // The tag goes along with the page, since setSelectButtonLabel needs it to find the offer that
    // the page was opened for.
    page->setTag(sender.tag());
    page->setTitle(offer->xTypeName);
    page->setXprodName(offer->suggestionSelected);
    char price[64];
    // Written with six decimals, so 12.5 becomes "12.500000" and an offer turned down before gives
    // "-1.000000". The buffer holds even the largest finite float in this form.
    std::snprintf(price, sizeof price, "%f", static_cast<double>(offer->price));
    page->setXprodPrice(price);
    page->setSid(offer->subProdId);
    pushIfOnTop(page);
}

void IncrementServiceSelectViewController::setSelectButtonLabel(int tag, const std::string& name,
                                                                const std::string& price, const std::string& prodId) {
    auto offer = offerAt(tag);
    if (!offer) return;
    // An empty name means the product was given up: the product id is cleared too, and the price
    // of -1 makes chosenByPrice drop the offer. Otherwise the price arrives as text, so "30.5" is
    // stored as 30.5 and the offer is chosen.
    if (name.empty()) {
        offer->suggestionSelected.clear();
        offer->subProdId.clear();
        offer->price = -1;
    } else {
        offer->subProdId = prodId;
        offer->price = static_cast<float>(foundation::values::doubleValue(price));
        offer->suggestionSelected = name;
    }
    chosenByPrice(offer);
}

void IncrementServiceSelectViewController::selectSeatWebView(ui::Control& sender) {
    auto tapped = offerAt(sender.tag());
    if (!tapped) return;
    // Collects what is already picked on this leg for all passengers, not just the one shown, so
    // the seat page knows the seats taken within the order. The JSON object maps ticket ids to
    // seat ids for the query, while seats also carries the seat number and price for the page
    // itself.
    nlohmann::json chosen = nlohmann::json::object();
    SeatsByPerson seats;
    for (const auto& person : persons_)
        for (const auto& segment : person.personTickets)
            for (const auto& o : segment.incrementServices) {
                // Offers of another kind or another leg are passed over. If tickets "11" and "12"
                // hold seats "a" and "b" on the tapped leg, the query carries {"11":"a","12":"b"};
                // a ticket without a seat is left out.
                if (o->xTypeId != IncrementService::kSeat || o->segHeadId != tapped->segHeadId) continue;
                if (!o->addInfo.empty()) chosen[o->headOrderId] = o->addInfo;
                if (!o->suggestionSelected.empty()) {
                    Seat seat;
                    seat.seatId = o->addInfo;
                    seat.seatNo = o->suggestionSelected;
                    seat.price = o->price;
                    seats[o->headOrderId] = seat;
                }
            }
    const std::string query = "lang=" + encoded(InternationalUtil::userLanguageforHttp()) +
                              "&chooseOrderHeadId=" + encoded(StringUtil::convertEmpty(tapped->headOrderId)) +
                              "&moneyClassId=" + std::to_string(foundation::values::intValue(moneyClassId_)) +
                              "&chosen_seats=" + encoded(ArrayToJson::jsonStringWithDictionary(chosen));
    auto page = std::make_shared<IncrementSelectSeatViewController>();
    page->setSeatSelectViewDeleget(selfAs<IncrementServiceSelectViewController>());
    page->setUrl(net::URL::appendingQuery(tapped->goUrl, query));
    page->setTitle(tapped->xTypeName);
    page->setTag(sender.tag());
    page->setOrderId(orderNo_);
    page->setSegHeadId(tapped->segHeadId);
    page->setPriceUnit(tapped->moneyCodeDisplay);
    page->setSeatNoFromPopview(seats);
    pushIfOnTop(page);
}

void IncrementServiceSelectViewController::setSelectSeatLabel(int, const SeatsByPerson& seats) {
    // Each offer answers one ticket id and one passenger, so one report touches it once at most
    // and the seats given up leave the list in one pass, the others keeping their order.
    std::unordered_set<const IncrementService*> dropped;
    for (const auto& [key, seat] : seats) {
        // The reported name must equal the passenger's displayName, from which the index was
        // built. An entry that matches no ticket and name is skipped and changes nothing.
        const auto found = seatOffers_.find({key, seat.personName});
        if (found == seatOffers_.end()) continue;
        for (const auto& o : found->second) {
            // The report replaces all four values, whether a seat was taken or given up; with an
            // empty seat id the offer no longer adds anything to the next seat query.
            o->price = seat.price;
            o->priceDisplay = seat.priceDisplay;
            o->addInfo = seat.seatId;
            o->suggestionSelected = seat.seatNo;
            // A seat the traveller picked is booked whatever it costs, a free one too.
            if (!seat.seatId.empty()) choose(o, true);
            else if (chosen_.erase(o.get())) dropped.insert(o.get());
        }
    }
    if (!dropped.empty())
        std::erase_if(selectedIncrementService_, [&](const IncrementServicePtr& o) { return dropped.count(o.get()) > 0; });
    // Must follow the clean-up above, or seats just given up would still count towards the sum.
    subtotal();
    tableView_->reloadData();
}

void IncrementServiceSelectViewController::richTextLabelClickLink(RichTextLabel&, const std::string& url) {
    auto page = std::make_shared<CommonWebViewController>();
    page->setUrlString(url);
    pushIfOnTop(page);
}

void IncrementServiceSelectViewController::showClosingAlert(const std::string& title, const std::string& message,
                                                            const std::string& button) {
    auto alert = std::make_shared<ui::AlertView>(title, message, selfAs<IncrementServiceSelectViewController>(), button);
    alert->setTag(kCloseTag);
    alert->show();
}

void IncrementServiceSelectViewController::clickedButtonAtIndex(ui::AlertView& alert, int) {
    // Alerts with another tag do not close the screen. The isOnTop test keeps the pop from
    // removing a page that has since come above this one.
    if (alert.tag() != kCloseTag) return;
    if (auto nav = navigationController(); nav && isOnTop()) nav->pop(true);
}

void IncrementServiceSelectViewController::goToPay() {
    // Three states are told apart: nothing chosen asks for a choice, a booking already made sends
    // the traveller back to pay it, and otherwise the booking is sent. The second case keeps
    // another tap from booking the same products twice.
    if (selectedIncrementService_.empty()) {
        Notify::showAlertDialog({}, localized("increment_service_controller_01008", "请先选择增值服务产品。"));
        return;
    }
    if (!incrementOrderId_.empty()) {
        showClosingAlert("", localized("increment_service_controller_01009", "您有未支付的增值服务订单，请返回支付"),
                         localized("increment_select_seat_controller_01005", "确定"));
        return;
    }
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<IncrementServiceSelectViewController>());
    IncrementServiceDataCenter::proIncrement_DataCenter(
        IncrementServiceEngine::bookFields(selectedIncrementService_),
        [weak](const nlohmann::json& reply) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            using foundation::values::field;
            using foundation::values::stringValue;
            const auto& dto = field(reply, "bookSubProdBatchDto");
            // Stored before anything else can return, so once a sub-order exists the check at the
            // top of goToPay holds, even if the payment list cannot be opened.
            if (dto.is_object()) s->incrementOrderId_ = stringValue(field(dto, "subOrderId"));
            // An accepted booking that names no sub-order made nothing the traveller can pay.
            if (s->incrementOrderId_.empty()) {
                Notify::showAlertDialog({}, localized("increment_service_controller_01005", "生成订单失败"));
                return;
            }
            if (stringValue(field(reply, "moneyClassCode")).empty()) return;
            auto list = std::make_shared<InrementServiceListViewController>();
            list->setOrderId(s->orderNo_);
            list->setConvertMoneyClassId(s->covertMoneyClassId_);
            // The message appears when the push failed although this screen is still on top. If
            // the traveller has moved on, the failed push is expected and nothing is shown.
            if (!s->pushIfOnTop(list) && s->isOnTop())
                Notify::showAlertDialog({}, localized("increment_service_controller_01004", "跳转支付失败"));
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // The screen stays open and incrementOrderId_ stays empty, so the traveller can keep
            // the choices and try to pay again.
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
}

void IncrementServiceSelectViewController::backPrePage(ui::View* sender) {
    // A back tap that arrives while another page is on top is ignored, so it cannot take that page
    // away.
    if (!isOnTop()) return;
    MyNavigationViewController::backPrePage(sender);
}
