/*
 * Shows a web page with a share button, a reminder bar and links that lead to flight screens. A
 * probe connection fetches the address first, and its answer decides whether the web view gets the
 * received text, loads the address itself or gives way to the retry view. isRefreshPage_ stays
 * true until an answer is accepted, and a failure brings up the retry view only while it is true.
 * Navigations pass through shouldStartLoad(), which moves urlString_ on and reads the flags that
 * sharing and reminders depend on.
 */
#include "classes/web/CommonWebViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/screens/PromotionReminders.h"
#include "classes/screens/ShellScreens.h"
#include "classes/screens/WebFlightLinks.h"
#include "classes/web/COShareView.h"
#include "classes/web/PageLinkKeys.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace {
// Bit flags for the autoresizing mask, meant to be joined with |.
constexpr int kFlexibleWidth = 1 << 1;
constexpr int kFlexibleTopMargin = 1 << 3;
constexpr int kFlexibleHeight = 1 << 4;
constexpr double kRemindBarHeight = 50;
constexpr double kBarsHeight = 64;
constexpr double kPageTimeout = 30;

const ui::Color kPageGrey = ui::Color::rgb(238, 238, 238);

bool flatStyle() { return ui::Device::systemVersionNumber() >= 7.0; }

std::string remindTitle(bool scheduled) {
    return scheduled ? localized("common_components_webView_CommonWebViewController_01002", "取消提醒")
                     : localized("common_components_webView_CommonWebViewController_01001", "提醒");
}
} // namespace

// Stops a probe still under way, since nobody is left to take its answer.
CommonWebViewController::~CommonWebViewController() {
    if (probe_) probe_->cancel();
}

// ---- building -----------------------------------------------------------------------------

void CommonWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<CommonWebViewController>();
    std::weak_ptr<CommonWebViewController> weak = self;
    const ui::Rect screen = ui::Screen::bounds();

    // A web view that was set beforehand is kept with its own settings; it just gets the delegate
    // and, if it has none, a parent.
    if (!myWebView_) {
        myWebView_ = std::make_shared<ui::WebView>(ui::Rect(0, 0, view()->frame().width(), view()->frame().height()));
        myWebView_->setScalesPageToFit(true);
        myWebView_->scrollView()->setBounces(false);
        myWebView_->scrollView()->setScrollEnabled(true);
        myWebView_->setBackgroundColor(kPageGrey);
        myWebView_->setAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
    }
    myWebView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(self));
    if (!myWebView_->superview()) view()->addSubview(myWebView_);
    isBack_ = false;

    // The page goes to the web view only once the probe has heard an acceptable answer.
    startProbe(net::CachePolicy::UseProtocolCachePolicy);
    ProgressIndicator::showDialWithView(view());
    // Tells didStartLoad() that the dial is already up, so the web view's own start does not show
    // it a second time.
    progressIndicatorShow_ = true;

    auto share = std::make_shared<ui::Button>(ui::Rect(0, 0, 54, 26));
    share->setTitle(localized("common_components_share_CommonWebViewController_0114", "分享"));
    share->setExclusiveTouch(true);
    share->addAction(ui::TouchUpInside, ifAlive(weak, &CommonWebViewController::rightBtnClick));
    shareBtn_ = std::make_shared<ui::BarButtonItem>(share);

    // On a screen 568 high the bar starts at 568 - 50 = 518, or at 498 on systems before 7.0.
    // showRemindBar() works the place out again from the view's real height.
    remindBtn_ = std::make_shared<ui::Button>(
        ui::Rect(0, screen.height() - kRemindBarHeight - (flatStyle() ? 0 : 20), screen.width(), kRemindBarHeight));
    remindBtn_->setBackgroundColor(kPageGrey);
    remindBtn_->setTitleColor(ui::Color::black());
    remindBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &CommonWebViewController::noteBtnClicked));
    auto line = std::make_shared<ui::ImageView>(ui::Rect(0, 0, screen.width(), 1));
    line->setImage(ui::Image::named("split.png"));
    remindBtn_->addSubview(line);
    remindBtn_->setAutoresizingMask(kFlexibleTopMargin | kFlexibleWidth);
    // Needs remindBtn_ to exist, as it writes the title straight into the button.
    setRemindTitle();
    remindBtn_->setHidden(true);
    remindBtn_->setExclusiveTouch(true);
    view()->addSubview(remindBtn_);

    // isShare_ and isAct_ are used here as they were set before; viewDidAppear() reads them from
    // the address later.
    if (from_ == "checkIn" || isShare_) {
        navigationItem().setRightBarButtonItem(shareBtn_);
        if (remindBarWanted()) showRemindBar();
    }
    loadFailViewSetting();
}

void CommonWebViewController::loadFailViewSetting() {
    // No page has been accepted yet, so failures may show the retry view. This has to happen
    // before the probe's answer arrives, because didReceiveResponse() sets the flag to false.
    isRefreshPage_ = true;
    std::weak_ptr<CommonWebViewController> weak = selfAs<CommonWebViewController>();
    loadFailView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 211));
    loadFailView_->setHidden(true);
    // Sits above the middle: in a view 568 high the centre is at 284 - 64 = 220.
    loadFailView_->setCenter({view()->frame().width() / 2, view()->frame().height() / 2 - kBarsHeight});

    loadFailDesLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 40, 320, 58));
    loadFailDesLabel_->setNumberOfLines(2);
    loadFailDesLabel_->setTextAlignment(ui::TextAlignment::Center);
    loadFailDesLabel_->setTextColor(ui::Color::black());
    loadFailDesLabel_->setBackgroundColor(ui::Color::clear());
    loadFailDesLabel_->setText(localized("common_CustomWebView_CustomWebVC_01000", "抱歉！加载失败，请重试"));
    loadFailView_->addSubview(loadFailDesLabel_);

    refreashBtn_ = std::make_shared<ui::Button>(ui::Rect(67, 127, 187, 38));
    refreashBtn_->setTitle(localized("common_CustomWebView_CustomWebVC_01001", "重试"));
    refreashBtn_->setTitleColor(ui::Color::white());
    refreashBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    refreashBtn_->setExclusiveTouch(true);
    refreashBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &CommonWebViewController::clickRefreashBtn));
    loadFailView_->addSubview(refreashBtn_);
    view()->addSubview(loadFailView_);
}

// Swaps the page for the retry view; clickRefreashBtn() swaps them back before it tries again.
void CommonWebViewController::showLoadFailView() {
    if (loadFailView_) loadFailView_->setHidden(false);
    if (myWebView_) myWebView_->setHidden(true);
}

// ---- loading ------------------------------------------------------------------------------

std::string CommonWebViewController::escapedUrl() const {
    // An address that is already escaped keeps its form.
    return Url::escapeAddress(urlString_);
}

// An earlier probe is cancelled first, since both would report to this object and fill the same
// probedPage_.
void CommonWebViewController::startProbe(net::CachePolicy policy) {
    if (probe_) probe_->cancel();
    std::weak_ptr<net::URLConnectionDelegate> delegate =
        std::static_pointer_cast<net::URLConnectionDelegate>(selfAs<CommonWebViewController>());
    probe_ = net::URLConnection::create(net::URLRequest(escapedUrl(), policy, kPageTimeout), delegate);
}

// Sorts the answer three ways. A 404 cancels the probe and counts as a failure; a 200 lets the
// body run on into didReceiveData(); a 304 is neither, so the probe is dropped and the web view
// loads the address on its own.
void CommonWebViewController::didReceiveResponse(net::URLConnection& c, const net::URLResponse& response) {
    // A new response begins a new body, so bytes kept from an earlier one must not stay in front
    // of it.
    probedPage_.clear();
    if (response.statusCode > 400) {
        c.cancel();
        return probeFailed();
    }
    isRefreshPage_ = false;
    if (response.statusCode / 100 != 2) {
        c.cancel();
        loadPageInWebView();
    }
}

void CommonWebViewController::didReceiveData(net::URLConnection& c, std::string_view data) {
    // 8 << 20 is 8,388,608 bytes. The sum is checked before the append, so the buffer never grows
    // past it; a longer page is dropped here and fetched afresh by the web view.
    constexpr std::size_t kMostKept = 8u << 20;
    if (probedPage_.size() + data.size() > kMostKept) {
        c.cancel();
        probedPage_.clear();
        loadPageInWebView();
        return;
    }
    probedPage_.append(data);
}

void CommonWebViewController::didFinishLoading(net::URLConnection& c) {
    const std::string page = std::move(probedPage_);
    // A moved-from string has no promised content, so it is emptied explicitly.
    probedPage_.clear();
    // Shown under the address it came from after any redirect, so that its relative links,
    // the page's keys, the share text and the reminder all name the page's own host.
    if (myWebView_) myWebView_->loadHTMLString(page, c.currentRequest().url());
}

// Makes the web view fetch the page itself, for answers the probe does not keep.
void CommonWebViewController::loadPageInWebView() {
    if (myWebView_)
        myWebView_->loadRequest(net::URLRequest(escapedUrl(), net::CachePolicy::UseProtocolCachePolicy, kPageTimeout));
}

void CommonWebViewController::didFailWithError(net::URLConnection&, const net::NetError&) { probeFailed(); }

void CommonWebViewController::probeFailed() {
    ProgressIndicator::hideDialWithView(view());
    progressIndicatorShow_ = false;
    // Once an answer was accepted, a later failure just hides the dial and leaves the page as it
    // is.
    if (!isRefreshPage_) return;
    // Remembered because the failure can come before the view has appeared; viewDidAppear() then
    // shows the retry view.
    loadWebFailed_ = true;
    if (isHaveLoadView_) showLoadFailView();
}

// The retry goes past local and remote caches, so a stored answer cannot stand in for a new one.
// isRefreshPage_ is still true while the retry view is up, so another failed probe shows it again.
void CommonWebViewController::clickRefreashBtn() {
    ProgressIndicator::showDialWithView(view());
    progressIndicatorShow_ = true;
    if (myWebView_) myWebView_->setHidden(false);
    if (loadFailView_) loadFailView_->setHidden(true);
    startProbe(net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
}

void CommonWebViewController::didStartLoad(ui::WebView&) {
    if (!progressIndicatorShow_) ProgressIndicator::showDialWithView(view());
}

void CommonWebViewController::didFinishLoad(ui::WebView&) {
    ProgressIndicator::hideDialWithView(view());
    progressIndicatorShow_ = false;
    // From now on a failed navigation does not cover the page with the retry view.
    isRefreshPage_ = false;
}

void CommonWebViewController::didFailLoad(ui::WebView&, const net::NetError&) {
    ProgressIndicator::hideDialWithView(view());
    if (!isRefreshPage_) return;
    loadWebFailed_ = true;
    if (isHaveLoadView_) showLoadFailView();
}

// ---- link keys ----------------------------------------------------------------------------

void CommonWebViewController::applyPageFlags() {
    const auto flags = PageLinkKeys::pageFlags(urlString_);
    isAct_ = flags.isAct;
    isShare_ = flags.isShare;
    if (flags.actTimeToEnd) adDate_ = PageLinkKeys::actDate(*flags.actTimeToEnd);
    if (flags.shareContent) shareContent_ = flags.shareContent;
}

bool CommonWebViewController::remindBarWanted() const {
    // A promotion without a start date counts as not started: it shows the bar, whose tap then
    // has no date to schedule at and does nothing.
    return isAct_ && !PromotionReminders::isExpiredDate(adDate_);
}

// Asks the reminders' store instead of trusting noteAd_, as the address may have changed since it
// was last set.
void CommonWebViewController::setRemindTitle() {
    noteAd_ = PromotionReminders::hasLocalPushWithUrl(urlString_);
    remindBtn_->setTitle(remindTitle(noteAd_));
}

void CommonWebViewController::showRemindBar() {
    // The bar keeps its distance from the bottom of the view, whatever height the navigation
    // stack gave the view after it was built.
    ui::Rect f = remindBtn_->frame();
    // In a view 504 high the bar's top goes to 504 - 50 = 454, with 20 less on systems before 7.0.
    f.origin.y = view()->frame().height() - f.height() - (flatStyle() ? 0 : 20);
    f.size.width = view()->frame().width();
    remindBtn_->setFrame(f);
    remindBtn_->setHidden(false);
    // Has to follow setHidden(false), because the fitting returns at once for a hidden bar.
    fitWebViewToRemindBar();
}

void CommonWebViewController::fitWebViewToRemindBar() {
    if (!remindBtn_ || remindBtn_->isHidden() || !myWebView_) return;
    const ui::Rect screen = ui::Screen::bounds();
    // Leaves room for the bar and for 64 points more: a screen 568 high gives the page 568 - 50 -
    // 64 = 454.
    myWebView_->setFrame(ui::Rect(0, 0, screen.width(), screen.height() - remindBtn_->frame().height() - kBarsHeight));
}

void CommonWebViewController::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    // Set before the check below, and from here on the failure handlers show the retry view
    // themselves.
    isHaveLoadView_ = true;
    if (isRefreshPage_ && loadWebFailed_) showLoadFailView();
    applyPageFlags();
    if (isShare_) navigationItem().setRightBarButtonItem(shareBtn_);
    if (remindBarWanted()) showRemindBar();
}

bool CommonWebViewController::shouldStartLoad(ui::WebView&, const net::URLRequest& request, ui::WebNavigationType) {
    // What the last page offered is taken away first, and the lines below bring it back only if
    // the new address asks for it.
    navigationItem().setRightBarButtonItem(nullptr);
    remindBtn_->setHidden(true);
    urlString_ = request.url();
    applyPageFlags();

    // Such links are handled by native screens; returning false keeps the web view on the page it
    // shows. The three kinds are tested one after another and do not exclude each other.
    if (PageLinkKeys::interceptedByWebScreen(urlString_)) {
        const std::string url = urlString_;
        const auto queryDic = getGotoFlightQueryDic(url);
        if (!queryDic.empty()) openFlightTabBar(queryDic);
        const auto listDic = getGotoFlightListDic(url);
        if (!listDic.empty()) WebFlightLinks::runResultSearch(selfAs<CommonWebViewController>(), listDic);
        if (!url.empty() && url.find("gotoActivityFlights=0") != std::string::npos) pushToActivityFlights(url);
        return false;
    }

    if (from_ == "checkIn" || isShare_) navigationItem().setRightBarButtonItem(shareBtn_);
    if (remindBarWanted()) {
        // The reminder belongs to an address, so the title is read again before the bar is shown
        // for the new one.
        setRemindTitle();
        showRemindBar();
    }
    return true;
}

nlohmann::json CommonWebViewController::getGotoFlightListDic(const std::string& url) {
    return PageLinkKeys::getGotoFlightListDic(url);
}

nlohmann::json CommonWebViewController::getGotoFlightQueryDic(const std::string& url) {
    return PageLinkKeys::getGotoFlightQueryDic(url);
}

std::vector<std::string> CommonWebViewController::splitUrl(const std::string& text, const std::string& flag) {
    return PageLinkKeys::splitUrl(text, flag);
}

// ---- flight links -------------------------------------------------------------------------

void CommonWebViewController::openFlightTabBar(const nlohmann::json& queryDic) {
    auto query = WebFlightLinks::queryScreen(queryDic);
    std::weak_ptr<CommonWebViewController> weak = selfAs<CommonWebViewController>();
    auto tabBar = ShellScreens::flightTabBar(query, ifAlive(weak, &CommonWebViewController::flightBack));
    auto nav = navigationController();
    // All three are checked before anything changes, so a missing screen leaves the navigation bar
    // and isBack_ untouched.
    if (!nav || !query || !tabBar) return;
    nav->setNavigationBarHidden(false);
    // Makes stepBackInsidePage() answer Leave from now on.
    isBack_ = true;
    nav->push(tabBar, true);
}

void CommonWebViewController::flightBack() {
    auto nav = navigationController();
    // Goes back only while a tab bar is on top, so a repeated back tap, or one after the flight
    // screens have closed, does nothing.
    if (!nav || !std::dynamic_pointer_cast<ui::TabBarController>(nav->topViewController())) return;
    ProgressIndicator::hideDialWithView(view());
    view()->endEditing(true);
    cancelHttpForTabBarView();
    nav->popTo(selfAs<CommonWebViewController>(), true);
}

void CommonWebViewController::pushToActivityFlights(const std::string& url) {
    WebFlightLinks::pushToActivityFlights(selfAs<CommonWebViewController>(), url);
}

// ---- sharing and reminders ----------------------------------------------------------------

void CommonWebViewController::rightBtnClick() {
    // This opener shares its own message, whatever the page's flags say, so it is tested before
    // isShare_.
    if (from_ == "checkIn") {
        COShareView::showShareViewContent(meg_);
        return;
    }
    if (!isShare_) return;
    if (!shareContent_) {
        COShareView::showShareViewContent(urlString_);
        return;
    }
    // A share text that cannot be decoded is used as it stands instead of being dropped.
    const std::string text = Url::urlDecodeString(*shareContent_).value_or(*shareContent_);
    COShareView::showShareViewContent(text + " " + urlString_);
}

void CommonWebViewController::noteBtnClicked() {
    // The bar shows what the reminders' store has: a change it refuses is said and not shown.
    const auto refused = [] {
        Notify::showAlertDialog({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试"));
    };
    // The button works as a switch: with a reminder set, a tap removes it and ends here; without
    // one, the lines below schedule it.
    if (noteAd_) {
        if (!PromotionReminders::stopAdLocalPush(urlString_)) return refused();
        noteAd_ = false;
        remindBtn_->setTitle(remindTitle(false));
        return;
    }
    // Nothing is scheduled without a date, nor for a start that passed while the page was open.
    if (!adDate_ || PromotionReminders::isExpiredDate(adDate_)) return;
    // With the default text, a page titled "Sale" is announced as "Sale,已经开始!".
    const std::string content =
        title() + "," + localized("common_components_webView_CommonWebViewController_01003", "已经开始") + "!";
    // A missing share text is handed over as an empty one. The address goes along too, and it is
    // the key by which the reminder is later found and stopped.
    if (!PromotionReminders::startLocalPushWithDate(*adDate_, content, urlString_, title(), shareContent_.value_or(""),
                                                    isAct_, isShare_))
        return refused();
    noteAd_ = true;
    remindBtn_->setTitle(remindTitle(true));
}

// Gives the web view the full size again after the bar had shortened it. The size comes from
// view(), so it is set only once the view is loaded.
void CommonWebViewController::hidRemindBtn() {
    if (remindBtn_) remindBtn_->setHidden(true);
    if (myWebView_ && isViewLoaded())
        myWebView_->setFrame(ui::Rect(0, 0, view()->frame().width(), view()->frame().height()));
}

void CommonWebViewController::setscrollEnabled(bool enabled) {
    if (myWebView_) myWebView_->scrollView()->setScrollEnabled(enabled);
}

// Leave is the answer when the web view has no earlier page. Otherwise the page steps back first
// and the answer then depends on isBack_: SteppedBack normally, Leave once openFlightTabBar() has
// pushed the flight screens.
MyNavigationViewController::PageBack CommonWebViewController::stepBackInsidePage() {
    if (!myWebView_ || !myWebView_->canGoBack()) return PageBack::Leave;
    myWebView_->goBack();
    return isBack_ ? PageBack::Leave : PageBack::SteppedBack;
}
