#pragma once
// What the assistant's two bottom bars share: their light grey background with a thin line
// along the top edge, and small image buttons.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace voicebars {

void drawBarBackground(ui::View& bar);
std::shared_ptr<ui::Button> imageButton(ui::Rect frame, const std::string& image, const std::string& identifier);

} // namespace voicebars
