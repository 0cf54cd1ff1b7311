#pragma once
// The contact picker: every person of the address book, read away from the main thread and
// listed under the first letter of the name (the pinyin initial for Chinese names) with a side
// index; the chosen person goes back to the opener as a Contacts record. The read waits a
// bounded time for the access answer, so an unanswered prompt leaves an empty list.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/flights/booking/Passenger.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/device/AddressBook.h"
#include "platform/ui/TableView.h"

class AddressBookViewCallBackDelegate {
public:
    virtual ~AddressBookViewCallBackDelegate() = default;
    virtual void callBack(const Contacts& contact) = 0;
};

class ContactsViewController : public MyNavigationViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    // How long the read waits for the access answer.
    static constexpr double kAccessWaitSeconds = 5;

    explicit ContactsViewController(std::string nibName = "ContactsViewController");
    std::string className() const override { return "ContactsViewController"; }

    void setAddressBookCallBackDelegate(std::weak_ptr<AddressBookViewCallBackDelegate> d) { delegate_ = std::move(d); }
    void viewDidLoad() override;

    // The records of the people, sorted by initial (the book's order within one).
    static std::vector<Contacts> useAddressBook(const std::vector<device::AddressBookPerson>& people);
    // Reads the book's people as records, away from the main thread: from system 6 on, access is
    // asked for first and waited for up to `waitSeconds`; earlier systems have no access to ask for.
    static std::vector<Contacts> readAddressBook(double waitSeconds);
    static bool isValidateName(const std::string& text);
    // The sorted records under their letters: the letters in the order they first occur.
    using Sections = std::pair<std::vector<std::string>, std::map<std::string, std::vector<Contacts>>>;
    static Sections sectionsOf(const std::vector<Contacts>& people);

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    double heightForHeader(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView&) override { return sectionArray_; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    const std::vector<Contacts>& peopleContactsArray() const { return peopleContactsArray_; }

private:
    void getContactsData();
    void adopt(std::vector<Contacts> people);

    std::weak_ptr<AddressBookViewCallBackDelegate> delegate_;
    std::vector<Contacts> peopleContactsArray_;
    std::vector<std::string> sectionArray_;
    std::map<std::string, std::vector<Contacts>> sectionDict_;
    // The section headers made so far, by section.
    std::map<int, std::shared_ptr<ui::View>> headSectionDict_;
    std::shared_ptr<ui::TableView> contactsTableView_;
};
