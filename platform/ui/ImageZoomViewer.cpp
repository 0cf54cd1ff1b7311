/*
 * Puts a black view with the picture over the whole key window and takes it away when a touch on
 * it ends. The last picture shown is kept in a process-wide variable behind a mutex, so it
 * outlives its viewer until reset() clears it.
 */
#include "platform/ui/ImageZoomViewer.h"

#include <mutex>

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {
std::mutex gZoomMutex;
std::optional<foundation::Image> gLastShown;
} // namespace

std::shared_ptr<ImageZoomViewer> ImageZoomViewer::showImage(const ImageView& imageView) {
    // Both checks come before the record is written, so a call that shows nothing leaves the last
    // picture as it was.
    if (!imageView.image()) return nullptr;
    auto window = Application::shared().keyWindow();
    if (!window) return nullptr;
    {
        std::lock_guard lock(gZoomMutex);
        gLastShown = *imageView.image();
    }
    auto viewer = std::make_shared<ImageZoomViewer>();
    viewer->setFrame(window->bounds());
    viewer->setBackgroundColor(Color::black());
    auto picture = std::make_shared<ImageView>(window->bounds());
    picture->setImage(imageView.image());
    // The picture covers the viewer, so it must not take touches itself: the viewer's own
    // touchesEnded does the closing.
    picture->setUserInteractionEnabled(false);
    window->addSubview(viewer);
    viewer->addSubview(picture);
    return viewer;
}

std::optional<foundation::Image> ImageZoomViewer::lastShownImage() {
    std::lock_guard lock(gZoomMutex);
    return gLastShown;
}

void ImageZoomViewer::reset() {
    std::lock_guard lock(gZoomMutex);
    gLastShown.reset();
}

void ImageZoomViewer::touchesEnded(const Touches&) { removeFromSuperview(); }

} // namespace ui
