/*
 * Makes the pieces the voice views are put together from: a bar's background is drawn into the
 * given view, while a button is returned for the caller to place and give an action.
 */
#include "classes/voice/VoiceBars.h"

namespace voicebars {

void drawBarBackground(ui::View& bar) {
    bar.setBackgroundColor(ui::Color::rgb(249, 249, 249));
    auto line = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 1});
    line->setBackgroundColor(ui::Color::rgb(178, 178, 178, 0.6));
    bar.addSubview(line);
}

std::shared_ptr<ui::Button> imageButton(ui::Rect frame, const std::string& image, const std::string& identifier) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setExclusiveTouch(true);
    b->setBackgroundImage(ui::Image::named(image));
    if (!identifier.empty()) b->setAccessibilityIdentifier(identifier);
    return b;
}

} // namespace voicebars
