/*
 * Lists the saved passengers of the booking's route kind in sections by first letter, lets the
 * user tick them and choose extra products, and puts the ticked ones on the booking. On loading,
 * the document types are fetched before the passengers; on appearing, the file on the device is
 * listed if the types are there. Either way showFrequentFlyers rebuilds the groups the table
 * reads. Product rows are made on demand by position and go with each rebuild, while ticks are
 * copies of records and outlive it. confirmBtnClick turns the ticks into the booking's passengers.
 */
#include "classes/flights/booking/PassengerInfoViewController.h"

#include <algorithm>
#include <array>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "classes/common/EncryptString.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/Utf8.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/flights/booking/DomesticViewController.h"
#include "classes/flights/booking/InternationalViewController.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/booking/PassengerInfoCell.h"
#include "classes/passengers/CardType.h"
#include "classes/passengers/FrequentFlyerCache.h"
#include "classes/flights/products/ProductRowViews.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace {
using foundation::values::textField;
using nlohmann::json;

// An absent text reads as an empty one, so callers need no check of their own.
std::string passengerPickerText(const FrequentFlyer::Text& t) { return t.value_or(""); }

// std::stoi throws on empty or non-numeric text and on a number too large for int; those, like an
// absent text, give 0. Digits followed by other characters still count: "12a" gives 12.
int passengerPickerInt(const FrequentFlyer::Text& t) {
    try {
        return t ? std::stoi(*t) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The name that decides the section. Abroad it is the personal name alone, though the row shows
// the family name after it.
std::string passengerPickerName(const FrequentFlyer& r) {
    return r.isDomesticRoute ? passengerPickerText(r.nameCN) : passengerPickerText(r.personalNameEN);
}

// One record of each form isEqual() knows: by card, by birth date, abroad. A record's likeness
// keys under the three forms find every record it is equal to.
const std::array<FrequentFlyer, 3>& passengerPickerForms() {
    // Built once, on the first call. The records are only patterns: likenessKey() is given one to
    // say by which form the key is to be made.
    static const std::array<FrequentFlyer, 3> forms = [] {
        std::array<FrequentFlyer, 3> f;
        f[0].isDomesticRoute = f[1].isDomesticRoute = true;
        f[0].type = 1;
        f[1].type = 2;
        f[2].isDomesticRoute = false;
        return f;
    }();
    return forms;
}

// Also the unit of the product area: heightForRow and the block offsets both multiply it, so they
// must go on using the same value or blocks overlap or get clipped.
constexpr double kPassengerPickerRowHeight = 44;
constexpr int kPassengerPickerSeparatorTag = 99;
} // namespace

PassengerInfoViewController::PassengerInfoViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// The heading a name is filed under, a single upper-case character, so small and capital forms of
// a letter share one section. An empty name goes under "#".
std::string PassengerInfoViewController::sectionLetter(const std::string& name) {
    if (name.empty()) return "#";
    char letter = name[0];
    if (!StringUtil::charIsLetter(name)) {
        // A Chinese character takes several bytes in UTF-8, so the first byte alone would not
        // identify it; the whole code point is decoded for the pinyin look-up. Where the bytes
        // cannot be decoded, the first byte stands in.
        const unsigned cp = utf8CodePoint(name).value_or(static_cast<unsigned char>(name[0]));
        letter = PinyinFirstLetter(static_cast<unsigned short>(cp & 0xFFFFu));
    }
    // The cast to unsigned char is needed: std::toupper is undefined for a negative char.
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

void PassengerInfoViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_PassengerInfoVC_01000", "乘机人"));
    addCancalHttpArrWithURLString("tovane3g/wl/tnew/queryCardType.wl?", Params{});
    addCancalHttpArrWithURLString("ZOzedevidIruvurir/m/userCust/queryUserCust", Params{});
    // An order handed over before loading is kept; only without one is the shared instance used.
    if (!orderInfo_) orderInfo_ = OrderInfo::getInstance();
    // Must be set before initData(), which turns the booking's passengers into records of this
    // route kind, and before any passenger request.
    isDomesticRoute_ = orderInfo_->isDomesticOrder;
    auto self = selfAs<PassengerInfoViewController>();
    const double height = MyNavigationViewController::getScreenHeight() - 64;
    // The table lies between the add button with its line (0 to 44) and the confirm button. With a
    // height of 504 it runs from 44 to 444, and the confirm button from 454 to 492.
    passengerTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 44, view()->bounds().size.width, height - 44 - 60));
    passengerTableView_->setDataSource(self);
    passengerTableView_->setDelegate(self);
    passengerTableView_->setSeparatorColor(ui::Color::clear());
    view()->addSubview(passengerTableView_);
    confirmBtn_ = std::make_shared<ui::Button>(ui::Rect(15, height - 50, 290, 38));
    const std::string confirm = localized("trip_flights_controller_normal_order_DomesticVC_010016", "确  定");
    confirmBtn_->setTitle(confirm, ui::StateNormal);
    confirmBtn_->setTitle(confirm, ui::StateHighlighted);
    confirmBtn_->titleLabel()->setFont(ui::Font::boldSystem(18));
    confirmBtn_->setTitleColor(ui::Color::white());
    confirmBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    confirmBtn_->layer().setCornerRadius(3);
    confirmBtn_->addAction(ui::TouchUpInside, ifAlive(self, &PassengerInfoViewController::confirmBtnClick));
    view()->addSubview(confirmBtn_);
    addNewPassenger_ = std::make_shared<ui::Button>(ui::Rect(0, 0, view()->bounds().size.width, 43));
    addNewPassenger_->setTitle(localized("trip_flights_controller_normal_order_PassengerInfoVC_01003", "新增乘机人"));
    addNewPassenger_->setBackgroundImage(ui::Image::named("BtnlightGryBg.png"), ui::StateHighlighted);
    addNewPassenger_->addAction(ui::TouchUpInside, ifAlive(self, &PassengerInfoViewController::addNewPassenger));
    view()->addSubview(addNewPassenger_);
    // The add button's foot, across the screen.
    view()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        ui::Rect(0, 43, ui::Screen::bounds().width(), 1)));
    initData();
    // Only a booking without document types starts the look-up here. When it already has them,
    // viewWillAppear lists the passengers from the file instead.
    if (!orderInfo_->cardTypeList) {
        ProgressIndicator::showDialWithView(view());
        getFrequentFlyerCardTypeData();
    }
}

// Runs on each showing, so a return from the add form lists the file anew. Without document types
// the list waits for the look-up begun in viewDidLoad.
void PassengerInfoViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    initData();
    if (orderInfo_->cardTypeList && !orderInfo_->cardTypeList->empty()) queryFrequentFlyer();
}

// Empties the groups for a new listing and, the first time only, ticks the passengers already on
// the booking.
void PassengerInfoViewController::initData() {
    frequentFlyerFirstWord_.clear();
    frequentFlyerDataSource_.clear();
    // Called from both viewDidLoad and viewWillAppear. Without this flag the booking's passengers
    // would be ticked again on each showing, bringing back those the user had unticked.
    if (selectionMade_) return;
    selectionMade_ = true;
    if (orderInfo_->firstPassengers)
        for (const auto& p : *orderInfo_->firstPassengers)
            selected_.push_back(FrequentFlyer::initWithPassenger(*p, isDomesticRoute_));
}

// Takes the document types from the booking, else from the device, else from the network, and then
// goes on to the passengers. The order matters: showFrequentFlyers leaves out a record whose
// document type it has no name for.
void PassengerInfoViewController::getFrequentFlyerCardTypeData() {
    if (orderInfo_->cardTypeList) return getFrequentFlyerData();
    OrderDataCenter center;
    // An empty local list counts as none and leads to the network request.
    if (auto local = center.getLocalCardType(orderInfo_->cardTypePragram); local && !local->empty()) {
        orderInfo_->cardTypeList = *local;
        return getFrequentFlyerData();
    }
    center.getNetWorkCardTypeData(
        orderInfo_->cardTypePragram,
        ifAlive(selfAs<PassengerInfoViewController>(), [](PassengerInfoViewController& me, const BookingResult& r) {
            auto list = r.get<std::vector<CardType>>();
            // Without document types the passengers are not asked for, so the progress dial has to
            // be taken down here.
            if (!r.ok() || !list) {
                Notify::showAlertDialog({}, r.message());
                ProgressIndicator::hideDialWithView(me.view());
                return;
            }
            me.orderInfo_->cardTypeList = *list;
            me.getFrequentFlyerData();
        }));
}

void PassengerInfoViewController::getFrequentFlyerData() {
    if (!orderInfo_->cardTypeList) return;
    // A reply already kept on the booking is used again, which spares the paged request.
    if (orderInfo_->FrequentFlyerDic.is_object() && !orderInfo_->FrequentFlyerDic.empty())
        return parseFrequentFlyerData(orderInfo_->FrequentFlyerDic);
    // The array is shared by the callbacks of successive pages, each of which adds its entries to
    // it.
    getFrequentFlyerPage(1, std::make_shared<json>(json::array()));
}

// Asks for one page and, from its callback, for the next, until a page comes back short or
// kMaxPassengerPages is reached. If a page held 50, 120 passengers would take three requests (50,
// 50, 20), and exactly 100 would also take three, the last one empty.
void PassengerInfoViewController::getFrequentFlyerPage(int page, std::shared_ptr<json> collected) {
    OrderDataCenter().getFrequentFlyer(
        isDomesticRoute_ ? "1" : "2", std::to_string(page), std::to_string(kPassengerPageSize),
        ifAlive(selfAs<PassengerInfoViewController>(),
                [page, collected = std::move(collected)](PassengerInfoViewController& me, const BookingResult& r) {
                    // A failure on any page gives up the pages gathered so far, since they reach
                    // the booking only after the last one. A part of the list is therefore never
                    // kept as if it were the whole.
                    if (!r.ok()) return me.frequentFlyerFailed(r.message());
                    const auto& data = r.data();
                    // The reply may come as text still to be parsed or as JSON already parsed;
                    // both end up as one object here.
                    std::optional<json> parsed =
                        data.is_string() ? parseReplyBody(data.get<std::string>()) : std::optional<json>(data);
                    if (!parsed || !parsed->is_object()) return me.frequentFlyerFailed(RequestResult::parseFailedText());
                    json reply = std::move(*parsed);
                    if (auto refused = refusalOf(reply)) return me.frequentFlyerFailed(*refused);
                    const auto list = reply.find("list");
                    // A missing list or one that is not an array counts as a short page and ends
                    // the paging.
                    const bool full = list != reply.end() && list->is_array() &&
                                      static_cast<int>(list->size()) >= kPassengerPageSize;
                    if (list != reply.end() && list->is_array())
                        for (auto& e : *list) collected->push_back(std::move(e));
                    if (full && page < kMaxPassengerPages) return me.getFrequentFlyerPage(page + 1, collected);
                    // The last page's reply serves as the envelope: its own list gives way to the
                    // entries of all pages, so later readers see one complete reply.
                    reply["list"] = std::move(*collected);
                    ProgressIndicator::hideDialWithView(me.view());
                    // The booking keeps the list; this screen reads it from there.
                    me.orderInfo_->FrequentFlyerDic = std::move(reply);
                    // Reads from the booking, because the local reply has just been moved away.
                    me.parseFrequentFlyerData(me.orderInfo_->FrequentFlyerDic);
                }));
}

void PassengerInfoViewController::frequentFlyerFailed(const std::string& text) {
    // Nothing is kept of a failed look-up: the file lists what the device has. Later openings in
    // the booking do not ask again (the booking holds the document types), they read the file.
    ProgressIndicator::hideDialWithView(view());
    // An empty text would give a blank alert, so the general network message takes its place.
    Notify::showAlertDialog({}, text.empty() ? RequestResult::networkMessage() : text);
    queryFrequentFlyer();
}

// Turns the host's reply into records and skips entries that initWithDic cannot read. A reply
// without a list gives an empty result.
std::vector<FrequentFlyer> PassengerInfoViewController::hostRecords(const json& reply) const {
    std::vector<FrequentFlyer> records;
    const auto list = reply.find("list");
    if (list == reply.end() || !list->is_array()) return records;
    for (const auto& e : *list)
        if (auto r = FrequentFlyer::initWithDic(e)) {
            // The mark tells host entries from those made on the device; parseFrequentFlyerData
            // drops the marked ones from the file when a newer list arrives.
            r->isFromNet = true;
            r->isDomesticRoute = orderInfo_->isDomesticOrder;
            records.push_back(*r);
        }
    return records;
}

// Merges an accepted host list with the device's own entries, writes the result and shows it. A
// refused reply is reported, and the file is listed instead.
void PassengerInfoViewController::parseFrequentFlyerData(const json& reply) {
    if (!reply.is_object()) return ProgressIndicator::hideDialWithView(view());
    auto cache = FrequentFlyerCache::getInstance();
    if (const auto refused = refusalOf(reply); !refused) {
        // The host's list replaces its earlier copy; the entries made on the device follow it.
        // What the host sent is listed whether or not the copy can be written; a file that
        // refuses it gets the host's passengers it lacks at a later opening (queryFrequentFlyer).
        auto records = hostRecords(reply);
        auto local = cache->readData();
        // With host entries A and B and the device's own C in the file, a new host list of A and D
        // leaves C here, and A, D, C are written.
        std::erase_if(local, [](const FrequentFlyer& f) { return f.isFromNet; });
        records.insert(records.end(), local.begin(), local.end());
        cache->writeData(records);
        // Moved only after the write has used the records; listed_ then serves later showings if
        // the file cannot be read.
        listed_ = std::move(records);
        showFrequentFlyers(*listed_);
    } else {
        Notify::showAlertDialog({}, *refused);
        // This cannot go round in circles: queryFrequentFlyer comes back to this method only with
        // a reply that refusalOf accepts.
        queryFrequentFlyer();
    }
    ProgressIndicator::hideDialWithView(view());
}

// An empty result means the reply was accepted. Only the exact text "Y" counts as success, so a
// reply without the field is a refusal, worded from its description if it has one.
std::optional<std::string> PassengerInfoViewController::refusalOf(const json& reply) {
    if (textField(reply, "ifSuccess") == "Y") return std::nullopt;
    return RequestResult::refusalText(textField(reply, "description").value_or(""));
}

void PassengerInfoViewController::queryFrequentFlyer() {
    // The file as it stands: it holds the corrections made since the host's list came, and a
    // write it refused left it whole, without that one change (the booking holds the change
    // and showFrequentFlyers lists it). Only a file that cannot be read gives way, to the list
    // this screen already has, else to the host's list the booking keeps, written back as at
    // the first opening: there is nothing readable in the file for it to drop.
    auto cache = FrequentFlyerCache::getInstance();
    const auto& kept = orderInfo_->FrequentFlyerDic;
    // A kept reply that was refused, or none at all, must not count as a host list; merging it
    // would add nothing and writing it back would gain nothing.
    const bool hostListKept = kept.is_object() && !kept.empty() && !refusalOf(kept);
    if (auto stored = cache->readKept()) {
        // A file that refused the host's list lacks it, though it may have taken changes since.
        // Only entries of the booking's route kind are matched with the host's list, which is of
        // that kind: an entry of the other kind is another record and stays as it is. Where the
        // file and the host name one id, the host's entry replaces the file's (left from an
        // earlier list) unless the file took that entry since the refusal (a correction, which
        // keeps the id). The host's passengers it then has no entry for follow its own entries
        // (an entry stands for one by the host's id or as isEqual() finds it), and the whole is
        // written back, which drops nothing the file adds.
        if (hostListKept && cache->refusedWholeList()) {
            // For example, the file holds 1, 2 and a device entry X, with 2 corrected since the
            // refusal, and the host sends 1, 2 and 3. The result is the host's 1, the file's 2, X,
            // and then the host's 3.
            auto host = hostRecords(kept);
            const auto taken = cache->takenSinceRefusal();
            // Holds pointers into host, so host must not grow or be reordered while the map is in
            // use. Records without an id are left out, and of two with the same id the first
            // counts.
            std::unordered_map<std::string, const FrequentFlyer*> hostById;
            for (const auto& r : host)
                if (r.userCustId && !r.userCustId->empty()) hostById.emplace(*r.userCustId, &r);
            std::unordered_set<std::string> held;
            for (auto& e : *stored) {
                if (e.isDomesticRoute != orderInfo_->isDomesticOrder) continue;
                // The replacement comes before the keys are noted below, so that held describes
                // the entry that stays and not the one it pushed out.
                if (e.userCustId && !taken.contains(*e.userCustId))
                    if (const auto newer = hostById.find(*e.userCustId); newer != hostById.end()) e = *newer->second;
                // Ids and likeness keys share one set. The "#" marks the ids, and the look-up in
                // the next loop has to build them the same way.
                if (e.userCustId && !e.userCustId->empty()) held.insert("#" + *e.userCustId);
                // The keys are noted under all three forms because a host record is looked up by
                // its own form only.
                for (const auto& form : passengerPickerForms()) held.insert(e.likenessKey(form));
            }
            for (auto& r : host)
                if (!held.contains(r.likenessKey(r)) && !(r.userCustId && held.contains("#" + *r.userCustId)))
                    stored->push_back(std::move(r));
            cache->writeData(*stored);
        }
        listed_ = std::move(*stored);
    } else if (!listed_) {
        // The file could not be read and this screen has no list yet: the kept host list is parsed
        // again, which also writes it to the file.
        if (hostListKept) return parseFrequentFlyerData(kept);
        listed_ = cache->readData();
    }
    showFrequentFlyers(*listed_);
}

// Rebuilds sections, groups and document type names from the given records, then reloads the
// table. Records are filtered first, so a letter never heads an empty section.
void PassengerInfoViewController::showFrequentFlyers(const std::vector<FrequentFlyer>& saved) {
    frequentFlyerDataSource_.clear();
    frequentFlyerFirstWord_.clear();
    // Product rows are keyed by section and row number, and after a rebuild the same numbers may
    // mean another passenger.
    products_.clear();
    cardTypeNames_.clear();
    // A type without a name is entered with an empty one. It still counts as known, so its
    // passengers are listed with a blank type.
    if (const auto types = CardType::listForRoute(orderInfo_->cardTypePragram))
        for (const auto& t : *types) cardTypeNames_.emplace(t.cardTypeId, t.cardTypeName.value_or(""));
    // A passenger on the booking is listed even when no saved list has it (one the device could
    // not keep), so that confirming keeps it on the booking.
    std::vector<FrequentFlyer> notSaved;
    if (orderInfo_->firstPassengers)
        for (const auto& p : *orderInfo_->firstPassengers) {
            auto onOrder = FrequentFlyer::initWithPassenger(*p, isDomesticRoute_);
            // The second check keeps two equal passengers on the booking from both being added.
            if (std::none_of(saved.begin(), saved.end(), [&](const FrequentFlyer& r) { return r.isEqual(onOrder); }) &&
                std::none_of(notSaved.begin(), notSaved.end(), [&](const FrequentFlyer& r) { return r.isEqual(onOrder); }))
                notSaved.push_back(std::move(onOrder));
        }
    // What each letter's group holds, in every form a newcomer may compare it by.
    std::unordered_set<std::string> listedAs;
    const auto list = [&](const FrequentFlyer& r) {
        // A domestic record of a type other than 1 shows its birth date and so needs no document
        // type. For the rest the type must be among those of the route; unreadable type text
        // counts as 0.
        const bool needsType = !r.isDomesticRoute || r.type == 1;
        if (needsType && !cardTypeName(passengerPickerInt(r.isDomesticRoute ? r.cardType1 : r.cardType2))) return;
        if (orderInfo_->isActiveCabin && (r.type == 2 || r.type == 3)) return;
        if (r.isDomesticRoute != isDomesticRoute_) return;
        const std::string letter = sectionLetter(passengerPickerName(r));
        // Indexing creates the group, so the checks that turn a record away have to stand above
        // this line.
        auto& group = frequentFlyerDataSource_[letter];
        if (group.empty() &&
            std::find(frequentFlyerFirstWord_.begin(), frequentFlyerFirstWord_.end(), letter) ==
                frequentFlyerFirstWord_.end())
            frequentFlyerFirstWord_.push_back(letter);
        // The letter is part of the key, so likeness is asked within one section only: equal
        // records whose names begin with different letters are both listed. Of equal ones under
        // the same letter the first stays, and saved records come before the booking's own.
        if (!listedAs.contains(letter + '\n' + r.likenessKey(r))) {
            for (const auto& form : passengerPickerForms()) listedAs.insert(letter + '\n' + r.likenessKey(form));
            group.push_back(r);
        }
    };
    try {
        for (const auto& r : saved) list(r);
        for (const auto& r : notSaved) list(r);
        // Sorts the headings only; the groups are found by letter and keep their order. "#" sorts
        // before "A". Section numbers hold from here on, so product rows may be made only after
        // this.
        std::sort(frequentFlyerFirstWord_.begin(), frequentFlyerFirstWord_.end());
    } catch (const std::exception&) {
    }
    passengerTableView_->reloadData();
}

// Null means the type is unknown, which is not the same as a known type with an empty name. The
// pointer holds until showFrequentFlyers clears the names.
const std::string* PassengerInfoViewController::cardTypeName(int id) const {
    const auto it = cardTypeNames_.find(id);
    return it == cardTypeNames_.end() ? nullptr : &it->second;
}

// Makes the product rows of a passenger on first use and returns the same rows afterwards, so
// choices made in the switches last until the list is rebuilt. A position outside the list gives
// null.
PassengerInfoViewController::ProductRows* PassengerInfoViewController::productsAt(int section, int row) {
    if (section < 0 || row < 0 || static_cast<std::size_t>(section) >= frequentFlyerFirstWord_.size()) return nullptr;
    const auto group = frequentFlyerDataSource_.find(frequentFlyerFirstWord_[static_cast<std::size_t>(section)]);
    if (group == frequentFlyerDataSource_.end() || static_cast<std::size_t>(row) >= group->second.size()) return nullptr;
    // One call both looks up and reserves the place; added is false when the rows were made
    // before.
    const auto [at, added] = products_.try_emplace({section, row});
    if (!added) return &at->second;
    const FrequentFlyer& r = group->second[static_cast<std::size_t>(row)];
    // A passenger already on the order brings back the choices kept on it.
    Passenger::Ptr onOrder;
    if (orderInfo_->firstPassengers)
        for (const auto& p : *orderInfo_->firstPassengers)
            if (r.isEqual(FrequentFlyer::initWithPassenger(*p, isDomesticRoute_))) {
                onOrder = p;
                break;
            }
    // The type held on the booking goes before the saved record's, so that the products offered
    // fit the passenger as booked.
    const int type = onOrder ? onOrder->type : r.type;
    ProductRows& rows = at->second;
    rows.insurance = isDomesticRoute_ ? InsuranceProduct::setAdditionalProduct(onOrder)
                                      : InsuranceProduct::setJWInsuranceProduct(onOrder, type);
    rows.checkIn = CheckInProduct::setAdditionalProduct(onOrder, type);
    rows.overBaggage = OverBaggageProduct::setOverBaggageProduct(onOrder, type);
    return &rows;
}

// Counts the rows of all three product blocks; a position without products gives 0, which callers
// take as a plain row.
std::size_t PassengerInfoViewController::productRowCount(int section, int row) {
    const auto* rows = productsAt(section, row);
    return rows ? rows->insurance.size() + rows->checkIn.size() + rows->overBaggage.size() : 0;
}

double PassengerInfoViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (!isSelected(recordAt(ip))) return kPassengerPickerRowHeight;
    // One unit for the passenger and one for each product row: two insurance rows, one check-in
    // row and one baggage row make 44 * 5 = 220.
    return kPassengerPickerRowHeight * static_cast<double>(1 + productRowCount(ip.section, ip.row));
}

int PassengerInfoViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(frequentFlyerFirstWord_.size());
}

int PassengerInfoViewController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(frequentFlyerDataSource_[frequentFlyerFirstWord_[static_cast<std::size_t>(section)]].size());
}

// The index path must come from the current listing, since section and row are not checked here.
// The reference holds until the groups are rebuilt.
const FrequentFlyer& PassengerInfoViewController::recordAt(ui::IndexPath ip) const {
    return frequentFlyerDataSource_.at(frequentFlyerFirstWord_[static_cast<std::size_t>(ip.section)])
        [static_cast<std::size_t>(ip.row)];
}

// Compares by isEqual and not by position, so a tick still finds its passenger after the list has
// been rebuilt or reordered.
bool PassengerInfoViewController::isSelected(const FrequentFlyer& record) const {
    return std::any_of(selected_.begin(), selected_.end(), [&](const FrequentFlyer& s) { return s.isEqual(record); });
}

std::shared_ptr<ui::TableViewCell> PassengerInfoViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    const auto& r = recordAt(ip);
    // A fresh cell each time: a ticked row carries product rows that another row must not keep.
    auto cell = PassengerInfoCell::create();
    std::string name, typeName, number;
    if (isDomesticRoute_) {
        name = passengerPickerText(r.nameCN);
        if (r.type == 1) {
            // Domestic records use the first document type and number, records abroad the second
            // pair, as in the filter of showFrequentFlyers.
            const int type = passengerPickerInt(r.cardType1);
            if (const auto* t = cardTypeName(type)) typeName = *t;
            number = EncryptString::encryptCardNo(type, passengerPickerText(r.cardNo1));
        } else {
            typeName = localized("trip_flights_controller_normal_order_PassengerInfoVC_01002", "出生日期");
            number = r.birthdate && !r.birthdate->empty() ? StringUtil::getYYYYMMDDDateStringHengXian(*r.birthdate) : "";
        }
    } else {
        name = passengerPickerText(r.personalNameEN) + " " + passengerPickerText(r.familyNameEN);
        const int type = passengerPickerInt(r.cardType2);
        if (const auto* t = cardTypeName(type)) typeName = *t;
        number = EncryptString::encryptCardNo(type, passengerPickerText(r.cardNo2));
    }
    cell->nameLabel->setText(name);
    cell->cardTypeNameLabel->setText(typeName);
    cell->cardNoLabel->setText(number);
    const bool selected = isSelected(r);
    cell->setMarked(selected);
    // The very last row of the table gets a line across the full width; the others get one
    // indented by 15.
    const bool lastRow = ip.section + 1 == numberOfSections(*passengerTableView_) &&
                         ip.row + 1 == numberOfRows(*passengerTableView_, ip.section);
    // An open product area draws its own full line at its top, so the row's line is hidden to
    // avoid a double one.
    const bool withProducts = selected && productRowCount(ip.section, ip.row) > 0;
    auto line = TableViewSeparatorColorView::setTableViewSeparatorColor(
        lastRow ? ui::Rect(0, 43, 320, 1) : ui::Rect(15, 43, 305, 1));
    line->setTag(kPassengerPickerSeparatorTag);
    line->setHidden(withProducts);
    cell->contentView()->addSubview(line);
    if (withProducts) {
        // The blocks are stacked in this order, and each works out its place from the number of
        // rows in the blocks before it.
        cell->contentView()->addSubview(setInstanceView(ip.section, ip.row));
        cell->contentView()->addSubview(setCheckInView(ip.section, ip.row));
        cell->contentView()->addSubview(setOverBaggageView(ip.section, ip.row));
    }
    return cell;
}

namespace {
// A block of product rows: one row per record, 44 points each, with the separators of the
// passenger's product area (a full line over its first row, indented lines between rows, a full
// line under its last row).
template <class Rows, class MakeRow>
std::shared_ptr<ui::View> passengerPickerBlock(const Rows* rows, double y, int tag, std::size_t before,
                                               std::size_t total, MakeRow makeRow) {
    // Missing rows give a block of height zero. The argument before counts the product rows in the
    // blocks above, and total counts those of all three blocks.
    const std::size_t n = rows ? rows->size() : 0;
    auto block = std::make_shared<ui::View>(ui::Rect(0, y, 320, kPassengerPickerRowHeight * static_cast<double>(n)));
    block->setTag(tag);
    for (std::size_t i = 0; i < n; ++i) {
        const double top = kPassengerPickerRowHeight * static_cast<double>(i);
        auto row = makeRow(i, (*rows)[i], ui::Rect(0, top, 320, kPassengerPickerRowHeight));
        block->addSubview(row);
        row->setBackgroundColor(ui::Color::rgb(241, 241, 250));
        if (before + i == 0) block->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, top, 320, 1)));
        // With two insurance rows, one check-in row and no baggage, total is 3. The first
        // insurance row draws the top line, and the check-in row (2 + 0 + 1 == 3) draws the full
        // line at the foot.
        const bool areaEnd = before + i + 1 == total;
        block->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
            areaEnd ? ui::Rect(0, top + 43, 320, 1) : ui::Rect(15, top + 43, 305, 1)));
    }
    return block;
}
} // namespace

// The first block, directly under the passenger's own 44 points, which is why before is 0.
std::shared_ptr<ui::View> PassengerInfoViewController::setInstanceView(int section, int row) {
    const auto* rows = rowsAt(&ProductRows::insurance, section, row);
    auto self = selfAs<PassengerInfoViewController>();
    return passengerPickerBlock(rows, kPassengerPickerRowHeight, kInsuranceBlockTag, 0, productRowCount(section, row),
                                [&](std::size_t i, const std::shared_ptr<Insurance>& model, ui::Rect frame) {
                                    auto v = std::make_shared<InsuranceView>(frame);
                                    // The index is stored in the record so that
                                    // changeInsuranceSwitch can put the changed record back in the
                                    // same place.
                                    model->insuranceTag = static_cast<int>(i);
                                    v->show(model, self, self, section, row);
                                    return v;
                                });
}

std::shared_ptr<ui::View> PassengerInfoViewController::setCheckInView(int section, int row) {
    const auto* ins = rowsAt(&ProductRows::insurance, section, row);
    const auto* rows = rowsAt(&ProductRows::checkIn, section, row);
    const std::size_t before = ins ? ins->size() : 0;
    auto self = selfAs<PassengerInfoViewController>();
    // Starts below the passenger's row and the insurance rows: with two of those at 44 * 3 = 132.
    return passengerPickerBlock(rows, kPassengerPickerRowHeight * static_cast<double>(1 + before), kCheckInBlockTag,
                                before, productRowCount(section, row),
                                [&](std::size_t, const std::shared_ptr<CheckIn>& model, ui::Rect frame) {
                                    auto v = std::make_shared<CheckInView>(frame);
                                    v->show(model, self, self, section, row);
                                    return v;
                                });
}

std::shared_ptr<ui::View> PassengerInfoViewController::setOverBaggageView(int section, int row) {
    const auto* ins = rowsAt(&ProductRows::insurance, section, row);
    const auto* checks = rowsAt(&ProductRows::checkIn, section, row);
    const auto* rows = rowsAt(&ProductRows::overBaggage, section, row);
    const std::size_t before = (ins ? ins->size() : 0) + (checks ? checks->size() : 0);
    auto self = selfAs<PassengerInfoViewController>();
    // Starts below the insurance and check-in rows: with two and one of them at 44 * 4 = 176.
    return passengerPickerBlock(rows, kPassengerPickerRowHeight * static_cast<double>(1 + before),
                                kOverBaggageBlockTag, before, productRowCount(section, row),
                                [&](std::size_t i, const std::shared_ptr<OverBaggageFee>& model, ui::Rect frame) {
                                    auto v = std::make_shared<OverBaggageView>(frame);
                                    v->show(model, self, self, section, row, static_cast<int>(i));
                                    return v;
                                });
}

void PassengerInfoViewController::changeInsuranceSwitch(const InsuranceSwitchChange& change) {
    // The row already switched its record; it stays in its place as the passenger's choice.
    auto* rows = rowsAt(&ProductRows::insurance, change.section, change.row);
    if (!rows || !change.insurance) return;
    // A negative tag becomes a very large number through the cast and fails the range check below.
    const auto i = static_cast<std::size_t>(change.insurance->insuranceTag);
    if (i < rows->size()) (*rows)[i] = change.insurance;
}

void PassengerInfoViewController::changeCheckInSwitch(const CheckInSwitchChange& change) {
    auto* rows = rowsAt(&ProductRows::checkIn, change.section, change.row);
    if (!rows || rows->empty() || !change.checkIn) return;
    // With two rows, a route other than 0 goes to the second place. A single row is always at 0,
    // whichever route it is for.
    const std::size_t i = change.checkIn->checkInRoute != 0 && rows->size() > 1 ? 1 : 0;
    (*rows)[i] = change.checkIn;
}

// Opens the baggage picker for the button touched. What is set here, the click, the leg and the
// titles, is what the picker's didSelectRow works from later.
void PassengerInfoViewController::clickOverBaggageBtn(const OverBaggageButtonClick& click) {
    auto* rows = rowsAt(&ProductRows::overBaggage, click.section, click.row);
    if (!rows || rows->empty()) return;
    overBaggageArgDic_ = click;
    std::shared_ptr<OverBaggageFee> current;
    if (click.tag != 0 && rows->size() > 1) {
        current = (*rows)[1];
        buySecondOverBaggage_ = true;
    } else {
        current = (*rows)[0];
        // With a single row the button's tag says nothing about the leg, so the fee's own route
        // decides which options are offered.
        buySecondOverBaggage_ = current->overBaggageRoute == 1;
    }
    buyFirstOverBaggage_ = !buySecondOverBaggage_;
    // These are the titles shown. The fees come from a separate array read by the same row number,
    // so both must be chosen by the same flag.
    overBaggageDataSource_ = buySecondOverBaggage_ ? orderInfo_->getSecondOverBaggageChooseArray()
                                                   : orderInfo_->getFirstOverBaggageChooseArray();
    auto self = selfAs<PassengerInfoViewController>();
    divizActionSheet_ = std::make_shared<ZQActionSheet>("逾重行李", self, true, false);
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, ZQActionSheet::kHeaderHeight, 320, 216));
    picker->setDataSource(self);
    picker->setDelegate(self);
    picker->setShowsSelectionIndicator(true);
    divizActionSheet_->addContentView(picker);
    divizActionSheet_->showInView(view());
    const auto options =
        buySecondOverBaggage_ ? orderInfo_->getSecondOverBaggageArray() : orderInfo_->getFirstOverBaggageArray();
    // Shared pointers are compared by address, so the present choice is found only if it is the
    // very object in the options. Otherwise no row is selected here.
    const auto at = std::find(options.begin(), options.end(), current);
    if (at != options.end()) picker->selectRow(static_cast<int>(at - options.begin()), 0, true);
}

int PassengerInfoViewController::numberOfRows(ui::PickerView&, int) {
    return static_cast<int>(overBaggageDataSource_.size());
}

// A row outside the titles gives an empty text instead of an access past the end.
std::string PassengerInfoViewController::titleForRow(ui::PickerView&, int row, int) {
    return row >= 0 && static_cast<std::size_t>(row) < overBaggageDataSource_.size()
               ? overBaggageDataSource_[static_cast<std::size_t>(row)]
               : std::string();
}

std::shared_ptr<ui::View> PassengerInfoViewController::viewForRow(ui::PickerView& p, int row, int component,
                                                                  std::shared_ptr<ui::View>) {
    return ZQActionSheet::pickerRowLabel(titleForRow(p, row, component));
}

// Takes the choice as soon as a row is selected and closes the sheet, with no separate
// confirmation.
void PassengerInfoViewController::didSelectRow(ui::PickerView&, int row, int) {
    if (!divizActionSheet_ || !overBaggageArgDic_) return;
    // The local copy keeps the sheet alive until this method ends, even if the member is reset
    // meanwhile.
    auto sheet = divizActionSheet_;
    sheet->done();
    const auto click = *overBaggageArgDic_;
    auto* rows = rowsAt(&ProductRows::overBaggage, click.section, click.row);
    const auto options =
        buySecondOverBaggage_ ? orderInfo_->getSecondOverBaggageArray() : orderInfo_->getFirstOverBaggageArray();
    if (!rows || rows->empty() || row < 0 || static_cast<std::size_t>(row) >= options.size()) return;
    // The second place is used only when both legs have a row; a lone row for the second leg is at
    // 0.
    const auto& choice = options[static_cast<std::size_t>(row)];
    (*rows)[buySecondOverBaggage_ && rows->size() == 2 ? 1 : 0] = choice;
    // The button is updated directly, so the table need not be reloaded for the new choice to
    // show.
    if (click.overBaggageFeeBtn) OverBaggageView::showChoice(*click.overBaggageFeeBtn, *choice);
}

void PassengerInfoViewController::richTextLabelClickLink(RichTextLabel&, const std::string& url) {
    keyBoardResign();
    auto web = std::make_shared<CommonWebViewController>();
    web->setUrlString(url);
    if (auto nav = navigationController()) nav->push(web, true);
}

void PassengerInfoViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, false);
    const auto r = recordAt(ip);
    const auto before = selected_.size();
    // Removes all ticks equal to this record, so one touch clears it even if it was entered twice.
    // An unchanged size means it was not ticked, and it is added.
    std::erase_if(selected_, [&](const FrequentFlyer& s) { return s.isEqual(r); });
    if (selected_.size() == before) selected_.push_back(r);
    // The whole table is reloaded because a tick changes the row's height and its product rows.
    t.reloadData();
}

// Ticks the passenger handed back by the add form; the row itself comes from the listing made when
// this screen appears again.
void PassengerInfoViewController::addNewPassengerCallBack(const FrequentFlyer& record) { selected_.push_back(record); }

void PassengerInfoViewController::addNewPassenger() {
    std::shared_ptr<ui::ViewController> form;
    // Both forms get the same order and report back to this screen; they differ only by the route
    // kind they serve.
    if (isDomesticRoute_) {
        auto domestic = std::make_shared<DomesticViewController>();
        domestic->setOrderInfo(orderInfo_);
        domestic->setDomesticCallBackDelegate(selfAs<PassengerInfoViewController>());
        form = domestic;
    } else {
        auto international = std::make_shared<InternationalViewController>();
        international->setOrderInfo(orderInfo_);
        international->setInternationalCallBackDelegate(selfAs<PassengerInfoViewController>());
        form = international;
    }
    pushIfOnTop(form);
}

void PassengerInfoViewController::confirmBtnClick() {
    // The new list is built on the side and replaces the old one only when all of it is accepted.
    const auto previous = orderInfo_->firstPassengers;
    // Copies of the counts, which the catch below puts back if a passenger is refused.
    const int adults = orderInfo_->adultNum, children = orderInfo_->childNum, infants = orderInfo_->infantNum;
    try {
        if (orderInfo_->firstPassengers) orderInfo_->firstPassengers->clear();
        orderInfo_->adultNum = orderInfo_->childNum = orderInfo_->infantNum = 0;
        // The listed records in list order, each with its product rows.
        struct Listed {
            const FrequentFlyer* record;
            int section, row;
        };
        // Flattens the sections so that a ticked record can be traced to its section and row,
        // which its product rows are kept under. The pointers hold because nothing rebuilds the
        // groups in this method.
        std::vector<Listed> listed;
        for (std::size_t sec = 0; sec < frequentFlyerFirstWord_.size(); ++sec) {
            const auto& group = frequentFlyerDataSource_[frequentFlyerFirstWord_[sec]];
            for (std::size_t row = 0; row < group.size(); ++row)
                listed.push_back({&group[row], static_cast<int>(sec), static_cast<int>(row)});
        }
        // Passengers are added in the order they were ticked, not in list order.
        for (const auto& s : selected_) {
            const auto match = std::find_if(listed.begin(), listed.end(), [&](const Listed& l) { return s.isEqual(*l.record); });
            // A ticked record without a row, such as one left out for its cabin or document type,
            // is not put on the booking.
            if (match == listed.end()) continue;
            auto passenger = Passenger::initWithFrequentFlyer(s);
            // The choices are written onto the passenger before it is handed to the booking.
            if (const auto* rows = rowsAt(&ProductRows::insurance, match->section, match->row))
                InsuranceProduct::keepChoices(*passenger, *rows);
            if (const auto* rows = rowsAt(&ProductRows::checkIn, match->section, match->row))
                CheckInProduct::keepChoices(*passenger, *rows);
            if (const auto* rows = rowsAt(&ProductRows::overBaggage, match->section, match->row))
                OverBaggageProduct::keepChoices(*passenger, *rows);
            orderInfo_->addPassenger(passenger, nullptr);
        }
    } catch (const std::exception& e) {
        orderInfo_->firstPassengers = previous;
        orderInfo_->adultNum = adults, orderInfo_->childNum = children, orderInfo_->infantNum = infants;
        Notify::showAlertDialog({}, e.what());
        return;
    }
    // Reached only when all passengers were accepted; after an error the screen stays open with
    // its ticks.
    if (auto nav = navigationController()) nav->pop(true);
}

void PassengerInfoViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    // A view that is in a window is on show and must not be taken away.
    if (!isViewLoaded() || view()->window()) return;
    // The ticks and the product choices stay; the next showing lists the archive again.
    passengerTableView_.reset();
    confirmBtn_.reset();
    addNewPassenger_.reset();
    divizActionSheet_.reset();
    // With the view gone, viewDidLoad builds the controls again at the next showing.
    // selectionMade_ is still set, so initData does not tick the booking's passengers a second
    // time.
    setView(nullptr);
}
