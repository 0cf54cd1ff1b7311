/*
 * Puts the controller's view into a separate window at alert level. The height, colour and alpha
 * setters prepare it beforehand; showFloatView reads the stored frame at the moment it builds the
 * window, so a height set later does not move a window already shown.
 */
#include "classes/common/controls/FloatViewController.h"

#include "platform/ui/Screen.h"

namespace {
// The platform's autoresizing flags for a flexible width and height.
constexpr int kFloatViewControllerFlexibleWidth = 1 << 1;
constexpr int kFloatViewControllerFlexibleHeight = 1 << 4;
} // namespace

void FloatViewController::setHeight(double height) {
    // The band is as wide as 320 points whatever the screen's width. On a screen 568 high, a
    // height of 100 gives (0, 468, 320, 100).
    windowFrame_ = {0, ui::Screen::bounds().height() - height, 320, height};
}

void FloatViewController::setColor(ui::Color color) { view()->setBackgroundColor(color); }

void FloatViewController::setAlpha(double alpha) { view()->setAlpha(alpha < 1 ? alpha : 0.5); }

void FloatViewController::setHeight(double height, ui::Color color, double alpha) {
    setHeight(height);
    view()->setBackgroundColor(color);
    view()->setAlpha(alpha);
}

void FloatViewController::addView(const std::shared_ptr<ui::View>& v) { view()->addSubview(v); }

void FloatViewController::showFloatView() {
    // A stored frame without width or height cannot show anything, so the view's own frame is used
    // instead.
    const ui::Rect frame = windowFrame_.width() == 0 || windowFrame_.height() == 0 ? view()->frame() : windowFrame_;
    floatWindow_ = std::make_shared<ui::Window>(frame);
    floatWindow_->setWindowLevel(ui::Window::kLevelAlert);
    floatWindow_->setBackgroundColor(ui::Color::clear());
    floatWindow_->addSubview(view());
    floatWindow_->makeKeyAndVisible();
    floatWindow_->setAutoresizingMask(kFloatViewControllerFlexibleWidth | kFloatViewControllerFlexibleHeight);
}
