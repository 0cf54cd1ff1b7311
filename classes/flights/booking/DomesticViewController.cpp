/*
 * Fills in the domestic variant of the shared passenger form around one record, frequentFlyer.
 * initLayout turns the record into rows and a list of input fields, and storeField writes edited
 * text back into it. The record's type (1 adult, 2 child, 3 infant) decides which rows exist, so
 * choosing another type changes the record, renews the products that depend on it and reloads.
 * checkRules passes the finished passenger to the domestic check together with the flight dates.
 */
#include "classes/flights/booking/DomesticViewController.h"

#include "classes/common/InternationalUtil.h"

DomesticViewController::DomesticViewController(std::string nibName) : PassengerFormViewController(std::move(nibName)) {}

// The order matters: the index is the type minus 1, both for the row text in initLayout and for
// the rows of the type sheet.
std::vector<std::string> DomesticViewController::typeNames() const {
    return {localized("trip_flights_controller_normal_order_DomesticVC_01001", "成人"),
            localized("trip_flights_controller_normal_order_DomesticVC_01002", "儿童"),
            localized("trip_flights_controller_normal_order_DomesticVC_01003", "婴儿")};
}

void DomesticViewController::initLayout() {
    // The three fields are made together and once, so testing one is enough. Later layouts reuse
    // them, which keeps the pointers that storeField and prepareField compare valid.
    if (!nameField_) {
        nameField_ = makeField(101, ui::KeyboardType::Default);
        cardNoField_ = makeField(103, ui::KeyboardType::ASCIICapable);
        telField_ = makeField(105, ui::KeyboardType::NumberPad);
    }
    const auto& r = *frequentFlyer;
    const auto names = typeNames();
    // birthdayRow() answers from this flag, so it has to match the rows built below.
    isAdult_ = r.type == 1;
    // Type 2 shows names[1]; a type outside 1 to 3 shows the adult name instead of indexing past
    // the list.
    const std::string typeName = r.type >= 1 && r.type <= 3 ? names[static_cast<std::size_t>(r.type - 1)] : names[0];
    const std::string birth = dateText(r.birthdate).empty()
                                  ? localized("trip_flights_controller_normal_order_DomesticVC_010013", "请选择你的出生日期")
                                  : dateText(r.birthdate);
    dataSource_.clear();
    dataSource_.push_back(buttonRow(localized("trip_flights_controller_normal_order_DomesticVC_01004", "乘客类型"), typeName,
                                    act(&DomesticViewController::passengerTypeButtonClick)));
    dataSource_.push_back(textRow(localized("trip_flights_controller_normal_order_DomesticVC_01005", "姓名"),
                                  localized("trip_flights_controller_normal_order_DomesticVC_01006", "请输入真实姓名"),
                                  r.nameCN, nameField_));
    // Row positions are fixed by the order of the pushes. For an adult the document type is row 2
    // and the birth date row 4; otherwise the birth date is row 2. cardTypeRow() and birthdayRow()
    // return these numbers, so a row added or moved here must be changed there too.
    if (isAdult_) {
        dataSource_.push_back(buttonRow(localized("trip_flights_controller_normal_order_DomesticVC_01007", "证件类型"),
                                        cardType_ ? cardType_->cardTypeName.value_or("") : cardTypePlaceholder(),
                                        act(&PassengerFormViewController::cardTypeButtonClick)));
        dataSource_.push_back(textRow(localized("trip_flights_controller_normal_order_DomesticVC_01008", "证件号码"),
                                      localized("trip_flights_controller_normal_order_DomesticVC_01009", "请输入你的证件号码"),
                                      r.cardNo1, cardNoField_));
        dataSource_.push_back(buttonRow(localized("trip_flights_controller_normal_order_DomesticVC_010012", "出生日期"),
                                        birth, act(&PassengerFormViewController::birthdayButtonClick)));
        dataSource_.push_back(textRow(localized("trip_flights_controller_normal_order_DomesticVC_010010", "联系电话"),
                                      localized("trip_flights_controller_normal_order_DomesticVC_010011", "请输入你的联系电话"),
                                      r.tel, telField_));
        // Each tag is 100 plus the field's row: document number in row 3, phone in row 5. They are
        // set again here because the other layout changes both on the same fields.
        cardNoField_->setTag(103);
        telField_->setTag(105);
        inputUIArray() = {nameField_, cardNoField_, telField_};
    } else {
        dataSource_.push_back(buttonRow(localized("trip_flights_controller_normal_order_DomesticVC_010012", "出生日期"),
                                        birth, act(&PassengerFormViewController::birthdayButtonClick)));
        dataSource_.push_back(textRow(localized("trip_flights_controller_normal_order_DomesticVC_010014", "联系电话"),
                                      localized("trip_flights_controller_normal_order_DomesticVC_010015", "请输入你的联系电话"),
                                      r.tel, telField_));
        // Without the document rows the phone moves up to row 3 and takes tag 103, so the unused
        // document field gives that tag up.
        cardNoField_->setTag(0);
        telField_->setTag(103);
        inputUIArray() = {nameField_, telField_};
    }
}

// The phone is the last field in both layouts, so it alone gets Done.
void DomesticViewController::prepareField(ui::TextField& field) {
    field.setReturnKeyType(&field == telField_.get() ? ui::ReturnKeyType::Done : ui::ReturnKeyType::Next);
}

// Fields are told apart by pointer, not by tag, since 103 means the document number for an adult
// and the phone for a child or infant.
void DomesticViewController::storeField(const ui::TextField& field) {
    if (&field == nameField_.get()) frequentFlyer->nameCN = field.text();
    else if (&field == cardNoField_.get()) frequentFlyer->cardNo1 = field.text();
    else if (&field == telField_.get()) frequentFlyer->tel = field.text();
}

void DomesticViewController::passengerTypeButtonClick() {
    // A promotion fare is for adults only.
    if (orderInfo_->isActiveCabin) return;
    hideKeyboard();
    // Types count from 1 and sheet rows from 0, so a child (2) is row 1; typeChosen adds the 1
    // back.
    showTypeSheet(kTypeSheetTag, localized("trip_flights_controller_normal_order_InternationalVC_01004", "乘客类型"),
                  typeNames(), frequentFlyer->type - 1);
}

void DomesticViewController::initProducts() {
    // Insurance is the one product set built without the passenger type.
    safetyArray = InsuranceProduct::setAdditionalProduct(nullptr);
    checkInArray = CheckInProduct::setAdditionalProduct(nullptr, frequentFlyer->type);
    overBaggageArray = OverBaggageProduct::setOverBaggageProduct(nullptr, frequentFlyer->type);
}

void DomesticViewController::typeChosen(int row) {
    // Set first, because both product calls below read the new type. Row 2 gives type 3, an
    // infant.
    frequentFlyer->type = row + 1;
    // Check-in and extra baggage start again from what the new type may buy; the insurance
    // rows stay as they are.
    checkInArray = CheckInProduct::setAdditionalProduct(nullptr, frequentFlyer->type);
    overBaggageArray = OverBaggageProduct::setOverBaggageProduct(nullptr, frequentFlyer->type);
    // Last, so that the form is redrawn from the new type and products.
    reload();
}

void DomesticViewController::checkRules(const Passenger& passenger) {
    // An adult's birth date is asked for here as well.
    orderInfo_->isNeedCheckBirthday = true;
    // Runs after the flag is set on the order; the flag is not put back afterwards.
    passenger.checkFulfilDomesticReservation(orderInfo_->getFirstFlightDate(), orderInfo_->getSecondFlightDate());
}
