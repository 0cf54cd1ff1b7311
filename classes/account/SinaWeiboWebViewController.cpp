/*
 * Signs a user in through a Weibo authorisation page shown in a web view. Each navigation is
 * checked for the redirect address; when it carries a code, the code is exchanged for a token and
 * uid, these fetch the user's record, and the record is registered to create the signed-in User.
 * The steps run strictly in that order, each started by the reply to the one before, and the
 * record's fields are kept in members between them. A success alert ends the flow, and closing it
 * either calls the delegate back or returns to the root screen.
 */
#include "classes/account/SinaWeiboWebViewController.h"

#include "classes/account/AccountChecks.h"
#include "classes/account/User.h"
#include "classes/account/login/SinaWeiboEngine.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

std::string weiboTip() { return localized("trip_common_util_notify_001", "提示"); }
std::string weiboLoginFailed() { return localized("trip_custCenter_register_03010", "登录失败，请重试"); }

// The value of one query field, percent-decoded; nothing when absent.
std::optional<std::string> queryField(const std::string& query, const std::string& name) {
    std::size_t start = 0;
    // In "state=x&code=ab" the first pass reads 0 to 7 and the second starts at 8 and finds "ab".
    // When no '&' is left, end is the query's size, so the next start lies beyond it and the loop
    // stops.
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const auto eq = pair.find('=');
        // A pair without '=' is compared whole and gives an empty value. The first match wins, and
        // a value that cannot be decoded also counts as empty.
        if (pair.substr(0, eq) == name)
            return eq == std::string::npos ? std::string() : Url::urlDecodeString(pair.substr(eq + 1)).value_or("");
        start = end + 1;
    }
    return std::nullopt;
}
} // namespace

// The address must agree with the redirect in scheme, host, port and path before its query is
// read, so a "code" field on any other page of the flow is not taken for the answer.
std::optional<std::string> SinaWeiboWebViewController::authorisationCode(const std::string& address,
                                                                         const std::string& redirect) {
    auto at = net::URL::parse(address);
    auto page = net::URL::parse(redirect);
    if (!at || !page || at->scheme() != page->scheme() || !at->isOnHost(page->host()) || at->port() != page->port() ||
        at->path() != page->path())
        return std::nullopt;
    auto code = queryField(at->query(), "code");
    // An empty code is treated like a missing one, so no exchange is started for it.
    if (!code || code->empty()) return std::nullopt;
    return code;
}

void SinaWeiboWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_custCenter_login_01009", "新浪会员共享登录"));
    myWebView_ = std::make_shared<ui::WebView>(view()->bounds());
    myWebView_->setBackgroundColor(ui::Color::clear());
    myWebView_->setScalesPageToFit(true);
    myWebView_->setAutoresizingMask((1 << 1) | (1 << 4)); // flexible width and height
    myWebView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(selfAs<SinaWeiboWebViewController>()));
    view()->addSubview(myWebView_);
    auto refresh = std::make_shared<ui::Button>(ui::Rect(260, 2, 56, 30));
    refresh->titleLabel()->setFont(ui::Font::system(16));
    refresh->setTitle(localized("trip_custCenter_password_01040", "刷 新"));
    refresh->addAction(ui::TouchUpInside, ifAlive(selfAs<SinaWeiboWebViewController>(),
                                                  [](SinaWeiboWebViewController& s) { s.reflashWebViewController(); }));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(refresh));
    // Comes last, after the delegate is set, so that shouldStartLoad sees the navigations from the
    // first request on.
    loadAuthorisationPage();
}

void SinaWeiboWebViewController::loadAuthorisationPage() {
    // The web view is gone after a memory warning or unLoadViews; there is then nothing to load
    // into.
    if (!myWebView_) return;
    // Built from urlString_ each time, so a refresh goes back to the start of the authorisation
    // and does not reload the page currently shown.
    net::URLRequest request(urlString_);
    request.setTimeout(30);
    myWebView_->loadRequest(request);
}

void SinaWeiboWebViewController::reflashWebViewController() { loadAuthorisationPage(); }

void SinaWeiboWebViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    if (myWebView_) {
        // The load is stopped and the view taken off its parent before the pointer is dropped,
        // since the parent was given a shared pointer of its own.
        myWebView_->stopLoading();
        myWebView_->removeFromSuperview();
        myWebView_.reset();
    }
    ProgressIndicator::hideDialWithView(nullptr);
}

// Clears the user's fields along with the view. The registration reply still reads familyName_ and
// userName_, so a call while that request is running would leave both names empty in the new User.
void SinaWeiboWebViewController::unLoadViews() {
    myWebView_.reset();
    loginMarker_.clear();
    familyName_.clear();
    cardNo_.clear();
    userName_.clear();
}

// Returns true for the redirect as well, so the page goes on loading while the code is being
// exchanged.
bool SinaWeiboWebViewController::shouldStartLoad(ui::WebView&, const net::URLRequest& request, ui::WebNavigationType) {
    if (auto code = authorisationCode(request.url(), SinaWeiboEngine::redirectURL())) exchange(*code);
    return true;
}

void SinaWeiboWebViewController::exchange(const std::string& code) {
    // The callbacks hold only a weak pointer, so a pending request does not keep a closed screen
    // alive.
    std::weak_ptr<SinaWeiboWebViewController> weak = selfAs<SinaWeiboWebViewController>();
    SinaWeiboEngine::sharedInstance()->webViewShouldStartLoadWithRequest(
        SinaWeiboEngine::accessTokenURL(code),
        [weak](const nlohmann::json& reply) {
            auto self = weak.lock();
            const std::string uid = stringValue(field(reply, "uid")), token = stringValue(field(reply, "access_token"));
            // Both values are needed for the next request, so a reply lacking either stops the
            // flow here.
            if (!self || uid.empty() || token.empty()) return;
            ProgressIndicator::showDialWithView(self->view());
            self->getUserInfo(token, uid);
        },
        [weak](const std::string& message) {
            if (weak.lock()) Notify::showAlertDialog({}, weiboTip(), message);
        });
}

void SinaWeiboWebViewController::getUserInfo(const std::string& accessToken, const std::string& uid) {
    net::URLRequest request(SinaWeiboEngine::userInfoURL(accessToken, uid), net::CachePolicy::ReloadIgnoringLocalCacheData);
    request.setMethod("GET");
    request.setTimeout(60);
    request.setHeader("Content-Type", "text/html");
    // didReceiveData appends, so anything left from an earlier attempt has to go before the new
    // connection starts, or the two bodies would run together.
    received_.clear();
    connection_ = net::URLConnection::create(
        request, std::static_pointer_cast<net::URLConnectionDelegate>(selfAs<SinaWeiboWebViewController>()));
}

// A piece may end in the middle of the JSON, so the body is only collected here and parsed once
// the connection has finished.
void SinaWeiboWebViewController::didReceiveData(net::URLConnection&, std::string_view data) { received_.append(data); }

void SinaWeiboWebViewController::didFinishLoading(net::URLConnection&) {
    connection_.reset();
    const auto body = parseReplyBody(received_);
    const auto& id = body ? field(*body, "id") : field(nlohmann::json(), "id");
    // A reply that parses but has no id, such as an error record, counts as a failed login just
    // like an unreadable body.
    if (!body || id.is_null()) {
        ProgressIndicator::hideDialWithView(view());
        Notify::showAlertDialog({}, weiboLoginFailed());
        return;
    }
    // Kept in members because weiboUserRegister takes them from there, and its reply needs the two
    // names again.
    loginMarker_ = stringValue(id);
    familyName_ = stringValue(field(*body, "screen_name"));
    cardNo_ = stringValue(field(*body, "weihao"));
    userName_ = stringValue(field(*body, "name"));
    weiboUserRegister();
}

// received_ may keep a partial body here; getUserInfo clears it before the next attempt.
void SinaWeiboWebViewController::didFailWithError(net::URLConnection&, const net::NetError&) {
    connection_.reset();
    ProgressIndicator::hideDialWithView(view());
    Notify::showAlertDialog({}, weiboTip(), RequestResult::networkMessage());
}

void SinaWeiboWebViewController::weiboUserRegister() {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<SinaWeiboWebViewController> weak = selfAs<SinaWeiboWebViewController>();
    // userName_ is not sent; it is only added to the record when the reply arrives.
    SinaWeiboEngine::sharedInstance()->sinaWeiboRegist(
        loginMarker_, familyName_, cardNo_,
        [weak](const nlohmann::json& reply) {
            // Done before the screen is checked, so the dial goes away even if the screen has
            // closed. For the same reason no view of the screen is named.
            ProgressIndicator::hideDialWithView(nullptr);
            auto self = weak.lock();
            if (!self) return;
            // The reply is const, so a copy is completed with the names from the Weibo record and
            // with custId under the key memberCode.
            nlohmann::json record = reply;
            record["realName"] = self->familyName_;
            record["username"] = self->userName_;
            record["memberCode"] = field(reply, "custId");
            // Marks the session as an outside login, which MyAcountViewController reads to leave
            // out the information and password rows.
            User::initWithDic(record)->setIsSinaLogin(true);
            accountchecks::showTaggedAlert(weiboTip(), localized("trip_custCenter_login_01006", "登录成功"), self,
                                           localized("trip_common_util_notify_003", "确定"), kSuccessAlertTag);
        },
        [weak](const std::string& message) {
            ProgressIndicator::hideDialWithView(nullptr);
            if (weak.lock()) Notify::showAlertDialog({}, weiboTip(), message);
        });
}

void SinaWeiboWebViewController::clickedButtonAtIndex(ui::AlertView& alert, int) {
    // Only the tag is checked, so any button of the success alert moves on.
    if (alert.tag() != kSuccessAlertTag) return;
    auto d = sinaloginViewCallbackDelegate_.lock();
    // With a delegate that takes the callback, this screen does not navigate by itself; otherwise
    // it returns to the root.
    if (d && d->respondsToSinaLoginInSuccessCallBack()) {
        foundation::Dispatch::after(0.1, ifAlive(selfAs<SinaWeiboWebViewController>(),
                                                 [](SinaWeiboWebViewController& s) { s.callbackLogin(); }));
        return;
    }
    if (auto nav = navigationController()) nav->popToRoot(true);
}

void SinaWeiboWebViewController::callbackLogin() {
    // The delegate is held weakly and locked again here, as it may have gone during the 0.1
    // seconds of delay.
    if (auto d = sinaloginViewCallbackDelegate_.lock()) d->sinaLoginInSuccessCallBack(object_);
}

void SinaWeiboWebViewController::didStartLoad(ui::WebView&) { ProgressIndicator::showDialWithView(view()); }

void SinaWeiboWebViewController::didFinishLoad(ui::WebView&) { ProgressIndicator::hideDialWithView(view()); }

// A failed page load only takes down the dial; the refresh button starts the authorisation again.
void SinaWeiboWebViewController::didFailLoad(ui::WebView&, const net::NetError&) {
    ProgressIndicator::hideDialWithView(view());
}
