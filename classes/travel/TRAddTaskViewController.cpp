/*
 * Runs a one-field form: the field takes the keyboard once the screen has appeared and gives it up
 * on return, on a tap elsewhere or on saving. The tap recognizer asks shouldReceiveTouch before it
 * reacts, and the button on the right leads to saveThing, which passes the name on and pops the
 * screen.
 */
#include "classes/travel/TRAddTaskViewController.h"

#include "classes/common/controls/TapOutsideButtons.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/travel/TRScreenKit.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Touch.h"

TRAddTaskViewController::TRAddTaskViewController() : MyNavigationViewController("TRAddTaskViewController") {
    setTitle("新建任务");
}

void TRAddTaskViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    std::weak_ptr<TRAddTaskViewController> weak = selfAs<TRAddTaskViewController>();
    // The callback holds the screen weakly, because the screen's own view keeps the recognizer and
    // a strong hold would close a circle that frees neither.
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->cancelTextField();
    });
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(selfAs<TRAddTaskViewController>()));
    view()->addGestureRecognizer(tap);
    travelui::setRightButton(*this, localized("trip_Travel_TRTaskEditViewController_04001", "完成"), 40, 30, [weak] {
        if (auto s = weak.lock()) s->saveThing();
    });
    textFieldTask = std::make_shared<ui::TextField>(ui::Rect(20, 20, 280, 40));
    textFieldTask->setPlaceholder(localized("trip_Travel_TRAddTaskViewController_05001", "请输入任务名称"));
    textFieldTask->setDelegate(selfAs<TRAddTaskViewController>());
    view()->addSubview(textFieldTask);
}

void TRAddTaskViewController::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    textFieldTask->becomeFirstResponder();
}

bool TRAddTaskViewController::shouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Refusing touches that fall on a button leaves them to the button alone, without the tap hiding
// the keyboard as well.
bool TRAddTaskViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) {
    return !TapOutsideButtons::onButton(t);
}

void TRAddTaskViewController::cancelTextField() { textFieldTask->resignFirstResponder(); }

void TRAddTaskViewController::saveThing() {
    if (StringUtil::isEmpty(textFieldTask->text())) {
        // The height is compared for equality, so shorter and taller screens alike, 480 or 667
        // points for example, get the placed one-second toast.
        if (ui::Screen::bounds().height() == 568) ui::Toast::show("任务名不能为空!");
        else ui::Toast::show("任务名不能为空!", 1.0, ui::Point{160, 160});
        return;
    }
    if (auto d = delegate.lock()) d->addTask(textFieldTask->text());
    textFieldTask->resignFirstResponder();
    if (auto nav = navigationController()) nav->pop(true);
}
