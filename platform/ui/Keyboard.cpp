/*
 * Keeps one process-wide keyboard state and turns the begin and end of text input into show and
 * hide notifications. Text inputs call inputDidBegin and inputDidEnd, which post the will and did
 * notifications back to back, without waiting for the animation time they carry. Listeners get the
 * end frame and the time back through frameEnd and animationDuration. The state has no lock, so it
 * must not be used from several threads at once.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
struct State {
    bool visible = false;
    KeyboardType type = KeyboardType::Default;
    std::shared_ptr<Window> window;
    std::string language = "zh-Hans";
};
State& state() {
    static State s;
    return s;
}

nlohmann::json rectJson(Rect r) { return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}}; }

void post(const char* name, Rect begin, Rect end) {
    foundation::Notification n;
    n.name = name;
    n.userInfo = {{Keyboard::kFrameBeginKey, rectJson(begin)},
                  {Keyboard::kFrameEndKey, rectJson(end)},
                  {Keyboard::kAnimationDurationKey, 0.25},
                  {Keyboard::kAnimationCurveKey, 7}};
    n.payload = end;
    foundation::NotificationCenter::defaultCenter().post(n);
}

// As large as the shown frame, but with its top on the screen's bottom edge: on a screen 480 high,
// y is 480 here and 264 when up.
Rect hiddenFrame() {
    Rect s = Screen::bounds();
    return {0, s.height(), s.width(), Keyboard::kHeight};
}
} // namespace

Rect Keyboard::frameEnd(const foundation::Notification& n) {
    // The typed payload wins; the JSON frame is read only when the payload holds no Rect.
    if (auto* r = std::any_cast<Rect>(&n.payload)) return *r;
    using foundation::values::doubleValue;
    using foundation::values::field;
    if (const auto& j = field(n.userInfo, kFrameEndKey); j.is_object())
        return {doubleValue(field(j, "x")), doubleValue(field(j, "y")), doubleValue(field(j, "width")),
                doubleValue(field(j, "height"))};
    return {};
}

double Keyboard::animationDuration(const foundation::Notification& n) {
    return foundation::values::doubleValue(foundation::values::field(n.userInfo, kAnimationDurationKey));
}

bool Keyboard::isVisible() { return state().visible; }

Rect Keyboard::frame() {
    Rect s = Screen::bounds();
    return {0, s.height() - kHeight, s.width(), kHeight};
}

KeyboardType Keyboard::currentType() { return state().type; }

std::shared_ptr<Window> Keyboard::window() { return state().window; }

std::string Keyboard::inputModeLanguage() { return state().language; }
void Keyboard::setInputModeLanguage(const std::string& lang) { state().language = lang; }

void Keyboard::inputDidBegin(View&, KeyboardType type) {
    auto& s = state();
    // The window is made for the first input and then reused, so it is registered once until
    // reset() drops it.
    if (!s.window) {
        s.window = std::make_shared<Window>(Screen::bounds(), WindowKind::Keyboard);
        Application::shared().registerWindow(s.window);
    }
    s.window->setHidden(false);
    // Must be worked out before visible is set. When the keyboard is already up, begin and end
    // frames are equal and listeners see no travel.
    Rect begin = s.visible ? frame() : hiddenFrame();
    s.visible = true;
    s.type = type;
    post(kWillShowNotification, begin, frame());
    post(kDidShowNotification, begin, frame());
}

void Keyboard::inputDidEnd(View&) {
    auto& s = state();
    // While input passes to another responder the keyboard stays up and no hide is posted; a
    // repeated end is ignored too.
    if (!s.visible || Responder::isHandingOver()) return;
    s.visible = false;
    post(kWillHideNotification, frame(), hiddenFrame());
    post(kDidHideNotification, frame(), hiddenFrame());
}

void Keyboard::reset() {
    auto& s = state();
    s.visible = false;
    s.type = KeyboardType::Default;
    s.window.reset();
    s.language = "zh-Hans";
}

} // namespace ui
