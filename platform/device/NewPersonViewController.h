#pragma once
// The platform's new-person screen, which is also its person editor, in the device's language
// (not the application's): it shows a person's fields, one line each; "完成" writes the person into the address book (added when new,
// replaced when the book already holds its record id) and "取消" writes nothing. Either way the
// delegate hears the outcome and takes the screen away. The person screen's delegate is
// asked before a tapped value's default action runs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/AddressBook.h"
#include "platform/ui/ViewController.h"

namespace device {

class NewPersonViewController;

class NewPersonViewControllerDelegate {
public:
    virtual ~NewPersonViewControllerDelegate() = default;
    // `person` is the saved person (with its record id), or nothing when cancelled.
    virtual void newPersonViewControllerDidComplete(NewPersonViewController& screen,
                                                    const std::optional<AddressBookPerson>& person) = 0;
};

class PersonViewControllerDelegate {
public:
    virtual ~PersonViewControllerDelegate() = default;
    virtual bool shouldPerformDefaultActionForPerson(const AddressBookPerson& person, const std::string& property) = 0;
};

class NewPersonViewController : public ui::ViewController {
public:
    explicit NewPersonViewController(AddressBookPerson person);
    std::string className() const override { return "NewPersonViewController"; }

    void setNewPersonViewDelegate(std::weak_ptr<NewPersonViewControllerDelegate> d) { delegate_ = std::move(d); }
    const AddressBookPerson& displayedPerson() const { return person_; }
    // The lines the screen shows ("label value"), in order.
    static std::vector<std::string> lines(const AddressBookPerson& person);

    void viewDidLoad() override;
    void save();
    void cancel();

private:
    void finish(const std::optional<AddressBookPerson>& person);

    AddressBookPerson person_;
    std::weak_ptr<NewPersonViewControllerDelegate> delegate_;
    bool finished_ = false;
};

} // namespace device
