/*
 * Draws one-colour PNG pictures in memory and registers them on the fake host, beside picture
 * paths that answer with HTML or a 404. The pictures are encoded once, at installation.
 */
#include "hostsim/sample/Images.h"

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/FakeHost.h"
#include "platform/foundation/Image.h"

namespace hostsim {

std::string solidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    // Four bytes a pixel, red, green, blue and an opaque alpha: 32 x 16 takes 2048 bytes.
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    auto bytes = foundation::Image(width, height, std::move(rgba)).encodePNG();
    return {bytes.begin(), bytes.end()};
}

void installImages(FakeHost& host) {
    const std::string banner2 = solidPng(32, 16, 40, 120, 200);
    host.route("GET", kImagesBanner1Path, Reply::bytes(solidPng(64, 24, 200, 30, 30), "image/png"));
    host.route("GET", kImagesBanner2Path, Reply::bytes(banner2, "image/png"));
    host.route("GET", kImagesBanner3Path, Reply::bytes(solidPng(16, 16, 30, 160, 60), "image/png"));
    host.route("GET", kImagesHtmlPath,
               Reply::text(200, "<html><head><title>Not found</title></head><body>gone</body></html>",
                           {{"Content-Type", "text/html; charset=UTF-8"}}));
    host.route("GET", kImagesMissingPath, Reply::status(404));
    // Reuses the bytes of banner 2, so the two replies differ in timing alone.
    host.route("GET", kImagesSlowPath, Reply::bytes(banner2, "image/png").withDelay(1.0));
}

} // namespace hostsim
