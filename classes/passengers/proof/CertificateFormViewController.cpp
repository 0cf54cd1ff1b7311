/*
 * Builds and runs the form on which a proof for a saved passenger is filled in and sent.
 * viewDidLoad lays out the rows and texts that the proof supplies, with a commit button below
 * them. Tapped rows open a date, picture or document-type chooser; its answer arrives through a
 * delegate call, is kept in the form and goes on to the proof's own hook. A submission has two
 * steps: startSubmission fetches a key pair, then passes it to submitWithKeyPair. After a
 * confirmed success the saved-passenger lists in the navigation stack are marked for reload and
 * the form is left.
 */
#include "classes/passengers/proof/CertificateFormViewController.h"

#include <algorithm>

#include "classes/common/IfAlive.h"
#include "classes/common/ImageUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/passengers/PassengerViewController.h"
#include "classes/passengers/proof/MaterialCertificatesVC.h"
#include "classes/passengers/proof/ProofCardTypes.h"
#include "classes/screens/ScreenGone.h"
#include "classes/screens/FunctionListController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageZoomViewer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace {
const ui::Color kProofBackground = ui::Color::rgb(246, 246, 249);
const ui::Color kProofText = ui::Color::rgb(68, 68, 68);
// The photo row is taller because it holds the 70-point picture with 5 points free above and
// below. viewDidLoad, heightForRow and cellForRow must all take their heights from these two
// values, or the picture and the separators no longer meet their rows.
constexpr double kProofRowHeight = 44, kProofPhotoRowHeight = 80;
} // namespace

// Touches on the form's own background and on the picture; rows, fields, buttons and sheets keep
// theirs. The picture's own tap (the zoom viewer) and the toggle both see a touch on it.
class CertificateFormViewController::ScreenTouches : public ui::GestureRecognizerDelegate {
public:
    // The views are held weakly, so the delegate, which the form itself owns, does not keep them
    // alive.
    ScreenTouches(const std::shared_ptr<ui::View>& background, const std::shared_ptr<ui::View>& picture)
        : background_(background), picture_(picture) {}
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) override {
        auto hit = t.view.lock();
        // The test of hit comes first because an expired view locks to null: without it, a touch
        // with no view would equal a picture that is gone and be accepted.
        return hit && (hit == background_.lock() || hit == picture_.lock());
    }
    // Lets the zoom tap and the full-screen toggle answer the same touch on the picture, where
    // otherwise one would shut the other out.
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }

private:
    std::weak_ptr<ui::View> background_, picture_;
};

void CertificateFormViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    const auto t = texts();
    setTitle(t.title);
    view()->setBackgroundColor(kProofBackground);
    auto self = selfAs<CertificateFormViewController>();
    datePicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    datePicker_->setMode(ui::DatePickerMode::Date);
    isCameraValid_ = true;
    imageView_ = std::make_shared<ui::ImageView>(ui::Rect(200, 5, 70, 70));
    imageView_->setHidden(true);
    imageView_->setUserInteractionEnabled(true);
    auto magnify = std::make_shared<ui::TapGestureRecognizer>(
        ifAlive(self, [](CertificateFormViewController& me, ui::GestureRecognizer&) { me.magnifyImage(); }));
    imageView_->addGestureRecognizer(magnify);

    // The rows must exist before anything below: the table height, the place of the picture, the
    // list of inputs and the table's data source all read rows_.
    rows_ = buildRows();
    // photoY is the top of the first photo row within the table, and -1 means there is none. With
    // three plain rows before it, photoY is 3 * 44 = 132 and the total height is 212.
    double height = 0, photoY = -1;
    for (const auto& r : rows_) {
        if (r.kind == RowKind::Photo && photoY < 0) photoY = height;
        height += r.kind == RowKind::Photo ? kProofPhotoRowHeight : kProofRowHeight;
    }
    // The table is exactly as tall as its rows and does not scroll, so a row whose height is not
    // counted in the sum above would be cut off with no way to reach it.
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 15, 320, height));
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    myTableView_->setScrollEnabled(false);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(myTableView_);
    // The picture lies over its row on the form itself, so that it can grow over the whole screen.
    if (photoY >= 0) {
        // 15 is the table's top and 5 the margin in the row. For photoY 132 the picture starts at
        // y 152 and ends at 222, while its row spans 147 to 227. A proof without a photo row never
        // adds the picture to the screen.
        imageView_->setFrame(ui::Rect(200, 15 + photoY + 5, 70, 70));
        view()->addSubview(imageView_);
    }
    // Continues below the table. With a height of 212, y is 237; a note takes 31 points, which
    // puts the button at 278, and without a note it sits at 247.
    double y = 15 + height + 10;
    if (!t.note.empty()) {
        auto note = std::make_shared<ui::Label>(ui::Rect(15, y, 290, 21));
        note->setFont(ui::Font::system(13));
        note->setTextColor(ui::Color::gray());
        note->setText(t.note);
        view()->addSubview(note);
        y += 31;
    }
    buildCommitButton(y + 10);

    std::vector<std::shared_ptr<ui::Control>> inputs;
    for (const auto& r : rows_)
        if (r.field && r.field->isUserInteractionEnabled()) inputs.push_back(r.field);
    // Registers the fields that can be typed in, in row order. Fields made with editable false,
    // which get their value from a chooser, are left out.
    inputUIArray().assign(inputs.begin(), inputs.end());

    if (t.fullScreenToggle) {
        // The form keeps this delegate in a member so that it lives as long as the screen. It is
        // also given to the zoom tap, so both recognisers follow the same rule about which touches
        // count.
        screenTouches_ = std::make_shared<ScreenTouches>(view(), imageView_);
        magnify->setDelegate(screenTouches_);
        auto toggle = std::make_shared<ui::TapGestureRecognizer>(
            ifAlive(self, [](CertificateFormViewController& me, ui::GestureRecognizer& g) {
                me.toggleFullScreen(g.locationInView(me.view().get()));
            }));
        toggle->setDelegate(screenTouches_);
        // The toggle only watches: the touch still goes on to the view under it instead of being
        // cancelled when the tap is recognised.
        toggle->setCancelsTouchesInView(false);
        view()->addGestureRecognizer(toggle);
    }
}

void CertificateFormViewController::viewDidDisappear(bool animated) {
    MyNavigationViewController::viewDidDisappear(animated);
    // The form also disappears when the document-type list is pushed over it, and it is needed
    // again afterwards, so clean-up here must depend on the screen really being gone.
    releaseIfGone(*this);
}

void CertificateFormViewController::buildCommitButton(double y) {
    btnCommit_ = std::make_shared<ui::Button>(ui::Rect(15, y, 290, 40));
    btnCommit_->setTitle(texts().commit);
    btnCommit_->titleLabel()->setFont(ui::Font::boldSystem(18));
    btnCommit_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    btnCommit_->layer().setCornerRadius(4);
    btnCommit_->addAction(ui::TouchUpInside,
                          ifAlive(selfAs<CertificateFormViewController>(), &CertificateFormViewController::btnCommitClick));
    view()->addSubview(btnCommit_);
}

// A field that is not editable takes no touches, so a tap on it reaches the row and opens that
// row's chooser. It gets no keyboard or delegate either, and keyboardCode is then ignored. The y
// of 11 is provisional, as rowCell centres the field in its row.
std::shared_ptr<ui::TextField> CertificateFormViewController::makeField(const std::string& placeholder,
                                                                        int keyboardCode, bool editable) {
    auto field = std::make_shared<ui::TextField>(ui::Rect(100, 11, 180, 21));
    field->setTextColor(kProofText);
    field->setPlaceholder(placeholder);
    field->setUserInteractionEnabled(editable);
    if (editable) {
        field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        Keyboard::setTextField(*field, keyboardCode);
        field->setDelegate(selfAs<CertificateFormViewController>());
    }
    return field;
}

// Returns the first row's field of that kind, so it suits kinds that occur once, such as Date,
// Photo and CardType. The result is null when the proof has no such row or the row has no field,
// and callers must check for that.
std::shared_ptr<ui::TextField> CertificateFormViewController::fieldOf(RowKind kind) const {
    for (const auto& r : rows_)
        if (r.kind == kind) return r.field;
    return nullptr;
}

double CertificateFormViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(rows_.size())) return kProofRowHeight;
    return rows_[static_cast<std::size_t>(ip.row)].kind == RowKind::Photo ? kProofPhotoRowHeight : kProofRowHeight;
}

std::shared_ptr<ui::TableViewCell> CertificateFormViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(rows_.size())) {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell " + std::to_string(ip.row));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    // Runs before the row is read, so whatever the proof sets on the row or its field here is
    // already in place when the cell is built.
    rowWillShow(ip.row);
    const auto& r = rows_[static_cast<std::size_t>(ip.row)];
    const double height = r.kind == RowKind::Photo ? kProofPhotoRowHeight : kProofRowHeight;
    auto cell = rowCell(ip.row, r, height);
    auto content = cell->contentView();
    if (ip.row == 0) content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 0, 320, 1)));
    const bool last = ip.row == static_cast<int>(rows_.size()) - 1;
    // Each row draws its own bottom line: inset by 15 points between rows (15 + 305 = 320) and
    // over the full width under the last one. The first row has also drawn the table's top line.
    content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        last ? ui::Rect(0, height - 1, 320, 1) : ui::Rect(15, height - 1, 305, 1)));
    return cell;
}

std::shared_ptr<ui::TableViewCell> CertificateFormViewController::rowCell(int index, const Row& r, double height) {
    // A new cell is built on each call, while the field belongs to the row and is placed into it.
    // Typed text therefore survives a reload of the table.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell " + std::to_string(index));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, (height - 21) / 2, 85, 21));
    caption->setTextColor(kProofText);
    caption->setFont(ui::Font::system(14));
    caption->setText(r.caption);
    content->addSubview(caption);
    if (r.field) {
        auto frame = r.field->frame();
        // Centres the 21-point field beside its caption: y is 11.5 in a 44-point row and 29.5 in
        // the 80-point photo row.
        frame.origin.y = (height - 21) / 2;
        r.field->setFrame(frame);
        content->addSubview(r.field);
    }
    // The arrow marks the rows that open something in didSelectRow; Plain rows do nothing there. A
    // new kind without a chooser would need an exception here.
    if (r.kind != RowKind::Plain)
        content->addSubview(TableViewSeparatorColorView::setTableViewRightArrow(static_cast<int>(height / 2 - 7)));
    return cell;
}

void CertificateFormViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // Comes before the range check and the switch, so a tap on any row, even a Plain one, ends
    // typing before a sheet or another screen appears.
    hiddenKeyboard(nullptr);
    if (ip.row < 0 || ip.row >= static_cast<int>(rows_.size())) return;
    switch (rows_[static_cast<std::size_t>(ip.row)].kind) {
    case RowKind::Date: openDateSheet(); break;
    case RowKind::Photo: openPhotoSheet(); break;
    case RowKind::CardType: {
        auto list = std::make_shared<FunctionListController>();
        list->setTitle(localized("trip_frequentFlyer_controller_030015", "选择证件类型"));
        // The list reports the choice through textFromeIndex. nameStr hands it the type now in the
        // field.
        list->delegate = selfAs<CertificateFormViewController>();
        list->tableIndex = 1;
        list->listArray = offeredCardTypeNames();
        list->isCountry = false;
        list->nameStr = fieldText(fieldOf(RowKind::CardType));
        if (auto nav = navigationController()) nav->push(list, true);
        break;
    }
    case RowKind::Plain: break;
    }
}

// ---- Dates

void CertificateFormViewController::openDateSheet() {
    // A new sheet is made for each opening, but the one date picker is reused, so locale, limits
    // and date are all set again below.
    dateSheet_ = std::make_shared<ZQActionSheet>(texts().dateTitle, selfAs<CertificateFormViewController>(), true, true);
    dateSheet_->setTag(kDateSheetTag);
    datePicker_->setLocale(InternationalUtil::getCurrLocale());
    const auto now = foundation::Clock::current().wallNow();
    datePicker_->setMinimumDate(earliestDate());
    datePicker_->setMaximumDate(now);
    // Each opening starts at the present moment, not at a date chosen earlier. That moment is also
    // the latest allowed, so a future date cannot be picked.
    datePicker_->setDate(now);
    dateSheet_->addContentView(datePicker_);
    dateSheet_->showInView(view());
}

void CertificateFormViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // Only button 1 of the date sheet takes over the date. With any other button the field keeps
    // its text and the hook is not called.
    if (sheet.tag() != kDateSheetTag || buttonIndex != 1) return;
    const auto text = StringUtil::formatterDateToString(datePicker_->date(), "yyyy-MM-dd");
    if (auto field = fieldOf(RowKind::Date)) field->setText(text);
    dateChosen(text);
}

// ---- Pictures

void CertificateFormViewController::openPhotoSheet() {
    const auto t = texts();
    // The camera is offered only where the device has one, so the position of a button does not
    // tell what it does; the handler goes by title instead.
    std::vector<std::string> others = {t.album};
    if (device::ImagePickerController::isSourceTypeAvailable(device::ImagePickerSourceType::Camera))
        others.push_back(t.camera);
    auto sheet = std::make_shared<ui::ActionSheet>("", selfAs<CertificateFormViewController>(), t.cancel, "", others);
    sheet->setTag(kPhotoSheetTag);
    sheet->showInView(view());
}

void CertificateFormViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // The cancel button is ruled out by index, the others are told apart by title. The album and
    // camera texts of a proof must therefore differ, and texts() must give the same wording here
    // as when the sheet was opened.
    if (sheet.tag() != kPhotoSheetTag || index == sheet.cancelButtonIndex()) return;
    const auto t = texts();
    const auto title = sheet.buttonTitleAtIndex(index);
    const bool camera = device::ImagePickerController::isSourceTypeAvailable(device::ImagePickerSourceType::Camera);
    if (title == t.album) {
        // The album needs no camera permission, whatever an earlier camera choice found.
        openPicker(camera ? device::ImagePickerSourceType::PhotoLibrary
                          : device::ImagePickerSourceType::SavedPhotosAlbum);
        return;
    }
    if (title != t.camera) return;
    // Systems before 7 have no camera permission to read: the last finding stands.
    if (ui::Device::systemVersionNumber() >= 7)
        isCameraValid_ =
            device::ImagePickerController::cameraAuthorizationStatus() != device::CameraAuthorizationStatus::Denied;
    // Only a status of Denied counts as a refusal; any other goes on to the picker. The flag
    // starts as true in viewDidLoad, so systems before 7 always reach the picker.
    if (isCameraValid_) {
        openPicker(device::ImagePickerSourceType::Camera);
        return;
    }
    auto alert = std::make_shared<ui::AlertView>("", t.cameraRefused, std::weak_ptr<ui::AlertViewDelegate>(), t.cancel);
    alert->show();
}

void CertificateFormViewController::openPicker(device::ImagePickerSourceType source) {
    auto picker = std::make_shared<device::ImagePickerController>();
    picker->setSourceType(source);
    picker->setAllowsEditing(true);
    picker->setDelegate(selfAs<CertificateFormViewController>());
    presentViewController(picker, true);
}

void CertificateFormViewController::didFinishPickingImage(device::ImagePickerController& picker,
                                                          const foundation::Image& original,
                                                          const foundation::Image& edited) {
    // The picker is closed first, so it goes away even when scaling fails and the method returns
    // early. In that case the earlier picture and its bytes stay as they were.
    picker.dismissViewController(true);
    // The whole picture is sent, stretched to the host's size; the crop is only shown.
    const auto scaled = ImageUtil::scaleImage(original, ui::Size{kPictureSide, kPictureSide});
    if (!scaled) return;
    const auto bytes = scaled->encodeJPEG(kJpegQuality);
    pictureJpeg_ = std::string(bytes.begin(), bytes.end());
    // The thumbnail lies over the right part of this field, so the placeholder would show beside
    // or beneath it.
    if (auto field = fieldOf(RowKind::Photo)) field->setPlaceholder("");
    imageView_->setImage(edited);
    imageView_->setHidden(false);
    imageView_->setTag(texts().pictureTag);
    // The hook runs last, when the stored bytes and the thumbnail already belong to the new
    // picture. It gets the unscaled original together with the JPEG that was kept.
    pictureChosen(original, *pictureJpeg_);
}

void CertificateFormViewController::didCancel(device::ImagePickerController& picker) { picker.dismissViewController(true); }

void CertificateFormViewController::magnifyImage() {
    // The zoom viewer needs system version 6.
    if (ui::Device::systemVersionNumber() >= 6) ui::ImageZoomViewer::showImage(*imageView_);
}

void CertificateFormViewController::toggleFullScreen(ui::Point at) {
    isFullScreen_ = !isFullScreen_;
    if (!imageView_->frame().contains(at)) return;
    const bool full = isFullScreen_;
    // Over the commit button too, while it covers the screen.
    view()->bringSubviewToFront(imageView_);
    // The animation captures the picture itself and a copy of the flag, not the form, so it does
    // not depend on the form still being there.
    auto picture = imageView_;
    ui::Animation::animate(1.0, [picture, full] {
        picture->setFrame(full ? ui::Rect(0, 0, 320, 480) : ui::Rect(50, 65, 90, 115));
    });
}

// ---- Document types

std::vector<std::string> CertificateFormViewController::offeredCardTypeNames() const {
    // isInteratiional selects which of the two lists applies, as it does in prepareCardTypes and
    // lookUpCardType; the three must agree, or a name could be offered whose id is then sought in
    // the other list. Both pointers must be set before the form uses them.
    return ProofCardTypes::names(isInteratiional ? *cardTypeArray1 : *cardTypeArray);
}

void CertificateFormViewController::prepareCardTypes() {
    auto offered = isInteratiional ? cardTypeArray1 : cardTypeArray;
    // A list that already has entries is used as it is, so the host is asked only while the list
    // is empty or not an array.
    if (offered->is_array() && !offered->empty()) return;
    auto self = selfAs<CertificateFormViewController>();
    ProofCardTypes::load(
        isInteratiional,
        ifAlive(self,
                [offered](CertificateFormViewController& me, const nlohmann::json& list) {
                    *offered = list;
                    // The type row looks the saved type's id up again, now in the list.
                    me.myTableView_->reloadData();
                }),
        ifAlive(self, [](CertificateFormViewController& me) { ProgressIndicator::hideDialWithView(me.view()); }),
        ifAlive(self, [](CertificateFormViewController& me, const std::string& text) {
            ProgressIndicator::hideDialWithView(me.view());
            Notify::showAlertDialog({}, text);
        }));
}

void CertificateFormViewController::lookUpCardType(const std::string& name) {
    // The list the traveller chose from is the one that names the id.
    const auto& offered = isInteratiional ? *cardTypeArray1 : *cardTypeArray;
    if (!offered.is_array()) return;
    using foundation::values::field;
    using foundation::values::stringValue;
    // The loop does not stop at a match: if two records share a name, the later one gives the id.
    // The comparison is exact, so the name must be written as the list has it.
    for (const auto& record : offered)
        if (stringValue(field(record, "cardTypeName")) == name) txtCardTypeId_ = stringValue(field(record, "cardTypeId"));
}

void CertificateFormViewController::textFromeIndex(const std::string& text, int) {
    // Field and id are set before the hook, so cardTypeChosen can already rely on both.
    if (auto field = fieldOf(RowKind::CardType)) field->setText(text);
    lookUpCardType(text);
    cardTypeChosen(text);
}

// ---- Checks and the submission

bool CertificateFormViewController::empty(const std::string& text) { return StringUtil::isEmpty(text); }
bool CertificateFormViewController::empty(const std::shared_ptr<ui::TextField>& field) { return empty(fieldText(field)); }
std::string CertificateFormViewController::fieldText(const std::shared_ptr<ui::TextField>& field) {
    // A proof without the row in question gets null from fieldOf, which is read here as empty
    // text, so checks need no null test of their own.
    return field ? field->text() : std::string();
}

std::string CertificateFormViewController::restored(const std::string& recordValue, const std::string& fallback) {
    // A recorded value counts only from two characters on; a single one, such as a lone dash,
    // gives way to the fallback. Characters are counted, not bytes: one Chinese character takes
    // three bytes in UTF-8 but is still just one.
    return utf8Characters(recordValue).size() >= 2 ? recordValue : fallback;
}

// Each pair is a failure flag and its message. Only the first failing one is shown, so the order
// of the list decides what the traveller reads. The caller has worked out all flags beforehand, so
// a later check must not rely on an earlier one having passed.
bool CertificateFormViewController::passes(const std::vector<std::pair<bool, std::string>>& checks) {
    for (const auto& [failing, text] : checks) {
        if (!failing) continue;
        Notify::showAlertDialog({}, text);
        return false;
    }
    return true;
}

bool CertificateFormViewController::identityCardPasses(const std::string& typeName, const std::string& number) {
    // The type is recognised by its displayed name, so typeName must come in the same language as
    // this text. Any other document type passes without a look at the number.
    if (typeName != localized("trip_custCenter_changPersonalInformation_01006", "身份证")) return true;
    const auto length = utf8Characters(number).size();
    // Chinese identity numbers have 15 characters in the old form and 18 in the new one, so 17
    // brings up the alert. Only the length is tested here.
    if (length == 15 || length == 18) return true;
    auto alert = std::make_shared<ui::AlertView>(
        localized("trip_custCenter_password_01000", "提示"),
        localized("trip_flights_controller_normal_order_WrongString_010021", "请输入正确的身份证"),
        std::weak_ptr<ui::AlertViewDelegate>(), localized("trip_taxi_controller_OrderDetials_04011", "确定"));
    alert->show();
    return false;
}

// Copies what the editor handed over about the passenger. The name and mobile number typed on the
// form and the key pair are not set here, so the caller must add them.
void CertificateFormViewController::fillSavedPassenger(CertificateArgument& a) const {
    a.userId = userId;
    a.birthday = birthday;
    a.oldCardType = oldCardType;
    a.oldCardCode = oldCardCode;
    a.oldPhone = oldPhone;
    // This is the tab the passenger came from, not isInteratiional, which selects the document
    // types. For a domestic passenger the flag keeps its default of false and the English names
    // stay empty.
    if (!isOldInteratiional) return;
    using foundation::values::field;
    using foundation::values::stringValue;
    a.isOldInteratiional = true;
    a.personalNameEN = stringValue(field(internationalDic, "personalNameEN"));
    a.familyNameEN = stringValue(field(internationalDic, "familyNameEN"));
}

void CertificateFormViewController::startSubmission() {
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<CertificateFormViewController>();
    // Every submission fetches a key pair of its own, and nothing is submitted until it has
    // arrived. If the fetch fails, failed shows the message and takes the indicator down.
    fetchKeyPair(ifAlive(self,
                         [](CertificateFormViewController& me, const nlohmann::json& reply) {
                             const auto& pair = foundation::values::field(reply, RequestResult::kDataKey);
                             // The order is fixed: element 0 is the encode key and element 1 the
                             // decode key.
                             me.encodeKey_ = foundation::values::stringValue(pair[0]);
                             me.decodeKey_ = foundation::values::stringValue(pair[1]);
                             ProgressIndicator::showDialWithView(me.view());
                             me.submitWithKeyPair(me.encodeKey_, me.decodeKey_);
                         }),
                 ifAlive(self, &CertificateFormViewController::failed));
}

void CertificateFormViewController::submitted(const nlohmann::json& reply) {
    // Stands before the checks below, so the indicator is removed even when the traveller has
    // moved to another screen and no alert follows.
    ProgressIndicator::hideDialWithView(view());
    auto text = foundation::values::stringValue(foundation::values::field(reply, "description"));
    if (StringUtil::isEmpty(text)) text = texts().success;
    auto nav = navigationController();
    // The alert's answer works out the way back from the top of the stack, which holds only while
    // this form is the top screen.
    if (!nav || nav->topViewController() != selfAs<CertificateFormViewController>()) return;
    auto alert = std::make_shared<ui::AlertView>(localized("trip_common_util_notify_001", "提示"), text,
                                                 selfAs<CertificateFormViewController>(),
                                                 localized("trip_common_util_notify_003", "确定"));
    alert->setTag(texts().resultTag);
    alert->show();
}

void CertificateFormViewController::failed(const std::string& text) {
    Notify::showAlertDialog({}, text);
    ProgressIndicator::hideDialWithView(view());
}

void CertificateFormViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The tag picks out the result alert shown by submitted, whose single button has index 0. The
    // camera and identity-card alerts are created without a delegate, so their answers do not
    // arrive here.
    if (alert.tag() != texts().resultTag || index != 0) return;
    auto nav = navigationController();
    if (!nav) return;
    const auto stack = nav->viewControllers();
    // Goes back only if the chooser lies directly under the form, as the count below assumes.
    // Opened in any other way, the form stays where it is.
    if (stack.size() <= 2 || !std::dynamic_pointer_cast<MaterialCertificatesVC>(stack[stack.size() - 2])) return;
    // Must happen before the pop, because the list looks at the flag when it appears and reloads
    // only if it is set.
    for (const auto& screen : stack)
        if (auto list = std::dynamic_pointer_cast<PassengerViewController>(screen)) list->setIsRefresh(true);
    // Back past the chooser and the editor to the saved-passenger list.
    nav->popTo(stack[stack.size() >= 4 ? stack.size() - 4 : 0], true);
}
