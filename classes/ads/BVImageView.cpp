#include "classes/ads/BVImageView.h"

#include "classes/common/controls/CacheImageView.h"
#include "platform/ui/Button.h"

std::shared_ptr<BVImageView> BVImageView::initWithImageName(const std::string& imageURL, const std::string& title,
                                                            double x, double y, double height) {
    auto page = std::make_shared<BVImageView>(ui::Rect(x, y, 320, height));
    page->title_ = title;
    const ui::Rect inside(0, 0, 320, height);
    auto button = std::make_shared<ui::Button>(inside);
    // A picture has no text: the page is named by its title when it has one, else by its place
    // in the strip (set by the strip), so that it can be pointed at.
    if (!title.empty()) button->setAccessibilityLabel(title);
    page->button_ = button;
    std::weak_ptr<BVImageView> weak = page;
    button->addAction(ui::TouchUpInside, [weak] {
        if (auto p = weak.lock()) p->click();
    });
    page->addSubview(button);
    // On top of the button but transparent to touches, so a tap reaches the button.
    page->imageView_ = CacheImageView::initWithImage(ui::Image::named("bannerDefault"), inside);
    page->imageView_->setUserInteractionEnabled(false);
    page->addSubview(page->imageView_);
    page->imageView_->getImageFromURL(imageURL);
    return page;
}

void BVImageView::click() {
    if (auto d = uBdelegate.lock()) d->click(tag());
}
