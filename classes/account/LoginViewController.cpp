/*
 * Runs the password form and the WeChat, QQ and Weibo sign-ins, which end by giving object_ to the
 * callback delegate or popping to the root. Each appearance loads the remembered name, password
 * and choices into members; the table shows them, and the end of an edit writes typed text back
 * into the same members, which loginBtnClick checks and login() sends. While a password request
 * runs, isLoading_ is set and the login and forgot-password buttons are disabled; its outcome, or
 * leaving for the forgot-password screen, clears the flag. Request handlers hold the screen
 * weakly, so a late answer does not keep it alive.
 */
#include "classes/account/LoginViewController.h"

#include "classes/account/AccountChecks.h"
#include "classes/account/User.h"
#include "classes/account/login/LoginCell.h"
#include "classes/account/login/LoginDataCenter.h"
#include "classes/account/login/LoginEngine.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/ForgetPwdViewController.h"
#include "classes/account/register/RegisterViewController.h"
#include "classes/account/register/TWRegisterViewController.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/account/login/SinaWeiboEngine.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/IfAlive.h"
#include "classes/common/RequestResult.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Analytics.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <random>

namespace {
// Decides three things on this screen: whether the outside accounts are shown, whether a
// forgot-password button exists, and which registration screen opens.
bool isZhHans() { return InternationalUtil::userLanguage() == "zh-Hans"; }

std::string loginTitle() { return localized("trip_custCenter_login_01000", "登 录"); }
std::string forgetPwdTitle() { return localized("trip_custCenter_login_01001", "忘记密码"); }

// Exclusive touch keeps two buttons from being pressed at the same time, for instance login
// together with register. Most callers pass an empty title, and viewDidLoad sets the text later.
std::shared_ptr<ui::Button> makeButton(ui::Rect frame, const std::string& title) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setTitle(title);
    b->setExclusiveTouch(true);
    return b;
}

// removeHairlines takes out whatever carries this tag, so no other view inside a cell may use it;
// the text fields have 100 and 101.
constexpr int kHairlineTag = 900;
constexpr const char* kWeiXinRespond = "WeiXinShareLoginRespond";

std::string loginTip() { return localized("trip_common_util_notify_001", "提示"); }
std::string outsideLoginFailedText() { return localized("trip_custCenter_register_03010", "登录失败，请重试"); }

// A fresh authorisation state per WeChat request, so a reply to another request is not taken.
std::string randomState() {
    // The alphabet has 36 characters, so the remainder is a valid index from 0 to 35: a device
    // value of 46 gives 10, which is 'a'. The 24 rounds make a state that is never empty, which
    // matters because an empty state means that no request is in flight.
    static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    std::string state;
    for (int i = 0; i < 24; ++i) state += digits[device() % 36];
    return state;
}

// The offset is measured inside the cell. The line is one point high, so 43 is the lowest offset
// that still fits a row of 44.
void addHairline(ui::View& cell, double y) {
    auto line = TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, y, 320, 1));
    line->setTag(kHairlineTag);
    cell.addSubview(line);
}

// A reused cell drops the lines of the row it showed before.
void removeHairlines(ui::View& cell) {
    while (auto line = cell.viewWithTag(kHairlineTag)) line->removeFromSuperview();
}
} // namespace

LoginViewController::LoginViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

// The result is that of synchronize(), so a false return concerns the writing out and not the
// value set in memory.
bool LoginViewController::writeData(bool flag, const std::string& key) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(flag, key);
    return defaults.synchronize();
}

bool LoginViewController::readDataWithKey(const std::string& key) {
    return foundation::UserDefaults::standard().boolForKey(key);
}

// The views of the screen's layout, built in code.
void LoginViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    // The height is exactly two rows of 44, which is why scrolling can be off. A third row, or a
    // taller one, needs a new height here and a shift of the buttons below.
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 20, 320, 88));
    myTableView_->setScrollEnabled(false);
    rememberUserName_ = makeButton(ui::Rect(15, 123, 110, 24), "");
    autoLogin_ = makeButton(ui::Rect(195, 123, 110, 24), "");
    loginBtn_ = makeButton(ui::Rect(15, 165, 290, 44), "");
    loginBtn_->setBackgroundColor(ui::Color::rgb(0, 102, 204));
    loginBtn_->setTitleColor(ui::Color::white());
    registerBtn_ = makeButton(ui::Rect(15, 225, 290, 30), "");
    shareLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 290, 290, 20));
    shareLabel_->setTextAlignment(ui::TextAlignment::Center);
    sinaLoginBtn_ = makeButton(ui::Rect(25, 320, 80, 60), "");
    weixinLoginBtn_ = makeButton(ui::Rect(120, 320, 80, 60), "");
    QQLoginBtn_ = makeButton(ui::Rect(215, 320, 80, 60), "");
    // The element type is spelled out because the list mixes tables, buttons and labels, which
    // share only the base class pointer.
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             myTableView_, rememberUserName_, autoLogin_, loginBtn_, registerBtn_, shareLabel_, sinaLoginBtn_,
             weixinLoginBtn_, QQLoginBtn_})
        root->addSubview(v);

    // The buttons belong to this screen and keep their actions, so a strong pointer in an action
    // would form a cycle and the screen would never be freed.
    std::weak_ptr<LoginViewController> weak = selfAs<LoginViewController>();
    // Wraps a member function as a button action. The keyboard goes first because ending the edit
    // runs didEndEditing, which copies the typed text into userName_ and pwd_; without that step
    // loginBtnClick would check and send the values from before the edit.
    auto on = [weak](void (LoginViewController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) {
                self->hiddenKeyboard(nullptr);
                (self.get()->*action)();
            }
        };
    };
    loginBtn_->addAction(ui::TouchUpInside, on(&LoginViewController::loginBtnClick));
    rememberUserName_->addAction(ui::TouchUpInside, on(&LoginViewController::rememberUserNameClick));
    autoLogin_->addAction(ui::TouchUpInside, on(&LoginViewController::autoLoginClick));
    registerBtn_->addAction(ui::TouchUpInside, on(&LoginViewController::registerBtnClick));
    sinaLoginBtn_->addAction(ui::TouchUpInside, on(&LoginViewController::sinaLoginBtnClick));
    weixinLoginBtn_->addAction(ui::TouchUpInside, on(&LoginViewController::weixinLogin));
    QQLoginBtn_->addAction(ui::TouchUpInside, on(&LoginViewController::QQLogin));
}

void LoginViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    // Has to come before the lines below, which use the table, buttons and label without a null
    // check.
    buildViews();
    setTitle(loginTitle());
    loginDataCenter_ = std::make_shared<LoginDataCenter>();
    loginArgument_ = LoginArgument();
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = selfAs<LoginViewController>();
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);

    loginBtn_->layer().setCornerRadius(3);
    loginBtn_->setClipsToBounds(true);
    loginBtn_->setTitle(loginTitle());

    // In other languages the outside-account views are still created and merely hidden, so their
    // pointers stay valid for the code that sets their titles.
    const bool outsideAccounts = isZhHans();
    sinaLoginBtn_->setTitle(localized("trip_custCenter_login_01012", "新浪微博"));
    weixinLoginBtn_->setTitle(localized("trip_custCenter_login_01014", "微信"));
    QQLoginBtn_->setTitle(localized("trip_custCenter_login_01013", "腾讯QQ"));
    shareLabel_->setText(localized("trip_custCenter_login_01015", "使用共享会员登录"));
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             sinaLoginBtn_, weixinLoginBtn_, QQLoginBtn_, shareLabel_})
        v->setHidden(!outsideAccounts);

    registerBtn_->setTitle(localized("trip_custCenter_login_01010", "还没有帐号？快速注册新帐号"));
    rememberUserName_->setTitle(localized("trip_custCenter_login_01007", "记住帐号"));
    autoLogin_->setTitle(localized("trip_custCenter_login_01008", "自动登录"));

    // Unlike the other buttons, forgetPwdBtn_ stays null outside simplified Chinese. That is why
    // the methods that enable or disable it test the pointer first.
    if (isZhHans()) {
        forgetPwdBtn_ = makeButton(ui::Rect(260, 2, 76, 30), forgetPwdTitle());
        forgetPwdBtn_->titleLabel()->setFont(ui::Font::system(16));
        std::weak_ptr<LoginViewController> weak = self;
        forgetPwdBtn_->addAction(ui::TouchUpInside, [weak] {
            if (auto s = weak.lock()) {
                s->hiddenKeyboard(nullptr);
                s->toForgetPwdViewController();
            }
        });
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(forgetPwdBtn_));
    }

    // Leaving the screen cancels a login in flight.
    addCancalHttpArrWithURLString(LoginEngine::kLoginPath, std::nullopt);

    // The QQ calls are static and know nothing of this screen, so it names itself as the delegate.
    // The tencent callbacks and getUserInfoResponse below are where the answers arrive.
    sdk::QQ::registerApp(DeploymentConfig::text("qqAppId"));
    sdk::QQ::setLoginDelegate(std::static_pointer_cast<sdk::QQLoginDelegate>(self));
}

const std::vector<std::string>& LoginViewController::qqPermissions() {
    static const std::vector<std::string> permissions{"get_info", "get_user_info", "get_simple_userinfo"};
    return permissions;
}

// Reads the stored values again on each appearance, not just the first. Coming back from a pushed
// screen therefore replaces text and ticks that were changed but never submitted with what
// RememberedLogin holds.
void LoginViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    isAutoLogin_ = RememberedLogin::autoLoginOn();
    isRememberUserName_ = readDataWithKey(RememberedLogin::kIsRememberUserName);
    userName_ = RememberedLogin::userName();
    pwd_ = RememberedLogin::password();
    // First use: the name is remembered, automatic login is off.
    if (!RememberedLogin::hasStoredChoice()) isRememberUserName_ = true;
    showChecks();
    // The cells copy userName_ and pwd_ when they are made, so the reload must follow the
    // assignments above.
    myTableView_->reloadData();
    // WeChat answers while this screen is shown.
    std::weak_ptr<LoginViewController> weak = selfAs<LoginViewController>();
    // Paired with the removal in viewWillDisappear, which uses the same observer and name. Adding
    // it without that removal would leave one more registration after each return to the screen.
    foundation::NotificationCenter::defaultCenter().addObserver(this, kWeiXinRespond, [weak](const foundation::Notification& n) {
        if (auto self = weak.lock()) self->weiXinLoginRespond(n);
    });
}

// A reply posted while the screen is hidden is not received. weiXinState_ is left alone, so a
// reply that arrives after the screen is shown again can still match.
void LoginViewController::viewWillDisappear(bool animated) {
    foundation::NotificationCenter::defaultCenter().removeObserver(this, kWeiXinRespond);
    MyNavigationViewController::viewWillDisappear(animated);
}

// Draws the two ticks from the members and stores nothing, so whoever changes a flag has to call
// this afterwards.
void LoginViewController::showChecks() {
    rememberUserName_->setImage(ui::Image::named(isRememberUserName_ ? "selected.png" : "unselected.png"));
    autoLogin_->setImage(ui::Image::named(isAutoLogin_ ? "selected.png" : "unselected.png"));
}

// Row 0 is the name and row 1 the password; cellForRow, textFieldForRow and the field tags rely on
// this order.
int LoginViewController::numberOfRows(ui::TableView&, int) { return 2; }

// A dequeued cell may have served the other row, so the icon, placeholder, return key, secure
// entry and text are set in both branches. Leaving secure entry out of the name branch could show
// the name as dots.
std::shared_ptr<ui::TableViewCell> LoginViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<LoginCell>(t.dequeueReusableCell(LoginCell::kIdentifier));
    if (!cell) cell = LoginCell::create();
    auto field = cell->myTextField();
    field->setDelegate(selfAs<LoginViewController>());
    // Row 0 gives 100, which is kNameFieldTag, and row 1 gives 101, which is kPasswordFieldTag.
    // didEndEditing and shouldReturn tell the two fields apart by these tags alone.
    field->setTag(kNameFieldTag + ip.row);
    removeHairlines(*cell);
    if (ip.row == 0) {
        cell->rowIcon()->setImage(ui::Image::named("uid.png"));
        field->setPlaceholder(localized("trip_custCenter_login_01002", "手机号/电子邮箱"));
        field->setKeyboardType(ui::KeyboardType::ASCIICapable);
        field->setReturnKeyType(ui::ReturnKeyType::Next);
        field->setSecureTextEntry(false);
        field->setText(userName_);
        // The first row also gets a line at its top, so two rows show three lines: above, between
        // and below.
        addHairline(*cell, 0);
    } else {
        cell->rowIcon()->setImage(ui::Image::named("pwd.png"));
        field->setPlaceholder(localized("trip_custCenter_login_01003", "登录密码"));
        field->setReturnKeyType(ui::ReturnKeyType::Go);
        field->setSecureTextEntry(true);
        field->setText(pwd_);
    }
    addHairline(*cell, 43);
    return cell;
}

// Returns null before the views are built, and also when the table has no LoginCell to give for
// that row, so callers must test the result.
std::shared_ptr<ui::TextField> LoginViewController::textFieldForRow(int row) {
    if (!myTableView_) return nullptr;
    auto cell = std::dynamic_pointer_cast<LoginCell>(myTableView_->cellForRow({0, row}));
    return cell ? cell->myTextField() : nullptr;
}

bool LoginViewController::shouldBeginEditing(ui::TextField&) { return true; }

// This is where typed text enters the form. Until an edit ends, userName_ and pwd_ still hold the
// older values, so code that reads them has to end editing first.
void LoginViewController::didEndEditing(ui::TextField& field) {
    if (field.tag() == kNameFieldTag) userName_ = field.text();
    else if (field.tag() == kPasswordFieldTag) pwd_ = field.text();
}

// Return in the name field moves on to the password; in the password field it submits the form
// just as the login button does.
bool LoginViewController::shouldReturn(ui::TextField& field) {
    if (field.tag() == kNameFieldTag) {
        if (auto password = textFieldForRow(1)) password->becomeFirstResponder();
    } else if (field.tag() == kPasswordFieldTag) {
        // Must precede loginBtnClick, so that the password just typed has reached pwd_.
        hiddenKeyboard(nullptr);
        loginBtnClick();
    }
    return true;
}

void LoginViewController::hiddenKeyboard(ui::View*) {
    // Asking for the view of a screen that has not loaded would load it just to close a keyboard,
    // hence the test.
    if (isViewLoaded()) view()->endEditing(true);
}

// The choice changes in memory and on the button; login() is what hands it to storage. A tick
// changed without a login attempt is lost at the next viewWillAppear. The same holds for
// autoLoginClick.
void LoginViewController::rememberUserNameClick() {
    isRememberUserName_ = !isRememberUserName_;
    showChecks();
}

void LoginViewController::autoLoginClick() {
    isAutoLogin_ = !isAutoLogin_;
    showChecks();
}

// Checks the name before the password, so with both empty only the name is asked for. Both checks
// return before anything is locked, which leaves the form usable after the alert.
void LoginViewController::loginBtnClick() {
    if (StringUtil::isEmpty(userName_)) {
        Notify::showAlertDialog({}, localized("trip_custCenter_login_01004", "请输入您的用户名"));
        return;
    }
    if (StringUtil::isEmpty(pwd_)) {
        Notify::showAlertDialog({}, localized("trip_custCenter_login_01011", "请输入您的登录密码"));
        return;
    }
    ProgressIndicator::showDialWithView(view());
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(false);
    // Stops a second tap from sending a second request. The button is enabled again by
    // loginFailed, by toForgetPwdViewController, and by loginSucceeded if the user is still not
    // signed in.
    loginBtn_->setEnabled(false);
    login();
}

void LoginViewController::login() {
    // The name and the two choices are stored before the host answers, so they are kept even when
    // the login fails; the password is not part of this call. The result travels into the success
    // handler.
    const bool stored = RememberedLogin::storeAttempt(userName_, isRememberUserName_, isAutoLogin_);
    loginArgument_.setLoginId(userName_);
    loginArgument_.setLoginPwd(pwd_);
    loginArgument_.setBindStr("0");
    ProgressIndicator::showDialWithView(view());
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(false);
    isLoading_ = true;

    std::weak_ptr<LoginViewController> weak = selfAs<LoginViewController>();
    // Copies are taken because the fields and ticks can change while the request runs. What is
    // stored on success is then the password that was sent, with the choice made at that moment.
    const std::string password = pwd_;
    const bool autoLogin = isAutoLogin_;
    LoginDataCenter::loginData_Engine(
        loginArgument_,
        [weak, password, autoLogin, stored](const nlohmann::json&) {
            // The host accepted this password: only now may it be kept for automatic login.
            const bool kept = RememberedLogin::storeAcceptedPassword(password, autoLogin);
            // Storing above does not depend on the screen, so it happens even if the screen is
            // gone. With stored true and kept false the argument is false, and the traveller is
            // told that the choices were not kept.
            if (auto self = weak.lock()) self->loginSucceeded(stored && kept);
        },
        [weak](const std::string& message) {
            if (auto self = weak.lock()) self->loginFailed(message);
        });
}

void LoginViewController::loginSucceeded(bool choicesKept) {
    ProgressIndicator::hideDialWithView(view());
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(true);
    isLoading_ = false;
    isLoginSuccess_ = true;
    auto user = User::sharedInstance();
    // Clears the mark that an outside login sets, so a password login after one is not taken for
    // an outside account.
    user->setIsSinaLogin(false);
    // Anything other than "Y" is stored as an empty string: "N" and an unset value both become "".
    user->setIsHeadLogoClick(isHeadLogoClick_ == "Y" ? "Y" : "");
    // Only queues the hand-over, so the rest of this method, including the alert about choices,
    // runs before the delegate is called or the stack is popped.
    handOver();
    // When the user is signed in the button stays disabled, so the form cannot be sent again while
    // the hand-over waits in the queue.
    if (!user->isLoggedIn()) loginBtn_->setEnabled(true);
    // Signed in for this run; what the next start and this screen remember is not what was chosen.
    if (!choicesKept) accountchecks::tellNotStored();
    sdk::Analytics::event("cellPhoneLogin", {{"Key", "Value"}});
}

// As a password login ends: the gate's delegate gets the object while this screen is on top,
// or the stack pops to the root.
void LoginViewController::handOver() {
    std::weak_ptr<LoginViewController> weak = selfAs<LoginViewController>();
    auto delegate = loginViewCallbackDelegate();
    if (delegate && delegate->respondsToCallbackLoginInSuccess()) {
        std::weak_ptr<LoginViewCallbackDelegate> weakDelegate = delegate;
        // The check above belongs to now, the call to a later turn of the main queue, so
        // everything is tested again there. If the screen or delegate has gone, or another screen
        // is on top, nothing happens; there is no fallback to the root at that point.
        foundation::Dispatch::mainAsync([weak, weakDelegate] {
            auto self = weak.lock();
            auto d = weakDelegate.lock();
            if (self && d && self->isOnTop()) d->callbackLoginInSuccess(self->object_);
        });
    } else {
        foundation::Dispatch::mainAsync([weak] {
            auto self = weak.lock();
            if (self && self->isOnTop()) self->navigationController()->popToRoot(true);
        });
    }
}

// The form is unlocked whatever the message says. The alert needs a message and a view that is in
// a window, so a failure arriving after the traveller has moved on stays silent.
void LoginViewController::loginFailed(const std::string& message) {
    ProgressIndicator::hideDialWithView(view());
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(true);
    isLoading_ = false;
    if (isViewLoaded() && view()->window() && !message.empty()) Notify::showAlertDialog({}, message);
    loginBtn_->setEnabled(true);
}

void LoginViewController::registerBtnClick() {
    // While a password login is in flight its success would move the navigation stack, so
    // registration does not open until isLoading_ is false again.
    if (User::sharedInstance()->isLoggedIn() || isLoading_) return;
    auto nav = navigationController();
    if (!nav) return;
    if (isZhHans()) {
        nav->push(std::make_shared<RegisterViewController>(), true);
        return;
    }
    // In other languages this registration screen is given the login screen as its controller,
    // which the simplified Chinese one above is not.
    auto tw = std::make_shared<TWRegisterViewController>();
    tw->setFlag(false);
    tw->setController(selfAs<LoginViewController>());
    pushIfOnTop(tw);
}

void LoginViewController::toForgetPwdViewController() {
    // Cancelling comes before the unlocking below; the login path was registered for this in
    // viewDidLoad. In the other order a request could still be running behind a form that is ready
    // to send another.
    cancalHttp();
    ProgressIndicator::hideDialWithView(view());
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(true);
    // A cancelled login calls no handler: without this the form would stay locked on return.
    isLoading_ = false;
    loginBtn_->setEnabled(true);
    auto forget = std::make_shared<ForgetPwdViewController>();
    forget->setTitle(forgetPwdTitle());
    if (auto nav = navigationController()) nav->push(forget, true);
}

void LoginViewController::backPrePage(ui::View* sender) {
    // Ignores a back tap once another screen covers this one; otherwise the tap would act on a
    // stack whose top is no longer the login screen.
    if (!isOnTop()) return;
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(true);
    MyNavigationViewController::backPrePage(sender);
}

// ---- outside accounts ------------------------------------------------------------------------

void LoginViewController::weixinLogin() { sendAuthRequest(); }

void LoginViewController::sendAuthRequest() {
    // Set before the request goes out, so the reply always finds it. A second tap replaces the
    // state, and a late reply to the first request is then dropped by weiXinLoginRespond.
    weiXinState_ = randomState();
    sdk::WeChat::sendAuthReq({"snsapi_userinfo", weiXinState_});
}

void LoginViewController::weiXinLoginRespond(const foundation::Notification& n) {
    const auto& info = n.userInfo;
    const std::string state = foundation::values::stringValue(foundation::values::field(info, "state"));
    // Only the reply to the request in flight, once.
    if (weiXinState_.empty() || state != weiXinState_) return;
    // Cleared before the result is handled, so the same reply posted twice fails the check above
    // the second time.
    weiXinState_.clear();
    const auto& code = foundation::values::field(info, "errCode");
    // A missing or non-integer code, such as the text "0", becomes -1. That matches none of the
    // branches below, so it is never taken for consent.
    const int errCode = code.is_number_integer() ? code.get<int>() : -1;
    if (errCode == 0) userAgreeWeiXinLogin(foundation::values::stringValue(foundation::values::field(info, "code")));
    else if (errCode == -2) userCanceledWeiXinLogin();
    else if (errCode == -4) userDisagreeWeiXinLogin();
}

// Three requests run in a chain: the code buys a token and openid, those fetch the account, and
// its openid and nickname sign in with the host. The indicator shown here stays up across all
// three and is hidden by outsideLoginSucceeded or outsideLoginFailed.
void LoginViewController::userAgreeWeiXinLogin(const std::string& code) {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<LoginViewController> weak = selfAs<LoginViewController>();
    // Shared by the three requests, so a failure at any step ends the chain in the same alert.
    auto fail = [weak](const std::string& message) {
        if (auto self = weak.lock()) self->outsideLoginFailed(message);
    };
    LoginDataCenter::shareLoginForWeiXinToGetToken(
        DeploymentConfig::text("weChatAppId"), DeploymentConfig::text("weChatAppSecret"), code, "authorization_code",
        [weak, fail](const nlohmann::json& token) {
            LoginDataCenter::shareLoginForWeiXinGetUserInfo(
                foundation::values::stringValue(foundation::values::field(token, "access_token")),
                foundation::values::stringValue(foundation::values::field(token, "openid")),
                [weak, fail](const nlohmann::json& account) {
                    LoginDataCenter::shareLoginForWeiXin(
                        foundation::values::stringValue(foundation::values::field(account, "openid")),
                        foundation::values::stringValue(foundation::values::field(account, "nickname")),
                        [weak](const nlohmann::json&) {
                            if (auto self = weak.lock()) self->outsideLoginSucceeded("WeiXinLogin");
                        },
                        fail);
                },
                fail);
        },
        fail);
}

// Starts a path that continues in callbacks: tencentDidLogin asks for the user info, and
// getUserInfoResponse signs in with the host.
void LoginViewController::QQLogin() {
    if (!sdk::QQ::isQQInstalled()) return;
    sdk::QQ::authorize(qqPermissions(), false);
}

void LoginViewController::tencentDidLogin() {
    // The callback alone does not count as success; without an access token there is nothing to
    // fetch the user with, so it is reported as a failed login.
    if (!sdk::QQ::accessToken().empty()) {
        sdk::QQ::getUserInfo();
        return;
    }
    Notify::showAlertDialog({}, outsideLoginFailedText());
}

void LoginViewController::tencentDidNotLogin(bool cancelled) {
    // Backing out is the traveller's own choice and gets no alert.
    if (!cancelled) Notify::showAlertDialog({}, outsideLoginFailedText());
}

void LoginViewController::tencentDidNotNetWork() { Notify::showAlertDialog({}, RequestResult::connectFailedOrderText()); }

void LoginViewController::getUserInfoResponse(const std::optional<nlohmann::json>& body) {
    // Returns before the indicator is shown, so an absent body leaves nothing on screen to hide.
    if (!body) return;
    const std::string nickname = foundation::values::stringValue(foundation::values::field(*body, "nickname"));
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<LoginViewController> weak = selfAs<LoginViewController>();
    LoginDataCenter::shareLoginForQQ(
        sdk::QQ::openId(), nickname,
        [weak](const nlohmann::json&) {
            if (auto self = weak.lock()) self->outsideLoginSucceeded("QQLogin");
        },
        [weak](const std::string& message) {
            if (auto self = weak.lock()) self->outsideLoginFailed(message);
        });
}

// Common end of the WeChat and QQ logins; the argument serves only as the name of the analytics
// event. isLoginSuccess_ is not set here, so it speaks of password logins alone.
void LoginViewController::outsideLoginSucceeded(const std::string& event) {
    ProgressIndicator::hideDialWithView(view());
    auto user = User::sharedInstance();
    // Despite its name, the flag is set here for WeChat and QQ as well, so it cannot be read as
    // meaning Weibo.
    user->setIsSinaLogin(true);
    user->setIsHeadLogoClick(isHeadLogoClick_ == "Y" ? "Y" : "");
    handOver();
    sdk::Analytics::event(event, {{"Key", "Value"}});
}

// Outside logins do not disable the form's buttons, so hiding the indicator is enough to make the
// screen usable again.
void LoginViewController::outsideLoginFailed(const std::string& message) {
    ProgressIndicator::hideDialWithView(view());
    Notify::showAlertDialog({}, loginTip(), message);
}

bool LoginViewController::isConnectionAvailable() const {
    return net::Reachability::forHost(DeploymentConfig::text("reachabilityHost")).isReachable();
}

void LoginViewController::sinaLoginBtnClick() {
    sdk::Analytics::beginEvent("sinaLoginTime");
    // The authorisation is a web page, so the connection is tested before that page is pushed.
    if (!isConnectionAvailable()) {
        Notify::showAlertDialog({}, RequestResult::networkMessage());
        return;
    }
    // Set before the page opens because the Weibo login returns through
    // sinaLoginInSuccessCallBack, which does not touch this value.
    User::sharedInstance()->setIsHeadLogoClick(isHeadLogoClick_ == "Y" ? "Y" : "");
    auto page = std::make_shared<SinaWeiboWebViewController>();
    page->setUrlString(SinaWeiboEngine::authorizeURL());
    page->setObject(object_);
    page->setSinaloginViewCallbackDelegate(
        std::static_pointer_cast<sinaLoginViewCallbackDelegate>(selfAs<LoginViewController>()));
    pushIfOnTop(page);
}

// Called by the Weibo page after its login. The argument is ignored, as this screen still has its
// own object_. Without a delegate that takes the callback, the stack pops to the root at once,
// provided this screen is on top.
void LoginViewController::sinaLoginInSuccessCallBack(const std::any&) {
    auto delegate = loginViewCallbackDelegate();
    if (!delegate || !delegate->respondsToCallbackLoginInSuccess()) {
        if (isOnTop()) navigationController()->popToRoot(true);
        return;
    }
    ProgressIndicator::showDialWithView(view());
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(false);
    // The delegate is called a tenth of a second later, and only if this screen still exists by
    // then. The indicator and the disabled button bridge the gap until callbackLogin undoes both.
    foundation::Dispatch::after(0.1, ifAlive(selfAs<LoginViewController>(), [](LoginViewController& s) { s.callbackLogin(); }));
    sdk::Analytics::event("sinaShareLogin", {{"Key", "Value"}});
    sdk::Analytics::endEvent("sinaLoginTime");
}

void LoginViewController::callbackLogin() {
    // Looked up again because it is held weakly and may have gone during the delay. In that case
    // nothing is opened, but the indicator and the button are still restored.
    auto delegate = loginViewCallbackDelegate();
    if (delegate) delegate->callbackLoginInSuccess(object_);
    // The screen the delegate opened does not know of this indicator.
    ProgressIndicator::hideDialWithView(view());
    if (forgetPwdBtn_) forgetPwdBtn_->setEnabled(true);
}
