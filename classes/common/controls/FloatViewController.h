#pragma once
// Shows its view in a window of its own floating above the application at alert level;
// given a height, the window is a band of that height across the bottom of the screen.
#include <memory>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

class FloatViewController : public ui::ViewController {
public:
    explicit FloatViewController(std::string nibName = {}) : ui::ViewController(std::move(nibName)) {}
    std::string className() const override { return "FloatViewController"; }

    void setHeight(double height);
    void setColor(ui::Color color);
    // Below 1 the alpha is taken as given; 1 or more gives a half-transparent view.
    void setAlpha(double alpha);
    // The band, the colour, and the alpha exactly as given.
    void setHeight(double height, ui::Color color, double alpha);
    void addView(const std::shared_ptr<ui::View>& v);
    void showFloatView();

    std::shared_ptr<ui::Window> floatWindow() const { return floatWindow_; }
    void setFloatWindow(std::shared_ptr<ui::Window> w) { floatWindow_ = std::move(w); }
    ui::Rect windowFrame() const { return windowFrame_; }
    void setWindowFrame(ui::Rect r) { windowFrame_ = r; }

private:
    ui::Rect windowFrame_;
    std::shared_ptr<ui::Window> floatWindow_;
};
