#pragma once
// The application object: its windows and key window, its state with the delegate's calls,
// the icon badge, URLs in and out, notifications, the alert queue and toasts. One per process;
// the program ends with tearDown() and tests start each case after one.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/Toast.h"

namespace ui {

class Alert;
class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

class Application {
public:
    static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* kWillResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* kDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* kWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* kWillTerminateNotification = "ApplicationWillTerminateNotification";
    static constexpr const char* kDidReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarningNotification";
    static constexpr const char* kLaunchOptionsURLKey = "LaunchOptionsURLKey";
    static constexpr const char* kLaunchOptionsRemoteNotificationKey = "LaunchOptionsRemoteNotificationKey";

    static Application& shared();
    // Drops the application and everything the layer keeps process-wide (windows, keyboard,
    // alerts, animations, first responder, screen height, system version, page model), as a
    // restart would. Scheduled local notifications stay on disk and are read again. The
    // program's last step; tests end each case with it.
    static void tearDown();
    // Lays out every window on the next loop turn (views that asked for it).
    static void scheduleLayoutPass();

    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
    // Starts the application the way the platform does: the delegate's didFinishLaunching,
    // then active.
    bool launch(const nlohmann::json& options = nlohmann::json::object());

    // Windows, in order of level, then of appearance.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void registerWindow(const std::shared_ptr<Window>& w);
    void setKeyWindow(const std::shared_ptr<Window>& w);
    void layoutAllWindows();

    // State changes with the delegate's calls and notifications.
    ApplicationState state() const { return state_; }
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void simulateMemoryWarning();
    // terminate on the platform; recorded here so tests and the program can see it.
    void requestTerminate();
    bool terminateRequested() const { return terminateRequested_; }

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle s, bool animated = false) { statusBarStyle_ = s; (void)animated; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool h) { statusBarHidden_ = h; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool v) { networkActivity_ = v; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }

    // URLs out: "http(s)", "tel", "mailto" and "sms" always open; other schemes only for the
    // outside applications installed (setInstalledSchemes, or LANYU_INSTALLED_APPS, a comma
    // list of schemes).
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return opened_; }
    void setInstalledSchemes(std::set<std::string> schemes) { installed_ = std::move(schemes); }
    // A URL opened into this application by another one.
    bool deliverURL(const std::string& url, const std::string& sourceApplication = {},
                    const nlohmann::json& annotation = nullptr);

    // Remote notifications: registration answers on the next loop turn with the device token.
    void registerUserNotificationSettings(const nlohmann::json& settings);
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return remoteRegistered_; }
    void setDeviceToken(std::string token) { deviceToken_ = std::move(token); }
    void setRemoteRegistrationError(std::string error) { remoteError_ = std::move(error); }
    void deliverRemoteNotification(const nlohmann::json& userInfo);

    // Local notifications, kept in the sandbox's preferences so that they outlive a restart,
    // and fired when the clock reaches them: to the delegate while active, otherwise into the
    // delivered list (with the badge). A save that cannot be written (a full disk) keeps the
    // file as it was and is logged; what was asked still fires while the program runs.
    std::string scheduleLocalNotification(LocalNotification n);
    void presentLocalNotificationNow(const LocalNotification& n);
    void cancelLocalNotification(const LocalNotification& n);
    void cancelAllLocalNotifications();
    // Replaces everything scheduled by the given list in one step (one write of the stored
    // list), so that an interruption never leaves the reminders half cancelled.
    void replaceAllLocalNotifications(std::vector<LocalNotification> list);
    std::vector<LocalNotification> scheduledLocalNotifications() const { return scheduled_; }
    // Whether the stored file holds what is scheduled: false from a save that failed until one
    // succeeds, so that a caller can tell the user that a change will not outlive a restart.
    bool localNotificationsStored() const { return notificationsStored_; }
    const std::vector<LocalNotification>& deliveredLocalNotifications() const { return delivered_; }

    // Alerts and action sheets, shown one after the other.
    void enqueueAlert(const std::shared_ptr<Alert>& a);
    void removeAlert(const Alert* a);
    std::shared_ptr<Alert> visibleAlert() const;
    bool isShowingAlert() const { return !alerts_.empty(); }
    std::vector<std::shared_ptr<Alert>> pendingAlerts() const;

    // Toasts: short messages that fade after their duration on the clock.
    void showToast(const std::string& text, double duration);
    void showToast(const Toast::Shown& toast);
    std::vector<std::string> visibleToasts() const;
    std::vector<Toast::Shown> visibleToastsPlaced() const;

    // Background execution: work that must not be cut off when the application leaves the
    // foreground holds a grant while it runs and ends it when done. When the time allowed runs
    // out the platform calls each open grant's expiry handler; the holder ends its grant there.
    // Main thread. Ending an unknown or already ended grant does nothing.
    using BackgroundTaskIdentifier = unsigned long;
    static constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;
    BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskIdentifier task);
    std::vector<BackgroundTaskIdentifier> backgroundTasks() const;
    // The time allowed ran out: the handlers of the grants open now run, in the order begun.
    void expireBackgroundTasks();

    ~Application();

private:
    Application();
    void loadLocalNotifications();
    void saveLocalNotifications();
    void armLocalNotifications();
    void fireDueLocalNotifications();
    void deliverLocal(const LocalNotification& n);
    void presentNextAlert();

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    ApplicationState state_ = ApplicationState::Active;
    bool terminateRequested_ = false;
    int badge_ = 0;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
    bool idleTimerDisabled_ = false;
    std::vector<std::string> opened_;
    std::set<std::string> installed_;
    bool remoteRegistered_ = false;
    std::string deviceToken_ = "0123456789abcdef0123456789abcdef";
    std::string remoteError_;
    std::vector<LocalNotification> scheduled_;
    bool notificationsStored_ = true;
    std::vector<LocalNotification> delivered_;
    std::shared_ptr<void> localTimer_;
    std::deque<std::shared_ptr<Alert>> alerts_;
    struct ToastShown {
        Toast::Shown toast;
        double until;
    };
    std::vector<ToastShown> toasts_;
    int nextNotificationId_ = 1;
    std::map<BackgroundTaskIdentifier, std::function<void()>> backgroundTasks_;
    BackgroundTaskIdentifier nextBackgroundTask_ = 1;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace ui
