#pragma once
// Full-screen picture pages with a page indicator: a left swipe shows the next page, a right
// swipe the one before, and a left swipe on the last page finishes the sequence (the finish
// callback runs once).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class PageControl;
}

class IntroPagesView : public ui::View {
public:
    static constexpr double kPageDuration = 0.3;

    IntroPagesView(ui::Rect frame, std::vector<std::string> pageImages);
    std::string className() const override { return "IntroPagesView"; }

    void setOnFinish(std::function<void()> fn) { onFinish_ = std::move(fn); }
    // Builds the pages and fades the view in over `duration` seconds inside `parent`.
    void showInView(const std::shared_ptr<ui::View>& parent, double duration);

    const std::vector<std::string>& pageImages() const { return pageImages_; }
    // The strip of pages side by side; its x shows the current page.
    std::shared_ptr<ui::View> pages() const { return pages_; }
    std::shared_ptr<ui::PageControl> pageControl() const { return pageControl_; }
    int currentPage() const { return current_; }
    bool isFinished() const { return finished_; }

    void showNextPage();
    void showPreviousPage();

private:
    void build();
    void showPage(int page);

    std::vector<std::string> pageImages_;
    std::shared_ptr<ui::View> pages_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::function<void()> onFinish_;
    int current_ = 0;
    bool finished_ = false;
};
