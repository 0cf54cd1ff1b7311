/*
 * Builds the editor's views once in viewDidLoad and hands the finished text to a weakly held
 * delegate when the button is tapped. The starting text has to be set before the view loads,
 * because it is copied into the text view just once. viewWillAppear records the resting frame, and
 * both keyboard handlers depend on it: one to see whether the view is already lifted, the other to
 * put it back.
 */
#include "classes/express/DeliveryObjectDescriptionViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

DeliveryObjectDescriptionViewController::DeliveryObjectDescriptionViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

void DeliveryObjectDescriptionViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    setTitle(localized("trip_expressdelivery_controller_010017", "承运物品简介"));
    auto self = selfAs<DeliveryObjectDescriptionViewController>();
    const double top = getScreenHeightS();

    abstractLabel_ = std::make_shared<ui::Label>(ui::Rect(15, top + 10, 290, 36));
    abstractLabel_->setNumberOfLines(0);
    abstractLabel_->setFont(ui::Font::named("Arial", 14));
    abstractLabel_->setText(localized("trip_expressdelivery_controller_010018", "请输入您需要承运物品的简介说明，限1000字以内"));
    view()->addSubview(abstractLabel_);

    desciptionTextView_ = std::make_shared<ui::TextView>(ui::Rect(15, top + 50, 290, 150));
    desciptionTextView_->setAccessibilityIdentifier("objectDescription");
    desciptionTextView_->setText(objectDecription_);
    desciptionTextView_->layer().setBorderWidth(1);
    desciptionTextView_->layer().setBorderColor(ui::Color::lightGray());
    desciptionTextView_->layer().setCornerRadius(3);
    desciptionTextView_->setDelegate(self);
    view()->addSubview(desciptionTextView_);

    confirmButton_ = std::make_shared<ui::Button>(ui::Rect(15, top + 215, 290, 40));
    confirmButton_->setTitle(localized("trip_expressdelivery_controller_010019", "确 定"));
    confirmButton_->setTitleColor(ui::Color::white());
    confirmButton_->setBackgroundColor(ui::Color::rgb(0, 122, 204));
    confirmButton_->layer().setCornerRadius(3);
    confirmButton_->setClipsToBounds(true);
    confirmButton_->setExclusiveTouch(true);
    // The controller owns this button, so a strong reference to the controller kept in the handler
    // would form a cycle.
    confirmButton_->addAction(ui::TouchUpInside,
                              ifAlive(self, [](DeliveryObjectDescriptionViewController& s) { s.confirmButtonClick(); }));
    view()->addSubview(confirmButton_);

    auto tap = std::make_shared<ui::TapGestureRecognizer>(ifAlive(
        self, [](DeliveryObjectDescriptionViewController& s, ui::GestureRecognizer&) { s.toHideKeyborad(); }));
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(tapFilter_);
    view()->addGestureRecognizer(tap);
}

void DeliveryObjectDescriptionViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    oriFrame_ = view()->frame();
}

void DeliveryObjectDescriptionViewController::toHideKeyborad() { view()->endEditing(true); }

void DeliveryObjectDescriptionViewController::keyboardWillShow(const foundation::Notification& n) {
    ui::Rect frame = view()->frame();
    // Another show notification while the view is lifted must not lift it again. With a resting y
    // of 0 the first call moves it to -70; without this test a second would move it to -140.
    if (frame.origin.y != oriFrame_.origin.y) return; // already up
    frame.origin.y -= kKeyboardLift;
    std::weak_ptr<ui::View> weak = view();
    ui::Animation::animate(ui::Keyboard::animationDuration(n), [weak, frame] {
        if (auto v = weak.lock()) v->setFrame(frame);
    });
}

void DeliveryObjectDescriptionViewController::keyboardWillHide(const foundation::Notification& n) {
    std::weak_ptr<ui::View> weak = view();
    const ui::Rect back = oriFrame_;
    ui::Animation::animate(ui::Keyboard::animationDuration(n), [weak, back] {
        if (auto v = weak.lock()) v->setFrame(back);
    });
}

bool DeliveryObjectDescriptionViewController::shouldChangeText(ui::TextView& t, ui::TextRange, const std::string& text) {
    // A change counts as Return when it is exactly one line break. Pasted text with line breaks
    // among other characters goes in unchanged.
    if (text == "\n") {
        t.resignFirstResponder();
        return false;
    }
    return true;
}

void DeliveryObjectDescriptionViewController::confirmButtonClick() {
    const std::string text = StringUtil::trimForSide(desciptionTextView_->text());
    // Popping can drop the navigation stack's reference to this controller, so a local one keeps
    // it alive to the end of the method. The delegate is told first, while the editor is still on
    // the stack, and it gets an empty string if nothing was written.
    auto keep = selfAs<DeliveryObjectDescriptionViewController>();
    if (auto d = delegate_.lock()) d->descriptionDidFinishWrite(text);
    if (auto nav = navigationController()) nav->pop(true);
}
