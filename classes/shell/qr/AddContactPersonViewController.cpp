/*
 * Shows the key and value pairs of a contact card as a table and turns them into an address book
 * entry. setFinalArrInfo sorts addContactInfo_ into the head's name, title and picture and the
 * rows of finalArr_. A tapped row is copied to currentClickCard_, which the action sheets'
 * callback reads to call, mail, copy or store the value. The save button takes another path:
 * personFromCard reads addContactInfo_ again, not the rows, and the result opens in the new-person
 * screen. The rows are built in viewDidLoad, so addContactInfo_ has to be filled before.
 */
#include "classes/shell/qr/AddContactPersonViewController.h"

#include <cctype>
#include <vector>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/qr/AddContactPersonEngine.h"
#include "classes/shell/qr/ContactPersonsListViewController.h"
#include "platform/device/Pasteboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"

namespace {
const ui::Color kCardBackground = ui::Color::rgb(246, 246, 249);
const ui::Color kCardLine = ui::Color::rgb(200, 199, 204);

// A card's structured name: family;given;additional;prefix;suffix (a MECARD name holds no ";"
// and is all family name). Pieces past the fifth stay with the suffix.
std::vector<std::string> nameComponents(const std::string& value) {
    std::vector<std::string> parts(1);
    for (char c : value) {
        // The size test stops the splitting at five: "a;b;c;d;e;f" gives a, b, c, d and "e;f".
        if (c == ';' && parts.size() < 5) parts.emplace_back();
        else parts.back() += c;
    }
    // Pads a short name with empty pieces, so callers may index 0 to 4 without a check.
    parts.resize(5);
    return parts;
}

// Chinese, Japanese and Korean characters (U+2E80 to U+D7FF, U+F900 to U+FAFF and the
// supplementary ideographs): names in these scripts are written without spaces.
bool isIdeographic(std::string_view character) {
    // UTF-8 needs three bytes from U+0800 on, so a shorter character lies below the ranges tested
    // here.
    if (character.size() < 3) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    // Rebuilds the code point from the payload bits: E7 8E 8B gives 0x7000 | 0x380 | 0x0B =
    // 0x738B, inside the first range.
    const char32_t c = character.size() == 3
                           ? ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu)
                           : ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
                                 (byte(3) & 0x3Fu);
    return (c >= 0x2E80 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || c >= 0x20000;
}

// The name as a person reads it: its components in the card's order, a space between them,
// except between two written in Chinese (or Japanese, Korean) characters.
std::string displayName(const std::string& value) {
    std::string out;
    for (const auto& part : nameComponents(value)) {
        if (part.empty()) continue;
        if (!out.empty()) {
            // Neither string is empty here, which back() and front() rely on. Only the two
            // characters that meet decide: "王" and "小明" join as "王小明", "Smith" and "John" as
            // "Smith John", and a mixed pair gets a space.
            const auto before = utf8CharacterViews(out), after = utf8CharacterViews(part);
            if (!isIdeographic(before.back()) || !isIdeographic(after.front())) out += ' ';
        }
        out += part;
    }
    return out;
}

std::shared_ptr<ui::View> cardLine(ui::Rect frame) {
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(kCardLine);
    return line;
}
} // namespace

AddContactPersonViewController::AddContactPersonViewController() : MyNavigationViewController("AddContactPersonViewController") {}

// The order matters: the table must exist before its head and footer are attached, the head's
// labels and picture before setFinalArrInfo fills them, and the rows before reloadData asks for
// them.
void AddContactPersonViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("add_contact_person_view_01001", "详细资料"));
    auto self = selfAs<AddContactPersonViewController>();
    contactPersonInfo_ = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, view()->bounds().size.width, MyNavigationViewController::getScreenHeight() - 64));
    contactPersonInfo_->setBackgroundColor(kCardBackground);
    contactPersonInfo_->setDataSource(self);
    contactPersonInfo_->setDelegate(self);
    view()->addSubview(contactPersonInfo_);
    drawTabelViewHead();
    drawTabelViewFooter();
    setFinalArrInfo();
    contactPersonInfo_->reloadData();
}

void AddContactPersonViewController::drawTabelViewHead() {
    auto head = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 92));
    head->setBackgroundColor(kCardBackground);
    head->addSubview(cardLine({0, 91, 320, 1}));
    personHeadLogo_ = std::make_shared<ui::ImageView>(ui::Rect(14, 13, 62, 70));
    personHeadLogo_->setImage(foundation::Image::named("Avatar.png"));
    head->addSubview(personHeadLogo_);
    nameLabel_ = std::make_shared<ui::Label>(ui::Rect(90, 13, 200, 26));
    nameLabel_->setFont(ui::Font::named("Regular", 23));
    nameLabel_->setBackgroundColor(ui::Color::clear());
    head->addSubview(nameLabel_);
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect(90, 50, 200, 18));
    titleLabel_->setFont(ui::Font::system(13));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    head->addSubview(titleLabel_);
    contactPersonInfo_->setTableHeaderView(head);
}

void AddContactPersonViewController::drawTabelViewFooter() {
    auto foot = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 167));
    foot->setBackgroundColor(kCardBackground);
    auto save = std::make_shared<ui::Button>(ui::Rect(15, 36, 290, 38));
    save->setTitle(localized("add_contact_person_view_01011", "保存"));
    save->setBackgroundImage(foundation::Image::named("btnGreenBg.png"));
    save->layer().setCornerRadius(3);
    save->setClipsToBounds(true);
    // The button hangs under the table this controller holds, so a strong pointer in its action
    // would form a cycle and keep the screen alive.
    std::weak_ptr<AddContactPersonViewController> weak = selfAs<AddContactPersonViewController>();
    save->addAction(ui::TouchUpInside, [weak] {
        if (auto self = weak.lock()) self->createOne();
    });
    foot->addSubview(save);
    contactPersonInfo_->setTableFooterView(foot);
}

// Sends name, title and picture to the head and makes rows of the remaining keys, in the
// container's order. Clearing finalArr_ first makes a repeated call rebuild the rows instead of
// doubling them. Empty values are skipped and leave the head as it was.
void AddContactPersonViewController::setFinalArrInfo() {
    finalArr_.clear();
    for (const auto& [key, value] : addContactInfo_) {
        if (value.empty()) continue;
        if (key == "NAME") nameLabel_->setText(displayName(value));
        else if (key == "FNAME") {
            // FNAME is a fallback. Testing for the NAME key, not for a name already set, makes the
            // outcome independent of which key is visited first.
            if (!addContactInfo_.count("NAME")) nameLabel_->setText(value);
        } else if (key == "TITLE") titleLabel_->setText(value);
        else if (key == "PHOTO") {
            if (auto image = foundation::Image::decode(value)) personHeadLogo_->setImage(*image);
        } else if (key == "PHOTOURI") setPersonHeadLogoFromUri(value);
        else finalArr_.push_back(VCardInfo::getVcardInfo(key, value));
    }
}

int AddContactPersonViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(finalArr_.size()); }

// Measures the value in the font and the 200-point width that cellForRow gives it. A change to
// either there must be repeated here, or text and row stop matching.
double AddContactPersonViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(finalArr_.size())) return 45;
    const auto& info = finalArr_[static_cast<std::size_t>(ip.row)];
    const ui::Font font = ui::Font::named(info.isHttpLabel ? "Arial" : "Arial Hebrew", 14);
    double height = ui::TextMetrics::measure(info.content, font, 200, 0).height;
    // Caps the text height, so one very long value cannot make a row of unlimited height.
    if (height > 2000) height = 2000;
    return rowHeightForTextHeight(height);
}

// Builds a new cell at each call. A value marked isHttpLabel becomes a button that leads to
// buttonClick; other values become a plain label with as many lines as they need. The heights come
// from heightForRow, so cell and row agree.
std::shared_ptr<ui::TableViewCell> AddContactPersonViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    const int row = ip.row;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default,
                                                    "AddContactPersonCell_" + std::to_string(row));
    cell->setBackgroundColor(ui::Color::white());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (row < 0 || row >= static_cast<int>(finalArr_.size())) return cell;
    const auto& info = finalArr_[static_cast<std::size_t>(row)];
    const double height = heightForRow(t, ip);
    auto label = std::make_shared<ui::Label>(ui::Rect(12, 0, 80, height));
    label->setFont(ui::Font::named("Arial Hebrew", 14));
    label->setTextColor(ui::Color::rgb(68, 68, 68));
    label->setText(info.contentLabel);
    cell->contentView()->addSubview(label);
    if (info.isHttpLabel) {
        auto value = std::make_shared<ui::Button>(ui::Rect(105, 0, 200, height));
        value->setTitle(info.content);
        value->titleLabel()->setFont(ui::Font::named("Arial", 14));
        value->setTitleColor(ui::Color::rgb(0, 129, 255));
        value->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        value->setTag(row);
        std::weak_ptr<AddContactPersonViewController> weak = selfAs<AddContactPersonViewController>();
        value->addAction(ui::TouchUpInside, [weak, row] {
            if (auto self = weak.lock()) self->buttonClick(row);
        });
        cell->contentView()->addSubview(value);
    } else {
        auto value = std::make_shared<ui::Label>(ui::Rect(105, 0, 200, height));
        value->setFont(ui::Font::named("Arial Hebrew", 14));
        value->setNumberOfLines(0);
        value->setMinimumScaleFactor(1.0 / 14); // a minimum font size of 1 point
        value->setText(info.content);
        cell->contentView()->addSubview(value);
    }
    cell->contentView()->addSubview(cardLine({0, height - 1, 320, 1}));
    return cell;
}

void AddContactPersonViewController::buttonClick(int tag) {
    if (tag < 0 || tag >= static_cast<int>(finalArr_.size())) return;
    // Kept as a copy because the action sheet answers later, when clickedButtonAtIndex needs the
    // content.
    currentClickCard_ = finalArr_[static_cast<std::size_t>(tag)];
    switch (currentClickCard_.httpClass) {
    case VCardInfo::kTelephone: phoneCallClick(currentClickCard_.content); break;
    case VCardInfo::kEmail: emailClick(currentClickCard_.content); break;
    case VCardInfo::kWebAddress: {
        auto web = std::make_shared<CommonWebViewController>();
        web->setUrlString(currentClickCard_.content);
        if (auto nav = navigationController()) nav->push(web, true);
        break;
    }
    default: break;
    }
}

namespace {
// Puts the value in place of the first "%@": "向%@发送邮件" with X gives "向X发送邮件". A pattern without
// the mark is returned unchanged.
std::string cardFormat(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    if (auto at = out.find("%@"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}
} // namespace

// The tag tells clickedButtonAtIndex which sheet answered, and the position in buttons is the
// index it receives, so reordering a caller's list means changing the cases there too.
void AddContactPersonViewController::showSheet(int tag, const std::string& title, std::vector<std::string> buttons) {
    auto sheet = std::make_shared<ui::ActionSheet>(title, selfAs<AddContactPersonViewController>(),
                                                   localized("add_contact_person_view_01006", "取消"), "",
                                                   std::move(buttons));
    sheet->setTag(tag);
    sheet->showInView(view());
}

void AddContactPersonViewController::phoneCallClick(const std::string& number) {
    showSheet(kPhoneSheetTag, cardFormat(localized("add_contact_person_view_01002", "%@可能是一个电话号码，你可以"), number),
              {localized("add_contact_person_view_01003", "呼叫"), localized("add_contact_person_view_01004", "添加到手机通讯录"),
               localized("add_contact_person_view_01005", "复制")});
}

void AddContactPersonViewController::emailClick(const std::string& address) {
    showSheet(kEmailSheetTag, cardFormat(localized("add_contact_person_view_01007", "向%@发送邮件"), address),
              {localized("add_contact_person_view_01008", "使用默认邮件账户")});
}

// Second step after the phone sheet's middle button: create a new person or extend an existing
// one. currentClickCard_ still holds the number when this sheet answers.
void AddContactPersonViewController::addPhoneNum(const std::string& number) {
    showSheet(kAddPhoneSheetTag, cardFormat(localized("add_contact_person_view_01002", "%@可能是一个电话号码，你可以"), number),
              {localized("add_contact_person_view_01009", "创建联系人"), localized("add_contact_person_view_01010", "添加到现有联系人")});
}

void AddContactPersonViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const std::string value = currentClickCard_.content;
    // Folds sheet and button into one number: button 2 of a sheet with tag 3 would be 32. This
    // keeps the sheets apart while an index stays below 10; a result without a case does nothing.
    switch (sheet.tag() * 10 + index) {
    case kPhoneSheetTag * 10 + 0: ui::Application::shared().openURL("tel://" + value); break;
    case kPhoneSheetTag * 10 + 1: addPhoneNum(value); break;
    case kPhoneSheetTag * 10 + 2: device::Pasteboard::setString(value); break;
    case kEmailSheetTag * 10 + 0: ui::Application::shared().openURL("mailto://" + value); break;
    case kAddPhoneSheetTag * 10 + 0: createPhoneNum(value); break;
    case kAddPhoneSheetTag * 10 + 1: {
        auto list = std::make_shared<ContactPersonsListViewController>();
        list->setPhoneNum(value);
        if (auto nav = navigationController()) nav->push(list, true);
        break;
    }
    default: break;
    }
}

void AddContactPersonViewController::createPhoneNum(const std::string& number) {
    device::AddressBookPerson person;
    person.phones.push_back({number, device::kLabelMain});
    showPersonScreen(std::move(person));
}

void AddContactPersonViewController::showPersonScreen(device::AddressBookPerson person) {
    if (auto nav = navigationController()) pushNewPersonScreen(*nav, std::move(person), selfAs<AddContactPersonViewController>());
}

// Takes the delegate as an argument instead of assuming this controller, so the caller decides who
// hears of the outcome. The navigation bar is made visible before the push, so the new screen
// appears with it.
void AddContactPersonViewController::pushNewPersonScreen(
    ui::NavigationController& nav, device::AddressBookPerson person,
    const std::shared_ptr<device::NewPersonViewControllerDelegate>& delegate) {
    auto screen = std::make_shared<device::NewPersonViewController>(std::move(person));
    screen->setNewPersonViewDelegate(delegate);
    nav.setNavigationBarHidden(false);
    if (ui::Device::systemVersionNumber() >= 7) nav.navigationBar()->setTintColor(ui::Color::white());
    nav.push(screen, true);
}

// Accepts two spellings and returns one: "1990-01-05" stays as it is, "19900105" becomes
// "1990-01-05", anything else gives nothing. The digits and their places are tested, not whether
// such a day exists.
std::optional<std::string> AddContactPersonViewController::birthdayOf(const std::string& text) {
    // Reads text without a bounds check; the length tests that come first in each condition keep
    // it inside. The cast matters because std::isdigit is undefined for negative char values.
    auto digits = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        return true;
    };
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && digits(0, 4) && digits(5, 2) && digits(8, 2)) return text;
    if (text.size() == 8 && digits(0, 8)) return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
    return std::nullopt;
}

// Splits at each ";" and keeps empty pieces, so they count too. Six pieces are mapped by position:
// "a;b;c;d;e;f" gives country code a, country b, street c, state d, city e and zip f. With another
// count the whole text, separators included, becomes the street.
device::LabeledAddress AddContactPersonViewController::getAddressInfoFrom(const std::string& text) {
    std::vector<std::string> p;
    std::string piece;
    for (char c : text) {
        if (c == ';') {
            p.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    p.push_back(piece);
    device::LabeledAddress a;
    if (p.size() == 6)
        a.fields = {{"street", p[2]}, {"city", p[4]}, {"state", p[3]}, {"zip", p[5]}, {"country", p[1]}, {"countryCode", p[0]}};
    else
        a.fields = {{"street", text}, {"city", ""}, {"state", ""}, {"zip", ""}, {"country", ""}, {"countryCode", ""}};
    return a;
}

// Builds the address book entry from the raw pairs. Phones, e-mails and addresses are appended, so
// several keys can each add one; single fields and the one URL are assigned. The key decides the
// label: HOMEFAX gives the home fax one. Keys without a branch are left out.
device::AddressBookPerson AddContactPersonViewController::personFromCard() const {
    device::AddressBookPerson person;
    for (const auto& [key, value] : addContactInfo_) {
        if (key == "NAME") {
            // The address book has no field for the prefix and the suffix.
            const auto name = nameComponents(value);
            // Indexes 0 to 2 exist even for a name without ";", since nameComponents returns five
            // pieces.
            person.lastName = name[0];
            person.firstName = name[1];
            person.middleName = name[2];
        } else if (key == "NICKNAME") person.nickname = value;
        else if (key == "BDAY") person.birthday = birthdayOf(value);
        else if (key == "TEL" || key == "CELLVOICE") person.phones.push_back({value, device::kLabelMobile});
        else if (key == "WORKVOICE") person.phones.push_back({value, device::kLabelWork});
        else if (key == "HOMEVOICE") person.phones.push_back({value, device::kLabelHome});
        else if (key == "WORKFAX") person.phones.push_back({value, device::kLabelWorkFax});
        else if (key == "HOMEFAX") person.phones.push_back({value, device::kLabelHomeFax});
        else if (key == "PREFVOICE") person.phones.push_back({value, device::kLabelMain});
        else if (key == "EMAIL" || key == "WORKEMAIL") person.emails.push_back({value, device::kLabelWork});
        else if (key == "HOMEEMAIL") person.emails.push_back({value, device::kLabelHome});
        else if (key == "ORG") person.organization = value;
        else if (key == "URL") person.urls = {{value, device::kLabelWork}};
        else if (key == "ADR" || key == "WORKADR") person.addresses.push_back(getAddressInfoFrom(value));
        else if (key == "HOMEADR") {
            auto a = getAddressInfoFrom(value);
            // getAddressInfoFrom sets no label; a home address gets its own here, the other
            // addresses keep the default.
            a.label = device::kLabelHome;
            person.addresses.push_back(std::move(a));
        } else if (key == "TITLE") person.jobTitle = value;
        else if (key == "NOTE") person.note = value;
        else if (key == "PHOTO") {
            if (auto image = foundation::Image::decode(value)) person.imageData = image->encodePNG();
        } else if (key == "PHOTOURI") {
            // Set once the download started by setPersonHeadLogoFromUri has succeeded; saving
            // before that stores no picture from the link.
            if (personImage_) person.imageData = personImage_->encodePNG();
        }
    }
    return person;
}

void AddContactPersonViewController::createOne() {
    if (addContactInfo_.empty()) return;
    showPersonScreen(personFromCard());
}

// Fetches the linked picture with a progress dial on the view. On success the image goes both to
// the head and to personImage_, from which personFromCard takes it; on failure the avatar stays
// and no message is shown. The head must have been drawn before. A reply that arrives after the
// screen is gone is dropped.
void AddContactPersonViewController::setPersonHeadLogoFromUri(const std::string& address) {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<AddContactPersonViewController> weak = selfAs<AddContactPersonViewController>();
    AddContactPersonDataCenter::getImageWithURL_DataCenter(
        address,
        [weak](const foundation::Image& image) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            self->personImage_ = image;
            self->personHeadLogo_->setImage(image);
        },
        [weak](const std::string&) {
            if (auto self = weak.lock()) ProgressIndicator::hideDialWithView(self->view());
        });
}

// Does not look at its arguments, so the new-person screen leads back here whatever its outcome.
// popTo names this card, so the screens above it are removed together.
void AddContactPersonViewController::newPersonViewControllerDidComplete(device::NewPersonViewController&,
                                                                        const std::optional<device::AddressBookPerson>&) {
    auto nav = navigationController();
    if (!nav) return;
    nav->setNavigationBarHidden(false);
    nav->popTo(selfAs<AddContactPersonViewController>(), true);
}

void AddContactPersonViewController::cancleSave() {
    // pop removes whichever screen is on top, so nothing is done before this one's view exists.
    if (!isViewLoaded()) return;
    if (auto nav = navigationController()) nav->pop(true);
}
