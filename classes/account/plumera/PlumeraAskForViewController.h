#pragma once
// The loyalty-membership application: mobile number, SMS code, identity-document type and
// number; the names come from the signed-in traveller. The SMS button counts 60 seconds down on
// the wall clock after a code was sent (time in the background counts) and stops with the
// screen. An accepted application marks the traveller's membership as under review.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/account/plumera/PlumeraAskFor.h"
#include "classes/passengers/CardType.h"
#include "classes/passengers/CardTypeSelectViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"

class PlumeraAskForViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::AlertViewDelegate,
                                    public ui::GestureRecognizerDelegate,
                                    public CardTypeViewCallBackDelegate {
public:
    static constexpr int kPhoneTag = 200;
    static constexpr int kCodeTag = 201;
    static constexpr int kCardTypeTag = 202;
    static constexpr int kCardNoTag = 203;
    static constexpr int kAppliedAlertTag = 300;

    explicit PlumeraAskForViewController(std::string nibName = {});
    ~PlumeraAskForViewController() override;
    std::string className() const override { return "PlumeraAskForViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void hiddenKeyboard();
    void hiddenKeyboard(ui::View*) override { hiddenKeyboard(); }
    void changeViewPosition();
    // Only puts the number pad's "完成" button over the keyboard: the form moves by itself.
    void keyboardWillShow(const foundation::Notification& n) override;
    // The number pad's "完成" button (hidden until the phone field edits), made once for each
    // appearance of the screen and dropped when it goes out of view.
    void creatDoneBtn() override;
    std::shared_ptr<ui::Button> doneBtn() const { return doneBtn_; }
    void getNameDesArray();
    void getCardType();
    void isNeedValidateCode();
    static bool isPhoneNum(const std::string& text);
    void setSendApplyBtn();
    void clickSendApplyBtn();
    void clickAddCardTypeBtn();
    void callBack(const CardType& cardType, const CardType::List& cardTypeList) override;
    void checkBtnClick();
    void getCheckNum();
    void startCheckTimer();
    void scrollTimer();
    void registerPlumeraAskForVCNeedCancelURL();

    int numberOfRows(ui::TableView& t, int section) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void willBeginDragging(ui::ScrollView& s) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    bool shouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& t) override;

    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;

    const PlumeraAskFor& plumeraAskFor() const { return plumeraAskFor_; }
    std::shared_ptr<ui::Button> smsButton() const { return smsButton_; }
    std::shared_ptr<ui::Button> sendApplyBtn() const { return sendApplyBtn_; }
    std::shared_ptr<ui::TableView> dataTableView() const { return dataTableView_; }
    bool countdownRunning() const { return timer_ != nullptr; }

private:
    std::shared_ptr<ui::TextField> fieldWithTag(int tag) const;
    void stopTimer();
    double usableHeight() const;

    std::shared_ptr<ui::TableView> dataTableView_;
    std::optional<CardType> cardType_;
    CardType::List cardTypeList_;
    PlumeraAskFor plumeraAskFor_;
    std::vector<std::string> names_;
    std::shared_ptr<ui::Button> smsButton_;
    std::shared_ptr<ui::Button> sendApplyBtn_;
    std::shared_ptr<ui::Button> doneBtn_;
    std::shared_ptr<foundation::Timer> timer_;
    int countdownLength_ = 60;
    double countdownStart_ = 0;
    std::string phone_;
    std::weak_ptr<ui::TextField> cardTypeField_;
};
