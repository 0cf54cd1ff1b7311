/*
 * Draws a six-row form whose values gather in changInfoArguments_, which the save request then
 * sends. viewDidLoad creates the labels and pickers first, seedFromUser fills them, and cellForRow
 * places the labels in new cells. Typed texts reach the record when editing ends, while sex,
 * document type and birth date are written by their picker callbacks. saveBtnClick checks the
 * values and starts the request, whose success alert leads back to the previous page. Callbacks
 * are wrapped in ifAlive because replies can outlast the page.
 */
#include "classes/account/info/ChangPersonalInformationViewController.h"

#include <algorithm>

#include "classes/account/User.h"
#include "classes/account/info/CardTypeLists.h"
#include "classes/account/info/ChangInfoCell.h"
#include "classes/account/info/ChangePersonInfoDataCenter.h"
#include "classes/common/DateUtil.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/screens/FunctionListController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::intValue;
using foundation::values::stringValue;

// Sets the table height and the button position: 6 rows of 44 points give a table from y 15 to 279
// and a save button at y 294. The fields_ array has six slots to match, so the two must change
// together.
constexpr int kInfoRows = 6;
const ui::Color kInfoTextColor = ui::Color::rgb(68, 68, 68);

std::shared_ptr<ui::Label> infoValueLabel(double width) {
    auto label = std::make_shared<ui::Label>(ui::Rect(110, 2, width, 42));
    label->setFont(ui::Font::system(16));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(kInfoTextColor);
    return label;
}

} // namespace

std::shared_ptr<ui::View> ChangPersonalInformationViewController::createCellSeparator() {
    return TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 43, 320, 1));
}

void ChangPersonalInformationViewController::hideKeyboard() {
    if (isViewLoaded()) view()->endEditing(true);
}

void ChangPersonalInformationViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_custCenter_changPersonalInformation_01000", "个人信息修改"));
    view()->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    auto self = selfAs<ChangPersonalInformationViewController>();

    birthdayDataPicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    birthdayDataPicker_->setMode(ui::DatePickerMode::Date);
    sexPicker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, 216));
    userlabel_ = infoValueLabel(210);
    sexlabel_ = infoValueLabel(210);
    if (!labelIdType_) labelIdType_ = infoValueLabel(190);
    labelBirthday_ = infoValueLabel(210);
    labelBirthdayNotif_ = infoValueLabel(210);
    labelBirthdayNotif_->setTextColor(ui::Color::rgb(203, 203, 203));
    labelBirthdayNotif_->setText(localized("trip_custCenter_changPersonalInformation_01010", "请选择您的出生日期"));

    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 15, 320, 44 * kInfoRows));
    myTableView_->setScrollEnabled(false);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setAccessibilityIdentifier("changInfoTable");
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    view()->addSubview(myTableView_);

    saveBtn_ = std::make_shared<ui::Button>(ui::Rect(15, 30 + 44 * kInfoRows, 290, 40));
    saveBtn_->setTitle(localized("trip_custCenter_changPersonalInformation_01013", "保存"));
    saveBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    saveBtn_->layer().setCornerRadius(3);
    saveBtn_->setClipsToBounds(true);
    saveBtn_->setExclusiveTouch(true);
    saveBtn_->addAction(ui::TouchUpInside, ifAlive(self, &ChangPersonalInformationViewController::saveBtnClick));
    view()->addSubview(saveBtn_);

    // The position in this list is the sex code itself: 0 for the first entry, 1 for the second.
    // The picker and seedFromUser depend on that order, and the list must be filled before
    // seedFromUser reads it.
    sexLabArr_ = {localized("trip_custCenter_changPersonalInformation_01004", "女"),
                  localized("trip_custCenter_changPersonalInformation_01003", "男")};
    seedFromUser();

    // Loads just the list that typeList() will pick for this language, and only if the setters
    // left it empty. Both places must keep the same language test.
    if (InternationalUtil::userLanguage() == "zh-Hans") {
        if (cardTypeGuoNei_.empty()) toGetCareTypeForGuoNeiList();
    } else if (cardTypeGuoWai_.empty()) {
        toGetCareTypeForGuoWaiList();
    }
    addCancalHttpArrWithURLString(ChangInfoArguments::kPath, std::nullopt);
}

// The record starts from the signed-in traveller, row by row as the form shows it.
void ChangPersonalInformationViewController::seedFromUser() {
    auto user = User::sharedInstance();
    auto& a = changInfoArguments_;
    // A name already in the record stays. Otherwise the real name is tried, then the family name,
    // and last an empty text, so that the value is set in every case.
    if (!a.userName || a.userName->empty()) {
        if (!user->realName().empty()) a.userName = user->realName();
        else if (!user->custFamilyName().empty()) a.userName = user->custFamilyName();
        else a.userName = std::string();
    }
    std::string sex = user->sexNumber();
    if (sex.empty()) sex = "1";
    // Stored before the code is checked against the list, so an unlisted code such as "2" is sent
    // back unchanged unless the traveller picks a sex.
    a.sexNumber = sex;
    const int sexIndex = intValue(sex);
    // A stored code outside the two-entry list shows no sex until one is chosen.
    if (sexIndex >= 0 && sexIndex < static_cast<int>(sexLabArr_.size()) && (sex == "0" || sex == "1")) {
        sexlabel_->setText(sexLabArr_[static_cast<std::size_t>(sexIndex)]);
        a.sex = sexlabel_->text();
    }
    if (!user->cardNo().empty()) a.IDNumbew = user->cardNo();
    // The label doubles as the store for the date shown, and saveBtnClick checks it. The user's
    // date goes in only while the label is empty.
    if (labelBirthday_->text().empty() && !StringUtil::isEmpty(user->bithtday())) {
        labelBirthday_->setText(user->bithtday());
        a.birthday = user->bithtday();
    }
    labelBirthdayNotif_->setHidden(!labelBirthday_->text().empty());
    // For regType 3 the address stays unset on purpose: fields() then falls back to the login id.
    if (user->regType() != 3 && !user->email().empty()) a.emailAddress = user->email();
}

// Returns a reference to the member, so a caller sees whatever list is stored at that moment. The
// setters accept any JSON value, which is why callers test is_array() before using it.
const json& ChangPersonalInformationViewController::typeList() const {
    return InternationalUtil::userLanguage() == "zh-Hans" ? cardTypeGuoNei_ : cardTypeGuoWai_;
}

// Runs whenever row 2 is drawn and decides which document type to show while the traveller has
// picked none. A stored type name takes precedence, and the search by id serves users without one.
void ChangPersonalInformationViewController::refreshCardTypeRow() {
    if (cardTypeChosen_) return;
    auto user = User::sharedInstance();
    auto& a = changInfoArguments_;
    const json& list = typeList();
    const bool listed = list.is_array() && !list.empty();
    if (!StringUtil::isEmpty(user->cardTypeName())) {
        // The stored name is text in the language that was current when it was saved; applyTo()
        // writes the two together. It can be shown as it stands only if that language is still in
        // use.
        if (InternationalUtil::userLanguage() == user->currentLanguage()) {
            labelIdType_->setText(user->cardTypeName());
            a.IdTypeNumber = user->cardTypeId();
        } else if (listed) {
            labelIdType_->setText(stringValue(field(list[0], "cardTypeName")));
            a.IdType = labelIdType_->text();
            a.IdTypeNumber = intValue(field(list[0], "cardTypeId"));
        }
        return;
    }
    // With no list yet, the label and number keep their values; the number starts at 0.
    if (!listed) return;
    // The loop runs to the end, so if two entries share the id, the later one wins.
    for (const auto& e : list)
        if (intValue(field(e, "cardTypeId")) == user->cardTypeId()) {
            labelIdType_->setText(stringValue(field(e, "cardTypeName")));
            a.IdType = labelIdType_->text();
            a.IdTypeNumber = intValue(field(e, "cardTypeId"));
        }
    // Reached with a blank label when no entry matched. For a user with type id 7 and a list
    // holding ids 1 and 2, the first entry is shown and IdTypeNumber becomes 1.
    if (StringUtil::trim(labelIdType_->text()).empty()) {
        labelIdType_->setText(stringValue(field(list[0], "cardTypeName")));
        a.IdType = labelIdType_->text();
        a.IdTypeNumber = intValue(field(list[0], "cardTypeId"));
    }
}

void ChangPersonalInformationViewController::toGetCareTypeForGuoNeiList() {
    // A cached list is in place as soon as this call returns, whereas a fetched one arrives later
    // through the callback.
    if (auto list = CardTypeLists::cached(false)) cardTypeGuoNei_ = *list;
    else toGetCareType();
}

void ChangPersonalInformationViewController::toGetCareTypeForGuoWaiList() {
    if (auto list = CardTypeLists::cached(true)) cardTypeGuoWai_ = *list;
    else toGetCareTypeForGuoWai();
}

void ChangPersonalInformationViewController::toGetCareType() {
    // The reply only stores the list. The document type row uses it when it is next drawn or
    // tapped.
    CardTypeLists::fetch(false, ifAlive(selfAs<ChangPersonalInformationViewController>(),
                                   [](ChangPersonalInformationViewController& me, const json& list) { me.cardTypeGuoNei_ = list; }));
}

void ChangPersonalInformationViewController::toGetCareTypeForGuoWai() {
    CardTypeLists::fetch(true, ifAlive(selfAs<ChangPersonalInformationViewController>(),
                                   [](ChangPersonalInformationViewController& me, const json& list) { me.cardTypeGuoWai_ = list; }));
}

int ChangPersonalInformationViewController::numberOfRows(ui::TableView&, int) { return kInfoRows; }
double ChangPersonalInformationViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 44; }

// Makes a new cell for each request instead of reusing one. Typed texts are therefore restored
// from changInfoArguments_, and the value labels are members that move into the newest cell with
// their text intact.
std::shared_ptr<ui::TableViewCell> ChangPersonalInformationViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    auto cell = std::make_shared<ChangInfoCell>();
    cell->setBackgroundColor(ui::Color::white());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    const int row = ip.row;
    auto text = cell->myTextField();
    // The tag carries the row number to didEndEditing and shouldReturn, which receive nothing but
    // the field.
    text->setTag(row);
    text->setTextColor(kInfoTextColor);
    text->setFont(ui::Font::system(16));
    text->setDelegate(selfAs<ChangPersonalInformationViewController>());
    content->addSubview(text);
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 2, 90, 42));
    title->setFont(ui::Font::system(16));
    title->setBackgroundColor(ui::Color::clear());
    title->setLineBreakMode(ui::LineBreakMode::TruncateMiddle);
    title->setTextColor(kInfoTextColor);
    content->addSubview(title);
    // These rows open a sheet or a list instead of the keyboard. The same three hide their text
    // field below and have their own case in didSelectRow, so a new row of this kind needs all
    // three places.
    if (row == 1 || row == 2 || row == 4) {
        auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("arrow_common.png"));
        arrow->setFrame({296, 18, 9, 14});
        content->addSubview(arrow);
    }
    auto separator = createCellSeparator();
    // Lines between rows are indented to the titles at x 15; the last row keeps the full-width
    // line.
    if (row < 5) separator->setFrame({15, 43, 305, 1});
    content->addSubview(separator);
    auto user = User::sharedInstance();
    auto& a = changInfoArguments_;
    switch (row) {
    case 0:
        title->setText(localized("trip_custCenter_changPersonalInformation_01001", "姓名"));
        text->setReturnKeyType(ui::ReturnKeyType::Next);
        content->addSubview(userlabel_);
        if (a.userName && !a.userName->empty()) {
            // A name equal to the stored real name is shown without outer blanks, while one the
            // traveller has changed is shown exactly as typed.
            text->setText(a.userName == user->realName() ? StringUtil::trim(*a.userName) : *a.userName);
        } else {
            text->setPlaceholder(localized("trip_custCenter_register_01012", "请输入您的姓名"));
            a.userName = std::string();
        }
        break;
    case 1:
        title->setText(localized("trip_custCenter_changPersonalInformation_01002", "性别"));
        text->setHidden(true);
        content->addSubview(sexlabel_);
        break;
    case 2:
        hideKeyboard();
        title->setText(localized("trip_custCenter_changPersonalInformation_01005", "证件类型"));
        text->setHidden(true);
        refreshCardTypeRow();
        content->addSubview(labelIdType_);
        break;
    case 3:
        title->setText(localized("trip_custCenter_changPersonalInformation_01007", "证件号码"));
        text->setReturnKeyType(ui::ReturnKeyType::Next);
        text->setKeyboardType(ui::KeyboardType::ASCIICapable);
        text->setSecureTextEntry(false);
        if (a.IDNumbew && !a.IDNumbew->empty()) text->setText(*a.IDNumbew);
        else text->setPlaceholder(localized("trip_custCenter_changPersonalInformation_01008", "请输入您的证件号码"));
        break;
    case 4:
        title->setText(localized("trip_custCenter_changPersonalInformation_01009", "出生日期"));
        text->setHidden(true);
        labelBirthdayNotif_->setHidden(!labelBirthday_->text().empty());
        content->addSubview(labelBirthdayNotif_);
        content->addSubview(labelBirthday_);
        break;
    default:
        title->setText(localized("trip_custCenter_changPersonalInformation_01011", "电子邮箱"));
        text->setReturnKeyType(ui::ReturnKeyType::Done);
        text->setKeyboardType(ui::KeyboardType::ASCIICapable);
        text->setSecureTextEntry(false);
        // Here the login id serves as the e-mail address, so the field is filled from it and
        // locked. didEndEditing checks the same lock and keeps this text out of the record.
        if (user->regType() == 3) {
            text->setText(user->loginId());
            text->setEnabled(false);
        } else if (a.emailAddress && !a.emailAddress->empty()) {
            text->setText(*a.emailAddress);
        } else {
            text->setPlaceholder(localized("trip_custCenter_changPersonalInformation_01012", "请输入您的电子邮箱地址"));
        }
        break;
    }
    // Keeps the newest field of each row, so that saving and the Next key can reach it without
    // searching the table.
    fields_[row] = text;
    return cell;
}

// Gives null for a row outside the form and for one not drawn yet, so callers must test the
// result.
std::shared_ptr<ui::TextField> ChangPersonalInformationViewController::fieldOfRow(int row) const {
    return row >= 0 && row < kInfoRows ? fields_[row] : nullptr;
}

void ChangPersonalInformationViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    switch (ip.row) {
    case 1: selectSex(); break;
    case 2: {
        hideKeyboard();
        const json& list = typeList();
        // Without a list there is nothing to choose from, and the tap merely closes the keyboard.
        if (!list.is_array() || list.empty()) return;
        auto picker = std::make_shared<FunctionListController>();
        picker->tableIndex = 2;
        picker->delegate = selfAs<ChangPersonalInformationViewController>();
        picker->setTitle(localized("trip_frequentFlyer_controller_030015", "选择证件类型"));
        // Only names are handed over, so textFromeIndex has to find the id again from the name it
        // gets back.
        for (const auto& e : list) picker->listArray.push_back(stringValue(field(e, "cardTypeName")));
        picker->isCountry = false;
        picker->nameStr = labelIdType_->text();
        if (auto nav = navigationController()) nav->push(picker, true);
        break;
    }
    case 4: selectEarliestTime(); break;
    default: hideKeyboard(); break;
    }
}

void ChangPersonalInformationViewController::textFromeIndex(const std::string& text, int) {
    // From here on refreshCardTypeRow returns at once, so redrawing the row cannot replace the
    // traveller's choice with the stored type.
    cardTypeChosen_ = true;
    labelIdType_->setText(text);
    changInfoArguments_.IdType = text;
    const json& list = typeList();
    if (!list.is_array() || list.empty()) return;
    // A name that is not in the list gives id 0, and with equal names the last entry decides.
    int id = 0;
    for (const auto& e : list)
        if (stringValue(field(e, "cardTypeName")) == text) id = intValue(field(e, "cardTypeId"));
    changInfoArguments_.IdTypeNumber = id;
}

void ChangPersonalInformationViewController::selectSex() {
    sexSheet_ = std::make_shared<ZQActionSheet>(localized("trip_custCenter_changPersonalInformation_01002", "性别"),
                                                selfAs<ChangPersonalInformationViewController>(), true, false);
    sexSheet_->setTag(kSexSheetTag);
    // A sheet that has no width yet falls back to 320 points.
    const double width = sexSheet_->bounds().width() > 0 ? sexSheet_->bounds().width() : 320;
    sexPicker_->setFrame({0, 0, width, 216});
    sexPicker_->setShowsSelectionIndicator(true);
    sexPicker_->setTag(0);
    sexPicker_->setDataSource(selfAs<ChangPersonalInformationViewController>());
    sexPicker_->setDelegate(selfAs<ChangPersonalInformationViewController>());
    sexPicker_->reloadAllComponents();
    // The row number equals the code, so "1" selects row 1. With another code the wheel stays
    // where it was.
    const std::string code = changInfoArguments_.sexNumber.value_or("");
    if (code == "0") sexPicker_->selectRow(0, 0);
    else if (code == "1") sexPicker_->selectRow(1, 0);
    sexSheet_->addContentView(sexPicker_);
    sexSheet_->showInView(view());
}

void ChangPersonalInformationViewController::selectEarliestTime() {
    birthdayDataSheet_ = std::make_shared<ZQActionSheet>(
        localized("trip_custCenter_changPersonalInformation_01009", "出生日期"),
        selfAs<ChangPersonalInformationViewController>(), true, true);
    birthdayDataSheet_->setTag(kBirthdaySheetTag);
    const auto now = foundation::Clock::current().wallNow();
    birthdayDataPicker_->setLocale(InternationalUtil::getCurrLocale());
    birthdayDataPicker_->setMinimumDate(DateUtil::getDateSinceTodayByYear(70));
    // The upper limit is the present moment, so a future birth date cannot be picked.
    birthdayDataPicker_->setMaximumDate(now);
    // Noon of the day shown, so that the wheels show that day in any zone.
    std::optional<foundation::WallTime> start;
    if (!labelBirthday_->text().empty()) start = StringUtil::formatterStringToDate(labelBirthday_->text(), "yyyy-MM-dd");
    const auto day = DeviceCalendar::fields(start.value_or(now));
    // Noon can lie beyond the upper limit when the day is today. At 09:00 with no date chosen,
    // noon is still ahead, so min() starts the wheels at 09:00.
    birthdayDataPicker_->setDate(std::min(DeviceCalendar::make(day.year, day.month, day.day, 12), now));
    const double width = birthdayDataSheet_->bounds().width() > 0 ? birthdayDataSheet_->bounds().width() : 320;
    birthdayDataPicker_->setFrame({0, 0, width, 246});
    birthdayDataSheet_->addContentView(birthdayDataPicker_);
    birthdayDataSheet_->showInView(view());
}

int ChangPersonalInformationViewController::numberOfComponents(ui::PickerView&) { return 1; }
int ChangPersonalInformationViewController::numberOfRows(ui::PickerView&, int) {
    return static_cast<int>(sexLabArr_.size());
}
std::string ChangPersonalInformationViewController::titleForRow(ui::PickerView&, int row, int) {
    // A row outside the list gives an empty text instead of reading past its end.
    return row >= 0 && row < static_cast<int>(sexLabArr_.size()) ? sexLabArr_[static_cast<std::size_t>(row)] : "";
}
std::shared_ptr<ui::View> ChangPersonalInformationViewController::viewForRow(ui::PickerView& p, int row, int component,
                                                                            std::shared_ptr<ui::View>) {
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, 320, 40));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::boldSystem(18));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(titleForRow(p, row, component));
    return label;
}
double ChangPersonalInformationViewController::rowHeightForComponent(ui::PickerView&, int) { return 40; }

void ChangPersonalInformationViewController::didSelectRow(ui::PickerView&, int row, int) {
    // Picking a row counts as the answer, with no confirming button: the sheet is finished here
    // and the value stored below.
    if (sexSheet_) sexSheet_->done();
    if (row < 0 || row >= static_cast<int>(sexLabArr_.size())) return;
    sexlabel_->setText(sexLabArr_[static_cast<std::size_t>(row)]);
    changInfoArguments_.sex = sexlabel_->text();
    // The row number is the code that is sent, so picking row 0 stores "0".
    changInfoArguments_.sexNumber = std::to_string(row);
}

void ChangPersonalInformationViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // The sex sheet is ignored because its wheel has already stored the choice. For the birthday
    // sheet, button 1 accepts the date and other buttons leave the old one in place.
    if (sheet.tag() != kBirthdaySheetTag || buttonIndex != 1) return;
    const std::string text = StringUtil::formatterDateToString(birthdayDataPicker_->date(), "yyyy-MM-dd");
    labelBirthday_->setText(text);
    labelBirthday_->setTextColor(kInfoTextColor);
    changInfoArguments_.birthday = text;
    labelBirthdayNotif_->setHidden(true);
}

// The search starts at the parent, so the field itself is never tested. Null means no cell was
// found, and both callers then calculate with a bottom edge of 0.
std::shared_ptr<ui::View> ChangPersonalInformationViewController::cellOf(ui::View& field) {
    auto v = field.superview();
    for (int level = 0; v && level < 9; ++level, v = v->superview())
        if (std::dynamic_pointer_cast<ui::TableViewCell>(v)) return v;
    return nullptr;
}

void ChangPersonalInformationViewController::didBeginEditing(ui::TextField& field) {
    auto cell = cellOf(field);
    const double bottom = (cell ? cell->frame().y() + cell->frame().height() : 0) + 283;
    const double screen = ui::Screen::bounds().height();
    // Scrolls up by just the part that does not fit. If the last cell starts at y 220 and is 44
    // high, the sum is 220 + 44 + 283 = 547: a 480-point screen scrolls by 67, and a 568-point one
    // stays still.
    if (bottom > screen) myTableView_->setContentOffset({0, bottom - screen}, true);
}

// Copies the finished text into the record by row. The request is built from the record, not from
// the fields, so a new text row needs a case here to be sent.
void ChangPersonalInformationViewController::didEndEditing(ui::TextField& field) {
    switch (field.tag()) {
    case 0: changInfoArguments_.userName = field.text(); break;
    case 3: changInfoArguments_.IDNumbew = field.text(); break;
    case 5:
        if (field.isEnabled()) changInfoArguments_.emailAddress = field.text();
        break;
    default: break;
    }
    auto cell = cellOf(field);
    // The margin is larger than the 283 in didBeginEditing, so a field that made the table scroll
    // there also passes this test and brings it back to the top.
    const double bottom = (cell ? cell->frame().y() + cell->frame().height() : 0) + 292;
    if (bottom > ui::Screen::bounds().height()) myTableView_->setContentOffset({0, 0}, true);
    hideKeyboard();
}

bool ChangPersonalInformationViewController::shouldReturn(ui::TextField& field) {
    // The Next key goes from name to document number to e-mail, skipping the rows that are chosen
    // from a picker. From the e-mail row the keyboard closes.
    auto next = field.tag() == 0 ? fieldOfRow(3) : field.tag() == 3 ? fieldOfRow(5) : nullptr;
    if (next) next->becomeFirstResponder();
    else hideKeyboard();
    return true;
}

void ChangPersonalInformationViewController::saveBtnClick() {
    // Must come first: ending the edit makes didEndEditing store the text still being typed, and
    // the checks and the request below read that record.
    hideKeyboard();
    auto& a = changInfoArguments_;
    // Some paths in refreshCardTypeRow set only the label, so the name is copied from it before
    // sending.
    a.IdType = labelIdType_->text();
    auto id = fieldOfRow(3);
    const std::string idText = StringUtil::trim(id ? id->text() : std::string());
    // The rule is chosen by the type's displayed name, not its id, so it applies only when the
    // list's name equals this localized text.
    if (labelIdType_->text() == localized("trip_custCenter_changPersonalInformation_01006", "身份证")) {
        // Counts characters rather than bytes, after trimming. A 17-character number is turned
        // down, and an empty one counts 0, so for this type the alert appears before the
        // empty-number check is reached.
        const std::size_t n = utf8Characters(idText).size();
        if (n != 15 && n != 18) {
            auto alert = std::make_shared<ui::AlertView>(
                localized("trip_custCenter_password_01000", "提示"),
                localized("trip_flights_controller_normal_order_WrongString_010021", "请输入正确的身份证号码！"),
                std::weak_ptr<ui::AlertViewDelegate>(), localized("trip_taxi_controller_OrderDetials_04011", "确定"));
            alert->show();
            return;
        }
    }
    auto email = fieldOfRow(5);
    // Read from the field because a locked login id appears there but not in the record.
    const std::string emailText = StringUtil::trim(email ? email->text() : std::string());
    std::optional<std::string> problem;
    // The checks follow the order of the rows and stop at the first problem, so the traveller gets
    // one message at a time.
    if (a.userName.value_or("").empty())
        problem = localized("trip_custCenter_register_01004", "请输入您的姓名");
    else if (idText.empty())
        problem = localized("trip_custCenter_changPersonalInformation_01008", "请输入您的证件号码");
    else if (StringUtil::trim(labelBirthday_->text()).empty())
        problem = localized("trip_custCenter_changPersonalInformation_01010", "请选择您的出生日期");
    else if (emailText.empty())
        problem = localized("trip_custCenter_changPersonalInformation_01012", "请输入您的电子邮箱地址");
    else if (!StringUtil::validateEmail(emailText))
        problem = localized("trip_bespeak_controller_020028", "邮箱格式不正确");
    if (problem) {
        Notify::showAlertDialog({}, *problem);
        return;
    }
    // The callbacks take down the dial and the flag set in the next two lines, so they have to run
    // after this method is done.
    changPersonInfo();
    ProgressIndicator::showDial(view());
    isLoading_ = true;
}

void ChangPersonalInformationViewController::changPersonInfo() {
    auto self = selfAs<ChangPersonalInformationViewController>();
    ChangePersonInfoDataCenter::changPersonInfo(
        changInfoArguments_,
        ifAlive(self,
                [](ChangPersonalInformationViewController& me, const json&) {
                    ProgressIndicator::hideDial(me.view());
                    me.isLoading_ = false;
                    // If another page is on top by now, the success alert is skipped, because its
                    // button would pop that page instead of this one.
                    if (!me.isOnTop()) return;
                    auto alert = std::make_shared<ui::AlertView>(
                        localized("trip_custCenter_password_01000", "提示"),
                        localized("trip_frequentFlyer_controller_01008", "修改成功!"),
                        me.selfAs<ChangPersonalInformationViewController>(), localized("trip_hotel_controller_003", "确定"));
                    alert->setTag(kSavedAlertTag);
                    alert->show();
                }),
        ifAlive(self, [](ChangPersonalInformationViewController& me, const std::string& text) {
            ProgressIndicator::hideDial(me.view());
            me.isLoading_ = false;
            Notify::showAlertDialog({}, text);
        }));
}

void ChangPersonalInformationViewController::clickedButtonAtIndex(ui::AlertView& alert, int) {
    // The tag lets only the success alert lead back; the document-number alert has no delegate and
    // does not arrive here.
    if (alert.tag() != kSavedAlertTag) return;
    if (auto nav = navigationController()) nav->pop(true);
}

void ChangPersonalInformationViewController::backPrePage(ui::View*) {
    // A repeated tap while the page is already leaving does nothing, so a second page is not
    // popped.
    if (!isOnTop()) return;
    // Requests are cancelled and the dial removed before the pop, while the page's view is still
    // at hand.
    cancalHttp();
    ProgressIndicator::hideDial(view());
    hideKeyboard();
    if (auto nav = navigationController()) nav->pop(true);
}
