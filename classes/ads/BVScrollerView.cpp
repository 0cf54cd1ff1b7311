/*
 * Builds the strip inside the host's view and keeps it turning. The repeating timer and the
 * delayed call in pending_ both lead to changeView, which moves one page on through
 * moveToTargetPosition. A tap goes from a page to click and on to the hosting screen, while
 * didScroll keeps the page control in step with the scroll view.
 */
#include "classes/ads/BVScrollerView.h"

#include <algorithm>

#include "classes/ads/BVImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ViewController.h"

namespace {
constexpr double kBVScrollerViewWidth = 320;
}

std::shared_ptr<BVScrollerView> BVScrollerView::initWithNameArr(const std::vector<std::string>& imageURLs,
                                                                 double height,
                                                                 const std::shared_ptr<ui::ViewController>& host) {
    auto strip = std::make_shared<BVScrollerView>(ui::Rect(0, -height, kBVScrollerViewWidth, height));
    strip->imageNameArr_.assign(imageURLs.begin(), imageURLs.begin() + std::min(imageURLs.size(), kMostPages));
    const auto& shown = strip->imageNameArr_;
    const int n = static_cast<int>(shown.size());
    auto hostView = host->view();

    ui::Animation::beginAnimations("ResizeForKeyboard");
    ui::Animation::setAnimationDuration(1.0);
    // The strip lies above the host's origin, and moving the bounds up brings it into sight. With
    // height 100 it spans -100 to 0; bounds starting at -100 show it at the top and the former
    // content 100 lower.
    hostView->setBounds({0, -height, kBVScrollerViewWidth, hostView->frame().height()});
    ui::Animation::commitAnimations();

    strip->imageSV_ = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, kBVScrollerViewWidth, height));
    auto& sv = *strip->imageSV_;
    sv.setDirectionalLockEnabled(true);
    sv.setPagingEnabled(true);
    sv.setDelegate(strip);
    sv.setShowsHorizontalScrollIndicator(false);
    sv.setShowsVerticalScrollIndicator(false);
    sv.setContentSize({n * kBVScrollerViewWidth, height});
    strip->addSubview(strip->imageSV_);

    strip->pageControl_ = std::make_shared<ui::PageControl>(ui::Rect(60, 40, 200, 20));
    if (n == 1) strip->pageControl_->setHidden(true);
    else strip->pageControl_->setNumberOfPages(n);
    strip->pageControl_->setCurrentPage(0);
    strip->addSubview(strip->pageControl_);

    for (int i = 0; i < n; ++i) {
        const std::string title = i < static_cast<int>(strip->titleStrArr_.size()) ? strip->titleStrArr_[i] : "";
        auto page = BVImageView::initWithImageName(shown[i], title, i * kBVScrollerViewWidth, 0, height);
        page->uBdelegate = strip;
        // The tag is the index reported on a tap and counts from 0, while the identifier counts
        // from 1: page 0 is "advert1".
        page->setTag(i);
        page->button()->setAccessibilityIdentifier("advert" + std::to_string(i + 1));
        strip->imageSV_->addSubview(page);
    }
    hostView->addSubview(strip);

    std::weak_ptr<BVScrollerView> weak = strip;
    strip->timer_ = foundation::Timer::scheduled(kPageInterval, true, [weak] {
        if (auto s = weak.lock()) s->changeView();
    });
    return strip;
}

BVScrollerView::~BVScrollerView() {
    if (timer_) timer_->invalidate();
    if (pending_) pending_->cancel();
}

void BVScrollerView::changeView() {
    // Cancels the call still waiting before a new one is set below, so at most one is pending,
    // whoever called.
    if (pending_) pending_->cancel();
    moveToTargetPosition(imageSV_->contentOffset().x + imageSV_->frame().width());
    std::weak_ptr<BVScrollerView> weak = selfAs<BVScrollerView>();
    pending_ = foundation::Dispatch::after(kPageInterval, [weak] {
        if (auto s = weak.lock()) s->changeView();
    });
}

void BVScrollerView::moveToTargetPosition(double x) {
    // Wraps to the first page: with 3 pages the content is 960 wide, so from 640 the next target
    // is 960 and becomes 0.
    if (x >= imageSV_->contentSize().width) x = 0;
    imageSV_->setContentOffset({x, 0}, true);
    const double width = imageSV_->frame().width();
    if (width > 0) pageControl_->setCurrentPage(static_cast<int>(imageSV_->contentOffset().x / width));
}

void BVScrollerView::didScroll(ui::ScrollView& s) {
    const double width = s.frame().width();
    // The quotient is cut to a whole number: on 320-wide pages an offset of 319 still gives page
    // 0, and 320 gives page 1.
    if (width > 0) pageControl_->setCurrentPage(static_cast<int>(s.contentOffset().x / width));
}

void BVScrollerView::click(int pageIndex) {
    if (auto d = vDelegate()) d->buttonClick(pageIndex);
}
