#pragma once
// The platform's picture viewer: a picture shown full screen over the key window, on black,
// until a tap closes it. It remembers the picture it showed last, so tests and the program can
// see what the traveller was shown.
#include <memory>
#include <optional>

#include "platform/foundation/Image.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView;

class ImageZoomViewer : public View {
public:
    std::string className() const override { return "ImageZoomViewer"; }

    // Shows the image view's picture; nothing happens for a view without one.
    static std::shared_ptr<ImageZoomViewer> showImage(const ImageView& imageView);
    static std::optional<foundation::Image> lastShownImage();
    static void reset();

    void touchesEnded(const Touches& touches) override;
};

} // namespace ui
