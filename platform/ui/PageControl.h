#pragma once
// Dots for the pages of a paging view; a tap on the right or left half moves one page and
// sends ValueChanged.
#include <optional>

#include "platform/ui/Control.h"

namespace ui {

class PageControl : public Control {
public:
    using Control::Control;
    std::string className() const override { return "PageControl"; }
    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int p);
    bool hidesForSinglePage() const { return hidesSingle_; }
    void setHidesForSinglePage(bool h) { hidesSingle_ = h; }
    std::optional<Color> pageIndicatorTintColor() const { return tint_; }
    void setPageIndicatorTintColor(std::optional<Color> c) { tint_ = c; }
    std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c) { currentTint_ = c; }
    std::string visibleText() const override;

protected:
    void tapped(const Touch& t) override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesSingle_ = false;
    std::optional<Color> tint_, currentTint_;
};

} // namespace ui
