#pragma once
// The on-screen keyboard. When a text input becomes first responder the keyboard comes up in
// its own window (class name "UITextEffectsWindow") and posts will-show and did-show with its
// end frame (216 points high, at the bottom of the screen); when the input resigns without
// another taking its place, it posts will-hide and did-hide.
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextInputTraits.h"

namespace ui {

class View;
class Window;

class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr const char* kWillShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "KeyboardDidHideNotification";
    // userInfo keys: frames as {"x","y","width","height"}; the payload holds the end Rect.
    static constexpr const char* kFrameBeginKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* kFrameEndKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* kAnimationDurationKey = "KeyboardAnimationDurationUserInfoKey";
    static constexpr const char* kAnimationCurveKey = "KeyboardAnimationCurveUserInfoKey";

    // The end frame of a keyboard notification (zero when absent).
    static Rect frameEnd(const foundation::Notification& n);
    static double animationDuration(const foundation::Notification& n);

    static bool isVisible();
    static Rect frame(); // where the keyboard stands when up
    static KeyboardType currentType();
    static std::shared_ptr<Window> window(); // the keyboard's window once it has been shown

    // The input mode's primary language ("zh-Hans", "en-US", "emoji"...; "" when the input
    // mode reports none).
    static std::string inputModeLanguage();
    static void setInputModeLanguage(const std::string& lang);

    // Called by text inputs.
    static void inputDidBegin(View& input, KeyboardType type);
    static void inputDidEnd(View& input);
    static void reset();
};

} // namespace ui
