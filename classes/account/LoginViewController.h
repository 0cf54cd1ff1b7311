#pragma once
// The password-login screen and the login gate's target: a screen that needs a signed-in
// traveller pushes it with itself as the callback delegate and the screen to open as `object`,
// and after a successful login gets the object back on the main thread (or, with no callback,
// the stack pops to the root). The screen keeps the remember-name and auto-login choices.
// In simplified Chinese it also signs in with a WeChat, QQ or Weibo account, handed over the
// same way; a WeChat reply counts only with the state of the request this screen sent.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/account/SinaWeiboWebViewController.h"
#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/account/login/LoginArgument.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/QQ.h"
#include "platform/ui/TableView.h"

class LoginDataCenter;
namespace ui {
class Label;
}

class LoginViewController : public MyNavigationViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public sdk::QQLoginDelegate,
                            public sinaLoginViewCallbackDelegate {
public:
    static constexpr int kNameFieldTag = 100;
    static constexpr int kPasswordFieldTag = 101;

    explicit LoginViewController(std::string nibName = "LoginViewController");
    std::string className() const override { return "LoginViewController"; }

    // The screen to call back after a successful login; held weakly.
    void setLoginViewCallbackDelegate(std::weak_ptr<LoginViewCallbackDelegate> d) { loginViewCallbackDelegate_ = std::move(d); }
    std::shared_ptr<LoginViewCallbackDelegate> loginViewCallbackDelegate() const { return loginViewCallbackDelegate_.lock(); }
    // Handed back unchanged to the callback: usually the screen to open next.
    void setObject(std::any o) { object_ = std::move(o); }
    const std::any& object() const { return object_; }
    // "Y" when the login was started from the user centre's head button.
    void setIsHeadLogoClick(std::string v) { isHeadLogoClick_ = std::move(v); }
    const std::string& isHeadLogoClick() const { return isHeadLogoClick_; }
    // Kept for the results screens that set it; nothing reads it.
    void setBackController(std::shared_ptr<ui::ViewController> c) { backController_ = std::move(c); }
    std::shared_ptr<ui::ViewController> backController() const { return backController_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void loginBtnClick();
    void rememberUserNameClick();
    void autoLoginClick();
    void registerBtnClick();
    void toForgetPwdViewController();
    void backPrePage(ui::View* sender) override;
    // Back from the screen opened after a login skips the login screen.
    std::size_t screensSkippedWhenBackingOut() const override { return 1; }
    void hiddenKeyboard(ui::View* sender) override;

    // Outside accounts.
    void weixinLogin();
    void sendAuthRequest();
    void weiXinLoginRespond(const foundation::Notification& n);
    void userAgreeWeiXinLogin(const std::string& code);
    void userDisagreeWeiXinLogin() {}
    void userCanceledWeiXinLogin() {}
    void QQLogin();
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;
    void getUserInfoResponse(const std::optional<nlohmann::json>& body) override;
    void sinaLoginBtnClick();
    void sinaLoginInSuccessCallBack(const std::any& object) override;
    bool respondsToSinaLoginInSuccessCallBack() const override { return true; }
    void callbackLogin();
    bool isConnectionAvailable() const;
    // The state of the WeChat authorisation in flight ("" when none).
    const std::string& weiXinState() const { return weiXinState_; }
    // The permissions asked of QQ.
    static const std::vector<std::string>& qqPermissions();

    // User-defaults flags, stored at once; false when the file could not be written.
    static bool writeData(bool flag, const std::string& key);
    static bool readDataWithKey(const std::string& key);

    // Form state.
    const std::string& userName() const { return userName_; }
    const std::string& pwd() const { return pwd_; }
    bool isRememberUserName() const { return isRememberUserName_; }
    bool isAutoLogin() const { return isAutoLogin_; }
    bool isLoading() const { return isLoading_; }
    bool isLoginSuccess() const { return isLoginSuccess_; }

    // Outlets.
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::Button> rememberUserName() const { return rememberUserName_; }
    std::shared_ptr<ui::Button> autoLogin() const { return autoLogin_; }
    std::shared_ptr<ui::Button> loginBtn() const { return loginBtn_; }
    std::shared_ptr<ui::Button> registerBtn() const { return registerBtn_; }
    std::shared_ptr<ui::Button> forgetPwdBtn() const { return forgetPwdBtn_; }
    std::shared_ptr<ui::Button> sinaLoginBtn() const { return sinaLoginBtn_; }
    std::shared_ptr<ui::Button> weixinLoginBtn() const { return weixinLoginBtn_; }
    std::shared_ptr<ui::Button> QQLoginBtn() const { return QQLoginBtn_; }
    std::shared_ptr<ui::Label> shareLabel() const { return shareLabel_; }
    std::shared_ptr<ui::TextField> textFieldForRow(int row);

    // Table.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    void buildViews();
    void login();
    // `choicesKept`: the remembered name, the choices and a password for automatic login were
    // stored as chosen; when not, it is said.
    void loginSucceeded(bool choicesKept);
    void handOver();
    void outsideLoginSucceeded(const std::string& event);
    void outsideLoginFailed(const std::string& message);
    void loginFailed(const std::string& message);
    void showChecks();

    std::weak_ptr<LoginViewCallbackDelegate> loginViewCallbackDelegate_;
    std::any object_;
    std::string isHeadLogoClick_;
    std::shared_ptr<ui::ViewController> backController_;

    std::string userName_;
    std::string pwd_;
    bool isRememberUserName_ = false;
    bool isAutoLogin_ = false;
    bool isLoading_ = false;
    bool isLoginSuccess_ = false;
    LoginArgument loginArgument_;
    std::string weiXinState_;
    std::shared_ptr<LoginDataCenter> loginDataCenter_;

    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Button> rememberUserName_, autoLogin_, loginBtn_, registerBtn_, forgetPwdBtn_;
    std::shared_ptr<ui::Button> sinaLoginBtn_, weixinLoginBtn_, QQLoginBtn_;
    std::shared_ptr<ui::Label> shareLabel_;
};
