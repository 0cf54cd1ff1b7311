/*
 * Records each request twice under one lock: its name in calls, which keeps the order across
 * operations, and its arguments in the field for that operation. Types, categories and launch
 * options hold the latest call's values only, whereas device tokens and notifications pile up.
 * record returns a copy of it all.
 */
#include "platform/sdk/PushService.h"

#include <mutex>

namespace sdk {
namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
PushService::Record& store() {
    static PushService::Record r;
    return r;
}
} // namespace

void PushService::registerForRemoteNotificationTypes(int types, const nlohmann::json& categories) {
    std::lock_guard g(lock());
    store().calls.push_back("registerForRemoteNotificationTypes");
    store().types = types;
    store().categories = categories;
}

// A second set-up replaces the launch options, but both calls remain in the list of names.
void PushService::setupWithOption(const nlohmann::json& launchOptions) {
    std::lock_guard g(lock());
    store().calls.push_back("setupWithOption");
    store().launchOptions = launchOptions;
}

void PushService::registerDeviceToken(const std::string& token) {
    std::lock_guard g(lock());
    store().calls.push_back("registerDeviceToken");
    store().deviceTokens.push_back(token);
}

void PushService::handleRemoteNotification(const nlohmann::json& userInfo) {
    std::lock_guard g(lock());
    store().calls.push_back("handleRemoteNotification");
    store().notifications.push_back(userInfo);
}

PushService::Record PushService::record() {
    std::lock_guard g(lock());
    return store();
}

void PushService::reset() {
    std::lock_guard g(lock());
    store() = {};
}

} // namespace sdk
