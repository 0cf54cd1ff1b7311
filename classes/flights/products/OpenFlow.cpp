/*
 * Shows a row of views as covers that can be flicked through. The views are kept in viewArray_,
 * and the inner cover view, whose delegate and data source is this object, asks for each as an
 * image by index. The selected index is remembered here and passed on to the delegate.
 */
#include "classes/flights/products/OpenFlow.h"

#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
// Walks depth first, a view before its subviews, joining texts with single spaces: labels "Li" and
// "Adult" give "Li Adult".
void gatherTexts(const ui::View& view, std::string& out) {
    const std::string text = view.visibleText();
    if (!text.empty()) out += (out.empty() ? "" : " ") + text;
    for (const auto& sub : view.subviews()) gatherTexts(*sub, out);
}
} // namespace

OpenFlow::OpenFlow(ui::Rect frame) : ui::View(frame) {}

void OpenFlow::setFlowView(std::vector<std::shared_ptr<ui::View>> views) {
    viewArray_ = std::move(views);
    openFlowView_ = std::make_shared<ui::OpenFlowView>(bounds());
    openFlowView_->setDelegate(selfAs<OpenFlow>());
    openFlowView_->setDataSource(selfAs<OpenFlow>());
    // A rebuilt flow starts at the last selected cover.
    openFlowView_->setSelectedCover(selectedIndex_);
    addSubview(openFlowView_);
    openFlowView_->setNumberOfImages(static_cast<int>(viewArray_.size()));
}

void OpenFlow::updateOpenFlow(std::vector<std::shared_ptr<ui::View>> views) {
    // setFlowView adds a new cover view each time, so the old one must go first or both would stay
    // on screen.
    if (openFlowView_) openFlowView_->removeFromSuperview();
    setFlowView(std::move(views));
}

// Paints only the background colour, white if there is none; the texts travel as the image's name.
// A 160 by 60 card at scale 2 gives 320 by 120 pixels.
foundation::Image OpenFlow::convertViewToImage(const ui::View& view) {
    const double scale = ui::Screen::scale();
    const int w = static_cast<int>(std::lround(view.frame().width() * scale));
    const int h = static_cast<int>(std::lround(view.frame().height() * scale));
    const ui::Color c = view.backgroundColor().value_or(ui::Color::white());
    // Clamping keeps the result within 0 to 255, so the cast cannot wrap.
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = byte(c.r);
        rgba[i + 1] = byte(c.g);
        rgba[i + 2] = byte(c.b);
        rgba[i + 3] = 255; // opaque
    }
    std::string name;
    gatherTexts(view, name);
    return foundation::Image(w, h, std::move(rgba), name);
}

foundation::Image OpenFlow::openFlowViewImageForIndex(ui::OpenFlowView&, int index) {
    if (index < 0 || index >= static_cast<int>(viewArray_.size())) return {};
    return convertViewToImage(*viewArray_[index]);
}

void OpenFlow::openFlowViewSelectionDidChange(ui::OpenFlowView&, int index) {
    // Stored before the delegate is told, so a flow rebuilt in response keeps the new selection.
    selectedIndex_ = index;
    if (auto d = delegate_.lock()) d->selectionDidChange(index);
}

std::shared_ptr<ui::View> OpenFlow::card(const std::string& name, const std::string& below) {
    auto tile = std::make_shared<ui::View>(ui::Rect(0, 0, 160, 60));
    tile->setBackgroundColor(ui::Color::rgb(232, 250, 255));
    tile->layer().setBorderColor(ui::Color::rgb(0, 121, 255));
    tile->layer().setBorderWidth(0.8);
    auto line = [&](const std::string& text, double y, double h) {
        auto l = std::make_shared<ui::Label>(ui::Rect(0, y, 160, h));
        l->setText(text);
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setBackgroundColor(ui::Color::clear());
        tile->addSubview(l);
    };
    // A lone name gets the full height of 60; two texts get 25 each.
    if (below.empty()) {
        line(name, 0, 60);
    } else {
        line(name, 5, 25);
        line(below, 30, 25);
    }
    return tile;
}
