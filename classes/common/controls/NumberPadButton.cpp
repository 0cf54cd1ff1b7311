/*
 * Makes the extra key for the number pad and finds the window it belongs in. createHiddenDone just
 * prepares a key: the form still has to place it with placeInKeyboardWindow and unhide it when a
 * suitable field is edited.
 */
#include "classes/common/controls/NumberPadButton.h"

#include "classes/common/InternationalUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ui::Button> NumberPadButton::create(double y) {
    auto button = std::make_shared<ui::Button>(ui::Rect(0, y, kWidth, kHeight));
    button->setAdjustsImageWhenHighlighted(false);
    button->setTitleColor(ui::Color::black(), ui::StateNormal);
    return button;
}

std::shared_ptr<ui::Window> NumberPadButton::keyboardWindow() {
    auto windows = ui::Application::shared().windows();
    // The keyboard's window class is private to the platform, so it is recognised by its name. The
    // result is null when the application has no windows.
    for (const auto& w : windows)
        if (w->className() == "UITextEffectsWindow") return w;
    return windows.empty() ? nullptr : windows.back();
}

std::string NumberPadButton::nextTitle() { return localized("trip_bespeak_controller_020037", "下一步"); }
std::string NumberPadButton::doneTitle() { return localized("trip_bespeak_controller_020036", "完成"); }

void NumberPadButton::setTitle(ui::Button& button, const std::string& title) {
    button.setTitle(title, ui::StateNormal);
    button.setTitle(title, ui::StateHighlighted);
}

std::shared_ptr<ui::Button> NumberPadButton::createHiddenDone() {
    auto key = create(ui::Screen::bounds().height() - kHeight);
    setTitle(*key, doneTitle());
    key->setHidden(true);
    return key;
}

void NumberPadButton::placeInKeyboardWindow(const std::shared_ptr<ui::Button>& key) {
    // A key that already has a superview is left there, so this can be called at every keyboard
    // appearance. If no window is found, a later call can try again.
    if (!key || key->superview()) return;
    if (auto window = keyboardWindow()) window->addSubview(key);
}
