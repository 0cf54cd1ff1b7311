// What comes back into the running client: URLs of outside applications, their libraries'
// replies, payment results, push and local notifications, foreground changes and the speech
// library's start-up.
#include "classes/shell/AppDelegate.h"

#include "classes/account/login/LoginDataCenter.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/SpeechSettings.h"
#include "classes/common/StringUtil.h"
#include "classes/common/UrlScheme.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/travel/TRLocalPushService.h"
#include "classes/voice/VAHomeViewController.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URL.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/QQ.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

// Turns a share reply's code into text for the result alert. The two libraries number their
// outcomes differently, so the flag must match the sender: -2 is a cancelled send from WeChat but
// a failed send from Weibo, and -1 is a failure from WeChat but a cancel from Weibo. Only 0 means
// the same for both. Codes not listed give the unknown-error text.
std::string sendResultText(int code, bool weibo) {
    if (code == 0) return localized("classes_delegate_01001", "发送成功");
    if (weibo) {
        switch (code) {
        case -1: return localized("classes_delegate_01002", "用户取消发送");
        case -2: return localized("classes_delegate_01003", "发送失败");
        case -3: return localized("classes_delegate_01004", "授权失败");
        case -4: return localized("classes_delegate_01005", "用户取消安装微博客户端");
        case -99: return localized("classes_delegate_01006", "不支持的请求");
        default: return localized("classes_delegate_01007", "未知错误");
        }
    }
    switch (code) {
    case -1:
    case -3: return localized("classes_delegate_01003", "发送失败");
    case -2: return localized("classes_delegate_01002", "用户取消发送");
    case -4: return localized("classes_delegate_01004", "授权失败");
    default: return localized("classes_delegate_01007", "未知错误");
    }
}

// Reads the text at aps.alert, checking the type at each level so that a malformed payload gives
// no text instead of raising. For example {"aps":{"alert":"Gate changed"}} yields "Gate changed",
// while an alert sent as an object with title and body yields nothing, and the caller then shows
// no dialog.
std::optional<std::string> apsAlertText(const nlohmann::json& userInfo) {
    if (!userInfo.is_object()) return std::nullopt;
    auto aps = userInfo.find("aps");
    if (aps == userInfo.end() || !aps->is_object()) return std::nullopt;
    auto alert = aps->find("alert");
    if (alert == aps->end() || !alert->is_string()) return std::nullopt;
    return alert->get<std::string>();
}

} // namespace

// Hands out a weak pointer, so an alert still on screen does not keep this object alive.
// shared_from_this needs the delegate to be held by a shared pointer already; calling this from
// the constructor would raise.
std::weak_ptr<ui::AlertViewDelegate> AppDelegate::asAlertDelegate() {
    return std::static_pointer_cast<ui::AlertViewDelegate>(shared_from_this());
}

std::shared_ptr<ui::NavigationController> AppDelegate::homeNavigation() const {
    return rootViewController_ ? rootViewController_->navController() : nullptr;
}

// True when the screen behind the floating board is the voice assistant. The callers rely on this
// test before their unchecked static casts of the same pointer. Asking also creates the board if
// it does not exist yet.
bool AppDelegate::voiceAssistantIsBoardScreen() const {
    return std::dynamic_pointer_cast<VAHomeViewController>(CircleViewBoard::defaultButtonBoard()->navController()) !=
           nullptr;
}

// URLs ------------------------------------------------------------------------------------------

bool AppDelegate::openURL(ui::Application& app, const std::string& url, const std::string&, const nlohmann::json&) {
    auto self = shared_from_this();
    if (sdk::WeChat::handleOpenURL(url, self)) return true;
    if (sdk::QQ::handleOpenURL(url)) return true;
    // The platform prefers this entry whenever it exists, so a URL neither of those two claims
    // (a Weibo reply, an Alipay login or payment result) goes on to the plain entry; otherwise it
    // would never arrive.
    return handleOpenURL(app, url);
}

// Offers the URL to each library in turn and then to the client's own two handlers. The libraries'
// answers are not consulted, and the URL is reported as handled whatever came of it.
bool AppDelegate::handleOpenURL(ui::Application& app, const std::string& url) {
    auto self = shared_from_this();
    sdk::Weibo::handleOpenURL(url, self);
    sdk::WeChat::handleOpenURL(url, self);
    sdk::QQ::handleOpenURL(url);
    // The two handlers have separate guards, so a failure raised while handling a login reply does
    // not keep the payment parser from seeing the URL.
    guarded("-[AppDelegate application:handleOpenURL:]", __LINE__, [&] { handleOpenUrl(url); });
    guarded("-[AppDelegate application:handleOpenURL:]", __LINE__, [&] { parseURL(url, app); });
    return true;
}

// Returns true on every path, so the result does not tell whether a login was started. A login
// needs a configured scheme, a matching scheme and host in the URL, and a query in which both the
// user id and the authorisation code are non-empty.
bool AppDelegate::handleOpenUrl(const std::string& url) {
    if (url.empty()) return true;
    // Only Alipay's own login reply signs anybody in: any other application's URL with a query
    // (a payment result, a share reply) must neither start a login nor tear down the screens.
    const std::string scheme = StringUtil::lowercase(DeploymentConfig::text("alipayScheme"));
    const auto address = net::URL::parse(url);
    if (scheme.empty() || !address || address->scheme() != scheme || !address->isOnHost(sdk::Alipay::kLoginHost))
        return true;
    auto params = UrlScheme::queryParams(url);
    if (!params) return true;
    const std::string userId = (*params)["alipay_user_id"];
    const std::string authCode = (*params)["auth_code"];
    if (userId.empty() || authCode.empty()) return true;
    // Both callbacks are empty, so nothing here reacts to the outcome of the login.
    LoginDataCenter::sharedInstance()->shareLoginForAlipay(userId, authCode, [](const nlohmann::json&) {},
                                                           [](const std::string&) {});
    // The new root has to be set before the board is called below, because the board attaches its
    // dimming layer to whichever root the window holds at that moment.
    setRootViewController(std::make_shared<RootViewController>("RootViewController"));
    // The dimming layer lives in the root screen's view: it moves to the new one.
    CircleViewBoard::defaultButtonBoard()->addBgViewWithView(window_);
    return true;
}

// Handles an Alipay payment result; a URL that yields no result is ignored. Any status other than
// 9000 is reported as a failure with the library's own message. A 9000 is announced as paid only
// after its signature has been checked against the public key in the bundle.
void AppDelegate::parseURL(const std::string& url, ui::Application&) {
    auto result = sdk::Alipay::resultFromURL(url, DeploymentConfig::text("alipayScheme"));
    if (!result) return;
    if (result->statusCode != 9000) {
        showPaymentAlert(false, result->statusMessage);
        return;
    }
    auto key = foundation::Bundle::main()->infoValue("RSA public key");
    // The type test comes first and short-circuits: with a missing or non-text key, get would
    // raise, whereas here the result counts as unverified and the signature-error alert is shown.
    const bool verified = key.is_string() &&
                          sdk::Alipay::verify(result->resultString, result->signString, key.get<std::string>());
    if (verified)
        showPaymentAlert(true, localized("classes_delegate_01009", "支付成功！"));
    else
        showPaymentAlert(false, localized("classes_delegate_01013", "签名错误"));
}

// Builds the payment result alert on the main queue, so it may be called from another thread. The
// closure holds copies and a weak delegate, not this object. The tag is what lets didDismiss
// recognise the alert and lead on to the order list.
void AppDelegate::showPaymentAlert(bool success, const std::string& message) {
    std::weak_ptr<ui::AlertViewDelegate> delegate = asAlertDelegate();
    foundation::Dispatch::mainAsync([delegate, success, message] {
        auto alert = std::make_shared<ui::AlertView>(localized("classes_delegate_01008", "支付结果"), message, delegate,
                                                     localized("trip_flights_controller_normal_order_02004", "确定"));
        alert->setTag(success ? kPaySuccessTag : kPayFailTag);
        alert->show();
    });
}

// Library replies -------------------------------------------------------------------------------

void AppDelegate::onResp(const sdk::WeChatResponse& response) {
    // Share and payment replies end in an alert, while a sign-in reply is only passed on as a
    // notification.
    switch (response.kind) {
    case sdk::WeChatResponse::Kind::SendMessage:
        Notify::showAlertDialog(asAlertDelegate(), localized("classes_delegate_01000", "发送结果"),
                                sendResultText(response.errCode, false));
        break;
    case sdk::WeChatResponse::Kind::Pay:
        if (response.errCode == 0)
            onPaySuccess();
        else
            onPayFail(response.errCode);
        break;
    case sdk::WeChatResponse::Kind::Auth: {
        foundation::Notification n;
        // Observers depend on this exact name. They get the whole response as the payload and its
        // three sign-in fields again in userInfo; a refused or cancelled sign-in is posted too, so
        // they have to look at errCode.
        n.name = "WeiXinShareLoginRespond";
        n.payload = response;
        n.userInfo = {{"code", response.code}, {"state", response.state}, {"errCode", response.errCode}};
        foundation::NotificationCenter::defaultCenter().post(n);
        break;
    }
    default: break;
    }
}

void AppDelegate::didReceiveWeiboResponse(const sdk::WeiboResponse& response) {
    if (response.kind != sdk::WeiboResponse::Kind::SendMessage) return;
    Notify::showAlertDialog(asAlertDelegate(), localized("classes_delegate_01000", "发送结果"),
                            sendResultText(response.statusCode, true));
}

void AppDelegate::onPaySuccess() { showPaymentAlert(true, localized("classes_delegate_01009", "支付成功！")); }

// Words a failed WeChat payment. The codes group as in the WeChat half of sendResultText, -1 with
// -3 as a plain failure and -2 as the user's cancel, but the texts speak of paying, not sending.
void AppDelegate::onPayFail(int code) {
    std::string message;
    switch (code) {
    case -1:
    case -3: message = localized("classes_delegate_01010", "支付失败"); break;
    case -2: message = localized("classes_delegate_01011", "用户取消支付"); break;
    case -4: message = localized("classes_delegate_01012", "授权失败"); break;
    default: message = localized("classes_delegate_01007", "未知错误"); break;
    }
    Notify::showAlertDialog(asAlertDelegate(), localized("classes_delegate_01008", "支付结果"), message);
}

// Alerts ----------------------------------------------------------------------------------------

void AppDelegate::didDismiss(ui::AlertView& alert, int index) {
    // Other alerts share this delegate, so only the two tags set by showPaymentAlert pass. Success
    // and failure are treated alike: both lead from the payment screen to the order list.
    if (index != 0 || (alert.tag() != kPaySuccessTag && alert.tag() != kPayFailTag)) return;
    guarded("-[AppDelegate alertView:didDismissWithButtonIndex:]", __LINE__, [&] {
        auto nav = homeNavigation();
        if (!nav) return;
        // The loop walks a copy of the stack, because the push below can change the navigation
        // controller's own list while the loop is still running.
        const auto stack = nav->viewControllers();
        for (const auto& screen : stack) {
            if (!std::dynamic_pointer_cast<PaymentViewController>(screen)) continue;
            auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
            list->setIfRefresh(false);
            if (auto own = screen->navigationController()) own->push(list, true);
        }
    });
}

void AppDelegate::willPresent(ui::AlertView& alert) {
    // Only alerts with these two tags get left-aligned text, and only labels directly under the
    // alert are reached, not those nested deeper.
    if (alert.tag() != 456 && alert.tag() != 457) return;
    for (const auto& v : alert.subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) label->setTextAlignment(ui::TextAlignment::Left);
}

// Finishes what didReceiveLocalNotification began: the stored notification is the context, and
// which button was pressed makes no difference. With nothing stored, a click on any other alert of
// this delegate ends at once.
void AppDelegate::clickedButtonAtIndex(ui::AlertView&, int) {
    if (!pendingLocalNotification_) return;
    const ui::LocalNotification n = *pendingLocalNotification_;
    auto& app = ui::Application::shared();
    app.setApplicationIconBadgeNumber(0);
    app.cancelLocalNotification(n);
    TRLocalPushService::countIconNumber();

    const auto& info = n.userInfo;
    // Reads an entry as text whatever its JSON type. A missing key gives no value, a string comes
    // back as it is, and anything else is written out as JSON, so the number 1 and the string "1"
    // both compare equal to "1" below, while the boolean true becomes "true" and does not.
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = info.find(key);
        if (it == info.end()) return std::nullopt;
        if (it->is_string()) return it->get<std::string>();
        return it->dump();
    };
    if (text("isAdPush") == std::optional<std::string>("1")) {
        auto web = std::make_shared<CommonWebViewController>();
        web->setIsAct(false);
        // The flag may arrive in three forms: a boolean is taken as it is, a number is true unless
        // it is 0, and of texts only "true" counts. Without the entry the screen keeps its own
        // default.
        if (auto it = info.find("isShare"); it != info.end())
            web->setIsShare(it->is_boolean() ? it->get<bool>()
                                             : it->is_number() ? it->get<double>() != 0 : text("isShare") == "true");
        if (auto v = text("adUrl")) web->setUrlString(*v);
        if (auto it = info.find("pushDate"); it != info.end() && it->is_number())
            web->setAdDate(foundation::wallTimeFromSeconds(it->get<double>()));
        if (auto v = text("shareContent")) web->setShareContent(*v);
        if (auto v = text("title")) web->setTitle(*v);
        auto nav = homeNavigation();
        auto top = nav ? std::dynamic_pointer_cast<CommonWebViewController>(nav->topViewController()) : nullptr;
        // If the page on top already shows this address, no second copy is pushed; the screen just
        // built is dropped and the existing one is told to hide its button.
        if (top && top->urlString() == web->urlString())
            top->hidRemindBtn();
        else if (nav)
            nav->push(web, true);
    }
    // Cleared last, so that a later click on an unrelated alert does not open the same page again.
    pendingLocalNotification_.reset();
}

// Notifications and the life cycle --------------------------------------------------------------

void AppDelegate::didRegisterForRemoteNotifications(ui::Application&, const std::string& deviceToken) {
    sdk::PushService::registerDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(ui::Application&, const std::string& error) {
    Notify::showAlertDialog({}, error);
}

void AppDelegate::didReceiveRemoteNotification(ui::Application& app, const nlohmann::json& userInfo) {
    // The alert text is shown only when the application is not in the background. The payload goes
    // to the push library in either case.
    if (app.state() != ui::ApplicationState::Background) {
        if (auto text = apsAlertText(userInfo)) Notify::showAlertDialog({}, *text);
        app.setApplicationIconBadgeNumber(0);
    }
    app.setApplicationIconBadgeNumber(0);
    sdk::PushService::handleRemoteNotification(userInfo);
}

void AppDelegate::didReceiveLocalNotification(ui::Application&, const ui::LocalNotification& n) {
    // Stored before the dialog appears, since clickedButtonAtIndex does nothing without it. There
    // is one slot: a second notification arriving before the click replaces the first.
    pendingLocalNotification_ = n;
    Notify::showAlertDialog(asAlertDelegate(), localized("trip_flights_domain_01001", "岚羽航空"), n.alertBody);
}

// Restarts location updates if the assistant is the board's screen, the counterpart of the stop in
// didEnterBackground, and rebuilds the speech engines on a return to the client.
void AppDelegate::didBecomeActive(ui::Application& app) {
    if (device::LocationManager::locationServicesEnabled() && voiceAssistantIsBoardScreen()) {
        auto va = std::static_pointer_cast<VAHomeViewController>(CircleViewBoard::defaultButtonBoard()->navController());
        va->locationManager()->stopUpdatingLocation();
        va->locationManager()->startUpdatingLocation();
    }
    const std::string board = foundation::UserDefaults::standard().stringForKey("CircleViewIsOn");
    // An unset switch counts as shown. The count is still 0 on the first activation after launch,
    // so no engine is made then; it becomes 1 below, and from the second activation on the engine
    // is created each time the language and switch allow it.
    if (InternationalUtil::userLanguage() == "zh-Hans" && (board == "CircleViewShow" || board.empty()) &&
        activationCount_ != 0)
        createEngine();
    ++activationCount_;
    app.setApplicationIconBadgeNumber(0);
    TRLocalPushService::countIconNumber();
}

void AppDelegate::didEnterBackground(ui::Application&) {
    if (device::LocationManager::locationServicesEnabled() && voiceAssistantIsBoardScreen())
        std::static_pointer_cast<VAHomeViewController>(CircleViewBoard::defaultButtonBoard()->navController())
            ->locationManager()
            ->stopUpdatingLocation();
}

// Speech ----------------------------------------------------------------------------------------

void AppDelegate::createEngine() {
    // Gives up the old engine before asking for a new one, so this object never holds two at once.
    speechEngine_.reset();
    dialogParams_ = SpeechSettings::recognition();
    speechEngine_ = sdk::SpeechEngine::create(dialogParams_, std::static_pointer_cast<sdk::SpeechEngineDelegate>(
                                                                 shared_from_this()));
}

void AppDelegate::speechEngineDidInit(sdk::SpeechEngine&, int status) {
    if (status == sdk::Speech::kSuccess) createTTSEngine();
}

// Reached from the recognition engine's callback, so it can run off the main thread. The voice is
// set here; the words to speak are filled in once the engine reports success.
void AppDelegate::createTTSEngine() {
    synthesisEngine_.reset();
    synthesisEngine_ = sdk::SynthesisEngine::create(
        SpeechSettings::synthesis(), std::static_pointer_cast<sdk::SynthesisEngineDelegate>(shared_from_this()));
    synthesisParams_ = {SpeechSettings::synthesisVoice(), {}};
}

void AppDelegate::synthesisEngineDidInit(sdk::SynthesisEngine& engine, int status) {
    if (status != sdk::Speech::kSuccess) return;
    if (engine.playState() == 0) engine.stop();
    const std::string nickname = foundation::UserDefaults::standard().stringForKey("VoiceAssistantNickname");
    // With the nickname "Lin" the greeting is "Lin,欢迎回来"; without one the fixed form of address is
    // used.
    synthesisParams_.refText = nickname.empty() ? std::string("主人,欢迎回来") : nickname + ",欢迎回来";
    engine.synthesize(synthesisParams_);
}
