#pragma once
// What the application tells its delegate. Every operation has a do-nothing default.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/LocalNotification.h"

namespace ui {

class Application;
class Window;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunching(Application& /*app*/, const nlohmann::json& /*options*/) { return true; }
    virtual void willResignActive(Application& /*app*/) {}
    virtual void didEnterBackground(Application& /*app*/) {}
    virtual void willEnterForeground(Application& /*app*/) {}
    virtual void didBecomeActive(Application& /*app*/) {}
    virtual void willTerminate(Application& /*app*/) {}
    virtual void didReceiveMemoryWarning(Application& /*app*/) {}

    // A URL opened into the application from outside. The platform calls the form with the
    // source application; its default passes the URL on to the plain form.
    virtual bool openURL(Application& app, const std::string& url, const std::string& /*sourceApplication*/,
                         const nlohmann::json& /*annotation*/) {
        return handleOpenURL(app, url);
    }
    virtual bool handleOpenURL(Application& /*app*/, const std::string& /*url*/) { return false; }

    virtual void didRegisterUserNotificationSettings(Application& /*app*/, const nlohmann::json& /*settings*/) {}
    virtual void didRegisterForRemoteNotifications(Application& /*app*/, const std::string& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(Application& /*app*/, const std::string& /*error*/) {}
    virtual void didReceiveRemoteNotification(Application& /*app*/, const nlohmann::json& /*userInfo*/) {}
    virtual void didReceiveLocalNotification(Application& /*app*/, const LocalNotification& /*n*/) {}

    // The delegate's window, when it keeps one.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
};

} // namespace ui
