#pragma once
// "我要寄件": a signed-in traveller applies to send goods on a flight from the fixed express
// departure city: date and destination from the pickers, goods, a recipient with a document
// (identity card or passport), a sender, the terms ticked. Each field is checked (trimmed) in
// a fixed order and the first fault is told; the application carries the texts as typed. While
// it travels the right button is gone and a second tap sends nothing; once the form is left, a
// submission still waiting for the key pair is dropped and a late success opens nothing. The
// right button opens the list of applications, whose back returns here.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/StringUtil.h"
#include "classes/express/CredentialListViewControllerDelegate.h"
#include "classes/express/DeliveryObjectDescriptionViewControllerDelegate.h"
#include "classes/common/controls/TapOutsideButtons.h"
#include "classes/refdata/route/DestCity.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "classes/refdata/pickers/CitySelectViewControllerDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

class ExpressDeliveryViewController : public MyNavigationViewController,
                                      public ZQCalendarViewControllerDelegate,
                                      public CitySelectViewControllerDelegate,
                                      public CredentialListViewControllerDelegate,
                                      public DeliveryObjectDescriptionViewControllerDelegate,
                                      public ui::ScrollViewDelegate {
public:
    static constexpr const char* kTermsPath = "ZOzedevidIruvurir/jsp/public/rule/expressDelivery/expressDeliveryRule.jsp";
    enum Tag {
        kFlightDate = 11, kFromCity, kToCity, kObjectName, kObjectWeight, kObjectDescription,
        kReceiverName, kCredentialType, kCredentialNumber, kReceiverPhone, kSenderName, kSenderPhone
    };

    explicit ExpressDeliveryViewController(std::string nibName = "ExpressDeliveryViewController");
    std::string className() const override { return "ExpressDeliveryViewController"; }

    void viewDidLoad() override;
    void cancalHttp() override;

    // Actions.
    void subjectButtonClick();
    void provisionButtonClick();
    void toMyExpressDelivery();
    void toProvisionDetail();
    void hideKeyborad();
    bool checkInput();
    void toSuccessView(const std::string& waybillNo);

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    void refInputUIArray() override;
    void keyboardWillShow(const foundation::Notification& n) override;
    void keyboardWillHide(const foundation::Notification& n) override;
    void nextInputViewEdit(const std::shared_ptr<ui::Control>& control) override;
    double getTheFirstResponderFieldBottomOffset();
    void changeOffsetForNextFiled(const std::shared_ptr<ui::TextField>& next);
    void willBeginDragging(ui::ScrollView& s) override;

    // Pickers and side screens.
    void selectDateChanged(const CFGregorianDate& date) override;
    void cityDidSelected(const DestCity& city, int forCityType) override;
    void credentialDidSelected(const std::map<std::string, std::string>& credential) override;
    void descriptionDidFinishWrite(const std::string& text) override;

    std::shared_ptr<ui::TextField> fieldWithTag(int tag) const;
    std::shared_ptr<ui::ScrollView> mainScrollView() const { return mainScrollView_; }
    std::shared_ptr<ui::Button> provisionButton() const { return provisionButton_; }
    std::shared_ptr<ui::Button> subjectButton() const { return subjectButton_; }
    std::shared_ptr<ui::Label> provisonLabel() const { return provisonLabel_; }
    const std::map<std::string, std::string>& credentialDict() const { return credentialDict_; }
    const std::optional<DestCity>& fromCity() const { return fromCity_; }
    const std::optional<DestCity>& toCity() const { return toCity_; }
    bool isSubmitting() const { return submitting_; }

private:
    void initData();
    void fillDefaults();
    void initView();
    void markLangLable();
    void showRightButton();
    void hideRightButton();
    void registerNeedCancelURL();
    void addField(int tag, double y, std::shared_ptr<ui::Label>& label);
    // "请输入" + the field's name in messages, and friends.
    static std::string fieldName(int tag);
    bool isOnDisplay();
    void fail(const std::string& message) const;
    // Moves the content (or the scroll view) by how far the keyboard covers the free space.
    void applyOverlap(double freeSpace, double keyboardHeight, double duration, bool animated);
    void placeExtraKey();

    std::optional<StringUtil::Date> flightDate_;
    std::optional<DestCity> fromCity_, toCity_;
    std::map<std::string, std::string> credentialDict_;
    std::vector<std::string> errorArray_;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::vector<std::shared_ptr<ui::Label>> sectionLabels_;
    std::map<int, std::shared_ptr<ui::TextField>> fields_;
    std::map<int, std::shared_ptr<ui::Label>> fieldLabels_;
    std::shared_ptr<ui::Label> objectWeightTagLabel_, provisonLabel_;
    std::shared_ptr<ui::Button> provisionButton_, subjectButton_, rightButton_;
    std::shared_ptr<TapOutsideButtons> tapFilter_ = std::make_shared<TapOutsideButtons>();
    bool scrollViewMoved_ = false;
    bool submitting_ = false;
    // Set when the screen's requests are cancelled (the traveller left): a submission still
    // waiting for the key pair is then not sent.
    bool left_ = false;
};
