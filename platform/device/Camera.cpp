/*
 * Holds one picture behind a mutex and hands out a copy of it as the current frame. The picture
 * comes from a generated QR code or a file, and an empty one stands for nothing held, which frame
 * replaces with a plain grey view.
 */
#include "platform/device/Camera.h"

#include <mutex>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/TextUtfEncoding.h>

namespace device {
namespace {
std::mutex gCameraMutex;
foundation::Image gHeld;

foundation::Image blankPicture() {
    return foundation::Image(120, 160, std::vector<std::uint8_t>(120 * 160 * 4, 0xC0));
}
} // namespace

foundation::Image Camera::codePicture(const std::string& text, int side) {
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // Four modules of white border, the quiet zone a QR reader needs to find the code.
    writer.setMargin(4);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(ZXing::TextUtfEncoding::FromUtf8(text), side, side);
    // The size is read back from the matrix, which can be larger than the side asked for when the
    // text needs many modules.
    const int w = matrix.width(), h = matrix.height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = matrix.get(x, y) ? 0 : 0xFF;
            // Four bytes per pixel, row by row: with w = 300, the pixel at x = 2, y = 1 starts at
            // (300 + 2) * 4 = 1208.
            auto* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 0xFF;
        }
    return foundation::Image(w, h, std::move(rgba));
}

void Camera::holdCode(const std::string& text) {
    // Encoded before the lock is taken, so frame is not held up by the work.
    auto picture = codePicture(text);
    std::lock_guard lock(gCameraMutex);
    gHeld = std::move(picture);
}

bool Camera::holdPicture(const std::string& path) {
    auto picture = foundation::Image::fromFile(path);
    if (!picture || picture->isEmpty()) return false;
    std::lock_guard lock(gCameraMutex);
    gHeld = std::move(*picture);
    return true;
}

void Camera::holdNothing() {
    std::lock_guard lock(gCameraMutex);
    gHeld = {};
}

foundation::Image Camera::frame() {
    std::lock_guard lock(gCameraMutex);
    return gHeld.isEmpty() ? blankPicture() : gHeld;
}

} // namespace device
