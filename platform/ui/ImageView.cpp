/*
 * Sizes and draws a view from the pictures it holds, and decodes picture bytes at the pixel size a
 * place on the screen needs.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"

namespace ui {

// Points become pixels through the screen scale and any fraction is cut off: 33.5 points at scale
// 3 ask for 100 pixels, not 100.5.
std::optional<Image> decodeToShow(const std::string& bytes, Size points) {
    return Image::decodeForBox(bytes, static_cast<int>(points.width * Screen::scale()),
                               static_cast<int>(points.height * Screen::scale()));
}

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const Image& image) : View(Rect(0, 0, image.size().width, image.size().height)), image_(image) {
    setUserInteractionEnabled(false);
}

std::string ImageView::imageName() const {
    if (highlighted_ && highlightedImage_) return highlightedImage_->name();
    return image_ ? image_->name() : std::string();
}

// The offered size is ignored: the answer is the base picture's own size, also while highlighted.
Size ImageView::sizeThatFits(Size) const {
    if (!image_) return {};
    return {image_->size().width, image_->size().height};
}

void ImageView::draw(GraphicsContext& ctx, Rect rect) {
    if (image_) ctx.drawImage(imageName(), rect);
}

} // namespace ui
