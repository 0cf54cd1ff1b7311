/*
 * Runs the shorter flight proof, with four rows and neither date nor photo. Typed and chosen
 * values go into one argument object, from which rowWillShow fills the rows again, and
 * btnCommitClick checks the fields and copies them into it before sending. The submission follows
 * the key fetch, since the argument must carry the encode key by then. Both outcomes return to the
 * inherited submitted and failed.
 */
#include "classes/passengers/proof/TovaneCertificationViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/passengers/proof/TovaneCertificateDataCenter.h"
#include "classes/passengers/proof/TovaneCertificationCell.h"
#include "platform/foundation/Clock.h"

void TovaneCertificationViewController::viewDidLoad() {
    CertificateFormViewController::viewDidLoad();
    prepareCardTypes();
    addCancalHttpArrWithURLString(TovaneCertificateEngine::kPath, std::nullopt);
    addCancalHttpArrWithURLString("tovane3g/remote/wr/act.wr?action=movieStar", std::nullopt);
}

// The date, album and camera texts stay at their defaults, since no row here is of the Date or
// Photo kind.
CertificateFormViewController::FormTexts TovaneCertificationViewController::texts() const {
    FormTexts t;
    t.title = localized("trip_custCenter_TovaneCertificationViewController_01000", "提供岚航乘机证明");
    t.note = localized("trip_custCenter_TovaneCertificationViewController_01001", "6个月内搭乘过岚羽航班记录");
    t.commit = localized("trip_custCenter_TovaneCertificationViewController_01002", "提 交");
    t.success = localized("trip_custCenter_TovaneCertificationViewController_01014", "提交成功");
    t.resultTag = kResultAlertTag;
    return t;
}

// rowWillShow counts on this order: 0 name, 1 document type, 2 document number, 3 phone. Moving a
// row without changing its cases would put a value in the wrong field.
std::vector<CertificateFormViewController::Row> TovaneCertificationViewController::buildRows() {
    txtName_ = makeField("", 0, false);
    // Set once here, as rowWillShow leaves row 0 alone.
    txtName_->setText(userName);
    txtCardType_ = makeField(localized("trip_custCenter_TovaneCertificationViewController_01005", "必填项"), 0, false);
    txtCardNo_ = makeField(localized("trip_custCenter_TovaneCertificationViewController_01007", "必填项，乘机人证件号码"), 3, true);
    txtPhone_ = makeField(localized("trip_custCenter_TovaneCertificationViewController_01009", "必填项"), 14, true);
    return {{localized("trip_custCenter_TovaneCertificationViewController_01003", "姓名"), txtName_, RowKind::Plain},
            {localized("trip_custCenter_TovaneCertificationViewController_01004", "证件类型"), txtCardType_, RowKind::CardType},
            {localized("trip_custCenter_TovaneCertificationViewController_01006", "证件号码"), txtCardNo_, RowKind::Plain},
            {localized("trip_custCenter_TovaneCertificationViewController_01008", "手机号码"), txtPhone_, RowKind::Plain}};
}

// Makes a new cell at each call. What was typed is not lost with the old cell, because the field
// is a member of the form and is only placed in the new one.
std::shared_ptr<ui::TableViewCell> TovaneCertificationViewController::rowCell(int index, const Row& row, double height) {
    auto cell = TovaneCertificationCell::create("Cell " + std::to_string(index), height);
    // The arrow marks the row that opens a list, here the document type alone.
    cell->show(row.caption, row.field, row.kind == RowKind::CardType);
    return cell;
}

// Offers the value kept in the argument first and the saved passenger's second. For the phone,
// that is a.txtPhone and then oldPhone.
void TovaneCertificationViewController::rowWillShow(int row) {
    const auto& a = tovaneCertificateArgument_;
    switch (row) {
    case 1:
        txtCardType_->setText(restored(a.txtCardType, oldCardTypeName));
        // Reads the field just filled, so the lookup works on the type on display, whether it was
        // chosen here or came with the passenger.
        lookUpCardType(txtCardType_->text());
        break;
    case 2: txtCardNo_->setText(restored(a.txtCardNo, oldCardCode)); break;
    case 3: txtPhone_->setText(restored(a.txtPhone, oldPhone)); break;
    default: break;
    }
}

// Stores the two typed entries, matching the field by address. The name is not stored here;
// btnCommitClick reads it from its field.
void TovaneCertificationViewController::didEndEditing(ui::TextField& field) {
    if (&field == txtCardNo_.get()) tovaneCertificateArgument_.txtCardNo = field.text();
    else if (&field == txtPhone_.get()) tovaneCertificateArgument_.txtPhone = field.text();
}

// The choice is kept at once, so that a row built again shows it.
void TovaneCertificationViewController::cardTypeChosen(const std::string& name) {
    tovaneCertificateArgument_.txtCardType = name;
}

// No row of this form picks a date, so this limit has no effect on what the user can enter.
foundation::WallTime TovaneCertificationViewController::earliestDate() const {
    return foundation::Clock::current().wallNow();
}

void TovaneCertificationViewController::btnCommitClick() {
    hiddenKeyboard(nullptr);
    // A condition is true when its field is empty, and the pairs follow the order of the rows. A
    // failed check leaves before the argument is filled for sending.
    if (!passes({{empty(txtName_), localized("trip_custCenter_TovaneCertificationViewController_01010", "请填写姓名")},
                 {empty(txtCardType_), localized("trip_custCenter_TovaneCertificationViewController_01011", "请填写证件类型")},
                 {empty(txtCardNo_), localized("trip_custCenter_TovaneCertificationViewController_01012", "请填写证件号码")},
                 {empty(txtPhone_), localized("trip_custCenter_TovaneCertificationViewController_01013", "请填写手机号码")}}))
        return;
    // Needs both values present, which the check above ensures.
    if (!identityCardPasses(fieldText(txtCardType_), fieldText(txtCardNo_))) return;
    auto& a = tovaneCertificateArgument_;
    // The saved passenger goes in first, so that the values from the form, stored next, have the
    // last word.
    fillSavedPassenger(a);
    a.txtName = fieldText(txtName_);
    // The fields are read again although the callbacks stored most of them, so a value that came
    // from the saved passenger and was never edited is sent too.
    a.txtCardType = fieldText(txtCardType_);
    // This id is what the engine sends as the flight document's type; the name beside it serves to
    // restore the row.
    a.txtCardTypeId = txtCardTypeId_;
    a.txtCardNo = fieldText(txtCardNo_);
    a.txtPhone = fieldText(txtPhone_);
    startSubmission();
}

// The first of the two steps of sending; the keys it brings are handed to submitWithKeyPair.
void TovaneCertificationViewController::fetchKeyPair(CertificateSubmitEngine::Success success,
                                                     CertificateSubmitEngine::TextError error) {
    TovaneCertificateDataCenter::getSecretFromTovane3g(std::move(success), std::move(error));
}

void TovaneCertificationViewController::submitWithKeyPair(const std::string& encodeKey, const std::string& decodeKey) {
    // Stored before the call below, which passes this argument to the engine that reads encodeKey
    // from it.
    tovaneCertificateArgument_.encodeKey = encodeKey;
    tovaneCertificateArgument_.decodeKey = decodeKey;
    // Keeps a late reply from reaching a form that is gone. `failed` can be bound directly,
    // because the engine delivers every failure as text.
    auto self = selfAs<TovaneCertificationViewController>();
    TovaneCertificateDataCenter::tovaneCertificateSubmit(tovaneCertificateArgument_,
                                                         ifAlive(self, &TovaneCertificationViewController::submitted),
                                                         ifAlive(self, &TovaneCertificationViewController::failed));
}
