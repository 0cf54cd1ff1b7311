#pragma once
// The new-task form: one task name. "完成" hands a non-empty name as typed to the delegate and
// leaves; an empty one is refused with a toast (1 s at (160, 160) on a screen that is not 568
// points high). A tap on the background, but not on a button, hides the keyboard.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/GestureRecognizer.h"

class TRAddTaskDelegate {
public:
    virtual ~TRAddTaskDelegate() = default;
    virtual void addTask(const std::string& name) = 0;
};

class TRAddTaskViewController : public MyNavigationViewController, public ui::GestureRecognizerDelegate {
public:
    TRAddTaskViewController();
    std::string className() const override { return "TRAddTaskViewController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldReturn(ui::TextField& field) override;
    bool shouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& t) override;

    void cancelTextField();
    void saveThing();

    std::weak_ptr<TRAddTaskDelegate> delegate;
    std::shared_ptr<ui::TextField> textFieldTask;
};
