#pragma once
// The contact card of a scanned code: a header (avatar, name, job title), one row per further
// field with its label, and a save button. Numbers, mail and web addresses are buttons: a
// number can be called, copied, made a new contact or added to one in the address book; a
// mail address opens the mail composer's address; a web address opens the web screen. Saving
// hands a new person filled from the card to the platform's new-person screen, which writes
// the book when the traveller confirms there; this screen never writes it itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/qr/ResolveVcard.h"
#include "classes/shell/qr/VCardInfo.h"
#include "platform/device/NewPersonViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class AddContactPersonViewController : public MyNavigationViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::ActionSheetDelegate,
                                       public device::NewPersonViewControllerDelegate,
                                       public device::PersonViewControllerDelegate {
public:
    static constexpr int kPhoneSheetTag = 101, kEmailSheetTag = 103, kAddPhoneSheetTag = 104;

    AddContactPersonViewController();
    std::string className() const override { return "AddContactPersonViewController"; }

    // The card to show ("PHOTO", when present, holds picture bytes; "PHOTOURI" an address).
    void setAddContactInfo(ContactCard card) { addContactInfo_ = std::move(card); }
    const ContactCard& addContactInfo() const { return addContactInfo_; }
    const std::vector<VCardInfo>& finalArr() const { return finalArr_; }

    void viewDidLoad() override;
    void setFinalArrInfo();

    int numberOfRows(ui::TableView& t, int section) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    // The row height for a value of that text height.
    static double rowHeightForTextHeight(double height) { return height < 20 ? 45 : height + 25; }

    void buttonClick(int tag);
    void phoneCallClick(const std::string& number);
    void emailClick(const std::string& address);
    void addPhoneNum(const std::string& number);
    void createPhoneNum(const std::string& number);
    void createOne();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void cancleSave();

    // The address-book person the whole card makes.
    device::AddressBookPerson personFromCard() const;
    static device::LabeledAddress getAddressInfoFrom(const std::string& text);
    // The card's birthday as the book's date ("yyyy-MM-dd"): from "yyyy-MM-dd" or "yyyyMMdd".
    static std::optional<std::string> birthdayOf(const std::string& text);
    void setPersonHeadLogoFromUri(const std::string& address);

    // Pushes the phone's new-person screen for `person`, heard by `delegate`: the navigation
    // bar shown, tinted white on the flat systems (version 7 and later).
    static void pushNewPersonScreen(ui::NavigationController& nav, device::AddressBookPerson person,
                                    const std::shared_ptr<device::NewPersonViewControllerDelegate>& delegate);

    void newPersonViewControllerDidComplete(device::NewPersonViewController& screen,
                                            const std::optional<device::AddressBookPerson>& person) override;
    bool shouldPerformDefaultActionForPerson(const device::AddressBookPerson&, const std::string&) override {
        return true;
    }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::TableView>& contactPersonInfo() const { return contactPersonInfo_; }

private:
    void drawTabelViewHead();
    void drawTabelViewFooter();
    void showPersonScreen(device::AddressBookPerson person);
    // An action sheet over the screen: the buttons, then the cancel button.
    void showSheet(int tag, const std::string& title, std::vector<std::string> buttons);

    std::vector<VCardInfo> finalArr_;
    ContactCard addContactInfo_;
    std::shared_ptr<ui::TableView> contactPersonInfo_;
    std::shared_ptr<ui::ImageView> personHeadLogo_;
    std::shared_ptr<ui::Label> nameLabel_, titleLabel_;
    VCardInfo currentClickCard_;
    std::optional<foundation::Image> personImage_;
};
