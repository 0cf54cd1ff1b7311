#include "platform/ui/Toast.h"

#include "platform/ui/Application.h"

namespace ui {

void Toast::show(const std::string& text, double duration) { Application::shared().showToast(text, duration); }

std::vector<std::string> Toast::visible() { return Application::shared().visibleToasts(); }

} // namespace ui
