#pragma once
// The taxi booking form: pick-up and destination (each through the address choice, swappable),
// the pick-up time (30 minutes to 60 days ahead of the moment the picker opens), the booker's
// name and mobile number and, for a number this device has not booked with, an SMS code with a
// 60-second resend countdown read from the clock. Submitting geocodes the pick-up address,
// checks the form in a fixed order, checks the code and books; every failure ends in one alert
// with the fields kept. Success records the booking in the device's history and opens the result.
#include <memory>
#include <optional>
#include <string>

#include "classes/common/controls/ZQActionSheet.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

class StartBookTaixVC : public MyNavigationViewController, public ZQActionSheetDelegate {
public:
    static constexpr int kStartTag = 100, kEndTag = 101;

    explicit StartBookTaixVC(std::string nibName = "StartBookTaixVC");
    ~StartBookTaixVC() override;
    std::string className() const override { return "StartBookTaixVC"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void choicePlace(ui::Button& sender);
    void convertAddress();
    void datePicker();
    void sendPhoneVerificationCode();
    void submitOrder();
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void didBeginEditing(ui::TextField& f) override;
    void didEndEditing(ui::TextField& f) override;

    std::shared_ptr<ui::Button> startButton() const { return startButton_; }
    std::shared_ptr<ui::Button> endButton() const { return endButton_; }
    std::shared_ptr<ui::Button> dateBtn() const { return dateBtn_; }
    std::shared_ptr<ui::Button> checkMsgBtn() const { return checkMsgBtn_; }
    std::shared_ptr<ui::TextField> textFieldCheckMsg() const { return textFieldCheckMsg_; }
    std::shared_ptr<ui::DatePicker> customDatePicker() const { return customDatePicker_; }
    const std::optional<std::string>& orderDate() const { return orderDate_; }
    bool iscnvert() const { return iscnvert_; }
    bool codeRowShown() const { return !lcheckMsg_->isHidden(); }

private:
    void markLangLable();
    void initData();
    void showAddress(ui::Button& button, const std::string& address);
    void isExistCheckMsg(bool known);
    void confirmTarget();
    void countDown();
    void endTimer();
    void commitTaxiOrder();
    void afterGeocoding();
    void book();
    void fail(const std::string& text);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> lstartPlace_, lendPlace_, ldate_, luserName_, luserNumber_, lcheckMsg_;
    std::shared_ptr<ui::Button> startButton_, endButton_, convertBtn_, dateBtn_, checkMsgBtn_, commitOrderBtn_;
    std::shared_ptr<ui::TextField> textFieldName_, textFieldTel_, textFieldCheckMsg_, currentTextField_;
    std::shared_ptr<ui::View> userInfoBG_;
    std::shared_ptr<ZQActionSheet> earliestDataSheet_;
    std::shared_ptr<ui::DatePicker> customDatePicker_;
    std::optional<std::string> orderDate_; // shown in the phone's zone
    std::optional<foundation::WallTime> orderInstant_;
    int counDownTime_ = 60;
    double currentTime_ = 0;
    std::shared_ptr<foundation::Timer> customTimer_;
    bool iscnvert_ = false;
    bool isfirst_ = true;
};
