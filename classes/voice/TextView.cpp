/*
 * Draws one chat bubble inside a container view. create() makes the container with no height, and
 * setContent then measures the text, rebuilds the picture and label, and sizes the container, so a
 * view built by the constructor alone has nothing to draw into.
 */
#include "classes/voice/TextView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

std::shared_ptr<TextView> TextView::create(ui::Rect frame) {
    auto v = std::make_shared<TextView>(frame);
    v->bubbleView_ = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 0});
    v->bubbleView_->setBackgroundColor(ui::Color::clear());
    v->addSubview(v->bubbleView_);
    return v;
}

ui::Image TextView::bubblePicture(const std::string& name) {
    const auto picture = ui::Image::named(name);
    return picture.stretchable(picture.width() / 2, picture.height() / 2);
}

void TextView::setContent(const std::string& text, int contentType) { bubbleView(text, contentType == 0, bubbleView_); }

// Empties the container first, rereading the child list on every pass because each removal changes
// it.
void TextView::bubbleView(const std::string& text, bool fromSelf, const std::shared_ptr<ui::View>& container) {
    while (!container->subviews().empty()) container->subviews().back()->removeFromSuperview();
    // The font and the width of 290 must match the label's below, or the text would wrap
    // differently from what was measured. A measured height of 18 gives a label of 28 and a
    // picture of 48.
    const double t = ui::TextMetrics::measure(text, ui::Font::system(15), 290, 0).height;
    auto image = std::make_shared<ui::ImageView>(ui::Rect{0, 14, 302, t + 30});
    image->setImage(bubblePicture(fromSelf ? "VA_7.png" : "VA_6.png"));
    auto label = std::make_shared<ui::Label>(ui::Rect{9, fromSelf ? 25.0 : 20.0, 290, t + 10});
    label->setBackgroundColor(ui::Color::clear());
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setFont(ui::Font::system(15));
    if (fromSelf) label->setTextColor(ui::Color::white());
    label->setText(text);
    container->setFrame({9, 0, 302, t + 40});
    container->addSubview(image);
    container->addSubview(label);
}
