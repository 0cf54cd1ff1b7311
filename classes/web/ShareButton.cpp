/*
 * Stacks picture and title after the base layout has run, because it reuses the heights found
 * then.
 */
#include "classes/web/ShareButton.h"

void ShareButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const double width = bounds().width();
    auto picture = imageView();
    const double pictureHeight = picture->frame().height();
    // A picture 40 high spans 10 to 50, and the title starts at 60.
    picture->setCenter({width / 2, pictureHeight / 2 + 10});
    auto title = titleLabel();
    title->setFrame(ui::Rect(0, pictureHeight + 20, width, title->frame().height()));
    title->setTextAlignment(ui::TextAlignment::Center);
}
