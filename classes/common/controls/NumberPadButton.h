#pragma once
// The key that form screens lay over the number pad's empty bottom-left key (the pad has no
// return key of its own), and the keyboard's window it goes into.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

class NumberPadButton {
public:
    static constexpr double kWidth = 106;
    static constexpr double kHeight = 53;

    // A plain 106 x 53 button at (0, y): black title, no dimming of its image when pressed.
    static std::shared_ptr<ui::Button> create(double y);
    // The first window of class "UITextEffectsWindow", else the application's last window.
    static std::shared_ptr<ui::Window> keyboardWindow();
    static std::string nextTitle(); // "下一步"
    static std::string doneTitle(); // "完成"
    // Both the normal and the highlighted title.
    static void setTitle(ui::Button& button, const std::string& title);
    // A form's own "完成" key at the bottom-left of the screen, hidden until a number-pad field
    // edits.
    static std::shared_ptr<ui::Button> createHiddenDone();
    // Into the keyboard's window, unless the key is in a window already.
    static void placeInKeyboardWindow(const std::shared_ptr<ui::Button>& key);
};
