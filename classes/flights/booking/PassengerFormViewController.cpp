/*
 * Runs a table form around one frequentFlyer record: pickers, sheets and text fields write into
 * the record, initLayout turns it into dataSource_, and cellForRow draws those rows. Subclasses
 * supply the layout, row positions and rules. The three product arrays are edited apart from the
 * record and reach the order passenger in confirmBtnClick. The date and document-type choosers
 * work in two steps: rememberLabel notes the value label before the picker opens, and showInLabel
 * fills it and reloads once the record holds the answer. viewDidLoad must run before a sheet or
 * the confirmation is used, since it fills orderInfo_ and frequentFlyer.
 */
#include "classes/flights/booking/PassengerFormViewController.h"

#include <algorithm>
#include <exception>

#include "classes/common/DateUtil.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/passengers/FrequentFlyerCache.h"
#include "classes/flights/products/ProductRowViews.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"

namespace {
const ui::Color kPassengerFormGrey = ui::Color::rgb(68, 68, 68);

// Gives titles and chooser values the same font and grey that makeField gives the text fields, so
// both halves of a row match.
std::shared_ptr<ui::Label> passengerFormLabel(ui::Rect frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(16));
    label->setTextColor(kPassengerFormGrey);
    return label;
}

// "yyyyMMdd" is shown and picked as "yyyy-MM-dd".
std::string passengerFormDate(const std::optional<std::string>& text) {
    // A missing or empty date gives "". "19900105" becomes "1990-01-05", and text for which the
    // conversion returns nothing is passed through as it stands rather than dropped.
    if (!text || text->empty()) return {};
    return Passenger::coverDateStrFromat(*text).value_or(*text);
}
} // namespace

PassengerFormViewController::PassengerFormViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// The order counts: the booking state and the record must exist before the document types and
// products are worked out from them, and the table gets its data source last, when initLayout has
// filled dataSource_.
void PassengerFormViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    // An OrderInfo given through setOrderInfo wins; otherwise the form works on the shared
    // instance.
    if (!orderInfo_) orderInfo_ = OrderInfo::getInstance();
    setTitle(localized(titleKey(), "乘机人"));
    addCancalHttpArrWithURLString("tovane3g/wl/tnew/queryCardType.wl?", Params{});
    auto self = selfAs<PassengerFormViewController>();
    const auto bounds = view()->bounds();
    internationalTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    internationalTableView_->setSeparatorColor(ui::Color::clear());
    internationalTableView_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(internationalTableView_);

    // A view rebuilt after a memory warning keeps the record, its document type and products.
    const bool again = viewBuiltOnce_;
    // Set on the first build and not cleared here, so a later viewDidLoad skips the steps below
    // that would overwrite what the user has already chosen.
    viewBuiltOnce_ = true;
    // Without a record from the opener the form starts a blank one. isOld is false, which keeps
    // fieldsLocked from disabling its rows.
    if (!frequentFlyer) {
        frequentFlyer.emplace();
        frequentFlyer->isOld = false;
    }
    frequentFlyer->isDomesticRoute = isDomesticForm();
    if (!isModifyAction && isDomesticForm()) frequentFlyer->type = 1;
    // Type 0 counts as unset and falls back to 1, so the code after this has a usable passenger
    // type.
    if (frequentFlyer->type == 0) frequentFlyer->type = 1;

    if (!again) {
        // A list already held by the booking is used at once. Otherwise an edit fetches it,
        // because the stored id needs its matching CardType; a new passenger gets a type when the
        // picker answers through callBack.
        if (orderInfo_->cardTypeList && !orderInfo_->cardTypeList->empty()) initCardType();
        else if (isModifyAction) getCardType();
    }

    if (isModifyAction && !again) {
        const auto saved = FrequentFlyerCache::getInstance()->readData();
        // The position among the saved passengers must be found before the user edits anything, as
        // isEqual compares against the record itself. That is also why a rebuild doesn't search
        // again. -1 means no match, and confirmBtnClick then inserts instead of modifying.
        const auto found = std::find_if(saved.begin(), saved.end(),
                                        [&](const FrequentFlyer& s) { return s.isEqual(*frequentFlyer); });
        frequentFlyerModifyIndex_ = found == saved.end() ? -1 : static_cast<int>(found - saved.begin());
    }
    birthdayDataPicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, ZQActionSheet::kHeaderHeight, 320, 246));
    birthdayDataPicker_->setMode(ui::DatePickerMode::Date);
    birthdayDataPicker_->setLocale(InternationalUtil::getCurrLocale());
    initData();
    // Products are made once, for a new passenger. Making them again on a rebuild would throw away
    // the switches and baggage already chosen.
    if (!isModifyAction && !again) initProducts();
    initLayout();
    internationalTableView_->setDataSource(self);
    internationalTableView_->setDelegate(self);
    // One tap beside the fields closes the keyboard; a tap on a control stays the control's.
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        ifAlive(self, [](PassengerFormViewController& me, ui::GestureRecognizer&) { me.hideKeyboard(); }));
    // Without this the recognizer would take touches away from the buttons and switches under it.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

void PassengerFormViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    // A view that isn't loaded has nothing to free, and one attached to a window is still in use.
    if (!isViewLoaded() || view()->window()) return;
    // The record and its product choices stay; the next showing lays the form out again.
    internationalTableView_.reset();
    // Dropping the view makes the next access load it again, which runs viewDidLoad a second time
    // with viewBuiltOnce_ already true.
    setView(nullptr);
}

// ---- document types

void PassengerFormViewController::initCardType() {
    cardTypeList_ = orderInfo_->cardTypeList.value_or(CardType::List{});
    // With no types to choose from, cardType_ and the record's id stay as they were.
    if (cardTypeList_.empty()) return;
    auto& id = recordCardType();
    if (isModifyAction) {
        // The record keeps the id as text while CardType has a number, so "2" is compared as 2. An
        // id that isn't in the list leaves cardType_ unchanged, and the record isn't altered.
        const int wanted = foundation::values::intValue(id.value_or(""));
        const auto found = std::find_if(cardTypeList_.begin(), cardTypeList_.end(),
                                        [&](const CardType& t) { return t.cardTypeId == wanted; });
        if (found != cardTypeList_.end()) cardType_ = *found;
    } else {
        // A new passenger starts with the first type of the list, and its id goes into the record
        // too, so that the row and the confirmation agree.
        cardType_ = cardTypeList_.front();
        id = std::to_string(cardType_->cardTypeId);
    }
}

// Tries the list stored on the device first and asks the network when that is missing or empty.
// Both ways end in the same loaded step.
void PassengerFormViewController::getCardType() {
    OrderDataCenter center;
    // The list goes into the booking first because initCardType reads it from there. The reload
    // comes last, so the rows are laid out with the type already matched.
    auto loaded = [](PassengerFormViewController& me, const CardType::List& list) {
        me.orderInfo_->cardTypeList = list;
        me.initCardType();
        me.afterCardTypesLoaded();
        me.reload();
    };
    if (auto local = center.getLocalCardType(orderInfo_->cardTypePragram); local && !local->empty())
        return loaded(*this, *local);
    center.getNetWorkCardTypeData(
        orderInfo_->cardTypePragram,
        ifAlive(selfAs<PassengerFormViewController>(), [loaded](PassengerFormViewController& me, const BookingResult& r) {
            if (!r.ok()) {
                Notify::showAlertDialog({}, r.message());
                return;
            }
            // An empty answer changes nothing, so the form keeps the types it had.
            if (auto list = r.get<std::vector<CardType>>(); list && !list->empty()) loaded(me, *list);
        }));
}

void PassengerFormViewController::cardTypeButtonClick() {
    hideKeyboard();
    auto picker = std::make_shared<CardTypeSelectViewController>();
    picker->setCardTypeRequestPragram(orderInfo_->cardTypePragram);
    picker->setCardTypeList(cardTypeList_);
    picker->setCallBackDelegate(selfAs<PassengerFormViewController>());
    picker->setCardType(cardType_);
    // The label has to be noted before the push, while the row's cell is still in the table;
    // callBack writes the chosen name into it.
    rememberLabel(cardTypeRow());
    if (auto nav = navigationController()) nav->push(picker, true);
}

// The picker's answer. The record is updated and the subclass hook runs before showInLabel,
// because showInLabel lays the rows out again from the record. An empty list keeps the earlier
// cardTypeList_.
void PassengerFormViewController::callBack(const CardType& cardType, const CardType::List& cardTypeList) {
    cardType_ = cardType;
    if (!cardTypeList.empty()) cardTypeList_ = cardTypeList;
    recordCardType() = std::to_string(cardType.cardTypeId);
    afterCardTypeChosen();
    showInLabel(cardType.cardTypeName.value_or(""));
}

// ---- rows

std::shared_ptr<ui::TextField> PassengerFormViewController::makeField(int tag, ui::KeyboardType keyboard) {
    auto field = std::make_shared<ui::TextField>(ui::Rect(116, 11, 191, 21));
    field->setTag(tag);
    field->setFont(ui::Font::system(16));
    field->setTextColor(kPassengerFormGrey);
    field->setKeyboardType(keyboard);
    field->setDelegate(selfAs<PassengerFormViewController>());
    fields_.push_back(field);
    return field;
}

// Describes a chooser row; field and placeholder stay empty. The action is kept in the row and
// called by the button cellForRow makes.
PassengerFormViewController::Row PassengerFormViewController::buttonRow(const std::string& title,
                                                                       const std::string& value,
                                                                       std::function<void()> action) {
    Row row;
    row.isButton = true;
    row.title = title;
    row.value = value;
    row.action = std::move(action);
    return row;
}

std::string PassengerFormViewController::dateText(const std::optional<std::string>& text) {
    return passengerFormDate(text);
}

std::string PassengerFormViewController::cardTypePlaceholder() {
    // The key keeps its name; the text says "choose".
    return localized("trip_flights_controller_normal_order_InternationalVC_010028", "请选择你的证件类型");
}

// Describes a text row around an existing field. A missing value becomes "", so the field falls
// back to its placeholder.
PassengerFormViewController::Row PassengerFormViewController::textRow(const std::string& title,
                                                                     const std::string& placeholder,
                                                                     const std::optional<std::string>& value,
                                                                     const std::shared_ptr<ui::TextField>& field) {
    Row row;
    row.title = title;
    row.placeholder = placeholder;
    row.value = value.value_or("");
    row.field = field;
    return row;
}

// Rows are locked for a record marked isOld while the language sent to the server is zh_CN.
// cellForRow uses this for chooser buttons and text fields alike; product rows and the confirm
// button don't depend on it.
bool PassengerFormViewController::fieldsLocked() const {
    return frequentFlyer && frequentFlyer->isOld && InternationalUtil::userLanguageforHttp() == "zh_CN";
}

void PassengerFormViewController::reload() {
    initLayout();
    // The table is gone after a memory warning, which can happen while a pushed picker covers the
    // form. The rows are still laid out then, and the next viewDidLoad shows them.
    if (internationalTableView_) internationalTableView_->reloadData();
}

void PassengerFormViewController::rememberLabel(int row) {
    tempRow_ = row;
    // Cleared first, so that a row without a cell can't leave the label of an earlier chooser
    // behind to receive the new answer.
    tempObj_.reset();
    if (!internationalTableView_) return;
    if (auto cell = internationalTableView_->cellForRow(ui::IndexPath{0, row}))
        tempObj_ = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(valueLabelTag(row)));
}

void PassengerFormViewController::showInLabel(const std::string& text) {
    // The label is held weakly, because cells are rebuilt on reload and may be gone by the time
    // the answer comes.
    if (auto label = tempObj_.lock()) label->setText(text);
    // The rows are laid out afresh from the record, so a row made again shows the choice too.
    reload();
}

// ---- table

int PassengerFormViewController::numberOfSections(ui::TableView&) { return sectionCount(); }

// With two insurance rows, one check-in row and one baggage row the middle section has 1 + 2 + 1 +
// 1 = 5 rows. When there are just two sections, section 1 holds the confirm button and has one
// row.
int PassengerFormViewController::numberOfRows(ui::TableView&, int section) {
    if (section == 0) return static_cast<int>(dataSource_.size());
    // The middle section of three holds this passenger's product rows after a blank one.
    if (section == 1 && sectionCount() == 3)
        return 1 + static_cast<int>(safetyArray.size() + checkInArray.size() + overBaggageArray.size());
    return 1;
}

double PassengerFormViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.section == 0) return 44;
    // Checked before the product rows, since section 1 is the last one when there are no products.
    // The 38-point button placed at 29 ends at 67, which leaves 30 points below it.
    if (ip.section == sectionCount() - 1) return 97;
    return ip.row == 0 ? 49 : 44;
}

// Builds a fresh cell on each call instead of reusing one. The confirm section is tested first
// because its index depends on sectionCount: it is 1 without a product section and 2 with one.
std::shared_ptr<ui::TableViewCell> PassengerFormViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clear());
    auto content = cell->contentView();
    const double width = view()->bounds().size.width;
    if (ip.section == sectionCount() - 1) {
        auto confirm = std::make_shared<ui::Button>(ui::Rect(15, 29, 290, 38));
        confirm->setTitle(localized("trip_flights_controller_normal_order_DomesticVC_010016", "确  定"));
        confirm->setTitleColor(ui::Color::white());
        confirm->titleLabel()->setFont(ui::Font::boldSystem(18));
        confirm->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
        confirm->layer().setCornerRadius(3);
        confirm->addAction(ui::TouchUpInside,
                           ifAlive(selfAs<PassengerFormViewController>(), &PassengerFormViewController::confirmBtnClick));
        content->addSubview(confirm);
        return cell;
    }
    if (ip.section == 1) {
        // Row 0 is the blank row, so it passes -1 and productRow adds nothing; row 1 is the first
        // product.
        productRow(*content, ip.row - 1);
        return cell;
    }
    if (ip.section != 0 || ip.row >= static_cast<int>(dataSource_.size())) return cell;
    const Row& row = dataSource_[static_cast<std::size_t>(ip.row)];
    const bool locked = fieldsLocked();
    if (row.isButton) {
        auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, width, 44));
        button->setExclusiveTouch(true);
        button->addSubview(passengerFormLabel(ui::Rect(15, 11, 100, 21), row.title));
        auto value = passengerFormLabel(ui::Rect(116, 11, 170, 21), row.value);
        // rememberLabel looks the label up by this tag, so both must use valueLabelTag with the
        // same row.
        value->setTag(valueLabelTag(ip.row));
        button->addSubview(value);
        // Copied out of the row, because dataSource_ is refilled by later layouts while the button
        // may still be on screen.
        auto action = row.action;
        button->addAction(ui::TouchUpInside, [action] {
            if (action) action();
        });
        button->setEnabled(!locked);
        content->addSubview(button);
        const bool typeRow = ip.row == 0;
        // The first row loses its arrow when isActiveCabin is set. Whether the button can be
        // pressed depends on the lock alone.
        if (!(typeRow && orderInfo_->isActiveCabin)) content->addSubview(TableViewSeparatorColorView::setTableViewRightArrow(15));
    } else {
        // Both title widths end before the value column at 116: 15 + 100 = 115 on the domestic
        // form and 17 + 91 = 108 on the other.
        const ui::Rect titleFrame = isDomesticForm() ? ui::Rect(15, 11, 100, 21) : ui::Rect(17, 11, 91, 21);
        content->addSubview(passengerFormLabel(titleFrame, row.title));
        if (row.field) {
            // The same field may still sit in the cell of an earlier build, so it is taken out
            // before it joins this one.
            row.field->removeFromSuperview();
            row.field->setPlaceholder(row.placeholder);
            // A field being edited keeps its text. The row's value is from the last layout, and
            // setting it would wipe what the user is typing.
            if (!row.field->isFirstResponder()) row.field->setText(row.value);
            row.field->setEnabled(!locked);
            content->addSubview(row.field);
        }
    }
    // The last row's line runs the full width to close the section; the others are inset by 15, so
    // at width 320 they are 305 long.
    const bool last = ip.row + 1 == static_cast<int>(dataSource_.size());
    content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        ui::Rect(last ? 0 : 15, 43, width - (last ? 0 : 15), 1)));
    return cell;
}

// ---- product rows

std::shared_ptr<ui::View> PassengerFormViewController::productRow(ui::View& content, int k) {
    if (k < 0) return nullptr;
    auto self = selfAs<PassengerFormViewController>();
    const ui::Rect frame(0, 0, 320, ProductRowView::kRowHeight);
    const auto placed = [&content](const std::shared_ptr<ui::View>& row) {
        row->setBackgroundColor(ui::Color::rgb(241, 250, 255));
        content.addSubview(row);
    };
    const auto nInsurance = static_cast<int>(safetyArray.size()), nCheckIn = static_cast<int>(checkInArray.size());
    // Each row view is placed before it is set up: its parts join it once it is owned.
    if (k < nInsurance) {
        const auto& model = safetyArray[static_cast<std::size_t>(k)];
        auto v = std::make_shared<InsuranceView>(frame);
        placed(v);
        v->show(model, self, self, 1, k);
        return v;
    }
    k -= nInsurance;
    if (k < nCheckIn) {
        const auto& model = checkInArray[static_cast<std::size_t>(k)];
        auto v = std::make_shared<CheckInView>(frame);
        placed(v);
        v->show(model, self, self, 1, k);
        return v;
    }
    k -= nCheckIn;
    if (k >= static_cast<int>(overBaggageArray.size())) return nullptr;
    const auto& model = overBaggageArray[static_cast<std::size_t>(k)];
    auto v = std::make_shared<OverBaggageView>(frame);
    placed(v);
    // The fifth argument is the table row, counting the blank one: 1 + 2 + 1 + 0 = 4 for the first
    // baggage row after two insurances and one check-in. The last is the position within
    // overBaggageArray.
    v->show(model, self, self, 1, 1 + nInsurance + nCheckIn + k, k);
    return v;
}

void PassengerFormViewController::changeInsuranceSwitch(const InsuranceSwitchChange& change) {
    // The row is an index into safetyArray, not a table row. A change outside the array or without
    // a product is dropped.
    if (change.row < 0 || change.row >= static_cast<int>(safetyArray.size()) || !change.insurance) return;
    // The choice is kept in the product, where buyInsurance picks it up on confirmation; the
    // record isn't involved.
    change.insurance->hadBuy = change.hasBuy;
    safetyArray[static_cast<std::size_t>(change.row)] = change.insurance;
}

void PassengerFormViewController::changeCheckInSwitch(const CheckInSwitchChange& change) {
    // Same rule as for insurance, with the row counted within checkInArray.
    if (change.row < 0 || change.row >= static_cast<int>(checkInArray.size()) || !change.checkIn) return;
    change.checkIn->hadBuy = change.hasBuy;
    checkInArray[static_cast<std::size_t>(change.row)] = change.checkIn;
}

// Works out which leg the pressed row belongs to and opens that leg's choices. The click and the
// leg flag are kept, because overBaggageChosen needs both when the sheet answers.
void PassengerFormViewController::clickOverBaggageBtn(const OverBaggageButtonClick& click) {
    hideKeyboard();
    if (overBaggageArray.empty()) return;
    overBaggageArgDic_ = click;
    std::shared_ptr<OverBaggageFee> current;
    // A nonzero tag means the second row if there are two. Otherwise the first row is used and its
    // own route decides: a single row with overBaggageRoute 1 opens the second leg's list.
    if (click.tag != 0 && overBaggageArray.size() > 1) {
        current = overBaggageArray[1];
        buySecondOverBaggage_ = true;
    } else {
        current = overBaggageArray[0];
        buySecondOverBaggage_ = current && current->overBaggageRoute == 1;
    }
    buyFirstOverBaggage_ = !buySecondOverBaggage_;
    const auto legRecords =
        buySecondOverBaggage_ ? orderInfo_->getSecondOverBaggageArray() : orderInfo_->getFirstOverBaggageArray();
    const auto at = std::find(legRecords.begin(), legRecords.end(), current);
    showTypeSheet(kOverBaggageSheetTag, "逾重行李",
                  buySecondOverBaggage_ ? orderInfo_->getSecondOverBaggageChooseArray()
                                        : orderInfo_->getFirstOverBaggageChooseArray(),
                  at == legRecords.end() ? 0 : static_cast<int>(at - legRecords.begin()));
}

// The sheet showed the leg's choose array, while the row is looked up here in the leg's record
// array, so the two must list the same entries in the same order.
void PassengerFormViewController::overBaggageChosen(int row) {
    const auto legRecords =
        buySecondOverBaggage_ ? orderInfo_->getSecondOverBaggageArray() : orderInfo_->getFirstOverBaggageArray();
    if (row < 0 || row >= static_cast<int>(legRecords.size()) || overBaggageArray.empty()) return;
    auto chosen = legRecords[static_cast<std::size_t>(row)];
    // The choice keeps its leg, so that copying it to the passenger finds the right one.
    chosen->overBaggageRoute = buySecondOverBaggage_ ? 1 : 0;
    // With two rows the second leg has slot 1. A lone row is in slot 0 whichever leg it belongs
    // to, so a second-leg choice replaces it there.
    if (buySecondOverBaggage_ && overBaggageArray.size() == 2) overBaggageArray[1] = chosen;
    else overBaggageArray[0] = chosen;
    // Updates the pressed button directly, so the table needs no reload.
    if (overBaggageArgDic_ && overBaggageArgDic_->overBaggageFeeBtn)
        OverBaggageView::showChoice(*overBaggageArgDic_->overBaggageFeeBtn, *chosen);
}

void PassengerFormViewController::richTextLabelClickLink(RichTextLabel&, const std::string& url) {
    hideKeyboard();
    auto web = std::make_shared<CommonWebViewController>("CommonWebViewController");
    web->setUrlString(url);
    if (auto nav = navigationController()) nav->push(web, true);
}

// ---- sheets

void PassengerFormViewController::showTypeSheet(int tag, const std::string& title, const std::vector<std::string>& names,
                                                int selectedLine) {
    // Filled before the picker is made, because the picker's row count and titles are read from
    // this list.
    pickerViewDataSource_ = names;
    auto self = selfAs<PassengerFormViewController>();
    typeSheet_ = std::make_shared<ZQActionSheet>(title, self, true, false);
    typeSheet_->setTag(tag);
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, ZQActionSheet::kHeaderHeight, 320, 216));
    picker->setDataSource(self);
    picker->setDelegate(self);
    typeSheet_->addContentView(picker);
    typeSheet_->showInView(view());
    picker->selectRow(std::clamp(selectedLine, 0, std::max(0, static_cast<int>(names.size()) - 1)), 0, false);
}

std::shared_ptr<ui::View> PassengerFormViewController::viewForRow(ui::PickerView& p, int row, int component,
                                                                  std::shared_ptr<ui::View>) {
    // The domestic form's passenger types are drawn as labels; the other wheels show their titles.
    if (!isDomesticForm() || !typeSheet_ || typeSheet_->tag() != kTypeSheetTag) return nullptr;
    return ZQActionSheet::pickerRowLabel(titleForRow(p, row, component));
}

int PassengerFormViewController::numberOfRows(ui::PickerView&, int) {
    return static_cast<int>(pickerViewDataSource_.size());
}

// An index outside the current list gives an empty title instead of reading past its end.
std::string PassengerFormViewController::titleForRow(ui::PickerView&, int row, int) {
    return row >= 0 && row < static_cast<int>(pickerViewDataSource_.size())
               ? pickerViewDataSource_[static_cast<std::size_t>(row)]
               : std::string();
}

// Choosing a line closes the sheet at once; there is no confirm step. The tag then decides which
// handler gets the row, and tags other than gender and baggage go to typeChosen.
void PassengerFormViewController::didSelectRow(ui::PickerView&, int row, int) {
    if (!typeSheet_ || row < 0 || row >= static_cast<int>(pickerViewDataSource_.size())) return;
    auto sheet = typeSheet_;
    // Released before the handler runs, so a further selection from the same wheel is ignored and
    // a handler may open a new sheet. The local pointer keeps this one alive until its tag has
    // been read.
    typeSheet_.reset();
    sheet->hideMe();
    if (sheet->tag() == kGenderSheetTag) genderChosen(row);
    else if (sheet->tag() == kOverBaggageSheetTag) overBaggageChosen(row);
    else typeChosen(row);
}

// Shared by the date rows. The picker is passed in and remembered in activeDatePicker_, from which
// actionSheet reads the result, so a new sheet replaces the one waiting for an answer.
void PassengerFormViewController::showDateSheet(int tag, const std::string& title,
                                                const std::shared_ptr<ui::DatePicker>& picker,
                                                foundation::WallTime earliest, foundation::WallTime latest,
                                                const std::optional<std::string>& current, int labelRow) {
    hideKeyboard();
    dateSheet_ = std::make_shared<ZQActionSheet>(title, selfAs<PassengerFormViewController>(), true, true);
    dateSheet_->setTag(tag);
    activeDatePicker_ = picker;
    picker->setMinimumDate(earliest);
    picker->setMaximumDate(latest);
    // The stored date is brought to the format being parsed. If it is missing or can't be parsed,
    // the picker keeps the date it already had.
    if (auto date = StringUtil::formatterStringToDate(passengerFormDate(current), "yyyy-MM-dd")) picker->setDate(*date);
    dateSheet_->addContentView(picker);
    rememberLabel(labelRow);
    dateSheet_->showInView(view());
}

void PassengerFormViewController::birthdayButtonClick() {
    // The same bounds for every passenger type; the booking rules judge the age.
    const auto now = foundation::Clock::current().wallNow();
    showDateSheet(kBirthdaySheetTag, localized("trip_custCenter_changPersonalInformation_01009", "出生日期"),
                  birthdayDataPicker_, DateUtil::getDateSinceTodayByYear(70), now, frequentFlyer->birthdate,
                  birthdayRow());
}

void PassengerFormViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // Only button 1 of the current date sheet confirms; other buttons and other sheets leave the
    // record alone.
    if (&sheet != dateSheet_.get() || buttonIndex != 1) return;
    if (!activeDatePicker_) return;
    const int tag = sheet.tag();
    const auto picked = activeDatePicker_->date();
    const std::string date = StringUtil::formatterDateToString(picked, "yyyy-MM-dd");
    // The birth date is stored here; other date sheets rely on dateConfirmed. Both happen before
    // showInLabel, whose reload would otherwise show the old value.
    if (tag == kBirthdaySheetTag) frequentFlyer->birthdate = date;
    dateConfirmed(tag, date);
    showInLabel(date);
}

// ---- text fields

void PassengerFormViewController::hideKeyboard() {
    // Asking for the view would load it, so an unloaded one is left alone.
    if (isViewLoaded()) view()->endEditing(true);
    if (keyBoardDownBtn()) keyBoardDownBtn()->setHidden(true);
}

// The subclass prepares the field first, then the base class decides whether editing may begin.
bool PassengerFormViewController::shouldBeginEditing(ui::TextField& field) {
    prepareField(field);
    return MyNavigationViewController::shouldBeginEditing(field);
}

void PassengerFormViewController::didEndEditing(ui::TextField& field) {
    // Stored as typed, blanks included: the rules judge it.
    storeField(field);
    // Refreshes the stored rows without reloading the table, so the cells and the field that may
    // be edited next stay in place.
    initLayout();
}

// ---- confirmation

void PassengerFormViewController::buyInsurance(Passenger& passenger) {
    // The insurance flags are negative: true means not taken. With no insurance offered, both legs
    // are marked cancelled.
    if (safetyArray.empty()) {
        passenger.isCancelFirstInsurance = true;
        passenger.isCancelSecondInsurance = true;
        return;
    }
    // Each row is the insurance of its own leg, also when only the return leg offers one.
    InsuranceProduct::keepChoices(passenger, safetyArray);
}

void PassengerFormViewController::buyCheckIn(Passenger& passenger) {
    // These flags are positive, unlike the insurance ones, so no offer means false for both legs.
    if (checkInArray.empty()) {
        passenger.isBuyFirstCheckIn = false;
        passenger.isBuySecondCheckIn = false;
        return;
    }
    CheckInProduct::keepChoices(passenger, checkInArray);
}

void PassengerFormViewController::buyOverBaggage(Passenger& passenger) {
    // Here a leg without baggage is an empty value rather than a flag, so both are reset.
    if (overBaggageArray.empty()) {
        passenger.buyFirstOverBaggage.reset();
        passenger.buySecondOverBaggage.reset();
        return;
    }
    OverBaggageProduct::keepChoices(passenger, overBaggageArray);
}

// Checks first, then the booking, then the saved passengers on the device, then closing. A broken
// rule arrives as an exception and skips the rest, and its what() text is shown to the user as it
// is.
void PassengerFormViewController::confirmBtnClick() {
    // Ends the running edit, so that the last typed text reaches the record through didEndEditing
    // before the passenger is built from it.
    hideKeyboard();
    try {
        auto passenger = Passenger::initWithFrequentFlyer(*frequentFlyer);
        checkRules(*passenger);
        if (StringUtil::isEmpty(frequentFlyer->tel.value_or(""))) {
            Notify::showAlertDialog({}, localized("trip_flights_controller_normal_order_WrongString_01002",
                                                  "请输入您的联系电话！"));
            return;
        }
        auto cache = FrequentFlyerCache::getInstance();
        // The booking takes the passenger whether or not the device's file does; a refused
        // file is said once the form has closed.
        bool kept = true;
        if (isModifyAction) {
            // A refused change ends here, with the form still open and the saved passengers
            // untouched.
            if (!orderInfo_->modifyPassenger(passengerModifyIndex, passenger)) return;
            // The product choices go onto the passenger held by the order at this index, so they
            // are copied after modifyPassenger has accepted the change.
            auto& edited = *(*orderInfo_->firstPassengers)[static_cast<std::size_t>(passengerModifyIndex)];
            buyInsurance(edited);
            buyCheckIn(edited);
            buyOverBaggage(edited);
            // A passenger never saved on this device (or saved under other data) is added to
            // the saved passengers instead of blocking the edit.
            kept = frequentFlyerModifyIndex_ >= 0 ? cache->modifyFrequentFlyer(*frequentFlyer, frequentFlyerModifyIndex_)
                                                  : cache->insertFrequentFlyer(*frequentFlyer);
        } else {
            // A new passenger gets its products before joining the order, so addPassenger receives
            // it complete.
            buyInsurance(*passenger);
            buyCheckIn(*passenger);
            buyOverBaggage(*passenger);
            orderInfo_->addPassenger(passenger, nullptr);
            kept = cache->insertFrequentFlyer(*frequentFlyer);
            // The opener is held weakly; if it is gone, the passenger is still booked and nobody
            // is told.
            if (auto d = callBackDelegate_.lock()) d->addNewPassengerCallBack(*frequentFlyer);
        }
        if (auto nav = navigationController()) nav->pop(true);
        if (!kept) Notify::showAlertDialog({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试"));
    } catch (const std::exception& e) {
        auto alert = std::make_shared<ui::AlertView>(
            localized("trip_flights_controller_normal_order_WrongString_01001", "提示"), e.what(),
            std::weak_ptr<ui::AlertViewDelegate>{}, localized("trip_common_util_notify_003", "确定"));
        alert->show();
    }
}
