/*
 * Follows the keyboard through its show and hide notifications. Showing stores the keyboard's
 * frame, saves the table's inset, enlarges the bottom inset and slides the extra key up in the
 * keyboard's window; hiding puts the saved inset back. While the keyboard is visible, a new frame
 * or content size recomputes the inset from the stored keyboard frame. The key's title and action
 * depend on the field being edited, and adjustOffsetToIdealIfNeeded lets a caller refresh them
 * when the focus moves without a new notification.
 */
#include "classes/common/controls/KeyboardTableView.h"

#include "classes/common/IfAlive.h"
#include "classes/common/controls/NumberPadButton.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

KeyboardTableView::KeyboardTableView(ui::Rect frame, ui::TableViewStyle style) : ui::TableView(frame, style) {
    setupNotification();
    creatDoneBtn();
}

KeyboardTableView::~KeyboardTableView() {
    // The callbacks registered in setupNotification capture a bare this, so they have to go before
    // the table does.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The key lives in the keyboard's window; it must not outlive the form it serves.
    if (keyBoardDownBtn_) keyBoardDownBtn_->removeFromSuperview();
}

void KeyboardTableView::setupNotification() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::Keyboard::kWillShowNotification,
                       [this](const foundation::Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, ui::Keyboard::kWillHideNotification,
                       [this](const foundation::Notification& n) { keyboardWillHide(n); });
}

void KeyboardTableView::creatDoneBtn() {
    // The key is made once, hidden and outside any window; keyboardWillShow puts it into the
    // keyboard's window later.
    keyBoardDownBtn_ = NumberPadButton::create(ui::Screen::bounds().height() - NumberPadButton::kHeight);
    keyBoardDownBtn_->setHidden(true);
}

// Searches depth first and returns null when no text field is being edited. A first responder of
// another kind does not end the search, which goes on into its subviews.
std::shared_ptr<ui::TextField> KeyboardTableView::findFirstResponderBeneathView(ui::View& view) {
    for (const auto& sub : view.subviews()) {
        if (sub->isFirstResponder()) {
            if (auto field = std::dynamic_pointer_cast<ui::TextField>(sub)) return field;
        }
        if (auto found = findFirstResponderBeneathView(*sub)) return found;
    }
    return nullptr;
}

void KeyboardTableView::keyboardWillShow(const foundation::Notification& n) {
    keyboardFrame_ = ui::Keyboard::frameEnd(n);
    keyboardVisible_ = true;
    auto field = findFirstResponderBeneathView(*this);
    // With no text field of this table being edited, the inset and the key stay as they are,
    // though the frame and the visible flag are already stored.
    if (!field) return;
    // A second show without a hide in between would otherwise save the enlarged inset as the one
    // to return to.
    if (!priorInsetSaved_) {
        priorInset_ = contentInset();
        priorInsetSaved_ = true;
    }
    if (!keyBoardDownBtn_->superview())
        if (auto window = NumberPadButton::keyboardWindow()) window->addSubview(keyBoardDownBtn_);
    const double screenHeight = ui::Screen::bounds().height();
    // The key starts below the screen and the animation carries it up: on a screen 568 high, from
    // y 721 to y 515.
    keyBoardDownBtn_->setFrame({0, screenHeight + 153, NumberPadButton::kWidth, NumberPadButton::kHeight});
    setDoneBtn(*field);
    ui::EdgeInsets inset = contentInsetForKeyboard();
    auto button = keyBoardDownBtn_;
    ui::Animation::animate(ui::Keyboard::animationDuration(n), [this, inset, button, screenHeight] {
        setContentInset(inset);
        button->setFrame({0, screenHeight - NumberPadButton::kHeight, NumberPadButton::kWidth,
                          NumberPadButton::kHeight});
    });
}

void KeyboardTableView::keyboardWillHide(const foundation::Notification& n) {
    keyboardFrame_ = {};
    keyboardVisible_ = false;
    keyBoardDownBtn_->setHidden(true);
    ui::EdgeInsets prior = priorInset_;
    ui::Animation::animate(ui::Keyboard::animationDuration(n), [this, prior] { setContentInset(prior); });
    priorInsetSaved_ = false;
}

ui::Rect KeyboardTableView::keyboardRect() const {
    ui::Rect r = convertRectFrom(keyboardFrame_, nullptr);
    // A converted top of 0 is not taken as the keyboard's position; the top is worked out from the
    // screen's bottom edge less the keyboard's height.
    if (r.y() == 0) {
        double screenBottom = convertPointFrom({0, ui::Screen::bounds().height()}, nullptr).y;
        r = {0, screenBottom - keyboardFrame_.height(), r.width(), r.height()};
    }
    return r;
}

ui::EdgeInsets KeyboardTableView::contentInsetForKeyboard() const {
    ui::EdgeInsets inset = contentInset();
    // The inset is the part of the table below the keyboard's top plus a gap of 10. With bounds
    // ending at 568 and the keyboard starting at 352, it is 226. The other three edges keep their
    // values.
    inset.bottom = (bounds().maxY() - keyboardRect().y()) + 10;
    return inset;
}

void KeyboardTableView::setDoneBtn(ui::TextField& field) {
    auto& button = *keyBoardDownBtn_;
    if (field.keyboardType() != ui::KeyboardType::NumberPad) {
        button.setHidden(true);
        return;
    }
    button.setHidden(false);
    button.setTag(field.tag());
    // One button serves all the fields, so the earlier field's action must go first, or a single
    // tap would run both.
    button.removeAllActions();
    std::weak_ptr<KeyboardTableView> weak = selfAs<KeyboardTableView>();
    if (field.returnKeyType() == ui::ReturnKeyType::Next) {
        NumberPadButton::setTitle(button, NumberPadButton::nextTitle());
        button.addAction(ui::TouchUpInside, [weak](ui::Control& sender) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate_.lock()) d->clickNumberKeyboardNext(static_cast<ui::Button&>(sender));
        });
    } else if (field.returnKeyType() == ui::ReturnKeyType::Done) {
        NumberPadButton::setTitle(button, NumberPadButton::doneTitle());
        button.addAction(ui::TouchUpInside, ifAlive(weak, &KeyboardTableView::keyBoardResign));
    }
}

void KeyboardTableView::adjustOffsetToIdealIfNeeded() {
    if (!keyboardVisible_) return;
    if (auto field = findFirstResponderBeneathView(*this)) setDoneBtn(*field);
}

void KeyboardTableView::keyBoardResign() {
    if (auto window = ui::Application::shared().keyWindow()) window->endEditing(true);
}

void KeyboardTableView::setFrame(ui::Rect frame) {
    ui::TableView::setFrame(frame);
    if (keyboardVisible_) setContentInset(contentInsetForKeyboard());
}

void KeyboardTableView::setContentSize(ui::Size size) {
    ui::TableView::setContentSize(size);
    if (keyboardVisible_) setContentInset(contentInsetForKeyboard());
}
