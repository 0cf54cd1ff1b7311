#pragma once
// The new-list form: a list name, a destination and a departure date from a date sheet that
// offers no day before today. A save with every field filled hands the three texts as typed to
// the delegate, marks the checklists home to open the new list when it shows again, and
// leaves without animation; the first empty field is named in a toast.
#include <memory>
#include <string>

#include "classes/common/controls/ZQActionSheet.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/DatePicker.h"

class TROrderListViewController;

class TRAddOrderListDelegate {
public:
    virtual ~TRAddOrderListDelegate() = default;
    // False when the list was not stored (and the failure has been said).
    virtual bool addOrder(const std::string& name, const std::string& destination, const std::string& fromDate) = 0;
};

class TRAddOrderListViewController : public MyNavigationViewController, public ZQActionSheetDelegate {
public:
    TRAddOrderListViewController();
    std::string className() const override { return "TRAddOrderListViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void refInputUIArray() override;
    void hiddenKeyboard(ui::View* sender) override;
    bool shouldBeginEditing(ui::TextField& field) override;
    void didBeginEditing(ui::TextField& field) override;
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;

    void initDatePicker();
    void onSave();

    std::weak_ptr<TRAddOrderListDelegate> delegate;
    std::weak_ptr<TROrderListViewController> orderListVC;
    std::shared_ptr<ui::TextField> orderNameTextField, destinationTextField, fromeDateTextField;
    std::shared_ptr<ui::DatePicker> datePicker() const { return datePicker_; }

private:
    std::shared_ptr<ui::TextField> currentTextField_;
    std::shared_ptr<ZQActionSheet> actionSheet_;
    std::shared_ptr<ui::DatePicker> datePicker_;
};
