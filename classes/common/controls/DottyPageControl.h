#pragma once
// The news pages' page control with picture dots in place of the platform's round ones.
#include <optional>

#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"

class DottyPageControl : public ui::PageControl {
public:
    explicit DottyPageControl(ui::Rect frame = {});
    std::string className() const override { return "DottyPageControl"; }

    const ui::Image& activeImage() const { return activeImage_; }
    const ui::Image& inactiveImage() const { return inactiveImage_; }
    // The dots' pictures as the platform's pattern colours (from version 6 on; none before).
    const std::optional<ui::Image>& pageIndicatorImage() const { return indicatorImage_; }
    const std::optional<ui::Image>& currentPageIndicatorImage() const { return currentIndicatorImage_; }

private:
    ui::Image activeImage_;
    ui::Image inactiveImage_;
    std::optional<ui::Image> indicatorImage_, currentIndicatorImage_;
};
