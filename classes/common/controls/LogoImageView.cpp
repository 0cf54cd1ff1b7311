/*
 * Passes the base class's loading events on to a weakly held delegate and drops them when there is
 * none; initWithImage also sets the placeholder, which the constructor does not take.
 */
#include "classes/common/controls/LogoImageView.h"

std::shared_ptr<LogoImageView> LogoImageView::initWithImage(const ui::Image& placeholder, ui::Rect frame) {
    auto view = std::make_shared<LogoImageView>(frame);
    view->setUp(placeholder);
    return view;
}

void LogoImageView::notifyFinishedLoading(const std::string& url) {
    if (auto d = delegate()) d->cacheImageViewDidFinishLoading(url);
}

void LogoImageView::notifyImageSize(double width, double height) {
    if (auto d = delegate()) d->reloadImageWithSize(width, height);
}
