#pragma once
// Shows and hides the one loading indicator from any thread: each operation only queues its
// work on the main queue. The view, window and height arguments are accepted for the callers'
// sake and not used; the indicator always covers the application window.
#include <memory>
#include <string>

namespace ui {
class View;
class Window;
} // namespace ui

class ProgressIndicator {
public:
    using ViewPtr = std::shared_ptr<ui::View>;

    static void showDialWithView(const ViewPtr& view);
    static void showDial(const ViewPtr& view);
    static void showDialWithView(const ViewPtr& view, double hight);
    static void showDialWithView(const ViewPtr& view, const std::string& labelTxt);
    static void showDialWithWindow(const std::shared_ptr<ui::Window>& window);
    static void hideDialWithView(const ViewPtr& view);
    static void hideDial(const ViewPtr& view);

    // "正在加载..." in the current language, read when the work runs.
    static std::string loadingText();
};
