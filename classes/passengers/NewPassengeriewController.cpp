/*
 * Runs the form that adds, changes or deletes one saved passenger, with five rows for a domestic
 * one and ten for an international one. Each row's cell is built once and kept by row number, and
 * its text field holds the row's value: pickers, sheets and readForm all reach it by that number.
 * A save runs through readForm, fresh keys, sendSave and saveAnswered, and then reloads the list
 * to see whether the passenger needs proof documents. isInteratiional, isAdd, dataDic and the type
 * and country lists must be set before the view loads, since the form is built then.
 */
#include "classes/passengers/NewPassengeriewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/screens/FunctionListController.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/NumberPadButton.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/passengers/NewPassengerName.h"
#include "classes/passengers/PassengerService.h"
#include "classes/passengers/PassengerTypeList.h"
#include "classes/passengers/PassengerViewController.h"
#include "classes/passengers/proof/MaterialCertificatesVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

std::string editorAlertTitle() { return localized("trip_custCenter_password_01000", "提示"); }
std::string editorOk() { return localized("trip_taxi_controller_OrderDetials_04011", "确定"); }

// Names keep the list's order, because a new passenger's form starts with the first one. Anything
// but an array gives no names, and that row then starts empty.
std::vector<std::string> editorNames(const json& list, const char* key) {
    std::vector<std::string> names;
    if (list.is_array())
        for (const auto& e : list) names.push_back(stringValue(field(e, key)));
    return names;
}

// A text that is not an eight-digit calendar date shows as an empty row, which readForm refuses
// until a date is picked. "19851203" shows as "1985-12-03".
std::string editorDate(const NewPassengerModel::Text& yyyymmdd) {
    if (!yyyymmdd || yyyymmdd->empty()) return {};
    return NewPassengerModel::dateReplaceString(yyyymmdd).value_or(std::string());
}

// Counts characters, not bytes, and tests length alone. An identity card number of 17 characters
// is wrong; the same number under another document type passes.
bool editorIdentityCardWrong(const std::string& typeName, const std::string& number) {
    const auto length = utf8Characters(number).size();
    return typeName == localized("trip_custCenter_changPersonalInformation_01006", "身份证") && length != 15 &&
           length != 18;
}
} // namespace

NewPassengeriewController::NewPassengeriewController() : MyNavigationViewController("NewPassengeriewController") {}

std::vector<std::string> NewPassengeriewController::titles() const {
    auto names = NewPassengerName::sharedInstance();
    return isInteratiional ? names->InternationalList() : names->DomesticList();
}

// The edited passenger's values, one per row.
std::vector<std::string> NewPassengeriewController::editedValues() const {
    // With no passenger to edit, each row still gets an empty text, so buildForm can index the
    // result by row.
    if (!dataDic) return std::vector<std::string>(rowCount());
    const NewPassengerModel& m = *dataDic;
    // Turns a stored type id into the name the row shows. The last matching entry wins, and an
    // unknown id gives an empty text.
    auto typeName = [](const NewPassengerModel::Text& id, const json& list) {
        std::string name;
        if (id && list.is_array())
            for (const auto& e : list)
                if (stringValue(field(e, "cardTypeId")) == *id) name = stringValue(field(e, "cardTypeName"));
        return name;
    };
    if (!isInteratiional)
        return {m.nameCN.value_or(""), typeName(m.cardType1, cardTypeArray), m.cardNo1.value_or(""),
                editorDate(m.birthdate), m.tel.value_or("")};
    const json countries = PassengerTypeList::shareTance()->countries();
    auto country = [&](const NewPassengerModel::Text& code) {
        return NewPassengerModel::getCountryNameFromCountryCode(code, countries).value_or("");
    };
    // The order is that of InternationalList. genderArray_ must be filled before this runs, and a
    // gender other than "1", or none, shows as the second entry.
    return {m.familyNameEN.value_or(""),
            m.personalNameEN.value_or(""),
            m.gender == "1" ? genderArray_[0] : genderArray_[1],
            editorDate(m.birthdate),
            country(m.countryOfIssue2),
            typeName(m.cardType2, cardTypeArray1),
            m.cardNo2.value_or(""),
            editorDate(m.passportExpireDate2),
            country(m.nationality),
            m.tel.value_or("")};
}

// True when an existing passenger is marked old and the interface is in Simplified Chinese; the
// form is then read-only. A true answer also means tempNewPass is set, which viewDidLoad relies on
// when it reads the audit status.
bool NewPassengeriewController::isOldMode() const {
    return !isAdd && tempNewPass && tempNewPass->isOld == "1" && InternationalUtil::userLanguage() == "zh-Hans";
}

void NewPassengeriewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    for (const char* url : {"tovane3g/remote/wr/act.wr?action=movieStar", PassengerRequest::kInsertPath,
                            PassengerRequest::kModifyPath, PassengerRequest::kDeletePath})
        addCancalHttpArrWithURLString(url, std::nullopt);
    auto self = selfAs<NewPassengeriewController>();
    const bool tall = ui::Screen::bounds().size.height >= 568;

    // At 45 points a row the domestic table is 5 × 45 = 225 high and fits above the save button,
    // so it need not scroll. Ten rows would take 450, so the international table is held at 360
    // and scrolls.
    listTableView_ = std::make_shared<ui::TableView>(
        isInteratiional ? ui::Rect(0, 0, 320, 360) : ui::Rect(0, 0, 320, 45.0 * rowCount()));
    listTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    listTableView_->setScrollEnabled(isInteratiional);
    saveButton_ = std::make_shared<ui::Button>();
    nextButton_ = std::make_shared<ui::Button>();
    saveButton_->setTitle(localized("trip_frequentFlyer_controller_030011", "保存"));
    nextButton_->setTitle(localized("trip_custCenter_NewPassengeriewController_01000", "提供材料证明"));
    for (const auto& b : {saveButton_, nextButton_}) {
        b->layer().setCornerRadius(3);
        b->setClipsToBounds(true);
        b->setExclusiveTouch(true);
    }
    saveButton_->addAction(ui::TouchUpInside, ifAlive(self, &NewPassengeriewController::saveData));
    nextButton_->addAction(ui::TouchUpInside, ifAlive(self, &NewPassengeriewController::uploadCertificationClick));

    ui::Rect saveFrame = isInteratiional ? ui::Rect(10, 365, 300, 40) : ui::Rect(10, 280, 300, 40);
    if (!isAdd) {
        saveFrame = isInteratiional ? ui::Rect(10, tall ? 380 : 370, 300, 40) : ui::Rect(10, tall ? 260 : 240, 300, 40);
        rButton_ = std::make_shared<ui::Button>(
            ui::Rect(0, 0, InternationalUtil::userLanguageforHttp() == "zh_CN" ? 40 : 50, 30));
        rButton_->setTitle(localized("trip_bespeak_controller_02008", "删除"));
        rButton_->setTitleColor(ui::Color::white());
        rButton_->titleLabel()->setFont(ui::Font::system(16));
        rButton_->addAction(ui::TouchUpInside, ifAlive(self, &NewPassengeriewController::toDelegatePassenger));
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(rButton_));
        setTitle(isInteratiional ? dataDic.value_or(NewPassengerModel{}).personalNameEN.value_or("")
                                 : dataDic.value_or(NewPassengerModel{}).nameCN.value_or(""));
    }
    // Both buttons occupy the same place, so at most one may be visible. The save button is the
    // one shown unless the old-passenger step below swaps or hides it.
    saveButton_->setFrame(saveFrame);
    nextButton_->setFrame(saveFrame);
    nextButton_->setHidden(true);
    if (!isInteratiional) {
        // A tap beside the domestic form closes the keyboard; the form and buttons lie above.
        keyboardCover_ = std::make_shared<ui::Button>(view()->bounds());
        keyboardCover_->setBackgroundColor(ui::Color::clear());
        keyboardCover_->setAccessibilityIdentifier("keyboardCover");
        keyboardCover_->addAction(ui::TouchUpInside, ifAlive(self, &NewPassengeriewController::keyBoardResign));
        view()->addSubview(keyboardCover_);
    }
    view()->addSubview(listTableView_);
    view()->addSubview(saveButton_);
    view()->addSubview(nextButton_);

    // These lists must be filled before buildForm: editedValues and buildRow index genderArray_
    // directly, and the rows of a new passenger take their first texts from the name lists.
    genderArray_ = {localized("trip_frequentFlyer_controller_030012", "男"),
                    localized("trip_frequentFlyer_controller_030013", "女")};
    cartNameArray1_ = editorNames(cardTypeArray, "cardTypeName");
    cartNameArray2_ = editorNames(cardTypeArray1, "cardTypeName");
    cityArray_ = editorNames(cityListArray, "nameEN");
    earliestDataPicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    mainDatePicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    for (const auto& p : {earliestDataPicker_, mainDatePicker_}) {
        p->setMode(ui::DatePickerMode::Date);
        p->setLocale(InternationalUtil::getCurrLocale());
    }
    buildForm();
    // The table gets its data source after the cells exist, because cellForRow looks rows up with
    // at(), which throws for a row that has not been built.
    listTableView_->setDataSource(self);
    listTableView_->setDelegate(self);

    // An old passenger cannot be saved from here. Audit status "-1" puts the proof button in the
    // save button's place; with another status no button is left, and the table takes the view's
    // height less 74, for example 406 of 480.
    if (isOldMode()) {
        saveButton_->setHidden(true);
        if (tempNewPass->auditStatus == "-1") {
            nextButton_->setHidden(false);
        } else {
            const auto b = view()->bounds().size;
            listTableView_->setFrame(ui::Rect(0, 0, b.width, b.height - 74));
        }
    }
    // Until a save is tried, going back leaves the list as it was.
    isRefreshPopViewController_ = false;
}

// All cells are made up front and kept rather than reused, so a row that has scrolled out of sight
// keeps its text and readForm can read it.
void NewPassengeriewController::buildForm() {
    const auto values = editedValues();
    for (int row = 0; row < rowCount(); ++row) tempReuseDict_[row] = buildRow(row, values);
}

std::shared_ptr<NewPassengerCell> NewPassengeriewController::buildRow(int row, const std::vector<std::string>& values) {
    auto cell = NewPassengerCell::create();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // An indented line under each row, a full one under the last.
    const bool last = row + 1 == rowCount();
    for (const auto& [tag, frame] : {std::pair{12, ui::Rect(15, 43, 305, 0.5)}, std::pair{15, ui::Rect(0, 42, 320, 0.5)}}) {
        auto line = std::make_shared<ui::View>(frame);
        line->setTag(tag);
        line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
        // Both lines are made for each row and one is hidden. On the last row tag 15 gives true !=
        // true, so it shows, and tag 12 gives false != true, so it is hidden; on the other rows it
        // is the reverse.
        line->setHidden((tag == 15) != last);
        cell->contentView()->addSubview(line);
    }
    auto& field = *cell->numberText;
    field.setDelegate(selfAs<NewPassengeriewController>());
    cell->titleLabel->setText(titles()[static_cast<std::size_t>(row)]);
    // The tag tells the field callbacks both form and row: 102 is the domestic document number,
    // 206 the international one. didBeginEditing and shouldReturn compare against these numbers.
    field.setTag((isInteratiional ? 200 : 100) + row);
    const auto codes = isInteratiional ? NewPassengerModel::getGuoWaiKeyType() : NewPassengerModel::getGuoNeiKeyType();
    Keyboard::setTextField(field, codes[static_cast<std::size_t>(row)]);
    // Picked rows take no typing: with interaction off in the field, a tap selects the table row
    // instead, and didSelectRow opens the picker or sheet. A row listed here therefore needs a
    // case there.
    const bool picked = isInteratiional ? (row == 2 || row == 3 || row == 4 || row == 5 || row == 7 || row == 8)
                                        : (row == 1 || row == 3);
    cell->arrowImage->setHidden(!picked);
    field.setUserInteractionEnabled(!picked);
    if (!picked) field.setClearButtonMode(ui::TextFieldViewMode::WhileEditing);

    const std::string birthHint = localized("trip_custCenter_changPersonalInformation_01010", "请选择您的出生日期");
    const std::string numberHint = localized("trip_custCenter_changPersonalInformation_01008", "请输入您的证件号码");
    const std::string phoneHint = localized("trip_bespeak_controller_02006", "请输入手机号码");
    // One hint per row, in row order and indexed without a check. The empty ones belong to rows
    // that start with a default when a passenger is added.
    std::vector<std::string> hints =
        isInteratiional
            ? std::vector<std::string>{localized("trip_frequentFlyer_controller_030018", "请输入证件上的姓"),
                                       localized("trip_frequentFlyer_controller_030019", "请输入证件上的名"),
                                       "", birthHint, "", "", numberHint,
                                       localized("trip_flights_controller_normal_order_InternationalVC_010024",
                                                 "请选择你的证件有效期"),
                                       "", phoneHint}
            : std::vector<std::string>{localized("trip_custCenter_register_01004", "请输入您的姓名"), "", numberHint,
                                       birthHint, phoneHint};
    field.setPlaceholder(hints[static_cast<std::size_t>(row)]);
    // A new passenger starts with the first document type, gender and countries. The date rows get
    // no default, so readForm holds the save back until dates have been picked.
    if (isAdd) {
        auto first = [](const std::vector<std::string>& names) { return names.empty() ? std::string() : names[0]; };
        if (!isInteratiional && row == 1) field.setText(first(cartNameArray1_));
        if (isInteratiional && row == 2) field.setText(genderArray_[0]);
        if (isInteratiional && (row == 4 || row == 8)) field.setText(first(cityArray_));
        if (isInteratiional && row == 5) field.setText(first(cartNameArray2_));
    } else {
        field.setText(values[static_cast<std::size_t>(row)]);
        if (isOldMode()) field.setUserInteractionEnabled(false);
    }
    return cell;
}

int NewPassengeriewController::numberOfRows(ui::TableView&, int) { return rowCount(); }

std::shared_ptr<ui::TableViewCell> NewPassengeriewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    return tempReuseDict_.at(ip.row);
}

// Null for a row that has not been built; rowText then answers an empty text and the callbacks
// skip the write.
std::shared_ptr<ui::TextField> NewPassengeriewController::fieldOfRow(int row) const {
    auto it = tempReuseDict_.find(row);
    return it == tempReuseDict_.end() ? nullptr : it->second->numberText;
}

std::string NewPassengeriewController::rowText(int row) const {
    auto f = fieldOfRow(row);
    return f ? f->text() : std::string();
}

void NewPassengeriewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // Kept for later: the sheets' callbacks do not say which row opened them, so the chosen gender
    // or date is written to this row.
    textTag_ = ip.row;
    view()->endEditing(true);
    // Closing the keyboard also brings a lifted form back down before a picker or sheet appears.
    keyBoardResign();
    if (isOldMode()) {
        if (isInteratiional || ip.row == 1 || ip.row == 3) {
            if (auto f = fieldOfRow(ip.row)) f->setUserInteractionEnabled(false);
            saveButton_->setHidden(true);
        }
        return;
    }
    if (isInteratiional) {
        switch (ip.row) {
        case 2: {
            // The gender sheet and the date sheets share one actionSheet callback. This flag keeps
            // a button of the gender sheet from writing a date into the gender row.
            isGneder_ = true;
            genterSheet_ = std::make_shared<ZQActionSheet>(
                localized("trip_frequentFlyer_controller_030017", "选择性别"), selfAs<NewPassengeriewController>(), true,
                false);
            auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 10, 320, 216));
            picker->setShowsSelectionIndicator(true);
            picker->setDataSource(selfAs<NewPassengeriewController>());
            picker->setDelegate(selfAs<NewPassengeriewController>());
            genterSheet_->addContentView(picker);
            // Starts the wheel at the row's present gender; any text but the first entry selects
            // the second.
            picker->selectRow(rowText(2) == genderArray_[0] ? 0 : 1, 0, true);
            genterSheet_->showInView(view());
            break;
        }
        case 3: openDateSheet(true); break;
        case 4:
        case 8: openListPicker(ip.row, true); break;
        case 5: openListPicker(ip.row, false); break;
        case 7:
            openDateSheet(false);
            // The expiry sheet covers the lower rows: the number above it stays in sight.
            listTableView_->scrollToRow({0, 6}, ui::TableViewScrollPosition::Bottom, false);
            break;
        default: break;
        }
        return;
    }
    if (ip.row == 1) openListPicker(1, false);
    if (ip.row == 3) openDateSheet(true);
}

// The row number goes along as tableIndex, because two rows of the international form pick from
// the same country list and textFromeIndex needs to know which one to fill. Countries are shown in
// sections made by the model's pinyin index; document types stay a flat list from the form's own
// kind.
void NewPassengeriewController::openListPicker(int row, bool countries) {
    auto picker = std::make_shared<FunctionListController>();
    picker->delegate = selfAs<NewPassengeriewController>();
    picker->tableIndex = row;
    picker->nameStr = rowText(row);
    if (countries) {
        picker->setTitle(localized("trip_frequentFlyer_controller_030016", "选择国家"));
        picker->listArray = cityArray_;
        picker->isCountry = true;
        picker->grouping = [](const std::vector<std::string>& names) {
            return NewPassengerModel().returnPassengerCityListFromDic(names);
        };
    } else {
        picker->setTitle(localized("trip_frequentFlyer_controller_030015", "选择证件类型"));
        picker->listArray = isInteratiional ? cartNameArray2_ : cartNameArray1_;
    }
    if (auto nav = navigationController()) nav->push(picker, true);
}

void NewPassengeriewController::textFromeIndex(const std::string& text, int tableIndex) {
    if (auto f = fieldOfRow(tableIndex)) f->setText(text);
}

// Records which of the two pickers is on show, since actionSheet reads the date from the one
// isBirsDay_ names. Birth dates run from 1925-01-01 to the present moment and expiry dates start
// at it, so a future birth or a past expiry cannot be picked. The limits are set afresh at each
// opening because the present moves on.
void NewPassengeriewController::openDateSheet(bool birthDay) {
    isGneder_ = false;
    isBirsDay_ = birthDay;
    earliestDataSheet_ = std::make_shared<ZQActionSheet>(localized("trip_frequentFlyer_controller_030014", "选择日期"),
                                                         selfAs<NewPassengeriewController>(), true, true);
    const auto now = foundation::Clock::current().wallNow();
    if (birthDay) {
        earliestDataPicker_->setMinimumDate(StringUtil::formatterStringToDate("1925-01-01", "yyyy-MM-dd"));
        earliestDataPicker_->setMaximumDate(now);
        earliestDataSheet_->addContentView(earliestDataPicker_);
    } else {
        mainDatePicker_->setMinimumDate(now);
        mainDatePicker_->setMaximumDate(StringUtil::addDateByNsdate(StringUtil::addDateByNsdate(now, 18250), 18250));
        earliestDataSheet_->addContentView(mainDatePicker_);
    }
    earliestDataSheet_->showInView(view());
}

std::string NewPassengeriewController::titleForRow(ui::PickerView&, int row, int) {
    return row >= 0 && row < static_cast<int>(genderArray_.size()) ? genderArray_[static_cast<std::size_t>(row)] : "";
}

// The gender is written as soon as the wheel reports a row, so the sheet's buttons have nothing
// left to commit. Rows outside the list are ignored.
void NewPassengeriewController::didSelectRow(ui::PickerView&, int row, int) {
    if (row >= 0 && row < static_cast<int>(genderArray_.size()))
        if (auto f = fieldOfRow(textTag_)) f->setText(genderArray_[static_cast<std::size_t>(row)]);
    if (genterSheet_) genterSheet_->done();
}

void NewPassengeriewController::actionSheet(ZQActionSheet&, int buttonIndex) {
    // Button 1 commits the date; any other leaves the row's text alone. The text has the same form
    // as editorDate gives, so picked and stored dates look alike.
    if (buttonIndex != 1 || isGneder_) return;
    const auto& picker = isBirsDay_ ? earliestDataPicker_ : mainDatePicker_;
    if (auto f = fieldOfRow(textTag_)) f->setText(StringUtil::formatterDateToString(picker->date(), "yyyy-MM-dd"));
}

// ---- save ----

std::optional<NewPassengerModel> NewPassengeriewController::readForm(bool forSave) {
    // Checks the rows from the top and stops at the first bad one with a single alert, answering
    // nothing; a model is made once all rows have passed. The proof path (forSave false) asks only
    // that no text is empty and skips the identity card check.
    const auto names = titles();
    for (int row = 0; row < rowCount(); ++row) {
        const std::string text = rowText(row);
        const bool empty = forSave ? StringUtil::isEmpty(text) : text.empty();
        if (empty) {
            const std::string ask = localized("trip_frequentFlyer_controller_01006", "请填写");
            // The domestic save joins prompt and title directly, giving "请填写姓名"; the international
            // form and the proof path put a space between them, as in "请填写 国籍".
            showTitledAlert(ask + (isInteratiional || !forSave ? " " : "") + names[static_cast<std::size_t>(row)]);
            return std::nullopt;
        }
        // In both forms the document type sits one row above the number: rows 5 and 6, or 1 and 2.
        // Going from the top, the type has already been found filled in when the number is checked
        // against it.
        const int numberRow = isInteratiional ? 6 : 2;
        if (forSave && row == numberRow && editorIdentityCardWrong(rowText(numberRow - 1), text)) {
            showTitledAlert(localized("trip_flights_controller_normal_order_WrongString_010021", "请输入正确的身份证"));
            return std::nullopt;
        }
    }
    NewPassengerModel m;
    // A new passenger has no id yet and sends an empty one; a change carries the id of the
    // passenger being edited.
    m.userCustId = isAdd ? std::string() : dataDic.value_or(NewPassengerModel{}).userCustId.value_or("");
    if (!isInteratiional) {
        m.nameCN = rowText(0);
        m.cardTypeName = rowText(1);
        // The row holds the name shown to the user, so the id is looked up again in the list the
        // names came from. Both must be in the same language for a match.
        m.cardType1 = NewPassengerModel::getcardTypeIdFromeCardTypeName(rowText(1), cardTypeArray);
        m.cardNo1 = rowText(2);
        m.birthdate = rowText(3);
        m.tel = rowText(4);
        return m;
    }
    const json countries = PassengerTypeList::shareTance()->countries();
    m.familyNameEN = rowText(0);
    m.personalNameEN = rowText(1);
    m.gender = NewPassengerModel::getGenderIDFromGenderName(rowText(2));
    m.birthdate = rowText(3);
    m.countryOfIssue2 = NewPassengerModel::getCountryCodeFromCountryName(rowText(4), countries);
    m.cardTypeName = rowText(5);
    m.cardType2 = NewPassengerModel::getcardTypeIdFromeCardTypeName(rowText(5), cardTypeArray1);
    m.cardNo2 = rowText(6);
    m.passportExpireDate2 = rowText(7);
    m.nationality = NewPassengerModel::getCountryCodeFromCountryName(rowText(8), countries);
    // When the shown country is not in the list, an edited passenger keeps the nationality code it
    // came with.
    if (!m.nationality && dataDic) m.nationality = dataDic->nationality;
    m.tel = rowText(9);
    return m;
}

void NewPassengeriewController::saveData() {
    // One save at a time: a second tap would add the passenger twice.
    if (saving_) return;
    view()->endEditing(true);
    // Set before the form is checked, so even a refused attempt makes the back button refresh the
    // list.
    isRefreshPopViewController_ = true;
    if (!isInteratiional && !isTallScreen()) moveBoundsTo(0);
    auto model = readForm(true);
    if (!model) return;
    // Set after the form has passed, so that a refused form can be corrected and saved again. From
    // here until saveEnded further taps are ignored.
    saving_ = true;
    ProgressIndicator::showDialWithView(view());
    if (rButton_) rButton_->setEnabled(false);
    // The form was read before the keys are asked for and travels by value, so edits made during
    // the wait do not change what is sent.
    PassengerService::withFreshKeys(
        ifAlive(selfAs<NewPassengeriewController>(),
                [model = *model](NewPassengeriewController& me, PassengerService keys) {
                    // The captured model is const inside the lambda, so the keys go into a copy.
                    // They must be in place before sendSave, which enciphers under encodeKey.
                    NewPassengerModel keyed = model;
                    keyed.encodeKey = keys.encodeKey;
                    keyed.decodeKey = keys.decodeKey;
                    me.sendSave(std::move(keyed));
                }),
        ifAlive(selfAs<NewPassengeriewController>(), [](NewPassengeriewController& me, const std::string& text) {
            me.saveEnded();
            Notify::showAlertDialog({}, text);
        }));
}

void NewPassengeriewController::sendSave(NewPassengerModel model) {
    const auto dict = isInteratiional ? model.getGuoWaiNewPassengerDic() : model.getGuoNeiNewPassengerDic();
    // The reply does not return the passenger, so a plain copy is kept: checkAnswered finds the
    // saved row with it, and the proof screen is filled from it.
    plainOfSave_ = isInteratiional ? model.getGuoWaiNewPassengerDicForNoencrypt()
                                   : model.getGuoNeiNewPassengerDicForNoencrypt();
    auto self = selfAs<NewPassengeriewController>();
    auto answered = ifAlive(self, [](NewPassengeriewController& me, const json& reply) { me.saveAnswered(reply); });
    auto failed = ifAlive(self, [](NewPassengeriewController& me, const std::string& text) {
        me.saveEnded();
        Notify::showAlertDialog({}, text);
    });
    PassengerService service;
    if (isAdd) service.getInsertUserCustWithDic(dict, answered, failed);
    else service.alertPassengerWithDic(dict, answered, failed);
}

// An empty reply or one that is not an object is reported as a network failure. "Y" goes on to the
// proof check without saveEnded, so saving_ stays set and a second tap still does nothing. Any
// other answer shows the host's own description and leaves the form open.
void NewPassengeriewController::saveAnswered(const json& reply) {
    if (!reply.is_object() || reply.empty()) {
        saveEnded();
        Notify::showAlertDialog({}, RequestResult::networkMessage());
        return;
    }
    if (stringValue(field(reply, "ifSuccess")) == "Y") return checkAfterSave();
    saveEnded();
    showTitledAlert(stringValue(field(reply, "description")));
}

// Undoes together what saveData began. An end of the save that skipped this would leave the dial
// up, the delete button off and later taps on save ignored.
void NewPassengeriewController::saveEnded() {
    saving_ = false;
    ProgressIndicator::hideDialWithView(view());
    if (rButton_) rButton_->setEnabled(true);
}

void NewPassengeriewController::checkAfterSave() {
    ProgressIndicator::showDialWithView(view());
    if (rButton_) rButton_->setEnabled(false);
    auto self = selfAs<NewPassengeriewController>();
    // By now the host has accepted the passenger, so a failure to get keys or the list is not
    // shown as a failed save: the delegate is told and the editor goes back to the list.
    auto savedAnyway = ifAlive(self, [](NewPassengeriewController& me, const std::string&) {
        me.saveEnded();
        if (auto d = me.delegate.lock()) d->toReloadView();
        me.backPrePageWithRefresh();
    });
    const std::string custType = isInteratiional ? "2" : "1";
    // The list request gets keys of its own instead of those used for the save. The customer type
    // matches the "type" sent with the request: "2" international, "1" domestic.
    PassengerService::withFreshKeys(
        ifAlive(self,
                [custType, savedAnyway](NewPassengeriewController& me, PassengerService service) {
                    service.getPassengerFromePageNO(
                        "1", custType,
                        ifAlive(me.selfAs<NewPassengeriewController>(),
                                [](NewPassengeriewController& me2, std::vector<NewPassengerModel> list) {
                                    me2.checkAnswered(list);
                                }),
                        savedAnyway);
                }),
        savedAnyway);
}

void NewPassengeriewController::checkAnswered(const std::vector<NewPassengerModel>& list) {
    // With no rows there is nothing to compare, so this ends as a plain success, without an alert.
    if (list.empty()) {
        saveEnded();
        if (auto d = delegate.lock()) d->toReloadView();
        return backPrePageWithRefresh();
    }
    // Spaces at either end do not count, and an absent value equals an empty one.
    auto same = [](const NewPassengerModel::Text& a, const json& b) {
        return StringUtil::trim(a.value_or("")) == StringUtil::trim(stringValue(b));
    };
    // These starting values mean no proof is asked for when no row matches. The loop runs on after
    // a match, so of several matching rows the last decides.
    std::string isOld = "0", auditStatus;
    for (const auto& m : list) {
        const bool match = isInteratiional
                               ? same(m.familyNameEN, plainOfSave_["familyNameEN"]) &&
                                     same(m.personalNameEN, plainOfSave_["personalNameEN"]) &&
                                     same(m.cardNo2, plainOfSave_["cardNo2"]) && same(m.cardType2, plainOfSave_["cardType2"])
                               : same(m.nameCN, plainOfSave_["nameCN"]) && same(m.cardNo1, plainOfSave_["cardNo1"]) &&
                                     same(m.cardType1, plainOfSave_["cardType1"]);
        if (!match) continue;
        isOld = m.isOld.value_or("");
        auditStatus = m.auditStatus.value_or("");
    }
    bool proof = isOld == "1" && InternationalUtil::userLanguage() == "zh-Hans";
    // A changed international passenger must also have audit status "-1". With isOld "1" and
    // status "2", a change ends in the success alert, while the same row after an add opens the
    // proof screen.
    if (!isAdd && isInteratiional) proof = proof && auditStatus == "-1";
    saveEnded();
    if (proof) return openProof(plainOfSave_, true);
    // The answer may come after another screen has covered the editor; the alert would then appear
    // there, and its button would try to go back from here.
    if (!isOnTop()) return;
    // The tag and the delegate work together: closing this alert is what tells the delegate and
    // returns to the list.
    if (isAdd) showTitledAlert(localized("trip_frequentFlyer_controller_01009", "添加成功"), kAddedAlertTag, true);
    else showTitledAlert(localized("trip_frequentFlyer_controller_01008", "修改成功"), kChangedAlertTag, true);
}

// Takes the plain copy of either form, whose document keys end in 1 for domestic and 2 for
// international. The international user name is the given name followed directly by the family
// name: "SAN" and "ZHANG" give "SANZHANG". After a save the separate name parts travel inside
// internationalDic alone.
void NewPassengeriewController::openProof(const json& plain, bool fromSave) {
    auto proof = std::make_shared<MaterialCertificatesVC>();
    auto text = [&](const char* key) { return stringValue(field(plain, key)); };
    proof->oldCardType = text(isInteratiional ? "cardType2" : "cardType1");
    proof->oldCardName = text("cardTypeName");
    proof->oldCardCode = text(isInteratiional ? "cardNo2" : "cardNo1");
    proof->oldPhone = text("tel");
    proof->birthday = text("birthdate");
    proof->userId = text("userCustId");
    proof->userName = isInteratiional ? text("personalNameEN") + text("familyNameEN") : text("nameCN");
    if (isInteratiional) proof->internationalDic = plain;
    if (isInteratiional && !fromSave) {
        proof->familyNameEN = text("familyNameEN");
        proof->personalNameEN = text("personalNameEN");
    }
    proof->isOldInteratiional = isInteratiional;
    proof->isInteratiional = isInteratiional;
    if (auto nav = navigationController()) nav->push(proof, true);
}

void NewPassengeriewController::uploadCertificationClick() {
    // Sends nothing to the host: the proof screen gets the form's present texts, under the lighter
    // check.
    auto model = readForm(false);
    if (!model) return;
    openProof(isInteratiional ? model->getGuoWaiNewPassengerDicForNoencrypt()
                              : model->getGuoNeiNewPassengerDicForNoencrypt(),
              false);
}

void NewPassengeriewController::showTitledAlert(const std::string& message, int tag, bool withDelegate) {
    // Without a delegate, closing the alert has no effect here. An alert that does set it must
    // carry one of the two success tags, because clickedButtonAtIndex takes any other for the
    // delete question.
    std::weak_ptr<ui::AlertViewDelegate> d;
    if (withDelegate) d = selfAs<NewPassengeriewController>();
    auto alert = std::make_shared<ui::AlertView>(editorAlertTitle(), message, d, editorOk());
    alert->setTag(tag);
    alert->show();
}


// ---- delete ----

void NewPassengeriewController::toDelegatePassenger() {
    view()->endEditing(false);
    auto alert = std::make_shared<ui::AlertView>(
        editorAlertTitle(), localized("trip_frequentFlyer_controller_01005", "是否要删除该信息"),
        selfAs<NewPassengeriewController>(), localized("trip_home_controller_00002", "取消"),
        std::vector<std::string>{editorOk()});
    alert->show();
}

// Serves both the success alerts and the delete question, told apart by tag. For the question,
// index 1 is the confirming button; the cancel button just reloads the table.
void NewPassengeriewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert.tag() == kAddedAlertTag || alert.tag() == kChangedAlertTag) {
        if (auto d = delegate.lock()) d->toReloadView();
        return backPrePageWithRefresh();
    }
    if (index != 1) return listTableView_->reloadData();
    ProgressIndicator::showDialWithView(view());
    deletePassenger(dataDic.value_or(NewPassengerModel{}).userCustId.value_or(""));
}

void NewPassengeriewController::deletePassenger(const std::string& userCustId) {
    auto self = selfAs<NewPassengeriewController>();
    auto failed = ifAlive(self, [](NewPassengeriewController& me, const std::string& text) {
        ProgressIndicator::hideDialWithView(me.view());
        Notify::showAlertDialog({}, text);
    });
    // Like a save, a deletion first fetches keys and then sends its request with the service that
    // holds them. One failure handler serves both steps, so the dial comes down whichever fails.
    PassengerService::withFreshKeys(
        ifAlive(self,
                [userCustId, failed](NewPassengeriewController& me, PassengerService service) {
                    service.deletePaessngerWithNo(
                        userCustId,
                        ifAlive(me.selfAs<NewPassengeriewController>(),
                                [](NewPassengeriewController& me2, const json& reply) {
                                    ProgressIndicator::hideDialWithView(me2.view());
                                    if (!reply.is_object() || reply.empty()) return;
                                    // A deletion reports success as "result" equal to "0", unlike
                                    // a save, which answers "ifSuccess" with "Y". Success returns
                                    // to the list and has it refresh; another result shows the
                                    // failure text and keeps the editor open.
                                    if (stringValue(field(reply, "result")) == "0") return me2.backPrePageWithRefresh();
                                    me2.showTitledAlert(PassengerViewController::deleteFailureText(reply));
                                    me2.listTableView_->reloadData();
                                }),
                        failed);
                }),
        failed);
}

// ---- leaving ----

namespace {
// Pops straight to the passenger list, past any screens between. The refresh wish is set before
// the pop, so the list has it when it appears. Nothing happens when the editor is no longer on
// top, so a late answer cannot close another screen, or when the stack holds no list.
void editorBackToList(NewPassengeriewController& me, bool refresh) {
    if (!me.isOnTop()) return;
    auto nav = me.navigationController();
    for (const auto& vc : nav->viewControllers()) {
        if (auto list = std::dynamic_pointer_cast<PassengerViewController>(vc)) {
            list->setIsRefresh(refresh);
            nav->popTo(list, true);
            return;
        }
    }
}
} // namespace

// The user's way out: running requests are cancelled and the dial removed before the pop. The list
// refreshes if a save was tried; backPrePageWithRefresh, used after a finished save or deletion,
// asks for it regardless.
void NewPassengeriewController::backPrePage(ui::View*) {
    view()->endEditing(true);
    cancalHttp();
    ProgressIndicator::hideDialWithView(view());
    editorBackToList(*this, isRefreshPopViewController_);
}

void NewPassengeriewController::backPrePageWithRefresh() {
    cancalHttp();
    editorBackToList(*this, true);
}

// ---- keyboard ----

bool NewPassengeriewController::isTallScreen() const { return ui::Screen::bounds().height() >= 568; }

// Moving the bounds' origin down moves the content up without touching any frame: with y at 80, a
// row at 100 appears at 20. Zero puts it back.
void NewPassengeriewController::moveBoundsTo(double y) {
    auto v = view();
    ui::Rect b = v->bounds();
    b.origin = {0, y};
    ui::Animation::animate(0.3, [v, b] { v->setBounds(b); });
}

bool NewPassengeriewController::shouldBeginEditing(ui::TextField& field) {
    setActivtyTextField(std::static_pointer_cast<ui::TextField>(field.shared_from_this()));
    creatDoneBtn();
    // The number pad has no return key, so it gets a button to close it; other keyboards hide that
    // button.
    if (auto done = keyBoardDownBtn()) done->setHidden(field.keyboardType() != ui::KeyboardType::NumberPad);
    return true;
}

void NewPassengeriewController::didBeginEditing(ui::TextField& field) {
    auto& inputs = inputUIArray();
    inputs.clear();
    // Lists typed rows for the base class and leaves out the picked ones, which cannot take the
    // keyboard. Rebuilt at each edit, so the list does not grow.
    for (int row : isInteratiional ? std::vector<int>{0, 1} : std::vector<int>{0, 2, 4})
        if (auto f = fieldOfRow(row)) inputs.push_back(f);
    // On short screens the keyboard would cover the lower domestic rows. Tags above 101 are the
    // number and phone rows, which lift the form by 80; the name row, tag 100, stays put.
    if (!isInteratiional && field.tag() > 101 && !isTallScreen()) moveBoundsTo(80);
}

bool NewPassengeriewController::shouldReturn(ui::TextField& field) {
    MyNavigationViewController::shouldReturn(field);
    // Return in the domestic document number closes the keyboard and lowers the form, after the
    // base class has handled the key. International tags start at 200 and do not match.
    if (field.tag() == 102) keyBoardResign();
    return true;
}

void NewPassengeriewController::keyBoardResign() {
    view()->endEditing(true);
    moveBoundsTo(0);
}

void NewPassengeriewController::keyboardWillShow(const foundation::Notification& n) {
    // The international form keeps the edited field above the keyboard; the domestic one has
    // lifted itself already.
    if (isInteratiional) return MyNavigationViewController::keyboardWillShow(n);
    // The button goes into the keyboard's own window so that it lies over the keys, and is added
    // only while it has no superview, since this runs each time a keyboard appears.
    if (auto done = keyBoardDownBtn(); done && !done->superview())
        if (auto window = NumberPadButton::keyboardWindow()) window->addSubview(done);
}
