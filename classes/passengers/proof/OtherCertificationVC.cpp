/*
 * Builds the form's seven rows, keeps what is entered in one argument object and submits that
 * object once the checks pass. The argument is the state the steps share: the edit and choice
 * callbacks write to it, rowWillShow fills fields from it, and btnCommitClick reads the fields
 * into it a last time. Sending then takes two steps, fetchKeyPair and submitWithKeyPair, because
 * the submission needs the encode key in the argument. The outcome ends in the inherited submitted
 * or failed.
 */
#include "classes/passengers/proof/OtherCertificationVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/passengers/proof/OtherCertificateDataCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

void OtherCertificationVC::viewDidLoad() {
    CertificateFormViewController::viewDidLoad();
    prepareCardTypes();
    addCancalHttpArrWithURLString(OtherCertificateEngine::kPath, std::nullopt);
    addCancalHttpArrWithURLString("tovane3g/remote/wr/act.wr?action=movieStar", std::nullopt);
}

CertificateFormViewController::FormTexts OtherCertificationVC::texts() const {
    FormTexts t;
    t.title = localized("trip_custCenter_OtherCertificationVC_01000", "提供他航乘机证明");
    t.commit = localized("trip_custCenter_OtherCertificationVC_01001", "提 交");
    t.cancel = localized("trip_custCenter_OtherCertificationVC_01013", "取消");
    t.album = localized("trip_custCenter_OtherCertificationVC_01014", "相册");
    t.camera = localized("trip_custCenter_OtherCertificationVC_01015", "拍照");
    t.cameraRefused = localized("trip_custCenter_OtherCertificationVC_01023", "请在手机的“设置-隐私-相机”选项中，允许程序访问你的相机");
    t.dateTitle = "乘机日期";
    t.success = localized("trip_custCenter_OtherCertificationVC_01024", "提交成功");
    t.resultTag = kResultAlertTag;
    t.pictureTag = 100;
    return t;
}

// The order of the rows is a contract with rowWillShow, which picks a field by row number: 0 is
// the name, 1 the document type, and so on to 5 for the phone and 6 for the photo. A row added or
// moved here needs the same change there.
std::vector<CertificateFormViewController::Row> OtherCertificationVC::buildRows() {
    const auto required = localized("trip_custCenter_OtherCertificationVC_01008", "必填项");
    txtName_ = makeField("", 0, false);
    // The name has no case in rowWillShow, so it is set here, when the rows are built.
    txtName_->setText(userName);
    txtCertificateType_ = makeField(localized("trip_custCenter_OtherCertificationVC_01004", "必填项"), 0, false);
    txtCertificateNo_ = makeField(localized("trip_custCenter_OtherCertificationVC_01006", "必填项，乘机人证件号码"), 3, true);
    txtETicketNo_ = makeField(required, 4, true);
    txtflyDate_ = makeField(required, 0, false);
    txtPhone_ = makeField(required, 14, true);
    txtCertificatePhoto_ = makeField(localized("trip_custCenter_OtherCertificationVC_01012", "上传图片，或拍照"), 0, false);
    return {{localized("trip_custCenter_OtherCertificationVC_01002", "姓名"), txtName_, RowKind::Plain},
            {localized("trip_custCenter_OtherCertificationVC_01003", "证件类型"), txtCertificateType_, RowKind::CardType},
            {localized("trip_custCenter_OtherCertificationVC_01005", "证件号码"), txtCertificateNo_, RowKind::Plain},
            {localized("trip_custCenter_OtherCertificationVC_01007", "电子客票号"), txtETicketNo_, RowKind::Plain},
            {localized("trip_custCenter_OtherCertificationVC_01009", "乘机日期"), txtflyDate_, RowKind::Date},
            {localized("trip_custCenter_OtherCertificationVC_01010", "手机号码"), txtPhone_, RowKind::Plain},
            {localized("trip_custCenter_OtherCertificationVC_01011", "证件材料图片"), txtCertificatePhoto_, RowKind::Photo}};
}

// Refills a field from the argument, with the saved passenger's value as the second choice, so an
// entry made earlier can come back when its row is shown again.
void OtherCertificationVC::rowWillShow(int row) {
    const auto& a = ortherCertificateArguments_;
    switch (row) {
    case 1:
        txtCertificateType_->setText(restored(a.txtCardType, oldCardTypeName));
        // Must follow setText, since the lookup takes the name the field now shows.
        lookUpCardType(txtCertificateType_->text());
        break;
    case 2: txtCertificateNo_->setText(restored(a.txtCardNo, oldCardCode)); break;
    // The saved passenger brings no e-ticket number or flight date, so the second choice is empty
    // for these two.
    case 3: txtETicketNo_->setText(restored(a.txtTicketCode, "")); break;
    case 4: txtflyDate_->setText(restored(a.txtFlyTime, "")); break;
    case 5: txtPhone_->setText(restored(a.txtPhone, oldPhone)); break;
    default: break;
    }
}

// Fields are told apart by address. The document type and the date have no branch because they are
// chosen, not typed; cardTypeChosen and dateChosen store them.
void OtherCertificationVC::didEndEditing(ui::TextField& field) {
    auto& a = ortherCertificateArguments_;
    if (&field == txtCertificateNo_.get()) a.txtCardNo = field.text();
    else if (&field == txtETicketNo_.get()) a.txtTicketCode = field.text();
    else if (&field == txtPhone_.get()) a.txtPhone = field.text();
}

void OtherCertificationVC::dateChosen(const std::string& date) { ortherCertificateArguments_.txtFlyTime = date; }

// The image and its JPEG bytes are replaced together so that they stay the same picture. The
// engine sends the bytes, not the image.
void OtherCertificationVC::pictureChosen(const foundation::Image& original, const std::string& jpeg) {
    ortherCertificateArguments_.photoImage = original;
    ortherCertificateArguments_.photoImageData = jpeg;
}

void OtherCertificationVC::cardTypeChosen(const std::string& name) { ortherCertificateArguments_.txtCardType = name; }

foundation::WallTime OtherCertificationVC::earliestDate() const {
    // Goes back 180 * 86400 = 15552000 seconds from now, so the limit keeps the present time of
    // day instead of falling on midnight. The cast is needed because std::chrono::seconds does not
    // take a floating-point count.
    return foundation::Clock::current().wallNow() - std::chrono::seconds(static_cast<long long>(kEarliestFlight));
}

void OtherCertificationVC::btnCommitClick() {
    hiddenKeyboard(nullptr);
    // Each pair holds a condition that is true when the entry is missing and the text to show for
    // it, in row order. Nothing is sent unless this check passes.
    if (!passes({{empty(txtName_), localized("trip_custCenter_OtherCertificationVC_01016", "请填写姓名")},
                 {empty(txtCertificateType_), localized("trip_custCenter_OtherCertificationVC_01017", "请填写证件类型")},
                 {empty(txtCertificateNo_), localized("trip_custCenter_OtherCertificationVC_01018", "请填写证件号码")},
                 {empty(txtETicketNo_), localized("trip_custCenter_OtherCertificationVC_01019", "请填写电子客票号")},
                 {empty(txtflyDate_), localized("trip_custCenter_OtherCertificationVC_01020", "请填写乘机日期")},
                 {empty(txtPhone_), localized("trip_custCenter_OtherCertificationVC_01021", "请填写手机号码")},
                 {!hasPicture(), localized("trip_custCenter_OtherCertificationVC_01022", "请选择证件材料图片")}}))
        return;
    // Comes after the empty checks, so the type and the number are both filled in by now.
    if (!identityCardPasses(fieldText(txtCertificateType_), fieldText(txtCertificateNo_))) return;
    auto& a = ortherCertificateArguments_;
    // Runs before the form's own values are stored, so those win where both write the same field.
    fillSavedPassenger(a);
    a.txtCardType = fieldText(txtCertificateType_);
    // The engine sends this id, not the name, as the type of the flight document, so it must
    // belong to the type the field shows. It is read from the inherited txtCardTypeId_ as it
    // stands at this moment.
    a.txtCardTypeId = txtCardTypeId_;
    a.txtCardNo = fieldText(txtCertificateNo_);
    a.txtTicketCode = fieldText(txtETicketNo_);
    a.txtFlyTime = fieldText(txtflyDate_);
    a.txtPhone = fieldText(txtPhone_);
    a.txtName = userName;
    startSubmission();
}

// The handlers pass through untouched, so what follows the key fetch is decided by the caller in
// the base form.
void OtherCertificationVC::fetchKeyPair(CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) {
    OtherCertificateDataCenter::getSecretFromTovane3g(std::move(success), std::move(error));
}

void OtherCertificationVC::submitWithKeyPair(const std::string& encodeKey, const std::string& decodeKey) {
    // The keys must be stored before the submission starts, because the engine reads encodeKey
    // from the argument.
    ortherCertificateArguments_.encodeKey = encodeKey;
    ortherCertificateArguments_.decodeKey = decodeKey;
    // The reply can come after the form is closed, so both callbacks are tied to it through
    // ifAlive instead of holding a bare `this`.
    auto self = selfAs<OtherCertificationVC>();
    OtherCertificateDataCenter::otherCertificateSubmit(
        ortherCertificateArguments_, ifAlive(self, &OtherCertificationVC::submitted),
        ifAlive(self, [](OtherCertificationVC& me, const nlohmann::json& why) {
            // A refusal's reply names its reason; a failure on the way is the text itself.
            me.failed(why.is_string() ? why.get<std::string>()
                                      : foundation::values::stringValue(foundation::values::field(why, "description")));
        }));
}
