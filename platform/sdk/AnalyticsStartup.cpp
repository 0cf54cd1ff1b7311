/*
 * Collects the start-up settings in one Config behind a mutex. Each start is appended, so repeated
 * starts stay visible, while the other setters overwrite the value before. Readers get a copy from
 * config.
 */
#include "platform/sdk/AnalyticsStartup.h"

#include <mutex>

namespace sdk {
namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
AnalyticsStartup::Config& store() {
    static AnalyticsStartup::Config c;
    return c;
}
// Runs f with the lock held. The mutex is not recursive, so f must not call AnalyticsStartup's own
// methods.
template <class F>
void edit(F&& f) {
    std::lock_guard g(lock());
    f(store());
}
} // namespace

void AnalyticsStartup::startWithAppkey(const std::string& appKey) {
    edit([&](Config& c) { c.starts.push_back(appKey); });
}
void AnalyticsStartup::startWithAppkey(const std::string& appKey, const std::string& minVersion) {
    // Key "k" with minimum version "1.2" is stored as the single entry "k 1.2".
    edit([&](Config& c) { c.starts.push_back(appKey + " " + minVersion); });
}
void AnalyticsStartup::setReportStrategy(int strategy) {
    edit([&](Config& c) { c.reportStrategy = strategy; });
}
void AnalyticsStartup::setVisitTimeout(int seconds) {
    edit([&](Config& c) { c.visitTimeout = seconds; });
}
void AnalyticsStartup::setChannel(const std::string& channel) {
    edit([&](Config& c) { c.channel = channel; });
}
void AnalyticsStartup::setCustomAppVersion(const std::string& version) {
    edit([&](Config& c) { c.appVersion = version; });
}

AnalyticsStartup::Config AnalyticsStartup::config() {
    std::lock_guard g(lock());
    return store();
}

void AnalyticsStartup::reset() {
    std::lock_guard g(lock());
    // Brings back the defaults, so both numbers read -1 (not set) again.
    store() = {};
}

} // namespace sdk
