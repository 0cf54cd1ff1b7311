/*
 * Lays a list of pictures side by side in one wide strip and slides it so that one page at a time
 * shows through the clipped view. showInView builds the subviews and fades the view in; after that
 * the swipe recognizers call showNextPage and showPreviousPage, which move the strip through
 * showPage. The page index and the finished flag are the shared state, and once the flag is set
 * neither swipe has any effect.
 */
#include "classes/shell/home/IntroPagesView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SwipeGestureRecognizer.h"

IntroPagesView::IntroPagesView(ui::Rect frame, std::vector<std::string> pageImages)
    : ui::View(frame), pageImages_(std::move(pageImages)) {}

void IntroPagesView::build() {
    // A second showInView reuses the strip and recognizers instead of adding duplicates.
    if (pages_) return;
    const ui::Size size = frame().size;
    setClipsToBounds(true);
    pages_ = std::make_shared<ui::View>(ui::Rect(0, 0, size.width * pageImages_.size(), size.height));
    pages_->setAccessibilityIdentifier("introPages");
    for (std::size_t i = 0; i < pageImages_.size(); ++i) {
        auto page = std::make_shared<ui::ImageView>(ui::Image::named(pageImages_[i]));
        page->setFrame({size.width * i, 0, size.width, size.height});
        pages_->addSubview(page);
    }
    addSubview(pages_);

    pageControl_ = std::make_shared<ui::PageControl>(ui::Rect(0, size.height - 40, size.width, 20));
    pageControl_->setNumberOfPages(static_cast<int>(pageImages_.size()));
    // A touch on the dots would change them without moving the strip.
    pageControl_->setUserInteractionEnabled(false);
    addSubview(pageControl_);

    // This view holds the recognizers, so a strong pointer in their callbacks would form a cycle.
    std::weak_ptr<IntroPagesView> weak = std::static_pointer_cast<IntroPagesView>(shared_from_this());
    auto next = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->showNextPage();
    });
    next->setDirection(ui::SwipeLeft);
    addGestureRecognizer(next);
    auto previous = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->showPreviousPage();
    });
    previous->setDirection(ui::SwipeRight);
    addGestureRecognizer(previous);
}

void IntroPagesView::showInView(const std::shared_ptr<ui::View>& parent, double duration) {
    build();
    setAlpha(0);
    parent->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    ui::Animation::animate(duration, [this] { setAlpha(1); });
}

void IntroPagesView::showNextPage() {
    if (finished_) return;
    if (current_ + 1 < static_cast<int>(pageImages_.size())) {
        showPage(current_ + 1);
        return;
    }
    // Set before the callback, so a swipe arriving while it runs cannot finish twice.
    finished_ = true;
    if (onFinish_) onFinish_();
}

void IntroPagesView::showPreviousPage() {
    if (!finished_ && current_ > 0) showPage(current_ - 1);
}

void IntroPagesView::showPage(int page) {
    current_ = page;
    pageControl_->setCurrentPage(page);
    ui::Rect frame = pages_->frame();
    // On a view 320 wide, page 2 puts the strip at x = -640.
    frame.origin.x = -bounds().width() * page;
    ui::Animation::animate(kPageDuration, [this, frame] { pages_->setFrame(frame); });
}
