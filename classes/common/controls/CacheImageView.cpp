/*
 * Creates a remote image view around a placeholder and passes its loading events to a weakly held
 * delegate; when that delegate is gone, the events are dropped.
 */
#include "classes/common/controls/CacheImageView.h"

std::shared_ptr<CacheImageView> CacheImageView::initWithImage(const ui::Image& placeholder, ui::Rect frame) {
    auto view = std::make_shared<CacheImageView>(frame);
    view->setUp(placeholder);
    return view;
}

void CacheImageView::notifyFinishedLoading(const std::string& url) {
    if (auto d = delegate()) d->cacheImageViewDidFinishLoading(url);
}

void CacheImageView::notifyImageSize(double width, double height) {
    if (auto d = delegate()) d->reloadImageWithSize(width, height);
}
