/*
 * Builds the form when the view loads and drives it through the callbacks of its text fields and
 * date sheet. The name and destination are typed, while a tap on the date field opens a sheet
 * whose chosen day is written back as text. Saving reads the three fields, checks them in screen
 * order and passes them to the delegate, whose refusal keeps the screen open.
 */
#include "classes/travel/TRAddOrderListViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/travel/TROrderListViewController.h"
#include "classes/travel/TRScreenKit.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"

TRAddOrderListViewController::TRAddOrderListViewController() : MyNavigationViewController("TRAddOrderListViewController") {
    setTitle(localized("trip_Travel_TRAddOrderListViewController_02001", "新建旅行清单"));
}

void TRAddOrderListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    // The button's callback holds the screen weakly, because a strong hold from a button that
    // belongs to the screen would keep both alive after the screen is left.
    std::weak_ptr<TRAddOrderListViewController> weak = selfAs<TRAddOrderListViewController>();
    travelui::setRightButton(*this, localized("trip_Travel_TRAddOrderListViewController_02002", "保存"), 40, 30,
                             [weak] {
                                 if (auto s = weak.lock()) s->onSave();
                             });
    auto field = [&](double y, const std::string& placeholder) {
        auto f = std::make_shared<ui::TextField>(ui::Rect(20, y, 280, 40));
        f->setPlaceholder(placeholder);
        f->setDelegate(selfAs<TRAddOrderListViewController>());
        view()->addSubview(f);
        return f;
    };
    orderNameTextField = field(20, localized("trip_Travel_TRAddOrderListViewController_02007", "请输入清单名称"));
    destinationTextField = field(70, localized("trip_Travel_TRAddOrderListViewController_02008", "请输入目的地"));
    fromeDateTextField = field(120, localized("trip_Travel_TRAddOrderListViewController_02009", "请选择出行日期"));
    refInputUIArray();
}

void TRAddOrderListViewController::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    orderNameTextField->becomeFirstResponder();
}

void TRAddOrderListViewController::refInputUIArray() {
    // The date field is not in the list, as it never takes the keyboard: shouldBeginEditing
    // refuses it and opens the sheet instead.
    inputUIArray() = {orderNameTextField, destinationTextField};
}

void TRAddOrderListViewController::hiddenKeyboard(ui::View*) {
    if (currentTextField_) currentTextField_->resignFirstResponder();
}

bool TRAddOrderListViewController::shouldBeginEditing(ui::TextField& field) {
    // The date comes only from the date sheet.
    if (&field == fromeDateTextField.get()) {
        initDatePicker();
        return false;
    }
    return MyNavigationViewController::shouldBeginEditing(field);
}

void TRAddOrderListViewController::didBeginEditing(ui::TextField& field) {
    // The field arrives as a plain reference, so the shared pointer to it is found by comparing
    // addresses; hiddenKeyboard uses the pointer later.
    for (const auto& f : {orderNameTextField, destinationTextField, fromeDateTextField})
        if (f.get() == &field) currentTextField_ = f;
}

void TRAddOrderListViewController::initDatePicker() {
    // Both typed fields give up the keyboard first, so that it does not stay open together with
    // the sheet.
    orderNameTextField->resignFirstResponder();
    destinationTextField->resignFirstResponder();
    actionSheet_ = std::make_shared<ZQActionSheet>(localized("trip_Travel_TRAddOrderListViewController_02006", "选择日期"),
                                                   selfAs<TRAddOrderListViewController>(), true, true);
    // The picker takes its width from the sheet, so the sheet must be made first. Both are made
    // anew for each opening, so the choice starts at the present day again and not at the day
    // picked before.
    datePicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, actionSheet_->frame().width(), 246));
    datePicker_->setMode(ui::DatePickerMode::Date);
    const auto now = foundation::Clock::current().wallNow();
    datePicker_->setMinimumDate(now);
    datePicker_->setDate(now);
    datePicker_->setLocale(InternationalUtil::getCurrLocale());
    actionSheet_->addContentView(datePicker_);
    actionSheet_->showInView(view());
}

void TRAddOrderListViewController::actionSheet(ZQActionSheet&, int buttonIndex) {
    // A button index other than 1 leaves the date field as it was. The day is read from the picker
    // kept in datePicker_, which must therefore outlive initDatePicker.
    if (buttonIndex == 1 && datePicker_)
        fromeDateTextField->setText(StringUtil::formatterDateToString(datePicker_->date(), "yyyy-MM-dd"));
}

void TRAddOrderListViewController::onSave() {
    // The order of the pairs decides which message shows when several fields are empty: with
    // destination and date both empty, only the destination is named.
    const std::pair<std::shared_ptr<ui::TextField>, std::string> checks[] = {
        {orderNameTextField, localized("trip_Travel_TRAddOrderListViewController_02003", "旅行清单名称不能为空!")},
        {destinationTextField, localized("trip_Travel_TRAddOrderListViewController_02004", "目的地不能为空!")},
        {fromeDateTextField, localized("trip_Travel_TRAddOrderListViewController_02005", "出行日期不能为空!")},
    };
    for (const auto& [field, message] : checks) {
        if (!StringUtil::isEmpty(field->text())) continue;
        for (const auto& f : {orderNameTextField, destinationTextField, fromeDateTextField}) f->resignFirstResponder();
        ui::Toast::show(message);
        return;
    }
    if (auto d = delegate.lock())
        // Not stored: the form stays with what was typed, and no older list opens as the new one.
        if (!d->addOrder(orderNameTextField->text(), destinationTextField->text(), fromeDateTextField->text()))
            return;
    // The home screen is marked before the pop, so that the mark is already set when it shows
    // again.
    if (auto home = orderListVC.lock()) home->setBPush(true);
    if (auto nav = navigationController()) nav->pop(false);
}
