/*
 * Edits a task's name and one thing of it with an optional reminder: an existing thing when
 * bUpdate and thingInfo are set, else a new one. It does not write to the store itself: changes go
 * to the weakly held delegate with the task's index. The picker supplies the reminder time,
 * strDateTime_ is the text that gets saved, and bPreSelected_ holds the ticked early reminders,
 * which compareDate() cuts down to those still possible. The task, the thing, the progress and the
 * count must be set before viewDidLoad() reads them.
 */
#include "classes/travel/TRTaskEditViewController.h"

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/travel/TRScreenKit.h"
#include "classes/travel/TRTaskInfo.h"
#include "classes/travel/TRThingInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"

namespace {
constexpr const char* kMinuteFormat = "yyyy-MM-dd HH:mm";

foundation::WallTime nowPlus(double seconds) {
    // Adding a duration in double would give a time point counted in double, so it is first cast
    // to WallTime's own duration.
    return foundation::Clock::current().wallNow() +
           std::chrono::duration_cast<foundation::WallTime::duration>(std::chrono::duration<double>(seconds));
}

// k runs from 1 to 4; for example, 2 and true give "tr_thing_pre_time_clock_2_check.png".
std::string preImage(int k, bool checked) {
    return "tr_thing_pre_time_clock_" + std::to_string(k) + (checked ? "_check.png" : "_uncheck.png");
}
} // namespace

TRTaskEditViewController::TRTaskEditViewController() : MyNavigationViewController("TRTaskEditViewController") {}

void TRTaskEditViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(strTitle);
    // The handlers hold the screen weakly: the screen owns the buttons and the buttons own the
    // handlers, so a strong pointer would keep it alive in a cycle. A touch after the screen is
    // gone does nothing.
    std::weak_ptr<TRTaskEditViewController> weak = selfAs<TRTaskEditViewController>();
    auto act = [weak](void (TRTaskEditViewController::*fn)()) {
        return [weak, fn] {
            if (auto s = weak.lock()) ((*s).*fn)();
        };
    };
    travelui::setRightButton(*this, localized("trip_Travel_TRTaskEditViewController_04001", "完成"), 40, 30,
                             act(&TRTaskEditViewController::saveThing));

    // A touch on the background hides the keyboard.
    auto background = std::make_shared<ui::Button>(view()->bounds());
    background->addAction(ui::TouchUpInside, act(&TRTaskEditViewController::onSingleTap));
    // Goes in before the controls and so lies beneath them; added later, it would cover them and
    // take their touches.
    view()->addSubview(background);
    auto bg = std::make_shared<ui::ImageView>(travelui::taskLeftShade(75));
    bg->setFrame(ui::Rect(0, 0, 96, 150));
    view()->addSubview(bg);

    auto rings = travelui::addProgressRings(*view());
    progressInitLabel = rings.faint;
    progressLabel = rings.arc;
    progressLabel->setProgress(progressLevel);
    labelTotalThing = std::make_shared<ui::Label>(ui::Rect(5, 45, 82, 44));
    labelTotalThing->setFont(travelui::thingCountFont());
    labelTotalThing->setText(std::to_string(totalThingCount));
    view()->addSubview(labelTotalThing);

    textFieldTask = std::make_shared<ui::TextField>(ui::Rect(100, 50, 170, 40));
    textFieldTask->setText(taskInfo ? taskInfo->plan_name.value_or("") : "");
    textFieldTask->setDelegate(selfAs<TRTaskEditViewController>());
    // The name stays locked until onEditClick() enables it.
    textFieldTask->setEnabled(false);
    textFieldTask->setAccessibilityIdentifier("taskName");
    view()->addSubview(textFieldTask);
    auto edit = std::make_shared<ui::Button>(ui::Rect(275, 55, 30, 30));
    edit->setImage(ui::Image::named("tr_task_edit"));
    edit->setAccessibilityIdentifier("editTask");
    edit->addAction(ui::TouchUpInside, act(&TRTaskEditViewController::onEditClick));
    view()->addSubview(edit);

    textFieldThing = std::make_shared<ui::TextField>(ui::Rect(20, 160, 280, 40));
    textFieldThing->setPlaceholder(localized("trip_Travel_TRTaskEditViewController_04010", "请输入事项名称"));
    textFieldThing->setDelegate(selfAs<TRTaskEditViewController>());
    view()->addSubview(textFieldThing);
    switchControl = std::make_shared<ui::Switch>(ui::Rect(250, 215, 51, 31));
    switchControl->setAccessibilityIdentifier("remindSwitch");
    switchControl->addAction(ui::ValueChanged, act(&TRTaskEditViewController::onSwitchClick));
    view()->addSubview(switchControl);

    // Only built here, not added to the view: showWake(true) puts the panel on screen, so a thing
    // without a reminder opens without it.
    viewWake = std::make_shared<ui::View>(ui::Rect(0, kWakePanelY, 320, 120));
    buttonDateTime = std::make_shared<ui::Button>(ui::Rect(20, 0, 280, 40));
    buttonDateTime->setAccessibilityIdentifier("remindTime");
    buttonDateTime->addAction(ui::TouchUpInside, act(&TRTaskEditViewController::onDateTimeClick));
    viewWake->addSubview(buttonDateTime);
    for (int k = 1; k <= 4; ++k) {
        // The four buttons start at x 20, 92, 164 and 236, so the last one ends at 296, inside the
        // panel's 320.
        auto b = std::make_shared<ui::Button>(ui::Rect(20 + (k - 1) * 72, 50, 60, 60));
        b->setAccessibilityIdentifier("pre" + std::to_string(k));
        b->addAction(ui::TouchUpInside, [weak, k] {
            if (auto s = weak.lock()) s->onPreClick(k);
        });
        // Must be stored before showPreImage(), which reaches the button through this array.
        // Buttons count from 1, the array from 0.
        buttonPre[k - 1] = b;
        showPreImage(k, false);
        viewWake->addSubview(b);
    }
    auto del = std::make_shared<ui::Button>(ui::Rect(20, 400, 280, 40));
    del->setImage(ui::Image::named("tr_task_delete"));
    del->setAccessibilityIdentifier("deleteTask");
    del->addAction(ui::TouchUpInside, act(&TRTaskEditViewController::onDeleteClick));
    view()->addSubview(del);

    datePicker = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, kPickerHeight));
    datePicker->setMode(ui::DatePickerMode::DateAndTime);
    datePicker->setLocale(InternationalUtil::getCurrLocale());
    // Taken once, so that the picker's lower limit, its starting date and the button's text agree.
    const auto minimum = nowPlus(kPickerLead);
    datePicker->setMinimumDate(minimum);
    // A new thing's picker starts at its minimum, the time its button shows.
    datePicker->setDate(minimum);

    if (bUpdate && thingInfo) {
        textFieldThing->setText(thingInfo->item_name.value_or(""));
        // A stored thing without a reminder skips this block and gets the same default time as a
        // new one.
        if (thingInfo->remind_status) {
            switchControl->setOn(true);
            showWake(true);
            const std::string remind = thingInfo->remind_date.value_or("");
            buttonDateTime->setTitle(remind);
            auto when = StringUtil::formatterStringToDate(remind, kMinuteFormat);
            // A stored time that does not parse, or is not later than the minimum, starts the
            // picker at the minimum.
            datePicker->setDate(when && *when > minimum ? *when : minimum);
            // Has to run before the loop, which ticks only buttons left enabled: a stored early
            // reminder whose moment has passed is not ticked again.
            compareDate(datePicker->date());
            const std::string codes = thingInfo->before_date.value_or("");
            for (int k = 1; k <= 4; ++k) {
                // The codes are found by their digit anywhere in the text: "1-3" ticks buttons 1
                // and 3, while "0" and "-" tick none.
                if (codes.find(char('0' + k)) == std::string::npos || !buttonPre[k - 1]->isEnabled()) continue;
                showPreImage(k, true);
                bPreSelected_[k - 1] = true;
            }
            strDateTime_ = remind;
            // Leaves before the default time below would replace the stored one.
            return;
        }
    }
    strDateTime_ = StringUtil::formatterDateToString(minimum, kMinuteFormat);
    buttonDateTime->setTitle(strDateTime_);
}

void TRTaskEditViewController::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    // On each appearance the name is locked again and the keyboard goes to the thing's field.
    textFieldTask->setEnabled(false);
    textFieldThing->becomeFirstResponder();
}

void TRTaskEditViewController::viewDidDisappear(bool animated) {
    MyNavigationViewController::viewDidDisappear(animated);
    // The delegate is told however the screen went away, except after a delete, when the index no
    // longer stands for this task.
    if (!bDelete_)
        if (auto d = delegate.lock()) d->returnToTaskEditVC(index);
}

// Changes only the look of button k; the callers keep bPreSelected_ in step.
void TRTaskEditViewController::showPreImage(int k, bool checked) {
    buttonPre[k - 1]->setImage(ui::Image::named(preImage(k, checked)));
    buttonPre[k - 1]->setSelected(checked);
}

void TRTaskEditViewController::showWake(bool on) {
    if (on) {
        auto f = viewWake->frame();
        viewWake->setFrame(ui::Rect(f.minX(), kWakePanelY, f.width(), f.height()));
        view()->addSubview(viewWake);
    } else {
        // The member still holds the panel, so its time and ticks are there when the switch is
        // turned on again.
        viewWake->removeFromSuperview();
    }
}

// Enables the early reminders that can still go off before d and clears the rest. The search stops
// at the first moment already past and disables everything from there on, so kPreOffsets, in
// seconds, must be in ascending order. If the third offset is the first to fall before now,
// enabled is 2: buttons 1 and 2 are enabled, 3 and 4 are disabled and unticked. A moment equal to
// now still counts as possible.
void TRTaskEditViewController::compareDate(foundation::WallTime d) {
    const auto now = foundation::Clock::current().wallNow();
    const auto whole = std::chrono::time_point_cast<std::chrono::seconds>(d);
    int enabled = 4;
    for (int k = 0; k < 4; ++k)
        if (whole - std::chrono::seconds(kPreOffsets[k]) < now) {
            enabled = k;
            break;
        }
    for (int k = 1; k <= 4; ++k) {
        if (k <= enabled) {
            // Enabling does not tick: a reminder cleared for an early time comes back unticked
            // when a later one is chosen.
            buttonPre[k - 1]->setEnabled(true);
            continue;
        }
        showPreImage(k, false);
        buttonPre[k - 1]->setEnabled(false);
        bPreSelected_[k - 1] = false;
    }
}

void TRTaskEditViewController::onPreClick(int k) {
    if (!buttonPre[k - 1]->isEnabled()) return;
    bPreSelected_[k - 1] = !bPreSelected_[k - 1];
    showPreImage(k, bPreSelected_[k - 1]);
}

void TRTaskEditViewController::onSwitchClick() {
    showWake(switchControl->isOn());
    // Time has gone by since the last check, so the early reminders are judged again when the
    // panel appears.
    compareDate(datePicker->date());
    textFieldTask->resignFirstResponder();
    textFieldThing->resignFirstResponder();
}

void TRTaskEditViewController::onDateTimeClick() {
    sheet_ = std::make_shared<ZQActionSheet>(localized("trip_Travel_TRTaskEditViewController_04009", "选择时间"),
                                             selfAs<TRTaskEditViewController>(), true, true);
    // Each opening makes a new sheet but reuses the one picker, which keeps its date. It is taken
    // out of its former parent first, then given the new sheet's width and its own height.
    datePicker->removeFromSuperview();
    auto f = datePicker->frame();
    datePicker->setFrame(ui::Rect(0, 0, sheet_->frame().width(), f.height()));
    sheet_->addContentView(datePicker);
    sheet_->showInView(view());
}

void TRTaskEditViewController::actionSheet(ZQActionSheet&, int buttonIndex) {
    // Only button 1 takes over the picker's date; otherwise the title and the text to be saved
    // stay as they were.
    if (buttonIndex != 1) return;
    strDateTime_ = StringUtil::formatterDateToString(datePicker->date(), kMinuteFormat);
    buttonDateTime->setTitle(strDateTime_);
    // A new time can put early reminders into the past, so they are checked against it at once.
    compareDate(datePicker->date());
}

void TRTaskEditViewController::onEditClick() {
    textFieldTask->setEnabled(true);
    textFieldTask->becomeFirstResponder();
}

void TRTaskEditViewController::onSingleTap() {
    textFieldTask->resignFirstResponder();
    textFieldThing->resignFirstResponder();
}

bool TRTaskEditViewController::shouldReturn(ui::TextField& field) {
    // Both fields report to this object and are told apart by address. An empty name is restored
    // first, because sendRename() returns at once on an empty text, before closing the keyboard.
    // The rename is sent even when the name is unchanged.
    if (&field == textFieldTask.get()) {
        if (field.text().empty()) field.setText(taskInfo ? taskInfo->plan_name.value_or("") : "");
        field.setEnabled(false);
        sendRename();
    } else {
        field.resignFirstResponder();
    }
    return true;
}

// Moving on to the thing's field locks the name but keeps what was typed, which saveThing() later
// compares and sends. A name left empty goes back to the task's own.
void TRTaskEditViewController::didBeginEditing(ui::TextField& field) {
    if (textFieldTask->text().empty()) {
        textFieldTask->setText(taskInfo ? taskInfo->plan_name.value_or("") : "");
        textFieldTask->setEnabled(false);
    } else if (&field == textFieldThing.get()) {
        textFieldTask->setEnabled(false);
    }
}

void TRTaskEditViewController::sendRename() {
    if (textFieldTask->text().empty()) return;
    if (auto d = delegate.lock()) d->modifyTaskName(index, textFieldTask->text());
    textFieldTask->resignFirstResponder();
}

// Joins the ticked codes in ascending order, with "0" standing for none. Buttons 2 and 4 turn "0"
// into "2" and then "2-4". viewDidLoad() searches this text digit by digit, so each code has to
// stay a single digit.
std::string TRTaskEditViewController::beforeDateText() const {
    std::string text = "0";
    if (bPreSelected_[0]) text = "1";
    for (int k = 2; k <= 4; ++k) {
        if (!bPreSelected_[k - 1]) continue;
        const std::string digit(1, char('0' + k));
        text = text == "0" ? digit : text + "-" + digit;
    }
    return text;
}

// Checks the name, then the time, then the thing's text; the first refusal shows a toast and
// leaves the screen open.
void TRTaskEditViewController::saveThing() {
    const std::string planName = taskInfo ? taskInfo->plan_name.value_or("") : "";
    if (StringUtil::isEmpty(textFieldTask->text())) {
        textFieldTask->setText(planName);
        textFieldTask->setEnabled(false);
        textFieldThing->resignFirstResponder();
        ui::Toast::show(localized("trip_Travel_TRTaskEditViewController_04002", "任务名称不能为空!"));
        return;
    }
    // The rename goes out before the remaining checks, so it stands even if the thing is then
    // refused.
    if (textFieldTask->text() != planName) {
        textFieldTask->resignFirstResponder();
        sendRename();
    }
    // The picker's minimum was fixed when the screen loaded, so a time that was valid then can
    // have passed by now.
    if (switchControl->isOn() && datePicker->date() <= foundation::Clock::current().wallNow()) {
        ui::Toast::show(localized("trip_Travel_TRTaskEditViewController_04003", "您选择的是当前时候!"));
        return;
    }
    if (StringUtil::isEmpty(textFieldThing->text())) {
        ui::Toast::show(localized("trip_Travel_TRTaskEditViewController_04004", "事项名称不能为空!"));
        return;
    }
    const bool on = switchControl->isOn();
    auto fill = [&](TRThingInfo& t) {
        t.item_name = textFieldThing->text();
        t.remind_status = on;
        // Without a reminder both texts are "-", whatever was picked before the switch was turned
        // off.
        t.remind_date = on ? strDateTime_ : "-";
        t.before_date = on ? beforeDateText() : "-";
    };
    auto d = delegate.lock();
    if (bUpdate && thingInfo) {
        // Writes into the object the screen was given, so its other holders see the new values
        // even before the delegate is called.
        fill(*thingInfo);
        if (d) d->modifyThing(index, thingInfo);
    } else {
        auto thing = std::make_shared<TRThingInfo>();
        fill(*thing);
        // This links the new thing to its task; without a task it is 0.
        thing->plan_id = taskInfo ? taskInfo->plan_id : 0;
        thing->user_id = StringUtil::convertEmpty(User::sharedInstance()->userId());
        if (d) d->addThing(index, thing);
    }
    // The screen closes even when the delegate is gone.
    if (auto nav = navigationController()) nav->pop(true);
}

void TRTaskEditViewController::onDeleteClick() {
    textFieldTask->resignFirstResponder();
    textFieldThing->resignFirstResponder();
    // The cast cuts off the fraction, so a progress of 0.67 becomes 0 and the title warns of
    // unfinished things; a full 1 does not. A task without things gets the plain question whatever
    // its progress.
    const bool unfinished = totalThingCount > 0 && static_cast<int>(progressLevel) != 1;
    const std::string title =
        unfinished ? localized("trip_Travel_TRTaskEditViewController_04006", "任务组还有未完成的任务，是否删除任务?")
                   : localized("trip_Travel_TRTaskEditViewController_04005", "是否删除任务?");
    travelui::showDeleteSheet(*this, std::static_pointer_cast<ui::ActionSheetDelegate>(selfAs<TRTaskEditViewController>()),
                              title, localized("trip_Travel_TRTaskEditViewController_04007", "取消"),
                              localized("trip_Travel_TRTaskEditViewController_04008", "确定"));
}

void TRTaskEditViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    if (index != 0) return;
    textFieldTask->resignFirstResponder();
    textFieldThing->resignFirstResponder();
    // Set before the pop, since viewDidDisappear() reads it as the screen leaves.
    bDelete_ = true;
    // The parameter hides the member of the same name: index is the sheet's button, this->index
    // the task.
    if (auto d = delegate.lock()) d->deleteTask(this->index);
    if (auto nav = navigationController()) nav->pop(true);
}
