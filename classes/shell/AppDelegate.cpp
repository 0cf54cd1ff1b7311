// Launch and the start-up loading of the application delegate.
#include "classes/shell/AppDelegate.h"

#include <exception>

#include "classes/account/User.h"
#include "classes/account/avatar/UserImagesDataCenter.h"
#include "classes/account/login/LoginDataCenter.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/location/LocationInfo.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/shell/ClientProviders.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/travel/TRLocalPushService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/AnalyticsStartup.h"
#include "platform/sdk/PushService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {
constexpr int kNotificationTypes = 7; // badge, sound and alert
constexpr const char* kChangeLanguage = "changeLanguage";
constexpr const char* kMoneySymbolChange = "MoneySymbolChange";
} // namespace

AppDelegate::AppDelegate() { registerClientProviders(); }

AppDelegate::~AppDelegate() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

void AppDelegate::guarded(const char* operation, int line, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        MonitorCenter::logInfo(std::string(operation) + " [Line:" + std::to_string(line) + "] " + e.what(),
                               MonitorCenter::kLogTypeError);
    } catch (...) {
        MonitorCenter::logInfo(std::string(operation) + " [Line:" + std::to_string(line) + "] unknown failure",
                               MonitorCenter::kLogTypeError);
    }
}

bool AppDelegate::didFinishLaunching(ui::Application& app, const nlohmann::json& options) {
    // A write killed before its rename leaves its temporary file, which nothing else removes.
    guarded("-[AppDelegate application:didFinishLaunchingWithOptions:]", __LINE__, [] {
        foundation::AtomicFile::sweepLeftovers(foundation::Sandbox::root());
        const auto keychain = foundation::Keychain::filePath();
        foundation::AtomicFile::sweepLeftovers(keychain.parent_path(), keychain.filename().string());
    });
    // Likewise a kill between a checklist thing's change and the save of its reminders leaves
    // the two apart: they are made to agree before anything fires.
    guarded("-[AppDelegate application:didFinishLaunchingWithOptions:]", __LINE__,
            [] { TRLocalPushService::matchStoredThings(); });
    // The interface language is settled (on a first start, chosen and stored) and its texts
    // loaded before any screen is built: the start-up loading below runs in the background and
    // would otherwise race the home screen, which reads the language as it lays itself out.
    guarded("-[AppDelegate application:didFinishLaunchingWithOptions:]", __LINE__,
            [] { InternationalUtil::initUserLanguage(); });
    window_ = std::make_shared<ui::Window>(ui::Screen::bounds());
    setRootViewController(std::make_shared<RootViewController>("RootViewController"));

    activationCount_ = 0;
    app.setApplicationIconBadgeNumber(0);
    if (ui::Device::systemVersionNumber() >= 7) app.setStatusBarStyle(ui::StatusBarStyle::LightContent);

    std::weak_ptr<AppDelegate> weak = weak_from_this();
    foundation::Dispatch::globalAsync([weak] {
        if (auto self = weak.lock()) self->initAppData();
    });

    sdk::PushService::registerForRemoteNotificationTypes(kNotificationTypes, nullptr);
    sdk::PushService::setupWithOption(options);
    // The push library asks the platform for the device token on the client's behalf.
    app.registerForRemoteNotifications();

    if (options.is_object()) {
        auto remote = options.find(ui::Application::kLaunchOptionsRemoteNotificationKey);
        if (remote != options.end() && remote->is_object()) {
            auto aps = remote->find("aps");
            if (aps != remote->end() && aps->is_object()) {
                auto alert = aps->find("alert");
                // Only a text is shown: a dictionary or number would be no message to read.
                if (alert != aps->end() && alert->is_string()) Notify::showAlertDialog({}, alert->get<std::string>());
            }
        }
    }

    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, kChangeLanguage, [this](const foundation::Notification& n) { languageDidChange(n); });
    center.addObserver(this, kMoneySymbolChange,
                       [this](const foundation::Notification& n) { moneySymbolDidChange(n); });

    sdk::WeChat::registerApp(DeploymentConfig::text("weChatAppId"));
    sdk::Weibo::registerApp(DeploymentConfig::text("weiboAppKey"));

    window_->setBackgroundColor(ui::Color::white());
    window_->makeKeyAndVisible();

    auto board = CircleViewBoard::defaultButtonBoard();
    window_->addSubview(board->boardWindow());
    window_->addSubview(board->centerWindow());
    if (board->running()) board->stopRunning();

    auto& defaults = foundation::UserDefaults::standard();
    std::string visibility = defaults.stringForKey("CircleViewIsOn");
    if (visibility.empty()) {
        visibility = "CircleViewHid";
        defaults.setString(visibility, "CircleViewIsOn");
        defaults.synchronize();
    }
    if (visibility == "CircleViewHid" || InternationalUtil::userLanguage() != "zh-Hans") board->hidBoard();
    board->addBgViewWithView(window_);

    const std::string analyticsKey = DeploymentConfig::text("analyticsAppKey");
    sdk::AnalyticsStartup::startWithAppkey(analyticsKey);
    sdk::AnalyticsStartup::startWithAppkey(analyticsKey, "1.2.8");
    sdk::AnalyticsStartup::setReportStrategy(1);
    sdk::AnalyticsStartup::setVisitTimeout(60);
    sdk::AnalyticsStartup::setChannel("appstore");
    auto version = foundation::Bundle::main()->infoValue("CFBundleShortVersionString");
    sdk::AnalyticsStartup::setCustomAppVersion(version.is_string() ? version.get<std::string>() : std::string());

    if (ui::Device::systemVersionNumber() >= 8)
        app.registerUserNotificationSettings({{"types", kNotificationTypes}, {"categories", nullptr}});
    return true;
}

void AppDelegate::setRootViewController(std::shared_ptr<RootViewController> root) {
    rootViewController_ = std::move(root);
    if (window_) window_->setRootViewController(rootViewController_);
}

std::vector<AppDelegate::Step> AppDelegate::startupSteps() {
    return {
        {"addMonitorCenter", [this] { addMonitorCenter(); }},
        {"initUserLanguage", [] { InternationalUtil::initUserLanguage(); }},
        {"loadData", [] { CacheUtil::loadData(); }},
        {"startLocateCurrentCity", [this] { startLocateCurrentCity(); }},
        {"autoLogin", [this] { autoLogin(); }},
    };
}

void AppDelegate::initAppData() {
    for (auto& step : startupSteps()) guarded("-[AppDelegate initAppData]", __LINE__, step.second);
}

void AppDelegate::addMonitorCenter() {
    auto monitor = MonitorCenter::sharedMonitorCenter();
    std::lock_guard g(startupMutex_);
    monitorCenter_ = std::move(monitor);
}

std::shared_ptr<MonitorCenter> AppDelegate::monitorCenter() const {
    std::lock_guard g(startupMutex_);
    return monitorCenter_;
}

std::shared_ptr<LocationNetwork> AppDelegate::locationNetwork() const {
    std::lock_guard g(startupMutex_);
    return locationNetwork_;
}

void AppDelegate::startLocateCurrentCity() {
    auto network = LocationNetwork::shareInstance();
    {
        std::lock_guard g(startupMutex_);
        locationNetwork_ = network;
    }
    network->setDelegate(std::weak_ptr<LocationNetworkDelegate>(weak_from_this()));
    network->startLocation();
}

void AppDelegate::locationSuccess(const std::shared_ptr<LocationInfo>& info) {
    auto network = locationNetwork();
    if (network) network->stopLocation();
    if (!info || !network) return;
    const std::string lat = info->latitude, lon = info->longitude;
    foundation::Dispatch::globalAsync([network, lat, lon] {
        network->getAddressListBaiduMapLat(
            lat, lon,
            [](const nlohmann::json& reply) {
                guarded("-[AppDelegate locationSuccess:]_block_invoke", __LINE__, [&] {
                    LocationInfo found;
                    found.bindAddressData(reply);
                    if (!found.city.empty()) User::sharedInstance()->setLocateCityName(found.city);
                });
            },
            [](const std::string& error) {
                if (!error.empty())
                    MonitorCenter::logInfo("-[AppDelegate locationSuccess:]_block_invoke [Line:" +
                                               std::to_string(__LINE__) + "] " + error,
                                           MonitorCenter::kLogTypeError);
            });
    });
}

void AppDelegate::locationFail(const device::LocationError&) {
    if (auto network = locationNetwork()) network->stopLocation();
}

void AppDelegate::autoLogin() {
    guarded("-[AppDelegate autoLogin]", __LINE__, [] {
        // Off also when this run turned it off (a logout or a store the disk refused).
        if (!RememberedLogin::autoLoginOn()) return;
        LoginArgument argument;
        argument.setLoginId(RememberedLogin::userName());
        argument.setLoginPwd(RememberedLogin::password());
        // The flag without a name and password to go with it (a refused or unanswered login, or
        // an earlier version) signs no one in: it is turned off without a request and without a word.
        if (argument.loginId().empty() || argument.loginPwd().empty()) {
            RememberedLogin::forgetKeptPassword();
            return;
        }
        // The login service fills the signed-in user itself; a failure to reach the host, or a
        // reply that says nothing of the password (a busy host), leaves the client signed out
        // until the next start and the password kept. A refused password (changed elsewhere, or
        // a change whose new password could not be kept) is dropped and said, once: it would
        // fail at every start.
        LoginDataCenter::loginData_Engine(argument, [](const nlohmann::json&) {}, [](const std::string&) {},
                                          [](const std::string&) {
                                              RememberedLogin::forgetKeptPassword();
                                              Notify::showAlertDialog(
                                                  {}, localized("trip_store_failure_01004",
                                                                "自动登录未成功，已退出登录，请重新登录"));
                                          });
    });
}

void AppDelegate::languageDidChange(const foundation::Notification&) { getAirlineInfo(); }

void AppDelegate::moneySymbolDidChange(const foundation::Notification&) {
    FlightSearchDataCenter::getFlightCalendarForMoney_DataCenter();
}

void AppDelegate::getHeadImageList() {
    UserImagesDataCenter::queryUserImages_DataCenter([](const UserImagesDataCenter::List&) {}, [](const std::string&) {});
}

void AppDelegate::getAirlineInfo() {
    guarded("-[AppDelegate getAirlineInfo]", __LINE__, [] { FlightSearchDataCenter::getAirlineInfo_DataCenter(); });
}
