#pragma once
// The sheets' header picture before system version 7 ("strip3g_calendar_top" scaled to the
// header), made once for the life of the process.
#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/ImageView.h"

class HeaderStripImage {
public:
    static std::optional<ui::Image> image(ui::Size size);
};
