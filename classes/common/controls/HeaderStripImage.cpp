/*
 * Scales the named picture on the first call and hands that same result to later calls, whose size
 * argument then has no effect.
 */
#include "classes/common/controls/HeaderStripImage.h"

#include <mutex>

#include "classes/common/ImageUtil.h"

std::optional<ui::Image> HeaderStripImage::image(ui::Size size) {
    static std::once_flag once;
    static std::optional<ui::Image> scaled;
    std::call_once(once, [size] {
        ui::Image source = ui::Image::named("strip3g_calendar_top.png");
        scaled = ImageUtil::scaleImage(source, size);
        if (!scaled) scaled = source; // a missing picture stays the empty, named picture
    });
    return scaled;
}
