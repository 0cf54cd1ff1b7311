/*
 * Runs the forgotten-password form from typed text to the reset's answer. viewDidLoad builds four
 * rows whose field tags, 0 to 3, tie together fields_, the argument slots and the Return order.
 * The send button asks for an SMS code and starts the countdown; the confirm button checks the
 * fields, then copies the texts to a background thread that sends the reset. The reply handlers
 * hold the screen weakly, since an answer may come after it has gone; the remembered login is
 * brought up to date even then.
 */
#include "classes/account/password/ForgetPwdViewController.h"

#include <atomic>
#include <cmath>

#include "classes/account/AccountChecks.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/ForgetPwdCell.h"
#include "classes/account/password/ForgetPwdDataCenter.h"
#include "classes/account/password/PasswordService.h"
#include "classes/account/password/SmsCountdown.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// Zero until a code has been sent. It lives outside the screen, so closing the form does not reset
// it.
std::atomic<std::int64_t> gForgetSendTime{0};

std::string forgetTip() { return localized("trip_custCenter_password_01000", "提示"); }
std::string forgetSendTitle() { return localized("trip_custCenter_password_01020", "发送验证短信"); }
} // namespace

// Covers leaving by a way other than backPrePage. The timer is null when viewDidLoad never ran.
ForgetPwdViewController::~ForgetPwdViewController() {
    if (timer_) timer_->stop();
}

std::int64_t ForgetPwdViewController::sendTime() { return gForgetSendTime.load(); }

void ForgetPwdViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(ui::Color::rgb(246, 246, 249));
    // Four rows of 44 points fill the height of 176 exactly, so the table can do without
    // scrolling.
    myTableview_ = std::make_shared<ui::TableView>(ui::Rect(0, 20, 320, 176));
    myTableview_->setBackgroundColor(ui::Color::white());
    pwdNote_ = std::make_shared<ui::Label>(ui::Rect(15, 200, 290, 40));
    pwdNote_->setNumberOfLines(2);
    pwdNote_->setFont(ui::Font::system(13));
    confirmBtn_ = std::make_shared<ui::Button>(ui::Rect(15, 250, 290, 44));
    confirmBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    confirmBtn_->setTitleColor(ui::Color::white());
    confirmBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<ForgetPwdViewController>(),
                                                      [](ForgetPwdViewController& s) { s.confirmBtnClick(); }));
    root->addSubview(myTableview_);
    root->addSubview(pwdNote_);
    root->addSubview(confirmBtn_);
}

// The row must be 0 to 3, since it indexes the table unchecked. It also becomes the field's tag,
// which didEndEditing and shouldReturn use to find the slot and the next field, so reordering rows
// means reordering those too.
std::shared_ptr<ForgetPwdCell> ForgetPwdViewController::makeRow(int row) {
    static const struct {
        const char* key;
        const char* text;
        const char* placeholderKey;
        const char* placeholder;
        ui::Rect frame;
    } rows[] = {{"trip_custCenter_password_01015", "手机号码", "trip_custCenter_password_01016", "请输入您的手机号",
                 ui::Rect(110, 4, 210, 41)},
                {"trip_custCenter_password_01017", "验证码", "trip_custCenter_password_01014", "必填项",
                 ui::Rect(110, 4, 99, 41)},
                {"trip_custCenter_password_01012", "新密码", "trip_custCenter_password_01014", "必填项",
                 ui::Rect(110, 4, 200, 41)},
                {"trip_custCenter_password_01019", "确认密码", "trip_custCenter_password_01014", "必填项",
                 ui::Rect(110, 4, 200, 41)}};
    auto cell = ForgetPwdCell::create(rows[row].frame);
    cell->captionLabel()->setText(localized(rows[row].key, rows[row].text));
    auto f = cell->myTextField();
    f->setPlaceholder(localized(rows[row].placeholderKey, rows[row].placeholder));
    f->setTag(row);
    f->setDelegate(selfAs<ForgetPwdViewController>());
    f->setReturnKeyType(row == 3 ? ui::ReturnKeyType::Done : ui::ReturnKeyType::Next);
    if (row == 0) f->setKeyboardType(ui::KeyboardType::NumberPad);
    if (row == 1) f->setKeyboardType(ui::KeyboardType::ASCIICapable);
    f->setSecureTextEntry(row >= 2);
    if (row == 0) cell->addSeparator(ui::Rect(0, 0, 320, 1));
    // Rows 0 to 2 get a line inset by 10 (10 + 310 = 320); the last row closes the form with a
    // full-width one.
    cell->addSeparator(row == 3 ? ui::Rect(0, 43, 320, 1) : ui::Rect(10, 43, 310, 1));
    // The button shares the code's row: the field ends at 110 + 99 = 209 and the button starts at
    // 223.
    if (row == 1) {
        btnSendVerificationSMS_ = SmsCountdown::sendButton(ui::Rect(223, 10, 88, 26), forgetSendTitle());
        btnSendVerificationSMS_->addAction(ui::TouchUpInside, ifAlive(selfAs<ForgetPwdViewController>(),
                                                                      [](ForgetPwdViewController& s) { s.getLostPWD(); }));
        cell->contentView()->addSubview(btnSendVerificationSMS_);
    }
    return cell;
}

// The order matters: makeRow(1) creates the send button that the countdown takes, and the table
// gets its data source once rows_ is filled, because cellForRow hands those cells out.
void ForgetPwdViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    forgetPwdArguments_ = ForgetPwdArguments();
    buildViews();
    for (int row = 0; row < 4; ++row) {
        rows_[row] = makeRow(row);
        fields_[row] = rows_[row]->myTextField();
    }
    timer_ = std::make_shared<SmsCountdown>(btnSendVerificationSMS_, forgetSendTitle());
    auto self = selfAs<ForgetPwdViewController>();
    myTableview_->setDataSource(self);
    myTableview_->setDelegate(self);
    myTableview_->setScrollEnabled(false);
    myTableview_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // A remembered phone login name fills the phone; an e-mail one does not.
    if (InternationalUtil::userLanguage() == "zh-Hans") {
        const std::string name = StringUtil::trim(RememberedLogin::userName());
        if (StringUtil::charIsAllNum(name) && accountchecks::isPhoneLength(name)) {
            fields_[0]->setText(name);
            // The arguments are otherwise filled as editing ends, so without this copy a prefilled
            // phone the traveller never touches would be missing from the reset.
            forgetPwdArguments_.txtPhone = name;
        }
    }
    confirmBtn_->layer().setCornerRadius(3);
    confirmBtn_->setExclusiveTouch(true);
    confirmBtn_->setTitle(localized("trip_custCenter_password_01035", "确 定"));
    pwdNote_->setText(accountchecks::passwordRuleText());
    pwdNote_->setTextColor(ui::Color::white(0.4));
    // Leaving the screen cancels a reset in flight.
    addCancalHttpArrWithURLString(ForgetPwdEngine::kResetPath, std::nullopt);
}

int ForgetPwdViewController::numberOfRows(ui::TableView&, int) { return 4; }

// The cells are kept in rows_ and not recycled, so the typed text stays with its row.
std::shared_ptr<ui::TableViewCell> ForgetPwdViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    return rows_[ip.row];
}

void ForgetPwdViewController::refInputUIArray() {
    auto& inputs = inputUIArray();
    inputs.assign(std::begin(fields_), std::end(fields_));
}

// The input list is refreshed before the base class handles the event. The base's answer is
// dropped, so editing is always allowed.
bool ForgetPwdViewController::shouldBeginEditing(ui::TextField& field) {
    refInputUIArray();
    MyNavigationViewController::shouldBeginEditing(field);
    return true;
}

// The slots stand in row order: tag 2, for example, writes txtNewPassword. A tag outside 0 to 3 is
// ignored.
void ForgetPwdViewController::didEndEditing(ui::TextField& field) {
    std::string* slots[] = {&forgetPwdArguments_.txtPhone, &forgetPwdArguments_.txtVerifyCode,
                            &forgetPwdArguments_.txtNewPassword, &forgetPwdArguments_.txtAffirmPwd};
    if (field.tag() >= 0 && field.tag() < 4) *slots[field.tag()] = field.text();
}

// Return in field 0 moves to field 1, and so on; field 3 has no successor, so it closes the
// keyboard instead of reading past the array.
bool ForgetPwdViewController::shouldReturn(ui::TextField& field) {
    if (field.tag() < 3) fields_[field.tag() + 1]->becomeFirstResponder();
    else hideKeyboard();
    return true;
}

void ForgetPwdViewController::hideKeyboard() {
    if (isViewLoaded()) view()->endEditing(true);
    if (keyBoardDownBtn()) keyBoardDownBtn()->setHidden(true);
}

// An empty phone gives an alert, a wrong length gives an alert and clears the field, and a fitting
// length sends the request.
void ForgetPwdViewController::getLostPWD() {
    hideKeyboard();
    const std::string phone = fields_[0]->text();
    if (StringUtil::isEmpty(phone)) {
        Notify::showAlertDialog({}, forgetTip(), localized("trip_custCenter_password_01021", "请输入手机号码!"));
    } else if (accountchecks::isPhoneLength(phone)) {
        ProgressIndicator::showDialWithView(view());
        sendFindPwd();
        // Leaves before the last line, which would enable the button that sendFindPwd has just
        // disabled.
        return;
    } else {
        Notify::showAlertDialog({}, forgetTip(), localized("trip_custCenter_password_01034", "手机号长度只能是11位或12位!"));
        fields_[0]->setText("");
    }
    btnSendVerificationSMS_->setEnabled(true);
}

void ForgetPwdViewController::sendFindPwd() {
    hideKeyboard();
    // Blocks a second request while this one is pending. The failure handler enables the button
    // again for a retry; success leaves it to the countdown.
    btnSendVerificationSMS_->setEnabled(false);
    std::weak_ptr<ForgetPwdViewController> weak = selfAs<ForgetPwdViewController>();
    PasswordService::sendSmsCodeForForget(
        fields_[0]->text(),
        [weak](const nlohmann::json&) {
            auto self = weak.lock();
            if (!self) return;
            Notify::showAlertDialog({}, forgetTip(),
                                    localized("trip_custCenter_password_01030",
                                              "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取"));
            // The fraction is dropped, so 1000.7 is stored as 1000, and the countdown starts from
            // that same stored value.
            gForgetSendTime = static_cast<std::int64_t>(std::floor(SmsCountdown::now()));
            self->timer_->start(static_cast<double>(gForgetSendTime.load()));
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            self->btnSendVerificationSMS_->setEnabled(true);
            Notify::showAlertDialog({}, message);
        });
    ProgressIndicator::hideDialWithView(view());
}

// All four fields are tested for emptiness before any format is looked at: with phone "123" and no
// code, the alert is about the code. The comparison comes last, so it sees two passwords that each
// have a permitted length.
bool ForgetPwdViewController::vefiryTxtFieldValue() {
    using accountchecks::refuse;
    const std::string phone = fields_[0]->text(), code = fields_[1]->text();
    const std::string fresh = fields_[2]->text(), again = fields_[3]->text();
    if (StringUtil::isEmpty(phone)) {
        refuse(forgetTip(), localized("trip_custCenter_password_01021", "请输入手机号码!"), fields_[0]);
    } else if (StringUtil::isEmpty(code)) {
        refuse(forgetTip(), localized("trip_custCenter_password_01022", "请输入验证码!"), fields_[1]);
    } else if (StringUtil::isEmpty(fresh)) {
        refuse(localized("tripcustCenter_password_01000", "提示"),
               localized("trip_custCenter_password_01023", "新密码不能为空"), fields_[2]);
    } else if (StringUtil::isEmpty(again)) {
        refuse(forgetTip(), localized("trip_custCenter_register_01016", "请输入确认密码"), fields_[3]);
    } else if (!accountchecks::isPhoneLength(StringUtil::trim(phone))) {
        refuse(forgetTip(), localized("trip_custCenter_password_01034", "手机号长度只能是11位或12位!"), fields_[0]);
    } else if (!accountchecks::isPasswordLength(fresh)) {
        refuse(forgetTip(), localized("trip_custCenter_password_01025", "新密码格式错误"), fields_[2]);
    } else if (accountchecks::hasWhitespace(fresh)) {
        // The host would keep the password without its whitespace, the login sends it with.
        refuse(forgetTip(), accountchecks::passwordRuleText(), fields_[2]);
    } else if (!accountchecks::isPasswordLength(again)) {
        refuse(forgetTip(), localized("trip_custCenter_password_01026", "确认密码格式错误"), fields_[3]);
    } else if (fresh != again) {
        // No field is named here, since either of the two passwords may be the mistyped one.
        refuse(forgetTip(), localized("trip_custCenter_password_01004", "新密码与确认密码不一致,请重新输入"));
    } else {
        return true;
    }
    return false;
}

void ForgetPwdViewController::confirmBtnClick() {
    // Ending the editing lets didEndEditing store the text of the field still in use; this must
    // happen before forgetPwdArguments_ is copied below.
    hideKeyboard();
    if (!vefiryTxtFieldValue()) return;
    ProgressIndicator::showDialWithView(view());
    const std::string code = fields_[1]->text();
    std::weak_ptr<ForgetPwdViewController> weak = selfAs<ForgetPwdViewController>();
    // The texts are captured by value, so edits made after the tap do not reach the request, and
    // the background thread does not touch the fields.
    foundation::Dispatch::globalAsync(
        [weak, arguments = forgetPwdArguments_, code] { sendSmsCodeGetLostPWD(weak, arguments, code); });
}

void ForgetPwdViewController::sendSmsCodeGetLostPWD(const std::weak_ptr<ForgetPwdViewController>& weak,
                                                    const ForgetPwdArguments& arguments, const std::string& code) {
    if (weak.expired()) return; // left before the request went out
    const auto fields = ForgetPwdEngine::resetFields(arguments, code);
    // The request fields hold only the digest, while updating the remembered login takes the
    // password as typed, so the success handler carries its own copies.
    const std::string phone = arguments.txtPhone, fresh = arguments.txtNewPassword;
    ForgetPwdDataCenter::getLostPwd(
        fields,
        [weak, phone, fresh](const nlohmann::json&) {
            ProgressIndicator::hideDialWithView(nullptr);
            // Done before the screen is looked up: the host has already changed the password, so a
            // kept login must follow even when the traveller has left.
            const bool kept = RememberedLogin::passwordChanged(phone, fresh);
            auto self = weak.lock();
            if (self && self->isOnTop())
                accountchecks::showTaggedAlert(forgetTip(), localized("trip_custCenter_password_01028", "密码修改成功"),
                                               self, localized("trip_custCenter_password_01029", "确认"), kSuccessAlertTag);
            // After the reset's own answer: automatic login is off, the new password not kept.
            if (!kept) accountchecks::tellNotStored();
        },
        [weak](const std::string& message) {
            ProgressIndicator::hideDialWithView(nullptr);
            // A failure is shown only while the screen still exists.
            if (weak.lock()) Notify::showAlertDialog({}, message);
        });
}

// Other alerts may report to this delegate too; only the success alert's tag closes the screen.
void ForgetPwdViewController::clickedButtonAtIndex(ui::AlertView& alert, int) {
    if (alert.tag() != kSuccessAlertTag) return;
    if (auto nav = navigationController()) nav->pop(true);
}

// When the screen is no longer on top, a further tap is ignored and cannot start a second
// departure. The countdown stops before the base class leaves.
void ForgetPwdViewController::backPrePage(ui::View* sender) {
    if (!isOnTop()) return;
    timer_->stop();
    MyNavigationViewController::backPrePage(sender);
}
