#pragma once
// Image scaling and one-colour images for buttons and bars. New images are drawn at scale
// factor 1, so points are pixels. Nothing comes back for no (empty) image.
#include <optional>

#include "platform/foundation/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

class ImageUtil {
public:
    // Stretched to the size, aspect not kept.
    static std::optional<foundation::Image> scaleImage(const foundation::Image& image, ui::Size size);
    // A factor of 0 or less counts as 1.
    static std::optional<foundation::Image> scaleImage(const foundation::Image& image, double scale);
    // A width or height of 0 or less is replaced by the image's own.
    static std::optional<foundation::Image> scaleImage(const foundation::Image& image, double width,
                                                       double height);
    // 320 x 80 filled with the colour.
    static foundation::Image createImageWithColor(const ui::Color& color);
};
