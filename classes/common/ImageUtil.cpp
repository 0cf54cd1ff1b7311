/*
 * Makes new images by copying four-byte pixels, either sampled from a source or repeated from one
 * colour. The scaleImage() forms only settle the target size; drawnAt() rounds it and refuses a
 * size without pixels before resampled() does the copying. The source image is left unchanged.
 */
#include "classes/common/ImageUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using foundation::Image;

namespace {

// Clamped first, so that the rounded result fits a byte: 0.5 gives 128 and 1.2 gives 255.
std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Each new pixel takes the colour under its centre in the source (nearest sample).
Image resampled(const Image& src, int width, int height) {
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto& in = src.pixels();
    for (int y = 0; y < height; ++y) {
        // Halving 4 rows reads rows 1 and 3: (0 + 0.5) * 4 / 2 = 1 and (1 + 0.5) * 4 / 2 = 3. The
        // minimum keeps the index inside the last row.
        int sy = std::min(src.height() - 1, static_cast<int>((y + 0.5) * src.height() / height));
        for (int x = 0; x < width; ++x) {
            int sx = std::min(src.width() - 1, static_cast<int>((x + 0.5) * src.width() / width));
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(src.width()) + static_cast<size_t>(sx)) * 4;
            const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(from), 4, out.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return Image(width, height, std::move(out));
}

std::optional<Image> drawnAt(const Image& image, double width, double height) {
    if (image.isEmpty()) return std::nullopt;
    const int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
    // Tested after rounding: a width of 0.4 becomes 0 and yields nothing, while 0.5 becomes 1.
    // This also keeps zero out of the divisions in resampled().
    if (w <= 0 || h <= 0) return std::nullopt;
    return resampled(image, w, h);
}

} // namespace

std::optional<Image> ImageUtil::scaleImage(const Image& image, ui::Size size) {
    return drawnAt(image, size.width, size.height);
}

std::optional<Image> ImageUtil::scaleImage(const Image& image, double scale) {
    if (scale <= 0) scale = 1;
    return drawnAt(image, image.width() * scale, image.height() * scale);
}

std::optional<Image> ImageUtil::scaleImage(const Image& image, double width, double height) {
    // Each side falls back by itself: 0 x 50 on a 100 x 80 image gives 100 x 50.
    return drawnAt(image, width <= 0 ? image.width() : width, height <= 0 ? image.height() : height);
}

Image ImageUtil::createImageWithColor(const ui::Color& color) {
    constexpr int kWidth = 320, kHeight = 80;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    const std::uint8_t rgba[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy_n(rgba, 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
    return Image(kWidth, kHeight, std::move(pixels));
}
