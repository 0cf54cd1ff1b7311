/*
 * Keeps one process-wide text behind a mutex; reading returns a copy made under the lock, and
 * reset stores an empty text.
 */
#include "platform/device/Pasteboard.h"

#include <mutex>

namespace device {
namespace {
std::mutex gPasteboardMutex;
std::string gPasteboardText;
} // namespace

void Pasteboard::setString(const std::string& text) {
    std::lock_guard lock(gPasteboardMutex);
    gPasteboardText = text;
}

std::string Pasteboard::string() {
    std::lock_guard lock(gPasteboardMutex);
    return gPasteboardText;
}

void Pasteboard::reset() { setString({}); }

} // namespace device
