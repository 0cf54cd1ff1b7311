#pragma once
// Registration by phone, the registration screen of simplified Chinese. A switch turns the
// registration into one that applies for loyalty membership too, with an identity document in
// place of the passwords; each mode keeps its own SMS button, countdown and typed code. A code
// is asked for the typed phone; the form is checked in a fixed order (the first failure alone
// is reported) and sent. Success signs nobody in: it leaves the phone as the remembered login
// name with automatic login off and closes the screen. A coupon tip from the host's parameters
// heads the form when there is one.
#include <memory>
#include <optional>
#include <string>

#include "classes/account/register/Register.h"
#include "classes/account/register/RegisterArguments.h"
#include "classes/passengers/CardTypeSelectViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

class SmsCountdown;
class QuickRegistCell;

class RegisterViewController : public MyNavigationViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::AlertViewDelegate,
                               public CardTypeViewCallBackDelegate {
public:
    static constexpr int kSuccessAlertTag = 1212;
    static constexpr double kTipHeight = 30;

    RegisterViewController();
    ~RegisterViewController() override;
    std::string className() const override { return "RegisterViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Form and input.
    void changePlumeraSwitch();
    void getCardType();
    void clickAddCardTypeBtn();
    void goToCardTypeSelectVC();
    void callBack(const CardType& cardType, const CardType::List& cardTypeList) override;
    // Runs on a background thread: blocks on the tip query, then hands the values to `screen`
    // on the main thread (if it still shows), so that leaving meanwhile frees it there.
    static void seyFrameAgin(const std::weak_ptr<RegisterViewController>& screen);
    void drawlableParmark(const std::string& paraValue, const std::string& remark);
    void hideKeyboard();
    void backPrePage(ui::View* sender) override;
    void cancelHttpForTabBarView() override {}
    void refInputUIArray() override;
    // Kept for callers; nothing here uses them.
    static std::shared_ptr<ui::View> createCellSeparator();
    void registerSubmitOrderNeedCancelURL();
    void callbackLoginInSuccess() {}

    // Codes, checks and submission.
    void getVerifyCode();
    void getPlumeraVerifyCode();
    void registBtnClick();
    bool vefiryTxtFieldValue();
    bool vefiryPlumeraFieldValue();
    void registClick();
    void clickSendApplyBtn();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    static void writeData(bool flag, const std::string& key);

    // The screen's state and views.
    bool isRegisterPlumera() const { return isRegisterPlumera_; }
    const RegisterArguments& registArguments() const { return registArguments_; }
    double tipHeight() const { return tipHeight_; }
    const std::string& remark() const { return remark_; }
    const std::optional<CardType>& cardType() const { return cardType_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    std::shared_ptr<ui::Button> btnSendVerificationSMS() const { return btnSendVerificationSMS_; }
    std::shared_ptr<ui::Button> plumeraSendVerifyCodeBtn() const { return plumeraSendVerifyCodeBtn_; }
    std::shared_ptr<ui::Button> registerBtn() const { return registerBtn_; }
    std::shared_ptr<ui::Switch> plumeraSwitch() const { return plumeraSwitch_; }
    std::shared_ptr<ui::Button> addCardTypeBtn() const { return addCardTypeBtn_; }
    // The field of the input row (1 to 5) as last built.
    std::shared_ptr<ui::TextField> fieldWithTag(int tag) const;

    // Table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void willBeginDragging(ui::ScrollView& s) override;

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    std::shared_ptr<ui::Button> makeSmsButton(bool plumera);
    std::shared_ptr<QuickRegistCell> inputRow(int row);
    void sendCode(bool plumera);
    void registered(const std::string& message);
    std::string& rememberedCode(bool plumera) { return plumera ? plumeraCode_ : plainCode_; }

    RegisterArguments registArguments_;
    bool isRegisterPlumera_ = false;
    std::string plainCode_, plumeraCode_;
    CardType::List cardTypeList_;
    std::optional<CardType> cardType_;
    std::string paraValue_, remark_;
    double tipHeight_ = kTipHeight;
    bool isKeyboardShow_ = false;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Switch> plumeraSwitch_;
    std::shared_ptr<ui::Button> registerBtn_, addCardTypeBtn_;
    std::shared_ptr<ui::Button> btnSendVerificationSMS_, plumeraSendVerifyCodeBtn_;
    std::shared_ptr<SmsCountdown> timer_, plumeraTimer_;
    std::shared_ptr<ui::TextField> fields_[6];
};
