/*
 * Looks the window up afresh on each call, so a changed delegate window is picked up.
 */
#include "classes/common/controls/HostWindow.h"

#include "platform/ui/Application.h"

std::shared_ptr<ui::Window> HostWindow::get() {
    auto& app = ui::Application::shared();
    if (auto d = app.delegate())
        if (auto w = d->window()) return w;
    return app.keyWindow();
}
