#pragma once
// What the assistant's views share: the bottom bars' light grey background with a thin line
// along the top edge, and image buttons (the image as the background, and exclusive touch: a
// button does not act while another finger is on the screen).
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace voicebars {

void drawBarBackground(ui::View& bar);
std::shared_ptr<ui::Button> imageButton(ui::Rect frame, const std::string& image, const std::string& identifier = {});

} // namespace voicebars
