#pragma once
// A platform action sheet made tall by blank buttons, with a panel of the system's own laid
// over them: a bar with cancel and confirm, and one picker for a passenger form: a date
// (sent as yyyy-MM-dd), a gender or a passenger type. Every change is reported at once.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"

class PassActionSheetDelegate {
public:
    virtual ~PassActionSheetDelegate() = default;
    // The value text and the caller's number for the field.
    virtual void delectedtitle(const std::string& /*title*/, int /*index*/) {}
};

class PassActionSheet : public ui::ActionSheet {
public:
    enum Model { DateModel = 0, GenderModel = 1, PassengerTypeModel = 2 };

    PassActionSheet(int model, const std::string& gender);
    ~PassActionSheet() override;
    std::string className() const override { return "PassActionSheet"; }

    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }
    void setDataDelegate(const std::shared_ptr<PassActionSheetDelegate>& d) { dataDelegate_ = d; }
    bool isGenderMode() const { return genderMode_; }
    std::shared_ptr<ui::DatePicker> datePicker() const { return datePicker_; }
    std::shared_ptr<ui::PickerView> picker() const { return picker_; }
    std::shared_ptr<ui::View> cuntonView() const { return cuntonView_; }

    void doCancal();
    void doEnter();
    void dataChage(ui::DatePicker& picker);
    void setModel(int) {}

protected:
    // Children join the sheet once it is owned (the platform links a child to its parent through
    // the parent's shared handle): when it is presented, or when a caller reaches for them.
    void notifyWillPresent() override;

private:
    class PickerSource;
    class SheetDelegate;
    const std::vector<std::string>& rows() const;
    void send(const std::string& value);

    bool genderMode_ = false;
    std::vector<std::string> genders_{"男", "女"};
    std::vector<std::string> passengerTypes_{"成人", "儿童", "婴儿"};
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<ui::View> cuntonView_;
    std::shared_ptr<ui::NavigationBar> bar_;
    std::shared_ptr<ui::NavigationItem> barItem_;
    std::shared_ptr<PickerSource> pickerSource_;
    std::shared_ptr<SheetDelegate> sheetDelegate_;
    int index_ = 0;
    std::weak_ptr<PassActionSheetDelegate> dataDelegate_;
};
