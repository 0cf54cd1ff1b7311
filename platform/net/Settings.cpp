/*
 * Keeps the process-wide settings in one mutex-guarded record; setters and getters hold the lock
 * while they touch a field, and getters hand back copies.
 */
#include "platform/net/Settings.h"

#include <mutex>

namespace net {

namespace {
struct Values {
    std::mutex mutex;
    std::string extraCaFile;
    std::string interfaceName = "en0";
    std::optional<double> timeoutOverride;
};
Values& values() {
    static Values* v = new Values(); // read by transfers (any thread) until exit
    return *v;
}
} // namespace

void Settings::setExtraCaFile(std::string path) {
    std::lock_guard lock(values().mutex);
    values().extraCaFile = std::move(path);
}

std::string Settings::extraCaFile() {
    std::lock_guard lock(values().mutex);
    // The returned string is copied while the lock is still held, so a setter on another thread
    // cannot change it midway.
    return values().extraCaFile;
}

void Settings::setInterfaceName(std::string name) {
    std::lock_guard lock(values().mutex);
    values().interfaceName = std::move(name);
}

std::string Settings::interfaceName() {
    std::lock_guard lock(values().mutex);
    return values().interfaceName;
}

void Settings::setTimeoutOverride(std::optional<double> seconds) {
    std::lock_guard lock(values().mutex);
    values().timeoutOverride = seconds;
}

std::optional<double> Settings::timeoutOverride() {
    std::lock_guard lock(values().mutex);
    return values().timeoutOverride;
}

void Settings::reset() {
    // All three fields change under one lock, so another thread's setter cannot land between them.
    std::lock_guard lock(values().mutex);
    values().extraCaFile.clear();
    // Must match the initial value in Values.
    values().interfaceName = "en0";
    values().timeoutOverride.reset();
}

} // namespace net
