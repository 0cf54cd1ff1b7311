#pragma once
// The screen as indented text a person can read: the top screen's visible views (plain views
// without text or controls are left out, but their children show), anything laid over it in
// the window, the keyboard's window, then the alert or sheet on top, and toasts.
#include <string>

namespace ui {
class View;
}

namespace ui::testing {

class ScreenDump {
public:
    struct Options {
        bool frames = false; // append each view's frame in window coordinates
    };
    static std::string render(const Options& options);
    static std::string render() { return render(Options{}); }
    // One view and what is visible inside it.
    static std::string renderView(View& view, const Options& options);
    // The one-line description of a view (class, text and state), as in the dump.
    static std::string describe(View& view);
    // A screen text safe on a terminal: control characters as escapes (\n, \t, \x1b, \u0085).
    static std::string escaped(const std::string& text);
    // The same in double quotes, inner quotes escaped.
    static std::string quoted(const std::string& text);
};

} // namespace ui::testing
