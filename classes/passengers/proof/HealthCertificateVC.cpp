/*
 * Supplies the shared form with the texts, rows, checks and requests of the health proof.
 * healthArgument_ collects the submission in stages: the picture when it is picked, the passenger
 * and field texts on commit, the keys once the pair has arrived. The commit must therefore fill it
 * before startSubmission, which leads through fetchKeyPair to submitWithKeyPair.
 */
#include "classes/passengers/proof/HealthCertificateVC.h"

#include "classes/common/DateUtil.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/passengers/proof/HealthCertificateSubmitDataCenter.h"

void HealthCertificateVC::viewDidLoad() {
    CertificateFormViewController::viewDidLoad();
    // Registers both requests of the commit for cancelling when the traveller leaves. The
    // submission's path is the constant the engine itself sends to, so the two cannot drift apart.
    addCancalHttpArrWithURLString(HealthCertificateSubmitEngine::kPath, std::nullopt);
    addCancalHttpArrWithURLString("tovane3g/remote/wr/act.wr?action=movieStar", std::nullopt);
}

CertificateFormViewController::FormTexts HealthCertificateVC::texts() const {
    FormTexts t;
    t.title = localized("trip_custCenter_HealthCertificateVC_01000", "上传健康证明");
    t.commit = localized("trip_custCenter_HealthCertificateVC_01017", "提 交");
    t.cancel = localized("trip_custCenter_HealthCertificateVC_01007", "取消");
    t.album = localized("trip_custCenter_HealthCertificateVC_01008", "相册");
    t.camera = localized("trip_custCenter_HealthCertificateVC_01009", "拍照");
    t.cameraRefused = localized("trip_custCenter_HealthCertificateVC_01011", "请在手机的“设置-隐私-相机”选项中，允许程序访问你的相机");
    t.dateTitle = localized("trip_custCenter_HealthCertificateVC_01010", "证明开据日期");
    t.success = localized("trip_custCenter_HealthCertificateVC_01016", "提交成功");
    t.resultTag = kResultAlertTag;
    t.pictureTag = 101;
    t.fullScreenToggle = true;
    return t;
}

// Copies userName and oldPhone into the fields, so the chooser must have set them before the view
// loads. Name, date and photo are not editable and pass the touch to their row, whose kind decides
// which sheet opens; the phone is the one field to type in.
std::vector<CertificateFormViewController::Row> HealthCertificateVC::buildRows() {
    const auto required = localized("trip_custCenter_HealthCertificateVC_01003", "必填项");
    txtFieldName_ = makeField("", 0, false);
    txtFieldName_->setText(userName);
    txtFieldDate_ = makeField(required, 0, false);
    txtFieldPhone_ = makeField(required, 14, true);
    txtFieldPhone_->setText(oldPhone);
    txtFieldPhoto_ = makeField(localized("trip_custCenter_HealthCertificateVC_01006", "上传图片，或拍照"), 0, false);
    return {{localized("trip_custCenter_HealthCertificateVC_01001", "姓名"), txtFieldName_, RowKind::Plain},
            {localized("trip_custCenter_HealthCertificateVC_01002", "证明开据日期"), txtFieldDate_, RowKind::Date},
            {localized("trip_custCenter_HealthCertificateVC_01004", "手机号码"), txtFieldPhone_, RowKind::Plain},
            {localized("trip_custCenter_HealthCertificateVC_01005", "证明材料图片"), txtFieldPhoto_, RowKind::Photo}};
}

foundation::WallTime HealthCertificateVC::earliestDate() const { return DateUtil::getDateSinceTodayByYear(70); }

// A new pick replaces both members together. The upload takes its bytes from photoImageData, so
// changing photoImage alone would not change what is sent.
void HealthCertificateVC::pictureChosen(const foundation::Image& original, const std::string& jpeg) {
    healthArgument_.photoImage = original;
    healthArgument_.photoImageData = jpeg;
}

void HealthCertificateVC::btnCommitClick() {
    hiddenKeyboard(nullptr);
    // The order of the pairs is the order of the alerts and follows the rows: with both date and
    // photo missing, the traveller is told about the date first. The photo is judged by
    // hasPicture, not by its field's text.
    if (!passes({{empty(txtFieldName_), localized("trip_custCenter_HealthCertificateVC_01012", "请填写姓名")},
                 {empty(txtFieldDate_), localized("trip_custCenter_HealthCertificateVC_01013", "请选择证明开据日期")},
                 {empty(txtFieldPhone_), localized("trip_custCenter_HealthCertificateVC_01014", "请填写手机号码")},
                 {!hasPicture(), localized("trip_custCenter_HealthCertificateVC_01015", "请选择证明材料图片")}}))
        return;
    // A reference, so the picture already stored in the member stays and the keys can be added
    // later. The texts are taken now; typing during the key-pair fetch does not alter them.
    auto& a = healthArgument_;
    fillSavedPassenger(a);
    a.txtName = StringUtil::convertEmpty(fieldText(txtFieldName_));
    a.txtDate = StringUtil::convertEmpty(fieldText(txtFieldDate_));
    a.txtPhone = StringUtil::convertEmpty(fieldText(txtFieldPhone_));
    startSubmission();
}

void HealthCertificateVC::fetchKeyPair(CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) {
    HealthCertificateSubmitDataCenter::getSecretFromTovane3g(std::move(success), std::move(error));
}

void HealthCertificateVC::submitWithKeyPair(const std::string& encodeKey, const std::string& decodeKey) {
    // Must precede the call below, as the engine enciphers with the encodeKey it finds in the
    // argument.
    healthArgument_.encodeKey = encodeKey;
    healthArgument_.decodeKey = decodeKey;
    // The endings are bound through ifAlive and not to a bare this, since the reply may come after
    // the form has been left.
    auto self = selfAs<HealthCertificateVC>();
    HealthCertificateSubmitDataCenter::healthCertificateSubmit(healthArgument_,
                                                               ifAlive(self, &HealthCertificateVC::submitted),
                                                               ifAlive(self, &HealthCertificateVC::failed));
}
