#pragma once
// Stand-in for the second usage-analytics library's application-delegate base: it counts the
// application's life-cycle calls that reach it, so that a client delegate overriding them
// (without passing them on) can be told apart from one that lets the base see them.
#include <map>
#include <string>

#include "platform/ui/ApplicationDelegate.h"

namespace sdk {

class AnalyticsTwoAppDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application& app, const nlohmann::json& options) override;
    void didReceiveRemoteNotification(ui::Application& app, const nlohmann::json& userInfo) override;
    void didEnterBackground(ui::Application& app) override;
    void willEnterForeground(ui::Application& app) override;
    void willTerminate(ui::Application& app) override;

    // How often each operation reached the base, by name.
    const std::map<std::string, int>& baseCalls() const { return calls_; }

private:
    std::map<std::string, int> calls_;
};

} // namespace sdk
