#pragma once
// The address book's people under the first letter of their name (the pinyin initial for
// Chinese names, "#" for the rest) with a side index, read afresh away from the main thread
// each time the screen opens; from system version 6 the read waits a bounded time for the
// access answer, so a refused or unanswered prompt leaves the list empty (earlier systems have
// no such prompt). Choosing a person opens the person
// editor with the scanned number added after the person's own; when the editor is done the
// stack goes back to the contact card.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/flights/booking/Passenger.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/device/NewPersonViewController.h"
#include "platform/ui/TableView.h"

class ContactPersonsListViewController : public MyNavigationViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public device::NewPersonViewControllerDelegate {
public:
    static constexpr double kAccessWaitSeconds = 5;

    ContactPersonsListViewController();
    std::string className() const override { return "ContactPersonsListViewController"; }

    void setPhoneNum(std::string number) { phoneNum_ = std::move(number); }
    const std::string& phoneNum() const { return phoneNum_; }
    void viewDidLoad() override;
    static bool isValidateName(const std::string& text);

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    double heightForHeader(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView&) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void selectCell(const Contacts& contact);
    void updatePhoneNum(const std::string& number, device::AddressBookPerson person);
    void newPersonViewControllerDidComplete(device::NewPersonViewController& screen,
                                            const std::optional<device::AddressBookPerson>& person) override;

    const std::vector<Contacts>& peopleContactsArray() const { return peopleContactsArray_; }
    const std::vector<std::string>& sectionArray() const { return sectionArray_; }
    const std::shared_ptr<ui::TableView>& contactsTableView() const { return contactsTableView_; }
    // The list has been read (whatever it holds).
    bool loaded() const { return loaded_; }

private:
    void getContactsData();
    void reloadTableView(std::vector<Contacts> people);
    const Contacts* contactAt(ui::IndexPath ip) const;

    std::shared_ptr<ui::TableView> contactsTableView_;
    std::vector<Contacts> peopleContactsArray_;
    std::vector<std::string> sectionArray_;
    std::map<std::string, std::vector<Contacts>> sectionDict_;
    std::map<std::string, std::shared_ptr<ui::View>> headSectionDict_;
    std::string phoneNum_;
    bool loaded_ = false;
};
