/*
 * Reads the address book away from the main thread and shows the people grouped under their
 * initials. viewDidLoad builds the table first and then starts the read; useAddressBook turns
 * people into sorted records, and adopt, back on the main thread, splits them into sections and
 * reloads. The table callbacks find a row through sectionArray_ for the letter and sectionDict_
 * for its records, so the two must always be replaced together. A tap hands a copy of the record
 * to the delegate and pops the screen.
 */
#include "classes/flights/booking/ContactsViewController.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {
// Strips separators only; every other character stays, a leading plus included: "+86 (10)
// 1234-5678" becomes "+861012345678".
std::string contactsPhoneDigits(const std::string& phone) {
    std::string out;
    for (std::size_t i = 0; i < phone.size(); ++i) {
        const char c = phone[i];
        if (c == '(' || c == ')' || c == '-' || c == ' ') continue;
        // The no-break space takes two bytes in UTF-8, so the extra step skips the second. At the
        // last byte compare sees a shorter piece and cannot match, so nothing is read past the
        // end.
        if (phone.compare(i, 2, "\xC2\xA0") == 0) { // no-break space
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}
} // namespace

ContactsViewController::ContactsViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

// True for exactly one byte from A to Z; an empty string, a lower-case letter or "#" fails.
bool ContactsViewController::isValidateName(const std::string& text) {
    return text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z';
}

std::vector<Contacts> ContactsViewController::useAddressBook(const std::vector<device::AddressBookPerson>& people) {
    std::vector<Contacts> out;
    for (const auto& p : people) {
        Contacts c;
        c.firstName = p.firstName;
        c.lastName = p.lastName;
        c.recordId = p.recordId;
        // Family name first and no space between the parts, so "Smith" and "John" give
        // "SmithJohn", listed under S.
        c.name = p.lastName + p.middleName + p.firstName;
        if (!c.name.empty()) {
            // If no code point can be decoded, the first byte stands in for it.
            const unsigned cp = utf8CodePoint(c.name).value_or(static_cast<unsigned char>(c.name[0]));
            // Code points in this range take their pinyin initial; others keep their low byte, so
            // "b" (0x62) goes on to become "B".
            const char letter = cp >= 0x4E00 && cp <= 0x9FA5 ? PinyinFirstLetter(static_cast<unsigned short>(cp))
                                                             : static_cast<char>(cp & 0xFF);
            // toupper is undefined for negative values, hence the cast to unsigned char first.
            c.personNameFirstLetter = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
        } else {
            c.name = localized("trip_flights_controller_normal_order_05002", "无姓名");
            c.personNameFirstLetter = "#";
        }
        // Digits, punctuation and anything else outside A to Z share the "#" group, as nameless
        // people do.
        if (!isValidateName(c.personNameFirstLetter)) c.personNameFirstLetter = "#";
        // Only the first number is taken; a person without numbers is still listed.
        if (!p.phones.empty()) c.phone = contactsPhoneDigits(p.phones.front().value);
        out.push_back(std::move(c));
    }
    // Stable, so people with the same initial keep their incoming order. "#" (0x23) sorts before
    // "A" (0x41), which puts that group at the top.
    std::stable_sort(out.begin(), out.end(), [](const Contacts& a, const Contacts& b) {
        return a.personNameFirstLetter < b.personNameFirstLetter;
    });
    return out;
}

// Can block its thread for up to waitSeconds, so it must not be called on the main thread.
std::vector<Contacts> ContactsViewController::readAddressBook(double waitSeconds) {
    // The access answer comes from another thread; an unanswered prompt must not hold this
    // thread for ever.
    if (ui::Device::systemVersionNumber() >= 6) device::AddressBook::requestAccessAndWait(waitSeconds);
    return useAddressBook(device::AddressBook::allPeople());
}

void ContactsViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_ContactsVC_01000", "选择联系人"));
    auto self = selfAs<ContactsViewController>();
    contactsTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, view()->bounds().size.width, MyNavigationViewController::getScreenHeight() - 64));
    contactsTableView_->setDataSource(self);
    contactsTableView_->setDelegate(self);
    // The rows draw their own lines.
    contactsTableView_->setSeparatorColor(ui::Color::clear());
    if (ui::Device::systemVersionNumber() >= 7) contactsTableView_->setSectionIndexBackgroundColor(ui::Color::clear());
    view()->addSubview(contactsTableView_);
    // Comes last because adopt reloads contactsTableView_, which must exist by then.
    getContactsData();
}

void ContactsViewController::getContactsData() {
    std::weak_ptr<ContactsViewController> weak = selfAs<ContactsViewController>();
    // Only a weak pointer goes along: the read may wait for seconds, and the screen can be closed
    // and freed meanwhile. readAddressBook is static and needs no instance.
    foundation::Dispatch::globalAsync([weak] {
        auto people = readAddressBook(kAccessWaitSeconds);
        foundation::Dispatch::mainAsync([weak, people = std::move(people)]() mutable {
            // If the screen is gone, the records are dropped. The lambda is mutable so that the
            // captured vector can be moved on.
            if (auto me = weak.lock()) me->adopt(std::move(people));
        });
    });
}

// Letters come out in order of first occurrence, so the input's sort decides the section order:
// initials #, A, A, B give the letters #, A, B.
ContactsViewController::Sections ContactsViewController::sectionsOf(const std::vector<Contacts>& people) {
    Sections out;
    for (const auto& c : people) {
        auto& group = out.second[c.personNameFirstLetter];
        // An empty group means the letter is new. This must run before the push, or no letter
        // would ever be recorded.
        if (group.empty()) out.first.push_back(c.personNameFirstLetter);
        group.push_back(c);
    }
    return out;
}

void ContactsViewController::adopt(std::vector<Contacts> people) {
    // sectionsOf copies the records, so it has to run before people is moved away on the next
    // line.
    std::tie(sectionArray_, sectionDict_) = sectionsOf(people);
    peopleContactsArray_ = std::move(people);
    contactsTableView_->reloadData();
}

int ContactsViewController::numberOfSections(ui::TableView&) { return static_cast<int>(sectionArray_.size()); }

int ContactsViewController::numberOfRows(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(sectionArray_.size())) return 0;
    return static_cast<int>(sectionDict_[sectionArray_[static_cast<std::size_t>(section)]].size());
}

std::shared_ptr<ui::View> ContactsViewController::viewForHeader(ui::TableView& t, int section) {
    if (section < 0 || section >= static_cast<int>(sectionArray_.size())) return nullptr;
    // A reference into the map, so the view made below is stored for the next call with this
    // section.
    auto& header = headSectionDict_[section];
    if (!header) {
        const double width = t.bounds().size.width;
        header = std::make_shared<ui::View>(ui::Rect(0, 0, width, 30));
        header->setBackgroundColor(ui::Color::white(0.93));
        auto label = std::make_shared<ui::Label>(ui::Rect(10, 4, 200, 20));
        label->setTag(10);
        label->setFont(ui::Font::system(13));
        label->setTextColor(ui::Color::darkGray());
        label->setTextAlignment(ui::TextAlignment::Left);
        header->addSubview(label);
        header->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 0, width, 1)));
        header->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 22, width, 1)));
    }
    // Set on every call, not just at creation: headers are cached by section number, and after new
    // data the same number may stand for another letter.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(10)))
        label->setText(sectionArray_[static_cast<std::size_t>(section)]);
    return header;
}

// Relies on the table asking only for rows that numberOfRows counted; the indexes are not checked
// here. Each call builds a new cell.
std::shared_ptr<ui::TableViewCell> ContactsViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    const auto& group = sectionDict_[sectionArray_[static_cast<std::size_t>(ip.section)]];
    const auto& c = group[static_cast<std::size_t>(ip.row)];
    auto cell = std::make_shared<ui::TableViewCell>(
        ui::TableViewCellStyle::Default, "CellIdentifier" + std::to_string(ip.section) + std::to_string(ip.row));
    auto name = std::make_shared<ui::Label>(ui::Rect(15, 10, 120, 20));
    name->setFont(ui::Font::system(14));
    name->setText(c.name);
    auto phone = std::make_shared<ui::Label>(ui::Rect(140, 10, 150, 20));
    phone->setFont(ui::Font::system(14));
    phone->setText(c.phone);
    cell->contentView()->addSubview(name);
    cell->contentView()->addSubview(phone);
    const double width = t.bounds().size.width;
    // The last row of a section gets a line across the full width, the others one indented by 15:
    // at width 320 it starts at 15 and is 305 wide.
    const bool lastOfSection = ip.row + 1 == static_cast<int>(group.size());
    cell->contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        lastOfSection ? ui::Rect(0, 43, width, 1) : ui::Rect(15, 43, width - 15, 1)));
    return cell;
}

void ContactsViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    // A copy, not a reference, so the record stays valid whatever the callback does to this
    // screen.
    const auto chosen =
        sectionDict_[sectionArray_[static_cast<std::size_t>(ip.section)]][static_cast<std::size_t>(ip.row)];
    // The opener gets the contact before the pop begins. If it no longer exists, the screen still
    // closes.
    if (auto d = delegate_.lock()) d->callBack(chosen);
    if (auto nav = navigationController()) nav->pop(true);
}
