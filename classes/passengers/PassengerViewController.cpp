/*
 * Shows saved passengers in two tabs, domestic and international, each with its own list and
 * document types, and lets the user add, open or delete one. List loads and deletes take two
 * steps: fetch a fresh key pair, then send the request from the callback with that pair.
 * isInterational_ selects what the table shows, while replies go to the list of the kind they were
 * asked for. Callbacks that touch the screen are wrapped in ifAlive and work on the controller it
 * passes in. Document types and countries come from the cache or, failing that, from the host.
 */
#include "classes/passengers/PassengerViewController.h"

#include "classes/common/CacheUtil.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/passengers/NewPassengeriewController.h"
#include "classes/passengers/PassengerCell.h"
#include "classes/passengers/PassengerService.h"
#include "classes/passengers/PassengerTypeList.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

// An empty stored list counts as not cached, so the caller asks the host again instead of working
// with no entries.
std::optional<json> passengerListCached(const std::string& name) {
    auto cached = CacheUtil::selectData(name, CacheUtil::kArray, true);
    if (!cached || !cached->value()) return std::nullopt;
    json list = cached->value()->toJson();
    if (!list.is_array() || list.empty()) return std::nullopt;
    return list;
}

void passengerListKeep(const std::string& name, const json& list) {
    CacheUtil::saveData(CacheObject(foundation::Value::fromJson(list)), name, CacheUtil::kArray, true);
}

// Maps an audit status to its label: "-1" and "0" share one, and "2" gives 已拒绝. Domestic labels go
// through the translations, international ones use the fixed text. An unknown status gives an
// empty string, which cellForRow relies on.
std::string passengerAuditText(const std::string& status, bool domestic) {
    struct Row {
        const char* status;
        const char* key;
        const char* text;
    };
    static const Row rows[] = {{"-1", "trip_custCenter_PassengerViewController_01001", "待审核"},
                               {"0", "trip_custCenter_PassengerViewController_01001", "待审核"},
                               {"1", "trip_custCenter_PassengerViewController_01002", "已通过"},
                               {"2", "trip_custCenter_PassengerViewController_01003", "已拒绝"},
                               {"3", "trip_custCenter_PassengerViewController_01004", "已过期"}};
    for (const auto& r : rows)
        if (status == r.status) return domestic ? localized(r.key, r.text) : r.text;
    return {};
}

// The row's rules: 11 across the top, 12 inset along the bottom between rows, 15 closing the
// list under the last row.
constexpr int kTopLine = 11, kInsetLine = 12, kLastLine = 15;

// Called once for a newly created cell. The tags are how showRowLines finds the lines again when
// the cell is reused.
void addRowLines(PassengerCell& cell) {
    auto line = [](int tag, ui::Rect frame) {
        auto v = TableViewSeparatorColorView::setTableViewSeparatorColor(frame);
        v->setTag(tag);
        v->setOpaque(true);
        return v;
    };
    cell.contentView()->addSubview(line(kTopLine, ui::Rect(0, 0, 320, 0.5)));
    cell.contentView()->addSubview(line(kInsetLine, ui::Rect(15, 43, 294, 0.5)));
    cell.addSubview(line(kLastLine, ui::Rect(0, 42, 308, 0.5)));
}

// With three rows, row 0 shows the top and inset lines, row 1 only the inset one and row 2 only
// the closing one. A single row is both first and last, so it shows the top and closing lines.
// Each flag is set both ways because a reused cell keeps the state of its former row.
void showRowLines(PassengerCell& cell, int row, int rows) {
    const bool first = row == 0, last = row == rows - 1;
    cell.viewWithTag(kTopLine)->setHidden(!first);
    cell.viewWithTag(kInsetLine)->setHidden(last);
    cell.viewWithTag(kLastLine)->setHidden(!last);
}
} // namespace

PassengerViewController::PassengerViewController() : MyNavigationViewController("PassengerViewController") {
    setTitle(localized("trip_frequentFlyer_controller_01001", "常旅客管理"));
}

std::string PassengerViewController::padRight(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), '*') : ""; }

// Counts characters, not bytes, so a multi-byte character is never cut. A domestic number of type
// "1" with 18 characters keeps the first 6, shows 8 stars and keeps the last 4; with 15 it keeps 6
// and 1. Other numbers of 6 or more keep two at each end: 9 characters become 2, 5 stars and 2.
// Shorter ones are returned unchanged.
std::string PassengerViewController::maskedNumber(const std::string& number, bool domestic, const std::string& typeId) {
    const auto chars = utf8Characters(number);
    const int n = static_cast<int>(chars.size());
    auto join = [&](int from, int to) {
        std::string s;
        for (int i = from; i < to; ++i) s += chars[static_cast<std::size_t>(i)];
        return s;
    };
    if (domestic && typeId == "1" && n >= 15) return join(0, 6) + padRight(8) + join(14, n);
    if (n >= 6) return join(0, 2) + padRight(n - 4) + join(n - 2, n);
    return number;
}

// Prefers "errMsg" over "description" and falls back to the network message, so the alert has a
// text even when the host gives none.
std::string PassengerViewController::deleteFailureText(const json& reply) {
    for (const char* key : {"errMsg", "description"}) {
        const std::string text = stringValue(field(reply, key));
        if (!StringUtil::isEmpty(text)) return text;
    }
    return RequestResult::networkMessage();
}

void PassengerViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    addCancalHttpArrWithURLString("tovane3g/remote/wr/act.wr?action=movieStar", std::nullopt);
    addCancalHttpArrWithURLString(PassengerRequest::kListPath, std::nullopt);
    isFirstRequest_ = true;
    auto self = selfAs<PassengerViewController>();
    // The part of the view below the navigation bar.
    const ui::Size size{view()->bounds().size.width, MyNavigationViewController::getScreenHeight() - 64};
    segmented_ = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{localized("trip_frequentFlyer_controller_01003", "国内"),
                                 localized("trip_frequentFlyer_controller_01004", "国际")});
    segmented_->setFrame(ui::Rect(10, 7, 300, 30));
    segmented_->setSelectedSegmentIndex(0);
    segmented_->addAction(ui::ValueChanged, ifAlive(self, &PassengerViewController::selected));
    view()->addSubview(segmented_);
    // Hidden from the start, so the custom segment created next is the visible tab switch. Changes
    // of this control would arrive in selected(), which never sends a request.
    segmented_->setHidden(true);
    segment_ = std::make_shared<SegmentCustom>(
        ui::Rect(0, 0, 320, 44), std::vector<std::string>{localized("trip_frequentFlyer_controller_01003", "国内"),
                                                          localized("trip_frequentFlyer_controller_01004", "国际")});
    segment_->setMyDegegate(self);
    view()->addSubview(segment_);
    // Leaves 44 above for the segment and 60 below for the button. With a height of 504 the table
    // runs from 44 to 444, and the button from 454 to 494.
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 44, size.width, size.height - 44 - 60));
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    view()->addSubview(myTableView_);
    saveButton_ = std::make_shared<ui::Button>(ui::Rect(10, size.height - 50, 300, 40));
    saveButton_->setTitle(localized("trip_frequentFlyer_controller_01002", "新增"));
    saveButton_->layer().setCornerRadius(3);
    saveButton_->setClipsToBounds(true);
    saveButton_->addAction(ui::TouchUpInside, ifAlive(self, &PassengerViewController::addNewView));
    view()->addSubview(saveButton_);
    ProgressIndicator::showDialWithView(view());
    loadReferenceLists();
    isInterational_ = false;
    isAddNew_ = false;
}

// Fills three lists: the countries, shared through PassengerTypeList, and the two document type
// lists kept in this controller. Each is taken from the cache if present and requested otherwise.
// Needs myTableView_ to exist, because it reloads the table.
void PassengerViewController::loadReferenceLists() {
    auto self = selfAs<PassengerViewController>();
    auto hide = ifAlive(self, [](PassengerViewController& me, const std::string&) {
        ProgressIndicator::hideDialWithView(me.view());
    });
    if (auto cached = passengerListCached("cityList")) {
        PassengerTypeList::shareTance()->countryList = *cached;
    } else {
        // This success handler is not tied to the controller: it writes only to the shared list
        // and the cache, so the countries are kept even if the screen has closed by then.
        PassengerService().getCityListWithSuccess(
            [](const json& reply) {
                const auto& list = field(reply, "Countrys");
                // An empty list is not stored, so the cached or shared one is never replaced by
                // nothing.
                if (!list.is_array() || list.empty()) return;
                PassengerTypeList::shareTance()->countryList = list;
                passengerListKeep("cityList", list);
            },
            hide);
    }
    struct Kind {
        const char* cache;
        bool international;
    };
    for (const Kind kind : {Kind{"guoNeiCardType", false}, Kind{"guoWaiCardType", true}}) {
        json& target = kind.international ? cardTypeGuoWai_ : cardTypeGuoNei_;
        if (auto cached = passengerListCached(kind.cache)) {
            target = *cached;
            continue;
        }
        // Captures kind by value and picks the member again through me, because target is a
        // reference that belongs to this loop pass and must not be used once the reply arrives.
        auto got = ifAlive(self, [kind](PassengerViewController& me, const json& reply) {
            if (stringValue(field(reply, "result")) != "Y") return;
            const auto& list = field(reply, "cardTypes");
            if (!list.is_array()) return;
            (kind.international ? me.cardTypeGuoWai_ : me.cardTypeGuoNei_) = list;
            // An empty array is stored too, but passengerListCached treats it as missing, so the
            // next load asks the host again.
            passengerListKeep(kind.cache, list);
            // Rows drawn before the types arrived have blank type and number labels; the reload
            // fills them in.
            me.myTableView_->reloadData();
        });
        if (kind.international) PassengerService().getCardTypeGuoWaiWithSuccess(got, hide);
        else PassengerService().getCardTypeWithSuccess(got, hide);
        myTableView_->reloadData();
    }
}

void PassengerViewController::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    // The flag is only read here, so the list is fetched again on each appearance for as long as
    // it stays set.
    if (isRefresh_) torefashe();
}

// Clears the shown list before asking. requestList keeps the old entries when the reply is empty,
// so without this step passengers no longer on the host would stay on screen.
void PassengerViewController::torefashe() {
    ProgressIndicator::showDialWithView(view());
    shownList().clear();
    myTableView_->reloadData();
    requestList(isInterational_);
}

// Always asks for page "1". The kind is captured when the request starts, so a reply that comes
// after the user has switched tabs still lands in the right list.
void PassengerViewController::requestList(bool international) {
    auto self = selfAs<PassengerViewController>();
    auto failed = failureHandler();
    // Both steps share the same failure handler, so a failed key fetch and a failed list request
    // each hide the progress dial and show one alert.
    PassengerService::withFreshKeys(
        ifAlive(self,
                [international, failed](PassengerViewController& me, PassengerService service) {
                    service.getPassengerFromePageNO(
                        "1", international ? "2" : "1",
                        ifAlive(me.selfAs<PassengerViewController>(),
                                [international](PassengerViewController& me2, std::vector<NewPassengerModel> list) {
                                    // An empty reply leaves the stored list as it was; only a list
                                    // with entries replaces it.
                                    if (!list.empty()) (international ? me2.listArray1_ : me2.listArray_) = std::move(list);
                                    me2.myTableView_->reloadData();
                                    ProgressIndicator::hideDialWithView(me2.view());
                                }),
                        failed);
                }),
        failed);
}

PassengerService::TextHandler PassengerViewController::failureHandler() {
    return ifAlive(selfAs<PassengerViewController>(), [](PassengerViewController& me, const std::string& text) {
        ProgressIndicator::hideDialWithView(me.view());
        Notify::showAlertDialog({}, text);
    });
}

// Called with the index of the chosen tab: 0 is domestic, 1 international, and other values are
// ignored. Unlike selected(), this path may send the first international request.
void PassengerViewController::selectWithButtonIndex(int index) {
    if (index == 0 || index == 1) showTab(index == 1, true);
}

void PassengerViewController::selected() {
    const int index = segmented_->selectedSegmentIndex();
    if (index == 0 || index == 1) showTab(index == 1, false);
}

void PassengerViewController::showTab(bool international, bool mayRequest) {
    isInterational_ = international;
    if (international) {
        // The international list is requested only on the first visit to its tab; later visits
        // show what is already held.
        if (mayRequest && isFirstRequest_) {
            ProgressIndicator::showDialWithView(view());
            requestList(true);
        }
        // Cleared when the tab opens, not when the reply arrives, so switching back and forth
        // while waiting does not send a second request.
        isFirstRequest_ = false;
    }
    myTableView_->reloadData();
    if (international) myTableView_->setScrollsToTop(true);
    // Comes after the reload, since the two lists can differ in length and the old scroll position
    // may not suit the new one.
    myTableView_->setContentOffset(myTableView_->minContentOffset(), true);
}

int PassengerViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(shownList().size()); }

std::shared_ptr<ui::TableViewCell> PassengerViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<PassengerCell>(t.dequeueReusableCell("PassengerCell"));
    // The lines are added only to a new cell. Adding them on reuse would stack duplicates with the
    // same tags.
    if (!cell) {
        cell = PassengerCell::create();
        addRowLines(*cell);
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    showRowLines(*cell, ip.row, static_cast<int>(shownList().size()));
    const NewPassengerModel& m = shownList().at(static_cast<std::size_t>(ip.row));
    const bool domestic = !isInterational_;
    const std::string name =
        domestic ? m.nameCN.value_or("") : m.personalNameEN.value_or("") + " " + m.familyNameEN.value_or("");
    // The elderly layout needs all three: a birth date of at least two characters, isOld equal to
    // "1" and simplified Chinese as the language. Otherwise only the plain name label is shown.
    const bool elderly = utf8Characters(m.birthdate.value_or("")).size() >= 2 && m.isOld == "1" &&
                         InternationalUtil::userLanguage() == "zh-Hans";
    // Both layouts are switched on every pass, because a reused cell may come from a row that used
    // the other one.
    cell->lblName->setHidden(!elderly);
    cell->lblAge->setHidden(!elderly);
    cell->lblCheckStatus->setHidden(!elderly);
    cell->nameLabel->setHidden(elderly);
    if (elderly) {
        cell->lblName->setText(name);
        const std::string ageFormat =
            domestic ? localized("trip_custCenter_PassengerViewController_01000", "%@岁") : std::string("%@岁");
        std::string age = ageFormat;
        // Puts the age in place of the first "%@", so "%@岁" with age "65" becomes "65岁". A
        // translation without the placeholder is shown as it is.
        if (auto at = age.find("%@"); at != std::string::npos) age.replace(at, 2, m.age.value_or(""));
        cell->lblAge->setText(age);
        std::string status = passengerAuditText(m.auditStatus.value_or(""), domestic);
        // The host's own wording replaces the built-in label, but only for a known status; for an
        // unknown one the label stays empty even if a wording came. The dereference depends on the
        // emptiness test before it, which an absent text does not pass.
        if (!status.empty() && !StringUtil::isEmpty(m.auditStatusDisplay.value_or(""))) status = *m.auditStatusDisplay;
        cell->lblCheckStatus->setText(status);
    } else {
        cell->nameLabel->setText(name);
    }
    // A passenger carries a separate document type and number for each kind, so both are chosen by
    // the tab shown.
    const auto& typeId = domestic ? m.cardType1 : m.cardType2;
    const auto& number = domestic ? m.cardNo1 : m.cardNo2;
    // Blanked first because the loop may match nothing, and a reused cell would then show another
    // passenger's document.
    cell->personTypeLabel->setText("");
    cell->numberLabel->setText("");
    for (const auto& entry : domestic ? cardTypeGuoNei_ : cardTypeGuoWai_) {
        // An absent type matches no entry. The number is filled in only together with its type
        // name, so it stays blank while the types are not loaded.
        if (!typeId || stringValue(field(entry, "cardTypeId")) != *typeId) continue;
        cell->personTypeLabel->setText(stringValue(field(entry, "cardTypeName")));
        cell->numberLabel->setText(maskedNumber(number.value_or(""), domestic, *typeId));
        break;
    }
    return cell;
}

std::string PassengerViewController::titleForDeleteConfirmation(ui::TableView&, ui::IndexPath) {
    return localized("trip_bespeak_controller_02008", "删除");
}

// Only asks for confirmation; the request is sent from clickedButtonAtIndex. It keeps the
// passenger's id and kind, not the row, because the list or the tab may change before the alert is
// answered.
void PassengerViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, ui::IndexPath ip) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    const auto& list = shownList();
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= list.size()) return;
    pendingDelete_ = std::make_pair(list[static_cast<std::size_t>(ip.row)].userCustId.value_or(""), isInterational_);
    auto alert = std::make_shared<ui::AlertView>(
        localized("trip_custCenter_password_01000", "提示"),
        localized("trip_frequentFlyer_controller_01005", "是否要删除该信息"), selfAs<PassengerViewController>(),
        localized("trip_home_controller_00002", "取消"),
        std::vector<std::string>{localized("trip_taxi_controller_OrderDetials_04011", "确定")});
    alert->show();
}

void PassengerViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is the confirm button, since cancel takes index 0. Any other answer just redraws the
    // table.
    if (index != 1 || !pendingDelete_) {
        myTableView_->reloadData();
        return;
    }
    ProgressIndicator::showDialWithView(view());
    deletePassenger(pendingDelete_->first, pendingDelete_->second);
}

// Deletes on the host first and touches the local list only after the host confirms, so a failed
// delete leaves the row in place. The fresh key pair is needed because the id travels enciphered.
void PassengerViewController::deletePassenger(const std::string& userCustId, bool international) {
    auto self = selfAs<PassengerViewController>();
    auto failed = failureHandler();
    PassengerService::withFreshKeys(
        ifAlive(self,
                [userCustId, international, failed](PassengerViewController& me, PassengerService service) {
                    service.deletePaessngerWithNo(
                        userCustId,
                        ifAlive(me.selfAs<PassengerViewController>(),
                                [userCustId, international](PassengerViewController& me2, const json& reply) {
                                    ProgressIndicator::hideDialWithView(me2.view());
                                    // PassengerRequest already sends empty replies to the failure
                                    // handler; this also catches JSON that is not an object, such
                                    // as an array.
                                    if (!reply.is_object() || reply.empty()) {
                                        Notify::showAlertDialog({}, RequestResult::networkMessage());
                                        return;
                                    }
                                    // Only "0" means deleted. The entry is then removed locally by
                                    // id, without fetching the list again, from the list of the
                                    // kind captured when the delete began.
                                    if (stringValue(field(reply, "result")) == "0") {
                                        std::erase_if(international ? me2.listArray1_ : me2.listArray_,
                                                      [&](const NewPassengerModel& m) {
                                                          return m.userCustId.value_or("") == userCustId;
                                                      });
                                        me2.myTableView_->reloadData();
                                        return;
                                    }
                                    // Has no delegate, unlike the confirmation alert, so closing
                                    // it does not reach clickedButtonAtIndex and cannot be taken
                                    // for an answer to a delete.
                                    auto alert = std::make_shared<ui::AlertView>(
                                        localized("trip_custCenter_password_01000", "提示"),
                                        deleteFailureText(reply), std::weak_ptr<ui::AlertViewDelegate>(),
                                        localized("trip_taxi_controller_OrderDetials_04011", "确定"));
                                    alert->show();
                                    me2.myTableView_->reloadData();
                                }),
                        failed);
                }),
        failed);
}

// Hands the editor the document types of both kinds, whereas didSelectRow passes only those of the
// tab shown. The countries are read from the shared list at this moment, so they are empty if they
// have not loaded yet.
void PassengerViewController::addNewView() {
    isAddNew_ = true;
    auto editor = std::make_shared<NewPassengeriewController>();
    editor->isAdd = true;
    editor->delegate = selfAs<PassengerViewController>();
    editor->cardTypeArray = cardTypeGuoNei_;
    editor->cardTypeArray1 = cardTypeGuoWai_;
    editor->cityListArray = PassengerTypeList::shareTance()->countries();
    editor->isInteratiional = isInterational_;
    editor->setTitle(localized("trip_frequentFlyer_controller_01002", "新增"));
    if (auto nav = navigationController()) nav->push(editor, true);
}

// Opens the editor on an existing passenger; isAdd is left at its default, which addNewView sets
// to true. Countries are passed only for an international passenger.
void PassengerViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    const auto& list = shownList();
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= list.size()) return;
    auto editor = std::make_shared<NewPassengeriewController>();
    editor->delegate = selfAs<PassengerViewController>();
    editor->dataDic = list[static_cast<std::size_t>(ip.row)];
    if (isInterational_) {
        editor->cardTypeArray1 = cardTypeGuoWai_;
        editor->cityListArray = PassengerTypeList::shareTance()->countries();
    } else {
        editor->cardTypeArray = cardTypeGuoNei_;
    }
    editor->isInteratiional = isInterational_;
    // Taken from the same entry as dataDic. Both are assigned from a constant list, so the editor
    // works on copies and this screen's list does not change with them.
    editor->tempNewPass = list[static_cast<std::size_t>(ip.row)];
    if (auto nav = navigationController()) nav->push(editor, true);
}

// Ends any text editing and redraws the table before the base class carries out the step back.
void PassengerViewController::backPrePage(ui::View* sender) {
    view()->endEditing(true);
    myTableView_->reloadData();
    MyNavigationViewController::backPrePage(sender);
}
