/*
 * Passes toasts to the shared Application, which holds the ones still showing; nothing is stored
 * here.
 */
#include "platform/ui/Toast.h"

#include "platform/ui/Application.h"

namespace ui {

void Toast::show(const std::string& text, double duration) { Application::shared().showToast({text, duration, "bottom", std::nullopt}); }

void Toast::show(const std::string& text, double duration, const std::string& place) {
    Application::shared().showToast({text, duration, place, std::nullopt});
}

// The place is set to "point" so that readers of Shown know to use the point; the other overloads
// leave it empty.
void Toast::show(const std::string& text, double duration, Point point) {
    Application::shared().showToast({text, duration, "point", point});
}

std::vector<std::string> Toast::visible() {
    std::vector<std::string> out;
    for (const auto& t : Application::shared().visibleToastsPlaced()) out.push_back(t.text);
    return out;
}

std::vector<Toast::Shown> Toast::visibleToasts() { return Application::shared().visibleToastsPlaced(); }

} // namespace ui
