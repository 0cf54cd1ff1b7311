/*
 * Shows the three-field form for changing the login password and carries the change through. The
 * button leads to modifyPwd(), which checks the fields and copies their texts to a background
 * task; modifyPWDSender() sends them, and its handlers come back through changed() or failed().
 * The background task and the handlers hold the screen weakly, so it can go away meanwhile; a kept
 * login password is still brought up to date then. Success closes the screen through the delegate
 * call of a tagged alert.
 */
#include "classes/account/password/ChangePwdViewController.h"

#include "classes/account/AccountChecks.h"
#include "classes/account/User.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/ChangPwdCell.h"
#include "classes/account/password/ChangePwdDataCenter.h"
#include "classes/account/password/ChangePwdEngine.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/IfAlive.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
std::string changePwdTitle() { return localized("trip_custCenter_password_01000", "提示"); }
}

void ChangePwdViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(ui::Color::rgb(246, 246, 249));
    // The height of 132 is three rows of 44; each row draws its lower line at y 43, its last
    // point.
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 20, 320, 132));
    myLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 160, 290, 40));
    myLabel_->setNumberOfLines(2);
    myLabel_->setFont(ui::Font::system(13));
    changePwdBtn_ = std::make_shared<ui::Button>(ui::Rect(15, 215, 290, 44));
    changePwdBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    changePwdBtn_->setTitleColor(ui::Color::white());
    root->addSubview(myTableView_);
    root->addSubview(myLabel_);
    root->addSubview(changePwdBtn_);
    // The screen owns the button, so an action that held the screen strongly would keep both alive
    // for good.
    changePwdBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<ChangePwdViewController>(),
                                                        [](ChangePwdViewController& s) { s.modifyPwd(); }));
}

std::shared_ptr<ChangPwdCell> ChangePwdViewController::makeRow(int row) {
    // Indexed by row, so makeRow() takes 0 to 2 only. The order must match the fields picked in
    // viewDidLoad().
    static const struct {
        const char* key;
        const char* text;
    } captions[] = {{"trip_custCenter_password_01011", "当前密码"},
                    {"trip_custCenter_password_01012", "新密码"},
                    {"trip_custCenter_password_01013", "确认新密码"}};
    auto cell = ChangPwdCell::create();
    auto caption = cell->captionLabel();
    caption->setText(localized(captions[row].key, captions[row].text));
    caption->setFont(ui::Font::system(InternationalUtil::userLanguageforHttp() == "en_US" ? 13 : 16));
    caption->setLineBreakMode(ui::LineBreakMode::TruncateMiddle);
    auto field = cell->mytxtField();
    field->setSecureTextEntry(true);
    field->setPlaceholder(localized("trip_custCenter_password_01014", "必填项"));
    field->setReturnKeyType(row == 2 ? ui::ReturnKeyType::Done : ui::ReturnKeyType::Next);
    // shouldReturn() tells the fields apart by this number.
    field->setTag(row);
    field->setDelegate(selfAs<ChangePwdViewController>());
    // Lines at the outer edges of the form span the full width; those between rows start at 15, in
    // line with the captions.
    switch (row) {
    case 0:
        cell->addSeparator(ui::Rect(0, 0, 320, 1));
        cell->addSeparator(ui::Rect(15, 43, 310, 1));
        break;
    case 1: cell->addSeparator(ui::Rect(15, 43, 310, 1)); break;
    default: cell->addSeparator(ui::Rect(0, 43, 320, 1)); break;
    }
    return cell;
}

void ChangePwdViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    buildViews();
    setTitle(localized("trip_custCenter_password_01031", "修改登录密码"));
    changePwdBtn_->layer().setCornerRadius(3);
    // The corner radius alone does not cut the background image; clipping does.
    changePwdBtn_->setClipsToBounds(true);
    changePwdBtn_->setExclusiveTouch(true);
    changePwdBtn_->setTitle(localized("trip_custCenter_password_01035", "确 定"));
    // The rows are built once and kept, so the field pointers below and the typed text last as
    // long as the screen. They must exist before the table gets its data source, which hands them
    // out as they are.
    for (int row = 0; row < 3; ++row) rows_[row] = makeRow(row);
    currentPwd_ = rows_[0]->mytxtField();
    aNewPwd_ = rows_[1]->mytxtField();
    affirmNewPwd_ = rows_[2]->mytxtField();
    auto self = selfAs<ChangePwdViewController>();
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    myTableView_->setScrollEnabled(false);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myLabel_->setText(localized("trip_custCenter_password_01032",
                                "请注意，登录密码必须为6-16位字符，可由英文字母、数字和符号组成"));
    myLabel_->setTextColor(ui::Color::white(0.4));
    // Leaving the screen cancels a change in flight.
    addCancalHttpArrWithURLString(ChangePwdEngine::kModifyPath, std::nullopt);
}

int ChangePwdViewController::numberOfRows(ui::TableView&, int) { return 3; }

std::shared_ptr<ui::TableViewCell> ChangePwdViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    return rows_[ip.row];
}

bool ChangePwdViewController::shouldBeginEditing(ui::TextField& field) {
    // The base class is told of the edit, but its answer is not used: editing may begin in each
    // field.
    MyNavigationViewController::shouldBeginEditing(field);
    return true;
}

bool ChangePwdViewController::shouldReturn(ui::TextField& field) {
    // Return walks down the form, from field 0 to 1 to 2, and on the last one closes the keyboard
    // without submitting.
    if (field.tag() == 0) aNewPwd_->becomeFirstResponder();
    else if (field.tag() == 1) affirmNewPwd_->becomeFirstResponder();
    else affirmNewPwd_->resignFirstResponder();
    return true;
}

void ChangePwdViewController::hideKeyboard() {
    // Asked first so that hiding the keyboard does not touch a view that has not been loaded.
    if (isViewLoaded()) view()->endEditing(true);
}

// The first failed check ends the chain, so at most one message appears. Empty fields come first,
// then lengths, then equality: with "abcdef" as the current password, "abc" as the new one and
// "abd" as its repeat, the traveller reads about the new password's length, not about the
// mismatch.
bool ChangePwdViewController::verifyFields() {
    using namespace accountchecks;
    const std::string current = currentPwd_->text(), fresh = aNewPwd_->text(), again = affirmNewPwd_->text();
    if (StringUtil::isEmpty(current)) {
        refuse(changePwdTitle(), localized("trip_custCenter_password_01001", "请输入当前密码"), currentPwd_);
    } else if (StringUtil::isEmpty(fresh)) {
        refuse(changePwdTitle(), localized("trip_custCenter_password_01002", "请输入新密码"), aNewPwd_);
    } else if (StringUtil::isEmpty(again)) {
        refuse(changePwdTitle(), localized("trip_custCenter_password_01041", "请输入确认新密码"), affirmNewPwd_);
    } else if (!isPasswordLength(current)) {
        // From here on refuse() gets no field, unlike in the checks for empty ones.
        refuse(changePwdTitle(), localized("trip_custCenter_password_01005", "当前密码长度应为6-16位，请确认输入"));
    } else if (!isPasswordLength(fresh)) {
        refuse(changePwdTitle(), localized("trip_custCenter_password_01006", "新密码长度应为6-16位，请确认输入"));
    } else if (!isPasswordLength(again)) {
        refuse(changePwdTitle(), localized("trip_custCenter_password_01043", "确认新密码长度应为6-16位，请确认输入"));
    } else if (fresh != again) {
        refuse(changePwdTitle(), localized("trip_custCenter_password_01039", "新密码与确认新密码不一致,请重新输入"));
    } else {
        return true;
    }
    return false;
}

void ChangePwdViewController::modifyPwd() {
    hideKeyboard();
    if (!verifyFields()) return;
    // The texts and the customer id are copied here, before the background task starts, so that
    // the task need not touch the fields or the user object.
    const std::string current = currentPwd_->text(), fresh = aNewPwd_->text();
    const std::string custId = User::sharedInstance()->custId();
    std::weak_ptr<ChangePwdViewController> weak = selfAs<ChangePwdViewController>();
    foundation::Dispatch::globalAsync([weak, current, fresh, custId] { modifyPWDSender(weak, current, fresh, custId); });
}

// Static on purpose of use: it runs off the main thread and reaches the screen only through the
// weak pointer, within the handlers.
void ChangePwdViewController::modifyPWDSender(const std::weak_ptr<ChangePwdViewController>& weak,
                                              const std::string& current, const std::string& newPwd,
                                              const std::string& custId) {
    if (weak.expired()) return; // left before the request went out
    ProgressIndicator::showDialWithView(nullptr);
    try {
        ChangePwdDataCenter::updatePWD(
            current, newPwd, custId,
            [weak, newPwd](const nlohmann::json& reply) {
                // Stays true when the host refuses: nothing was to be stored then, so no storage
                // warning follows.
                bool kept = true;
                // This comes before the check for the screen because the host has already switched
                // passwords, whether or not anyone is still looking. Without a name to compare,
                // passwordChanged() renews the kept password whatever user name is stored; when
                // none is kept it changes nothing and answers true.
                if (foundation::values::stringValue(foundation::values::field(reply, "result")) != "false")
                    kept = RememberedLogin::passwordChanged(std::nullopt, newPwd);
                if (auto self = weak.lock()) self->changed(reply);
                else ProgressIndicator::hideDialWithView(nullptr);
                // After the change's own answer: automatic login is off, the new password not kept.
                if (!kept) accountchecks::tellNotStored();
            },
            [weak](const std::string&) {
                // The text passed in is not shown; failed() puts up its own. Without a screen only
                // the indicator is taken down.
                if (auto self = weak.lock()) self->failed();
                else ProgressIndicator::hideDialWithView(nullptr);
            });
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

void ChangePwdViewController::changed(const nlohmann::json& reply) {
    ProgressIndicator::hideDialWithView(view());
    const auto& result = foundation::values::field(reply, "result");
    // Only the text "false" is a refusal, as the host writes it.
    if (result.is_string() && result.get<std::string>() == "false") {
        Notify::showAlertDialog({}, changePwdTitle(),
                                foundation::values::stringValue(foundation::values::field(reply, "errCode")));
        // The screen stays open with its fields as typed, so the traveller can correct them and
        // try again.
        return;
    }
    // The alert's button pops the top screen of the navigation stack. With another screen above
    // this one, that would close the wrong one, so success is then not announced.
    if (!isOnTop()) return;
    accountchecks::showTaggedAlert(changePwdTitle(), localized("trip_custCenter_password_01008", "密码修改成功!"),
                                   selfAs<ChangePwdViewController>(), localized("trip_hotel_controller_003", "确定"),
                                   kSuccessAlertTag);
}

void ChangePwdViewController::failed() {
    ProgressIndicator::hideDialWithView(view());
    Notify::showAlertDialog({}, changePwdTitle(), ChangePwdEngine::failedText());
}

void ChangePwdViewController::clickedButtonAtIndex(ui::AlertView& alert, int) {
    // The button index is ignored: whichever button closes the success alert leaves the screen.
    // The tag keeps other alerts from doing so.
    if (alert.tag() != kSuccessAlertTag) return;
    // The screen may have left its navigation stack while the alert was up.
    if (auto nav = navigationController()) nav->pop(true);
}

void ChangePwdViewController::backPrePage(ui::View* sender) { MyNavigationViewController::backPrePage(sender); }
