/*
 * Fills a table with contacts read on a background queue and passes the chosen person, with one
 * number added, to the platform's person editor. Control runs from viewDidLoad through
 * getContactsData to reloadTableView on the main thread; until then the table has no sections. The
 * section letters and the groups under them are replaced together, and the table callbacks read
 * both, so they must stay in step. A tap goes from didSelectRow through selectCell to
 * updatePhoneNum, and the editor's completion callback then unwinds the navigation stack.
 */
#include "classes/shell/qr/ContactPersonsListViewController.h"

#include <tuple>

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/flights/booking/ContactsViewController.h"
#include "classes/shell/qr/AddContactPersonViewController.h"
#include "platform/device/AddressBook.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

ContactPersonsListViewController::ContactPersonsListViewController()
    : MyNavigationViewController("ContactPersonsListViewController") {}

bool ContactPersonsListViewController::isValidateName(const std::string& text) {
    return ContactsViewController::isValidateName(text);
}

void ContactPersonsListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_ContactsVC_01000", "选择联系人"));
    auto self = selfAs<ContactPersonsListViewController>();
    // The table must exist before getContactsData runs, because reloadTableView uses it without a
    // null check.
    contactsTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, view()->bounds().size.width, MyNavigationViewController::getScreenHeight() - 64));
    contactsTableView_->setDataSource(self);
    contactsTableView_->setDelegate(self);
    contactsTableView_->setSeparatorColor(ui::Color::clear());
    if (ui::Device::systemVersionNumber() >= 7)
        contactsTableView_->setSectionIndexBackgroundColor(ui::Color::clear());
    view()->addSubview(contactsTableView_);
    getContactsData();
}

// The read may block for up to kAccessWaitSeconds, so it runs on a global queue, and the result
// returns to the main queue because it touches the table. Both blocks hold only a weak pointer: a
// screen closed during the wait can be destroyed, and its result is then dropped.
void ContactPersonsListViewController::getContactsData() {
    std::weak_ptr<ContactPersonsListViewController> weak = selfAs<ContactPersonsListViewController>();
    foundation::Dispatch::globalAsync([weak] {
        auto people = ContactsViewController::readAddressBook(kAccessWaitSeconds);
        foundation::Dispatch::mainAsync([weak, people = std::move(people)]() mutable {
            if (auto self = weak.lock()) self->reloadTableView(std::move(people));
        });
    });
}

void ContactPersonsListViewController::reloadTableView(std::vector<Contacts> people) {
    // Sections are built before the vector is moved into the member; after the move, people could
    // no longer be relied on to hold the contacts.
    std::tie(sectionArray_, sectionDict_) = ContactsViewController::sectionsOf(people);
    peopleContactsArray_ = std::move(people);
    loaded_ = true;
    contactsTableView_->reloadData();
}

// Gives null for a section or row out of range, so callers must check. The pointer leads into
// sectionDict_ and holds only until the next reload replaces the groups. Each letter in
// sectionArray_ must be a key of sectionDict_, or at() throws.
const Contacts* ContactPersonsListViewController::contactAt(ui::IndexPath ip) const {
    if (ip.section < 0 || ip.section >= static_cast<int>(sectionArray_.size())) return nullptr;
    const auto& group = sectionDict_.at(sectionArray_[static_cast<std::size_t>(ip.section)]);
    if (ip.row < 0 || ip.row >= static_cast<int>(group.size())) return nullptr;
    return &group[static_cast<std::size_t>(ip.row)];
}

int ContactPersonsListViewController::numberOfSections(ui::TableView&) { return static_cast<int>(sectionArray_.size()); }

int ContactPersonsListViewController::numberOfRows(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(sectionArray_.size())) return 0;
    return static_cast<int>(sectionDict_[sectionArray_[static_cast<std::size_t>(section)]].size());
}

std::shared_ptr<ui::View> ContactPersonsListViewController::viewForHeader(ui::TableView& t, int section) {
    if (section < 0 || section >= static_cast<int>(sectionArray_.size())) return nullptr;
    // A reference into the map, so assigning header below also stores the new view for later
    // calls. The key is the section number, not its letter.
    auto& header = headSectionDict_[std::to_string(section)];
    const double width = t.bounds().size.width;
    if (!header) {
        header = std::make_shared<ui::View>(ui::Rect(0, 0, width, 30));
        header->setBackgroundColor(ui::Color::rgb(239, 239, 244));
        auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, width - 20, 30));
        label->setTag(10);
        label->setFont(ui::Font::system(13));
        label->setTextColor(ui::Color::darkGray());
        header->addSubview(label);
        header->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor({0, 0, width, 1}));
        header->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor({0, 22, width, 1}));
    }
    // Set on each call, also for a stored view, since after a reload the same section number can
    // stand for another letter.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(10)))
        label->setText(sectionArray_[static_cast<std::size_t>(section)]);
    return header;
}

std::vector<std::string> ContactPersonsListViewController::sectionIndexTitles(ui::TableView&) {
    std::vector<std::string> keys;
    for (const auto& [letter, group] : sectionDict_) keys.push_back(letter);
    return keys;
}

// Builds a new cell on each call, so no labels from an earlier row can linger. An index path
// without a contact gets an empty cell, not null.
std::shared_ptr<ui::TableViewCell> ContactPersonsListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::make_shared<ui::TableViewCell>(
        ui::TableViewCellStyle::Default, "CellIdentifier" + std::to_string(ip.section) + std::to_string(ip.row));
    const Contacts* c = contactAt(ip);
    if (!c) return cell;
    auto name = std::make_shared<ui::Label>(ui::Rect(15, 10, 120, 20));
    name->setFont(ui::Font::system(14));
    name->setBackgroundColor(ui::Color::clear());
    name->setText(c->name);
    auto phone = std::make_shared<ui::Label>(ui::Rect(140, 10, 150, 20));
    phone->setFont(ui::Font::system(14));
    phone->setBackgroundColor(ui::Color::clear());
    phone->setText(c->phone);
    cell->contentView()->addSubview(name);
    cell->contentView()->addSubview(phone);
    const double width = t.bounds().size.width;
    // The inset line goes under each row but the last of its section: with 3 rows, rows 0 and 1
    // get it. At y 43 and 1 high it fills the bottom of the 44-high row.
    if (ip.row < numberOfRows(t, ip.section) - 1)
        cell->contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor({15, 43, width, 1}));
    if (ip.section == numberOfSections(t) - 1)
        cell->contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor({0, 43, width, 1}));
    return cell;
}

void ContactPersonsListViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    if (const Contacts* c = contactAt(ip)) selectCell(*c);
}

// A list entry is not itself an address book person, so the book is read again to find the full
// record. First name, last name and record id must all match; if the person has since been renamed
// or removed, nothing opens.
void ContactPersonsListViewController::selectCell(const Contacts& contact) {
    for (const auto& person : device::AddressBook::allPeople()) {
        if (person.firstName == contact.firstName && person.lastName == contact.lastName &&
            person.recordId == contact.recordId) {
            updatePhoneNum(phoneNum_, person);
            return;
        }
    }
}

// The person is taken by value, so the number is appended to this copy and not to the caller's
// record. This screen passes itself as delegate to hear when the editor is done.
void ContactPersonsListViewController::updatePhoneNum(const std::string& number, device::AddressBookPerson person) {
    person.phones.push_back({number, device::kLabelMain});
    if (auto nav = navigationController())
        AddContactPersonViewController::pushNewPersonScreen(*nav, std::move(person),
                                                            selfAs<ContactPersonsListViewController>());
}

// Runs the same way whether or not a person comes back, as that argument is ignored. The bar is
// shown again, then the stack is searched from its start and popped to the first contact card
// found, which removes the editor and this list together.
void ContactPersonsListViewController::newPersonViewControllerDidComplete(
    device::NewPersonViewController&, const std::optional<device::AddressBookPerson>&) {
    auto nav = navigationController();
    if (!nav) return;
    nav->setNavigationBarHidden(false);
    for (const auto& screen : nav->viewControllers()) {
        if (std::dynamic_pointer_cast<AddContactPersonViewController>(screen)) {
            nav->popTo(screen, true);
            return;
        }
    }
}
