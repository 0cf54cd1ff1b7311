/*
 * Builds the e-mail registration form in code, checks it and sends it. The button runs
 * userRegister, which asks verifyFields, copies the fields into registArguments_ and a moment
 * later has registClick hand them to RegistDataCenter. A success raises an alert tagged
 * kSuccessAlertTag, and answering it stores the login name and pops the screen. registArguments_
 * carries the form across these steps, so the later ones work from it and not from the fields. The
 * request's callbacks hold the screen weakly, since it can go away while they wait.
 */
#include "classes/account/register/TWRegisterViewController.h"

#include "classes/account/AccountChecks.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/register/RegistDataCenter.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// Alert titles under two keys: this one heads a missing name or e-mail, tip03000 the password
// refusals and the success alert. An address without "@" is refused with no title.
std::string tip01000() { return localized("trip_custCenter_register_01000", "提示"); }
std::string tip03000() { return localized("trip_custCenter_register_03000", "提示"); }
bool twHoldsAt(const std::string& text) { return text.find('@') != std::string::npos; }
} // namespace

// Lays the form out at fixed places for a view 320 wide: rows from 15 to 191, the password note
// from 196, the button from 240 to 284. The texts are left to viewDidLoad.
void TWRegisterViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(ui::Color::rgb(244, 244, 247));
    // Two transparent buttons over the empty areas close the keyboard.
    for (ui::Rect r : {ui::Rect(0, 0, 320, 15), ui::Rect(0, 300, 320, 268)}) {
        auto tapOut = std::make_shared<ui::Button>(r);
        tapOut->addAction(ui::TouchUpInside, ifAlive(selfAs<TWRegisterViewController>(),
                                                     [](TWRegisterViewController& s) { s.backgroundTap(); }));
        root->addSubview(tapOut);
    }
    bgview_ = std::make_shared<ui::View>(ui::Rect(0, 15, 320, 176));
    bgview_->setBackgroundColor(ui::Color::white());
    bgview_->layer().setBorderWidth(1);
    bgview_->layer().setBorderColor(TableViewSeparatorColorView::separatorColor());
    root->addSubview(bgview_);
    // Makes one 44-high row and hands label and field back through the references, which sets the
    // members named in the four calls below. Row 3 starts at 132 and its separator lies at 175,
    // the last point of the 176-high box.
    auto row = [&](int i, std::shared_ptr<ui::Label>& label, std::shared_ptr<ui::TextField>& field) {
        label = std::make_shared<ui::Label>(ui::Rect(15, 44.0 * i, 90, 43));
        label->setFont(ui::Font::system(15));
        field = std::make_shared<ui::TextField>(ui::Rect(110, 44.0 * i + 2, 200, 40));
        field->setTextColor(ui::Color::white(0.267));
        field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        field->setDelegate(selfAs<TWRegisterViewController>());
        bgview_->addSubview(label);
        bgview_->addSubview(field);
        bgview_->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(15, 44.0 * i + 43, 305, 1)));
    };
    row(0, label2_, name_);
    row(1, label3_, email_);
    row(2, pwdLab1_, pwdText1_);
    row(3, pwdLab2_, pwdText2_);
    pwdNote_ = std::make_shared<ui::Label>(ui::Rect(15, 196, 290, 36));
    pwdNote_->setNumberOfLines(2);
    pwdNote_->setFont(ui::Font::system(13));
    pwdNote_->setTextColor(ui::Color::white(0.4));
    root->addSubview(pwdNote_);
    button1_ = std::make_shared<ui::Button>(ui::Rect(15, 240, 290, 44));
    button1_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    button1_->setTitleColor(ui::Color::white());
    button1_->addAction(ui::TouchUpInside, ifAlive(selfAs<TWRegisterViewController>(),
                                                   [](TWRegisterViewController& s) { s.userRegister(); }));
    root->addSubview(button1_);
}

void TWRegisterViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    registArguments_ = RegisterArguments();
    // Has to run before the lines below, which use the labels, fields and button it creates; until
    // then those pointers are null.
    buildViews();
    setTitle(localized("trip_custCenter_register_01001", "快速注册"));
    button1_->setTitle(localized("trip_custCenter_register_01023", "注 册"));
    button1_->titleLabel()->setFont(ui::Font::boldSystem(18));
    button1_->layer().setCornerRadius(3);
    pwdNote_->setText(accountchecks::passwordRuleText());
    label2_->setText(localized("trip_custCenter_register_01003", "姓名"));
    label3_->setText(localized("trip_custCenter_changPersonalInformation_01011", "電子郵箱"));
    pwdLab1_->setText(localized("trip_custCenter_register_01009", "密码"));
    pwdLab2_->setText(localized("trip_custCenter_register_01010", "确认密码"));
    name_->setPlaceholder(localized("trip_custCenter_register_01004", "请输入您的姓名"));
    email_->setPlaceholder(localized("trip_bespeak_controller_02007", "請輸入電子郵箱"));
    pwdText1_->setPlaceholder(localized("trip_custCenter_register_01008", "必填项"));
    pwdText2_->setPlaceholder(localized("trip_custCenter_register_01008", "必填项"));
    Keyboard::setTextField(*name_, 0);
    Keyboard::setTextField(*email_, 3);
    Keyboard::setTextField(*pwdText1_, 6);
    Keyboard::setTextField(*pwdText2_, 7);
}

bool TWRegisterViewController::shouldBeginEditing(ui::TextField& field) {
    MyNavigationViewController::shouldBeginEditing(field);
    return true;
}

// Return leads down the form, from name to e-mail to password to its repeat; on the last field it
// closes the keyboard.
bool TWRegisterViewController::shouldReturn(ui::TextField& field) {
    if (&field == name_.get()) email_->becomeFirstResponder();
    else if (&field == email_.get()) pwdText1_->becomeFirstResponder();
    else if (&field == pwdText1_.get()) pwdText2_->becomeFirstResponder();
    else field.resignFirstResponder();
    return true;
}

// Tests the address as soon as its field is left and empties it when it holds no "@". An empty
// address raises no alert here; verifyFields reports it on submission.
void TWRegisterViewController::didEndEditing(ui::TextField& field) {
    if (&field != email_.get()) return;
    const std::string text = email_->text();
    if (!text.empty() && !twHoldsAt(text)) {
        Notify::showAlertDialog({}, localized("trip_bespeak_controller_020028", "邮箱格式不正确"));
        email_->setText("");
    }
}

void TWRegisterViewController::backgroundTap() {
    for (const auto& f : {name_, email_, pwdText1_, pwdText2_}) f->resignFirstResponder();
}

void TWRegisterViewController::hideKeyboard() {
    if (isViewLoaded()) view()->endEditing(true);
}

// Runs the conditions as one chain, so at most one refusal is shown and true means that every
// condition held. The four checks for empty fields come before the checks of form: with a
// malformed address and an empty repeat, the repeat is reported first.
bool TWRegisterViewController::verifyFields() {
    using accountchecks::refuse;
    const std::string password = pwdText1_->text(), again = pwdText2_->text();
    if (StringUtil::isEmpty(name_->text())) {
        refuse(tip01000(), localized("trip_custCenter_register_01012", "请输入您的姓名"), name_);
    } else if (StringUtil::isEmpty(email_->text())) {
        refuse(tip01000(), localized("trip_bespeak_controller_02007", "请输入电子邮箱"), email_);
    } else if (StringUtil::isEmpty(password)) {
        refuse(tip03000(), localized("trip_custCenter_register_01015", "请输入您的密码"), pwdText1_);
    } else if (StringUtil::isEmpty(again)) {
        refuse(tip03000(), localized("trip_custCenter_register_01016", "请输入确认密码"), pwdText2_);
    } else if (!twHoldsAt(email_->text())) {
        // Catches an address that didEndEditing has not tested yet, for instance while its field
        // is still being edited.
        refuse(std::nullopt, localized("trip_bespeak_controller_020028", "邮箱格式不正确"), email_);
    } else if (!accountchecks::isPasswordLength(password)) {
        refuse(tip03000(), localized("trip_custCenter_password_01044", "密碼格式錯誤"), pwdText1_);
    } else if (password.find('-') != std::string::npos) {
        // The host reads the password after the text's last "-".
        refuse(tip03000(), accountchecks::passwordRuleText(), pwdText1_);
    } else if (!accountchecks::isPasswordLength(again)) {
        // The password has passed the length check by now, so a repeat that fails it also differs;
        // this message is shown rather than the one for a mismatch.
        refuse(tip03000(), localized("trip_custCenter_password_01026", "確認密碼格式錯誤"), pwdText2_);
    } else if (password != again) {
        refuse(tip03000(), localized("trip_custCenter_password_01037", "密码与确认密码不一致，请重新输入!"));
    } else {
        return true;
    }
    return false;
}

void TWRegisterViewController::userRegister() {
    if (!verifyFields()) return;
    registArguments_.txtName = name_->text();
    // This copy is also the login name stored after success, so later edits of the field do not
    // change it.
    registArguments_.txtemail = email_->text();
    // verifyFields has found the two password fields equal, so both arguments carry the same text.
    registArguments_.txtAffirmPwd = pwdText1_->text();
    registArguments_.txtPassword = pwdText2_->text();
    registArguments_.isemailreg = "1";
    ProgressIndicator::showDialWithView(view());
    foundation::Dispatch::after(0.1, ifAlive(selfAs<TWRegisterViewController>(),
                                             [](TWRegisterViewController& s) { s.registClick(); }));
}

void TWRegisterViewController::registClick() {
    hideKeyboard();
    registerResult_ = Register();
    ProgressIndicator::showDialWithView(view());
    addCancalHttpArrWithURLString(RegistEngine::kEmailRegistPath, std::nullopt);
    std::weak_ptr<TWRegisterViewController> weak = selfAs<TWRegisterViewController>();
    RegistDataCenter::regist(
        registArguments_,
        [weak](const Register& result) {
            // Comes before the check on the screen, so the indicator is taken down even when the
            // screen has gone meanwhile.
            ProgressIndicator::hideDialWithView(nullptr);
            auto self = weak.lock();
            if (!self) return;
            self->registerResult_ = result;
            // The text is copied into the closure because `result` is only a reference, which need
            // not outlive this callback. The screen is locked again inside, as it can go away
            // before the queued block runs.
            foundation::Dispatch::mainAsync([weak, text = result.couponInfo] {
                auto s = weak.lock();
                if (!s) return;
                accountchecks::showTaggedAlert(tip03000(), text, s, localized("trip_custCenter_register_03011", "确定"),
                                               kSuccessAlertTag);
            });
        },
        [weak](const std::string& message) {
            ProgressIndicator::hideDialWithView(nullptr);
            if (weak.lock()) Notify::showAlertDialog({}, message);
        });
}

// Alerts with another tag are ignored. For the success alert the keyboard is closed whatever the
// index, but the name is stored and the screen popped for button 0 alone.
void TWRegisterViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert.tag() != kSuccessAlertTag) return;
    hideKeyboard();
    if (index != 0) return;
    // The account exists either way; a name the disk did not take is said.
    if (!RememberedLogin::storeRegisteredName(registArguments_.txtemail))
        accountchecks::tellNotStored();
    // Runs even when the name could not be stored; without a navigation controller the screen
    // stays.
    if (auto nav = navigationController()) nav->pop(true);
}

void TWRegisterViewController::setIndicatorAnimating(bool animating) {
    if (animating) ProgressIndicator::showDialWithView(view());
    else ProgressIndicator::hideDialWithView(view());
}

void TWRegisterViewController::backPrePage(ui::View* sender) { MyNavigationViewController::backPrePage(sender); }
