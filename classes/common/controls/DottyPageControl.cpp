/*
 * Loads two dot pictures for a page control and, from version 6 on, also offers them as indicator
 * pictures, the active one for the current page.
 */
#include "classes/common/controls/DottyPageControl.h"

#include "platform/ui/Device.h"

DottyPageControl::DottyPageControl(ui::Rect frame)
    : ui::PageControl(frame), activeImage_(ui::Image::named("latestnew_page_point_2.png")),
      inactiveImage_(ui::Image::named("latestnew_page_point_1.png")) {
    if (ui::Device::systemVersionNumber() >= 6.0) {
        indicatorImage_ = inactiveImage_;
        currentIndicatorImage_ = activeImage_;
    }
}
