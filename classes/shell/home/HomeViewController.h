#pragma once
// The home screen, root of the main navigation stack: a title bar (user centre, title picture,
// voice assistant), a paging banner carousel that turns by itself every 12 seconds, and a grid
// of eight feature buttons. Each button opens the first screen of one feature; a banner opens
// its web page, promotion flights, a filled-in flight query or a flight result list.
// The definitions are split by concern: HomeViewController.cpp (layout and carousel),
// HomeEntries.cpp (feature entries and the login gate), HomeBannerLinks.cpp (banner taps),
// UserCenterActions.cpp (what the drawer's numbers open), HomeVersionCheck.cpp (update alerts).
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/MyNetConnectionDelegate.h"
#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/ads/banner/Activity.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/version/CloudCommand.h"
#include "platform/device/ScanViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

namespace foundation {
class Timer;
}
namespace ui {
class Label;
class PageControl;
} // namespace ui

class FlightQueryViewController;
class RootViewController;
class UserCenterViewController;

class HomeViewController : public MyNavigationViewController,
                           public LoginViewCallbackDelegate,
                           public ui::ScrollViewDelegate,
                           public ui::GestureRecognizerDelegate,
                           public ui::AlertViewDelegate,
                           public device::ScanViewControllerDelegate,
                           public MyNetConnectionDelegate {
public:
    static constexpr int kForcedUpdateTag = 456;
    static constexpr int kOptionalUpdateTag = 457;
    static constexpr int kWebLoginConfirmTag = 11;
    // A scanned text holding this is the web site's login service (HomeQRCode.cpp).
    static constexpr const char* kWebLoginMarker = "/Tovane/Mobile/ScanQrCode?";

    static constexpr double kCarouselInterval = 12;
    static constexpr double kBannerHeight = 150;
    static constexpr int kBannerTagBase = 1000;

    explicit HomeViewController(std::string nibName = {});
    ~HomeViewController() override;
    std::string className() const override { return "HomeViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override { MyNavigationViewController::didReceiveMemoryWarning(); }

    // Layout and carousel.
    void reInit();
    void addPageControlView();
    void chagePage(ui::View* sender);
    void didScroll(ui::ScrollView& scrollView) override; // the banner strip's scroll delegate
    void scrollTimer();
    // The strip's own drag lets the right swipe on a single banner through.
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& g, ui::GestureRecognizer& other) override;
    void drawHomeBtnWithNo(int no, const std::string& imageName, const std::string& imageNameForIphone4,
                           const std::string& title, std::function<void()> action);
    static foundation::Image getSubImage(const foundation::Image& image);

    // Feature entries; the argument is the tapped button, not read.
    void toTestView(ui::View* sender);
    void toHotelWebView(ui::View* sender);
    void toHomeBookTaxiVC(ui::View* sender);
    void toHomeCheckInOnlineVC(ui::View* sender);
    void toTripListView(ui::View* sender);
    void toSpecialView(ui::View* sender);
    void toLatestNews(ui::View* sender);
    void toActiveWebView(ui::View* sender);
    void toVAHomeView();
    void userBtnClick();
    void flightBack(ui::View* sender);
    // Login gate: pushes the screen that waited for the login.
    void callbackLoginInSuccess(const std::any& object) override;
    // Silent login from the older stored record: when this language's "LoginMessage.txt" says
    // "isAutoLogin" "YES", its login id and password log in on a background thread. Nothing in
    // this system writes that file; the remembered login lives in the keychain.
    void checkLoginMessage();

    // The user centre's actions: runs the number's action, then closes the drawer.
    void doActionFromUserCenterByNo(int no);
    void toSettingView(ui::View* sender);
    void toHealthyGarden(ui::View* sender);
    void toExpressDelivery();
    void registerBtnClick(ui::View* sender);
    void registerPlumeraBtnClick(ui::View* sender);
    void clickPlumeraBtn(ui::View* sender);
    // The QR scanner (signed in; else the login screen) and what a scanned text opens: the web
    // login of the web site's https host, a web page, a contact card, or an alert.
    void openQRCode();
    void didScanResult(device::ScanViewController& scanner, const std::string& text) override;
    void didCancel(device::ScanViewController& scanner) override;
    void outPutResult(const std::string& text);
    // Web login by QR code: one post to `loginUrl` (the body, when there is one, is the form),
    // started from a background thread on the main thread.
    struct WebLoginPost {
        std::string loginUrl;
        std::optional<std::string> data;
    };
    static void pcLoginIn(const std::weak_ptr<HomeViewController>& home, const WebLoginPost& post);
    void connectionFinished(const std::string& data) override;
    // Whether a scanned text is a web-login code this client may post the traveller's ids to.
    static bool isWebLoginCode(const std::string& text);
    void phoneBtnClick(ui::View* /*sender*/) {}

    // Version check: fetched on a background thread, answered on the main thread.
    void checkVersion();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    const CloudCommand& cc() const { return cc_; }
    // The last started check has been answered (alert shown, nothing to show, or logged).
    bool versionCheckDone() const { return versionCheckDone_; }

    // Banner links.
    void toImageWebView(ui::View* sender);
    void pushToActivityFlights(const std::string& url);
    nlohmann::json getGotoFlightQueryDic(const std::string& url);
    nlohmann::json getGotoFlightListDic(const std::string& url);
    std::vector<std::string> splitUrl(const std::string& text, const std::string& flag);

    std::shared_ptr<RootViewController> rootViewController() const { return rootViewController_.lock(); }
    void setRootViewController(const std::shared_ptr<RootViewController>& r) { rootViewController_ = r; }
    std::shared_ptr<UserCenterViewController> userCenterViewController() const { return userCenterViewController_.lock(); }
    void setUserCenterViewController(const std::shared_ptr<UserCenterViewController>& u) { userCenterViewController_ = u; }

    const std::vector<std::shared_ptr<Activity>>& activityImages() const { return activityImages_; }
    void setActivityImages(std::vector<std::shared_ptr<Activity>> list) { activityImages_ = std::move(list); }
    bool ifHasImgArr() const { return ifHasImgArr_; }
    void setIfHasImgArr(bool b) { ifHasImgArr_ = b; }
    // The banner pages now shown (the survey or placeholder page when there are no banners).
    const std::vector<std::shared_ptr<Activity>>& shownActivities() const { return shownActivities_; }

    std::shared_ptr<ui::View> titleView() const { return titleView_; }
    std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_; }
    std::shared_ptr<ui::View> viewBlack() const { return viewBlack_; }
    std::shared_ptr<ui::PageControl> pageControl() const { return pageControl_; }
    std::shared_ptr<ui::Button> recoderBtn() const { return recoderBtn_; }
    std::shared_ptr<ui::Label> userCenterLab() const { return userCenterLab_; }
    const std::string& loginUrl() const { return loginUrl_; }
    void setLoginUrl(std::string u) { loginUrl_ = std::move(u); }
    int time() const { return time_; }
    void setTime(int t) { time_ = t; }

private:
    void webLoginConfirmed();
    void buildTitleBar();
    void configureBannerStrip();
    void requestBanners();
    void drawBanners();
    void letBannerSwipeThrough();
    void drawFeatureGrid();
    void loadBannerImage(const std::shared_ptr<Activity>& activity, const std::shared_ptr<ui::Button>& button);
    void closeUserCenter();
    void pushAndCloseUserCenter(const std::shared_ptr<ui::ViewController>& vc);
    // Pushes a screen under a guard: a failure shows its text and pops what was pushed.
    void pushGuarded(const std::function<std::shared_ptr<ui::ViewController>()>& make);
    // Pushes the flight tab bar with `query` as its first tab (a fresh one when null).
    void openFlightTabBar(std::shared_ptr<FlightQueryViewController> query);

    std::weak_ptr<RootViewController> rootViewController_;
    std::weak_ptr<UserCenterViewController> userCenterViewController_;
    std::vector<std::shared_ptr<Activity>> activityImages_;
    std::vector<std::shared_ptr<Activity>> shownActivities_;
    bool ifHasImgArr_ = false;
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> viewBlack_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<ui::Button> recoderBtn_;
    std::shared_ptr<ui::Label> userCenterLab_;
    std::shared_ptr<foundation::Timer> bannerTimer_;
    std::string loginUrl_;
    int time_ = 0;
    CloudCommand cc_;
    bool versionCheckDone_ = false;
};
