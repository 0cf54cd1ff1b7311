/*
 * Fills the eleven rows of the passenger form from frequentFlyer and writes the entered text and
 * choices back to it. initData makes the fields and starts the country lists; initLayout puts
 * defaults into the record and then builds the rows. A button opens a sheet or a country picker,
 * and the matching Chosen, dateConfirmed or CallBack method stores the answer. The field tags and
 * the row numbers in the button methods follow the order of the rows in initLayout, so they must
 * change together. The passenger type also decides which products may be sold.
 */
#include "classes/flights/booking/InternationalViewController.h"

#include <algorithm>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/passengers/CountrySelectViewController.h"
#include "platform/ui/NavigationController.h"

InternationalViewController::InternationalViewController(std::string nibName)
    : PassengerFormViewController(std::move(nibName)) {}

// The position plus one is the type stored in the passenger: 1 adult, 2 child, 3 infant.
// initLayout and typeChosen count on this order, and the type sheet finds its starting row by
// comparing these texts with the label.
std::vector<std::string> InternationalViewController::typeNames() const {
    return {localized("trip_flights_controller_normal_order_InternationalVC_01001", "成人"),
            localized("trip_flights_controller_normal_order_InternationalVC_01002", "儿童"),
            localized("trip_flights_controller_normal_order_InternationalVC_01003", "婴儿")};
}

// The same rule as for typeNames: position 0 is stored as gender 1 and position 1 as gender 2.
std::vector<std::string> InternationalViewController::genderNames() const {
    return {localized("trip_flights_controller_normal_order_InternationalVC_010017", "男"),
            localized("trip_flights_controller_normal_order_InternationalVC_010018", "女")};
}

void InternationalViewController::initData() {
    addCancalHttpArrWithURLString("tovane3g/wl/tnew/queryCountrys.wl?", Params{});
    // Each tag is 100 plus the field's row in initLayout, the same sum valueLabelTag gives: 101 is
    // row 1, the family name, and 110 is row 10, the phone.
    lastNameTextField_ = makeField(101, ui::KeyboardType::Default);
    fristNameTextField_ = makeField(102, ui::KeyboardType::Default);
    cardNoTextField_ = makeField(107, ui::KeyboardType::ASCIICapable);
    telTextField_ = makeField(110, ui::KeyboardType::NumberPad);
    // The order runs down the form and ends with the phone, the field to which prepareField gives
    // the Done key.
    inputUIArray() = {lastNameTextField_, fristNameTextField_, cardNoTextField_, telTextField_};
    passportExpireDataPicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, ZQActionSheet::kHeaderHeight, 320, 246));
    passportExpireDataPicker_->setMode(ui::DatePickerMode::Date);
    passportExpireDataPicker_->setLocale(InternationalUtil::getCurrLocale());
    // Countries already in the booking are used at once. Without them the form asks for the list
    // itself only when modifying, where the stored codes need it to become names.
    if (!orderInfo_->nationalityList.empty()) initNationalityData();
    else if (isModifyAction) getNationalityData();
    setCanSale();
}

// Works out which of the three product groups the type may buy; sectionCount gives three sections
// when at least one flag is set. It must run after each change of type, or the flags describe the
// former one.
void InternationalViewController::setCanSale() {
    // A type of 0 is judged as 1, adult, without changing the record.
    const int type = frequentFlyer->type == 0 ? 1 : frequentFlyer->type;
    canSaleJWins_ = InsuranceProduct::canSaleJWins(type);
    canSaleCheckIn_ = CheckInProduct::canSaleSupportCheckIn(type);
    canSaleOverBaggage_ = OverBaggageProduct::canSaleOverBaggage(type);
}

void InternationalViewController::initProducts() {
    safetyArray = InsuranceProduct::setJWInsuranceProduct(nullptr, frequentFlyer->type);
    checkInArray = CheckInProduct::setAdditionalProduct(nullptr, frequentFlyer->type);
    overBaggageArray = OverBaggageProduct::setOverBaggageProduct(nullptr, frequentFlyer->type);
}

// Copies the booking's list for both pickers and selects the starting countries. The booking must
// hold the list before this runs, since nothing is selected from an empty one.
void InternationalViewController::initNationalityData() {
    nationalityList_ = countryOfIssue_ = orderInfo_->nationalityList;
    if (nationalityList_.empty()) return;
    if (isModifyAction) {
        // Looks a stored code up in the list. No code, or one the list lacks, gives no country;
        // initLayout then shows the placeholder and leaves the record's code alone.
        auto byCode = [&](const std::optional<std::string>& code) -> std::optional<Country> {
            const auto found = std::find_if(nationalityList_.begin(), nationalityList_.end(),
                                            [&](const Country& c) { return code && c.countryCode == code; });
            return found == nationalityList_.end() ? std::nullopt : std::optional<Country>(*found);
        };
        selCountryOCI_ = byCode(frequentFlyer->countryOfIssue2);
        selCountry_ = byCode(frequentFlyer->nationality);
    } else {
        // A new passenger starts with the first country for both, and initLayout writes its code
        // to the record even if no picker is ever opened.
        selCountryOCI_ = selCountry_ = nationalityList_.front();
    }
}

// Asks for the countries and completes the form when they arrive. A failure shows its message and
// an empty list is ignored; in both cases the country selections stay as they were.
void InternationalViewController::getNationalityData() {
    OrderDataCenter().getCountry(
        ifAlive(selfAs<InternationalViewController>(), [](InternationalViewController& me, const BookingResult& r) {
            auto list = r.get<std::vector<Country>>();
            if (!r.ok()) {
                Notify::showAlertDialog({}, r.message());
                return;
            }
            if (!list || list->empty()) return;
            // The booking gets the list first, because initNationalityData reads it from there. A
            // later form on the same booking then needs no query.
            me.orderInfo_->nationalityList = *list;
            me.initNationalityData();
            me.reload();
        }));
}

// Settles the record's defaults before building the rows, so that what is shown and what is stored
// agree. The order of the push_back calls is the row numbering: type is 0, gender 3, birth date 4,
// issuing country 5, document type 6, expiry date 8 and nationality 9.
void InternationalViewController::initLayout() {
    auto& r = *frequentFlyer;
    // An unset gender becomes 1, the entry the gender row also shows for any value other than 2.
    if (r.gender == 0) r.gender = 1;
    // The code is written only when a country is selected, so a stored code that the list lacks is
    // not wiped.
    if (selCountryOCI_) r.countryOfIssue2 = selCountryOCI_->countryCode;
    if (cardType_) r.cardType2 = std::to_string(cardType_->cardTypeId);
    if (selCountry_) r.nationality = selCountry_->countryCode;
    const auto types = typeNames();
    const auto genders = genderNames();
    // The result is a copy, not a reference, because several rows pass temporary strings.
    auto orPlaceholder = [](const std::string& value, const std::string& placeholder) {
        return value.empty() ? placeholder : value;
    };
    auto k = [](const char* key, const char* text) { return localized(key, text); };
    // Without this a second run would leave twenty-two rows, and the fixed row numbers would point
    // at the old ones.
    dataSource_.clear();
    // Types 1 to 3 index the names from 0, so 3 shows the infant; another value, such as 0, leaves
    // the label empty.
    dataSource_.push_back(buttonRow(k("trip_flights_controller_normal_order_InternationalVC_01004", "乘客类型"),
                                    r.type >= 1 && r.type <= 3 ? types[static_cast<std::size_t>(r.type - 1)] : "",
                                    act(&InternationalViewController::frequentFlyerButtonClick)));
    dataSource_.push_back(textRow(k("trip_flights_controller_normal_order_InternationalVC_01005", "姓(英文)"),
                                  k("trip_flights_controller_normal_order_InternationalVC_01006", "请输入真实姓氏"),
                                  r.familyNameEN, lastNameTextField_));
    dataSource_.push_back(textRow(k("trip_flights_controller_normal_order_InternationalVC_010019", "名(英文)"),
                                  k("trip_flights_controller_normal_order_InternationalVC_010020", "请输入真实名字"),
                                  r.personalNameEN, fristNameTextField_));
    dataSource_.push_back(buttonRow(k("trip_flights_controller_normal_order_InternationalVC_010021", "性别"),
                                    genders[r.gender == 2 ? 1 : 0], act(&InternationalViewController::genderButtonClick)));
    dataSource_.push_back(buttonRow(k("trip_flights_controller_normal_order_InternationalVC_010012", "出生日期"),
                                    orPlaceholder(dateText(r.birthdate),
                                                  k("trip_flights_controller_normal_order_InternationalVC_010013",
                                                    "请选择你的出生日期")),
                                    act(&PassengerFormViewController::birthdayButtonClick)));
    dataSource_.push_back(buttonRow(k("trip_flights_controller_normal_order_InternationalVC_010023", "证件签发国"),
                                    orPlaceholder(selCountryOCI_ ? selCountryOCI_->countryNameEN.value_or("") : "",
                                                  k("trip_flights_controller_normal_order_InternationalVC_010022",
                                                    "请选择证件签发国")),
                                    act(&InternationalViewController::countryOfIssueButtonClick)));
    dataSource_.push_back(buttonRow(k("trip_flights_controller_normal_order_InternationalVC_01007", "证件类型"),
                                    orPlaceholder(cardType_ ? cardType_->cardTypeName.value_or("") : "", cardTypePlaceholder()),
                                    act(&PassengerFormViewController::cardTypeButtonClick)));
    dataSource_.push_back(textRow(k("trip_flights_controller_normal_order_InternationalVC_01008", "证件号码"),
                                  k("trip_flights_controller_normal_order_InternationalVC_01009", "请输入你的证件号码"),
                                  r.cardNo2, cardNoTextField_));
    dataSource_.push_back(buttonRow(k("trip_flights_controller_normal_order_InternationalVC_010025", "证件有效期"),
                                    orPlaceholder(dateText(r.passportExpireDate2),
                                                  k("trip_flights_controller_normal_order_InternationalVC_010024",
                                                    "请选择你的证件有效期")),
                                    act(&InternationalViewController::passportExpireDateButtonClick)));
    dataSource_.push_back(buttonRow(k("trip_flights_controller_normal_order_InternationalVC_010027", "国籍"),
                                    orPlaceholder(selCountry_ ? selCountry_->countryNameEN.value_or("") : "",
                                                  k("trip_flights_controller_normal_order_InternationalVC_010026",
                                                    "请选择你的国籍")),
                                    act(&InternationalViewController::nationalityButtonClick)));
    dataSource_.push_back(textRow(k("trip_flights_controller_normal_order_InternationalVC_010014", "联系电话"),
                                  k("trip_flights_controller_normal_order_InternationalVC_010015", "请输入你的联系电话"),
                                  r.tel, telTextField_));
}

void InternationalViewController::prepareField(ui::TextField& field) {
    field.setReturnKeyType(&field == telTextField_.get() ? ui::ReturnKeyType::Done : ui::ReturnKeyType::Next);
}

// The field object itself, not its tag, decides which property takes the text. A new text row
// needs a branch of its own here, as text from an unknown field is dropped.
void InternationalViewController::storeField(const ui::TextField& field) {
    auto& r = *frequentFlyer;
    if (&field == lastNameTextField_.get()) r.familyNameEN = field.text();
    else if (&field == fristNameTextField_.get()) r.personalNameEN = field.text();
    else if (&field == cardNoTextField_.get()) r.cardNo2 = field.text();
    else if (&field == telTextField_.get()) r.tel = field.text();
}

void InternationalViewController::frequentFlyerButtonClick() {
    // A promotion fare is for adults only.
    if (orderInfo_->isActiveCabin) return;
    hideKeyboard();
    rememberLabel(0);
    const auto names = typeNames();
    const auto shown = tempObj_.lock();
    // The sheet opens on the name the label shows: the third name gives 2. A label that is gone,
    // or that holds none of the names, gives 0.
    const auto at = shown ? std::find(names.begin(), names.end(), shown->text()) : names.end();
    showTypeSheet(kTypeSheetTag, localized("trip_flights_controller_normal_order_InternationalVC_01004", "乘客类型"), names,
                  at == names.end() ? 0 : static_cast<int>(at - names.begin()));
}

void InternationalViewController::genderButtonClick() {
    hideKeyboard();
    // Row 3 is the gender row of initLayout. The sheet is of the same kind as the passenger
    // type's, so its tag is what tells the two apart.
    rememberLabel(3);
    const auto names = genderNames();
    const auto shown = tempObj_.lock();
    const auto at = shown ? std::find(names.begin(), names.end(), shown->text()) : names.end();
    showTypeSheet(kGenderSheetTag, localized("trip_flights_controller_normal_order_InternationalVC_010021", "性别"), names,
                  at == names.end() ? 0 : static_cast<int>(at - names.begin()));
}

// The type goes into the record before setCanSale, which reads it there, and the product rows
// follow because they depend on the new flags. Row 2, for example, becomes type 3.
void InternationalViewController::typeChosen(int row) {
    frequentFlyer->type = row + 1;
    const int type = frequentFlyer->type;
    setCanSale();
    // Insurance rows the new type may also buy stay as they are.
    if (!canSaleJWins_) safetyArray.clear();
    else if (safetyArray.empty()) safetyArray = InsuranceProduct::setJWInsuranceProduct(nullptr, type);
    // Unlike the insurance rows, these two lists are set anew at each choice, even when the type
    // stays the same. A type that may not buy them gets an empty list.
    checkInArray = canSaleCheckIn_ ? CheckInProduct::setAdditionalProduct(nullptr, type) : CheckInProduct::Rows{};
    overBaggageArray =
        canSaleOverBaggage_ ? OverBaggageProduct::setOverBaggageProduct(nullptr, type) : OverBaggageProduct::Rows{};
    // The eleven passenger rows stay; the sections follow what may be sold.
    reload();
}

// The row must be 0 or 1, as it indexes the two names directly; the record takes it plus one.
void InternationalViewController::genderChosen(int row) {
    frequentFlyer->gender = row + 1;
    showInLabel(genderNames()[static_cast<std::size_t>(row)]);
}

void InternationalViewController::passportExpireDateButtonClick() {
    // The clock is read once, so both dates passed on start from the same moment. The later one is
    // two steps of 18250 away, 36500 together. The closing 8 is the expiry row in initLayout.
    const auto now = foundation::Clock::current().wallNow();
    showDateSheet(kExpirySheetTag, localized("trip_flights_controller_normal_order_InternationalVC_010025", "证件有效期"),
                  passportExpireDataPicker_, now,
                  StringUtil::addDateByNsdate(StringUtil::addDateByNsdate(now, 18250), 18250),
                  frequentFlyer->passportExpireDate2, 8);
}

// Only the expiry sheet is stored here; a date confirmed under another tag changes nothing in this
// method.
void InternationalViewController::dateConfirmed(int sheetTag, const std::string& date) {
    if (sheetTag == kExpirySheetTag) frequentFlyer->passportExpireDate2 = date;
}

void InternationalViewController::countryOfIssueButtonClick() {
    hideKeyboard();
    rememberLabel(5);
    auto picker = std::make_shared<CountryOfCardIssueViewController>();
    picker->setTitle(localized("trip_flights_controller_normal_order_InternationalVC_010023", "证件签发国"));
    picker->setCountryList(countryOfIssue_);
    picker->setCallBackDelegate(selfAs<InternationalViewController>());
    // Without a navigation controller nothing is pushed, and both the selection and the record
    // stay unchanged.
    if (auto nav = navigationController()) nav->push(picker, true);
}

void InternationalViewController::nationalityButtonClick() {
    hideKeyboard();
    rememberLabel(9);
    auto picker = std::make_shared<CountrySelectViewController>();
    picker->setTitle(localized("trip_flights_controller_normal_order_InternationalVC_010027", "国籍"));
    picker->setCountryList(nationalityList_);
    picker->setCallBackDelegate(selfAs<InternationalViewController>());
    if (auto nav = navigationController()) nav->push(picker, true);
}

// The selection and the record's code change together. initLayout copies the selected code into
// the record, so a change to the record alone would be undone at the next layout.
void InternationalViewController::countryOCICallBack(const Country& country) {
    selCountryOCI_ = country;
    frequentFlyer->countryOfIssue2 = country.countryCode;
    showInLabel(country.countryNameEN.value_or(""));
}

// The nationality pair is kept in step for the same reason. A country without an English name
// empties the label, though its code is stored.
void InternationalViewController::countryCallBack(const Country& country) {
    selCountry_ = country;
    frequentFlyer->nationality = country.countryCode;
    showInLabel(country.countryNameEN.value_or(""));
}

void InternationalViewController::checkRules(const Passenger& passenger) {
    passenger.checkFulfilInternationReservation(orderInfo_->getFirstFlightDate(), orderInfo_->getSecondFlightDate());
}

// typeChosen empties the insurance rows for a type that may not buy them, so a passenger changed
// to such a type is marked here as cancelling the outbound insurance.
void InternationalViewController::buyInsurance(Passenger& passenger) {
    // The insurance by passenger type covers the trip on the outbound flag; the return leg's
    // choice is left as it is.
    if (safetyArray.empty()) passenger.isCancelFirstInsurance = true;
    else InsuranceProduct::keepChoices(passenger, safetyArray);
}
