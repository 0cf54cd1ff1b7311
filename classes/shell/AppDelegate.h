#pragma once
// The application delegate. Launch builds the window and the root container, registers the
// client with the outside services, attaches the floating board and starts the start-up
// loading on a background thread (AppDelegate.cpp). Everything that comes back into the
// running client - URLs of outside applications, their libraries' replies, payment results,
// push and local notifications, foreground changes, the speech library's start-up - is turned
// into alerts, notifications, screens and requests here too (AppDelegateCallbacks.cpp).
// Main thread, except the start-up loading and the speech library's callbacks.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "classes/refdata/location/LocationNetworkDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/AnalyticsTwoAppDelegate.h"
#include "platform/sdk/Speech.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/LocalNotification.h"

class LocationNetwork;
class MonitorCenter;
class RootViewController;
namespace ui {
class NavigationController;
}

class AppDelegate : public sdk::AnalyticsTwoAppDelegate,
                    public sdk::WeChatDelegate,
                    public sdk::WeiboDelegate,
                    public sdk::SpeechEngineDelegate,
                    public sdk::SynthesisEngineDelegate,
                    public ui::AlertViewDelegate,
                    public LocationNetworkDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr int kPaySuccessTag = 111;
    static constexpr int kPayFailTag = 112;

    AppDelegate();
    ~AppDelegate() override;

    // Launch and start-up loading.
    bool didFinishLaunching(ui::Application& app, const nlohmann::json& options) override;
    void initAppData();
    void addMonitorCenter();
    void startLocateCurrentCity();
    void locationSuccess(const std::shared_ptr<LocationInfo>& info) override;
    void locationFail(const device::LocationError& error) override;
    void autoLogin();
    void languageDidChange(const foundation::Notification& n);
    void moneySymbolDidChange(const foundation::Notification& n);
    void getAirlineInfo();
    // The preset-avatar catalogue asked at launch, its answer unused; nothing calls it (the
    // account screen asks for the catalogue itself).
    void getHeadImageList();

    std::shared_ptr<ui::Window> window() const override { return window_; }
    std::shared_ptr<RootViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<RootViewController> root);
    std::shared_ptr<ui::NavigationController> navController() const { return navController_; }
    std::shared_ptr<MonitorCenter> monitorCenter() const;
    std::shared_ptr<LocationNetwork> locationNetwork() const;
    int activationCount() const { return activationCount_; }

    // URLs from outside applications.
    bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication,
                 const nlohmann::json& annotation) override;
    bool handleOpenURL(ui::Application& app, const std::string& url) override;
    bool handleOpenUrl(const std::string& url);
    void parseURL(const std::string& url, ui::Application& app);

    // Library replies.
    void onResp(const sdk::WeChatResponse& response) override;
    void didReceiveWeiboResponse(const sdk::WeiboResponse& response) override;
    void onPaySuccess();
    void onPayFail(int code);

    // Alerts of which this is the delegate.
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void didDismiss(ui::AlertView& alert, int index) override;
    void willPresent(ui::AlertView& alert) override;

    // Notifications and the life cycle.
    void didRegisterForRemoteNotifications(ui::Application& app, const std::string& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(ui::Application& app, const std::string& error) override;
    void didReceiveRemoteNotification(ui::Application& app, const nlohmann::json& userInfo) override;
    void didReceiveLocalNotification(ui::Application& app, const ui::LocalNotification& n) override;
    void didBecomeActive(ui::Application& app) override;
    void didEnterBackground(ui::Application& app) override;
    void willEnterForeground(ui::Application&) override {}
    void willTerminate(ui::Application&) override {}

    // Speech library.
    void createEngine();
    void createTTSEngine();
    void speechEngineDidInit(sdk::SpeechEngine& engine, int status) override;
    void synthesisEngineDidInit(sdk::SynthesisEngine& engine, int status) override;
    std::shared_ptr<sdk::SpeechEngine> speechEngine() const { return speechEngine_; }
    std::shared_ptr<sdk::SynthesisEngine> synthesisEngine() const { return synthesisEngine_; }

protected:
    // The five start-up loading steps, each run under its own guard, in order.
    using Step = std::pair<const char*, std::function<void()>>;
    virtual std::vector<Step> startupSteps();
    // Runs `fn`; a raised failure is written to the error log as "%s [Line:%d] %@".
    static void guarded(const char* operation, int line, const std::function<void()>& fn);

private:
    void showPaymentAlert(bool success, const std::string& message);
    std::weak_ptr<ui::AlertViewDelegate> asAlertDelegate();
    std::shared_ptr<ui::NavigationController> homeNavigation() const;
    bool voiceAssistantIsBoardScreen() const;

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RootViewController> rootViewController_;
    std::shared_ptr<ui::NavigationController> navController_;
    mutable std::mutex startupMutex_; // the two below are set by the start-up loading thread
    std::shared_ptr<MonitorCenter> monitorCenter_;
    std::shared_ptr<LocationNetwork> locationNetwork_;
    int activationCount_ = 0;
    std::shared_ptr<sdk::SpeechEngine> speechEngine_;
    sdk::SpeechConfig dialogParams_;
    std::shared_ptr<sdk::SynthesisEngine> synthesisEngine_;
    sdk::SynthesisParams synthesisParams_;
    std::optional<ui::LocalNotification> pendingLocalNotification_;
};
