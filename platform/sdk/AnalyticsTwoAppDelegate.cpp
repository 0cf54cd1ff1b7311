/*
 * Counts each life-cycle call under its method name and does nothing else with it. A name is
 * missing from the map, not zero, until its first call, because operator[] creates the entry then.
 * The counters have no lock.
 */
#include "platform/sdk/AnalyticsTwoAppDelegate.h"

namespace sdk {

bool AnalyticsTwoAppDelegate::didFinishLaunching(ui::Application&, const nlohmann::json&) {
    ++calls_["didFinishLaunching"];
    return true;
}
void AnalyticsTwoAppDelegate::didReceiveRemoteNotification(ui::Application&, const nlohmann::json&) {
    ++calls_["didReceiveRemoteNotification"];
}
void AnalyticsTwoAppDelegate::didEnterBackground(ui::Application&) { ++calls_["didEnterBackground"]; }
void AnalyticsTwoAppDelegate::willEnterForeground(ui::Application&) { ++calls_["willEnterForeground"]; }
void AnalyticsTwoAppDelegate::willTerminate(ui::Application&) { ++calls_["willTerminate"]; }

} // namespace sdk
