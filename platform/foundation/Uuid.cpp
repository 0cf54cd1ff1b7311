/*
 * Draws 16 random bytes under a lock, stamps the version and variant bits over two of them and
 * prints the result in upper-case hex.
 */
#include "platform/foundation/Uuid.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <random>

namespace foundation {

std::string uuidString() {
    // random_device reads the kernel's generator; a mutex because it is not thread-safe.
    static std::mutex mutex;
    static std::random_device device;
    std::array<std::uint8_t, 16> b{};
    {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < b.size(); i += 4) {
            std::uint32_t r = device();
            for (std::size_t k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
        }
    }
    // Only the top four bits change: 0xB7 becomes 0x47.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Hyphens before these bytes give groups of 8-4-4-4-12 digits: 32 digits and 4 hyphens
        // fill the 36 reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[b[i] >> 4];
        out += digits[b[i] & 0xF];
    }
    return out;
}

} // namespace foundation
