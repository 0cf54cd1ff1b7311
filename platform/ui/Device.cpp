/*
 * Holds one process-wide set of device values behind a mutex, locked wherever the shared State is
 * read or written. The version is filled in on first read and kept until it is set or reset; an
 * orientation change is stored first and announced afterwards.
 */
#include "platform/ui/Device.h"

#include <cstdlib>
#include <mutex>

#include "platform/foundation/NotificationCenter.h"

namespace ui {

namespace {
struct State {
    std::mutex mutex;
    std::string version;
    std::string name = "Lanyu Phone";
    DeviceOrientation orientation = DeviceOrientation::Portrait;
};
State& state() {
    static State s;
    return s;
}
std::string defaultVersion() {
    const char* env = std::getenv("LANYU_SYSTEM_VERSION");
    return env && *env ? env : "8.0";
}
} // namespace

std::string Device::systemVersion() {
    std::lock_guard lock(state().mutex);
    // Empty means not chosen yet, so setting an empty version brings the default back at the next
    // read.
    if (state().version.empty()) state().version = defaultVersion();
    return state().version;
}

double Device::systemVersionNumber() {
    std::string v = systemVersion();
    // Major and minor only, as the platform's float reading of "7.1.2" gives 7.1.
    auto first = v.find('.');
    if (first != std::string::npos) {
        auto second = v.find('.', first + 1);
        if (second != std::string::npos) v = v.substr(0, second);
    }
    return std::atof(v.c_str());
}

void Device::setSystemVersion(const std::string& v) {
    std::lock_guard lock(state().mutex);
    state().version = v;
}

std::string Device::name() {
    std::lock_guard lock(state().mutex);
    return state().name;
}

void Device::setName(const std::string& n) {
    std::lock_guard lock(state().mutex);
    state().name = n;
}

DeviceOrientation Device::orientation() {
    std::lock_guard lock(state().mutex);
    return state().orientation;
}

void Device::setOrientation(DeviceOrientation o) {
    {
        std::lock_guard lock(state().mutex);
        if (state().orientation == o) return;
        state().orientation = o;
    }
    // Posted after the lock is released: the mutex is not recursive, so an observer calling
    // orientation() during the post would otherwise block on it.
    foundation::NotificationCenter::defaultCenter().post(kOrientationDidChangeNotification);
}

// No change notice is posted here, even if the orientation changes.
void Device::reset() {
    std::lock_guard lock(state().mutex);
    state().version.clear();
    state().name = "Lanyu Phone";
    state().orientation = DeviceOrientation::Portrait;
}

} // namespace ui
