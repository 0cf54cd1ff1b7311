/*
 * Builds the bar at the foot of a parent view and later fits it to the parent's final size. `make`
 * must run first, since `place` finds the parent through the bar's superview and does nothing
 * without one.
 */
#include "classes/flights/products/ProductBar.h"

#include <algorithm>

ProductBar ProductBar::make(ui::View& parent, const std::string& caption, const std::string& action) {
    ProductBar bar;
    const ui::Rect b = parent.bounds();
    // In a parent 480 high the bar starts at y 430.
    bar.view = std::make_shared<ui::View>(ui::Rect(0, b.height() - kHeight, b.width(), kHeight));
    bar.view->setBackgroundColor(ui::Color::rgb(21, 208, 47, 0.85));
    auto label = [&](ui::Rect frame, const std::string& text, double size) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setText(text);
        l->setFont(ui::Font::system(size));
        l->setTextColor(ui::Color::white());
        l->setBackgroundColor(ui::Color::clear());
        bar.view->addSubview(l);
        return l;
    };
    bar.caption = label({10, 4, 190, 20}, caption, 12);
    bar.amount = label({10, 24, 190, 22}, "", 16);
    bar.button = std::make_shared<ui::Button>(ui::Rect(b.width() - 110, 0, 110, kHeight));
    bar.action = std::make_shared<ui::Label>(ui::Rect(0, 0, 110, kHeight));
    bar.action->setText(action);
    bar.action->setTextColor(ui::Color::white());
    bar.action->setTextAlignment(ui::TextAlignment::Center);
    bar.button->addSubview(bar.action); // a tap on the label is a tap on the button
    bar.view->addSubview(bar.button);
    parent.addSubview(bar.view);
    return bar;
}

void ProductBar::place(ui::View& above) const {
    auto parent = view ? view->superview() : nullptr;
    if (!parent) return;
    const ui::Rect b = parent->bounds();
    view->setFrame({0, b.height() - kHeight, b.width(), kHeight});
    // The action label is the button's child and the button keeps its size, so the label needs no
    // new frame.
    button->setFrame({b.width() - 110, 0, 110, kHeight});
    ui::Rect f = above.frame();
    // With a parent 480 high and `above` starting at y 44, `above` becomes 386 high; a start below
    // the bar's top gives 0, not a negative height.
    above.setFrame({f.x(), f.y(), b.width(), std::max(0.0, b.height() - kHeight - f.y())});
}
