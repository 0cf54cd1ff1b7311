/*
 * Lays its own panel into a platform action sheet: a bar with cancel and confirm buttons above
 * either a date picker or a one-column wheel. The model given to the constructor decides which
 * picker exists and which list the wheel shows. Values leave through send, which passes them with
 * index_ to a weakly held data delegate; this happens as soon as a picker changes, and for a date
 * or a passenger type again on confirm.
 */
#include "classes/common/controls/PassActionSheet.h"

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"

// The picker's rows and choices, answered for the sheet (which owns this adapter).
class PassActionSheet::PickerSource : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    // Receives the sheet while that is still being constructed, so it may do no more here than
    // keep the reference.
    explicit PickerSource(PassActionSheet& sheet) : sheet_(sheet) {}
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int) override { return static_cast<int>(sheet_.rows().size()); }
    std::string titleForRow(ui::PickerView&, int row, int) override {
        const auto& rows = sheet_.rows();
        // A row outside the list gives an empty title, which keeps a bad index from reading past
        // the end.
        return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : std::string();
    }
    double rowHeightForComponent(ui::PickerView&, int) override { return 50; }
    void didSelectRow(ui::PickerView& p, int row, int component) override { sheet_.send(titleForRow(p, row, component)); }

private:
    PassActionSheet& sheet_;
};

// The sheet is its own platform delegate, and does nothing with what it hears.
class PassActionSheet::SheetDelegate : public ui::ActionSheetDelegate {};

PassActionSheet::PassActionSheet(int model, const std::string& gender)
    : ui::ActionSheet("", {}, "", " ", {" ", " ", " "}), pickerSource_(std::make_shared<PickerSource>(*this)),
      sheetDelegate_(std::make_shared<SheetDelegate>()) {
    setDelegate(sheetDelegate_);
    setBackgroundColor(ui::Color::white());

    cuntonView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 350));
    cuntonView_->setBackgroundColor(ui::Color::white());

    bar_ = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 44));
    bar_->setBarStyle(ui::BarStyle::Black);
    // The button handlers capture a bare this, which relies on the sheet outliving the items it
    // keeps in barItem_.
    barItem_ = std::make_shared<ui::NavigationItem>();
    barItem_->setTitle(localized("PassActionSheet_choose", "请选择"));
    // The bar's buttons hold their items weakly; the navigation item keeps them.
    barItem_->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(localized("PassActionSheet_cancel", "取消"), ui::BarButtonItemStyle::Bordered,
                                                                       [this] { doCancal(); }));
    barItem_->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(localized("PassActionSheet_confirm", "确定"), ui::BarButtonItemStyle::Bordered,
                                                                        [this] { doEnter(); }));
    bar_->setItems({barItem_}, {localized("PassActionSheet_choose", "请选择")});
    cuntonView_->addSubview(bar_);

    if (model == DateModel) {
        datePicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 50, 320, 262));
        datePicker_->setMode(ui::DatePickerMode::Date);
        datePicker_->addAction(ui::ValueChanged,
                               [this](ui::Control& c) { dataChage(static_cast<ui::DatePicker&>(c)); });
        cuntonView_->addSubview(datePicker_);
        // A date sheet gets no wheel: picker_ stays null, and doEnter tells the modes apart by
        // testing datePicker_ first.
        return;
    }
    // Has to be set before the wheel gets its data source, because rows() picks the list by this
    // flag.
    genderMode_ = model == GenderModel;
    picker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 40, 320, 200));
    picker_->setDataSource(pickerSource_);
    picker_->setDelegate(pickerSource_);
    cuntonView_->addSubview(picker_);
    // For gender, "男" preselects row 0 and any other text row 1. A passenger type starts on row 1.
    if (genderMode_)
        picker_->selectRow(gender == "男" ? 0 : 1, 0);
    else if (model == PassengerTypeModel)
        picker_->selectRow(1, 0);
}

PassActionSheet::~PassActionSheet() = default;

void PassActionSheet::notifyWillPresent() {
    // The panel is added when the sheet is about to appear; the check keeps a repeated
    // presentation from adding it again.
    if (!cuntonView_->superview()) addSubview(cuntonView_);
    ui::ActionSheet::notifyWillPresent();
}

const std::vector<std::string>& PassActionSheet::rows() const { return genderMode_ ? genders_ : passengerTypes_; }

void PassActionSheet::send(const std::string& value) {
    // Without a living delegate the value is dropped.
    if (auto d = dataDelegate_.lock()) d->delectedtitle(value, index_);
}

void PassActionSheet::dataChage(ui::DatePicker& picker) { send(DeviceCalendar::format(picker.date(), "yyyy-MM-dd")); }

void PassActionSheet::doEnter() {
    // Dismissing may release the last outside reference to the sheet; this one keeps it alive
    // until the method's last call has returned.
    auto keep = selfAs<PassActionSheet>();
    if (datePicker_) {
        dataChage(*datePicker_);
    } else if (!genderMode_ && picker_) {
        // A passenger type confirms the row on the wheel; there is no date to send here.
        send(pickerSource_->titleForRow(*picker_, picker_->selectedRowInComponent(0), 0));
    }
    // The value has been sent by now, so the data delegate hears it before the sheet is dismissed.
    dismissWithClickedButtonIndex(0, true);
    sheetDelegate_->clickedButtonAtIndex(*this, 0);
}

void PassActionSheet::doCancal() {
    auto keep = selfAs<PassActionSheet>();
    // Cancelling sends nothing; a value already sent while the picker was moving stays with the
    // delegate.
    dismissWithClickedButtonIndex(1, true);
    sheetDelegate_->clickedButtonAtIndex(*this, 1);
}
