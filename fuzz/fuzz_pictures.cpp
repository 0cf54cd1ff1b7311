// links: lanyu_foundation
// Any bytes as a downloaded or stored picture (PNG, JPEG): decoding gives a picture whose
// pixels fit its size, or nothing; a picture decoded encodes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto image = foundation::Image::decode(bytes);
    if (!image) return 0;
    const auto expected = static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) * 4;
    if (image->width() < 0 || image->height() < 0 || image->pixels().size() != expected) __builtin_trap();
    if (!image->isEmpty() && expected <= (1u << 20) && image->encodePNG().empty()) __builtin_trap();
    return 0;
}
