#pragma once
// The order fill-in screen: given the booking state of the chosen cabin, it loads the detailed
// fares, the products and the account's SMS requirement, lists the flights, the passengers, the
// baggage offer, the contact with the terms and SMS code, and submits the order. The SMS gate
// waits for the requirement to be known, so a failed or late reply never waves a booking through.
// Success clears the booking state and pushes the order confirmation.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/controls/ZQActionSheet.h"
#include "classes/flights/booking/ContactsViewController.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

class OrderInfoViewController : public MyNavigationViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::AlertViewDelegate,
                                public ui::PickerViewDataSource,
                                public ui::PickerViewDelegate,
                                public ZQActionSheetDelegate,
                                public AddressBookViewCallBackDelegate {
public:
    static constexpr const char* kSubmitOrder = "SubmitOrder";
    static constexpr int kOutboundBaggageTag = 200, kReturnBaggageTag = 201;
    static constexpr int kNameTag = 101, kPhoneTag = 102, kCodeTag = 110;
    static constexpr int kOrderListAlertTag = 123, kLeaveAlertTag = 124;

    explicit OrderInfoViewController(std::string nibName = "OrderInfoViewController");
    ~OrderInfoViewController() override;
    std::string className() const override { return "OrderInfoViewController"; }

    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> info) { orderInfo_ = std::move(info); }
    // 0 ordinary search, 1 special fare, 2 fare-watch search.
    int ticketSource() const { return ticketSource_; }
    void setTicketSource(int source) { ticketSource_ = source; }
    bool jumpFromLoginView() const { return jumpFromLoginView_; }
    void setJumpFromLoginView(bool b) { jumpFromLoginView_ = b; }
    bool isSpecialTicket() const { return isSpecialTicket_; }
    void setIsSpecialTicket(bool b) { isSpecialTicket_ = b; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void viewWillDisappear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    // List.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void willBeginDragging(ui::ScrollView&) override { keyBoardResign(); }

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;

    // Keyboard: the screen's own "完成" key over the number pad (the contact phone), and the
    // list and view shifted by the edited field's row rather than by the keyboard's height.
    void creatDoneBtn() override;
    void keyboardWillShow(const foundation::Notification& n) override;
    void keyBoardResign() override;
    void changeViewPosition();
    std::shared_ptr<ui::Button> doneBtn() const { return doneBtn_; }

    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Passengers and contact.
    void setPassengerInfo();
    void clickAddPassenger();
    void clickDeleteBtn(int index);
    void clickAddContacts();
    void callBack(const Contacts& contact) override;
    // The login name when it is a phone number, else "".
    static std::string getUserPhoneNumber();
    static bool isPhoneNum(const std::string& text);

    // SMS code.
    void checkBtnClick();
    // Whether the host's code check reply passes the code: only an "ifSuccess" text "Y" does.
    static bool codeCheckPassed(const nlohmann::json& reply);
    void resetCheckTimer();

    // Submission.
    void clickOrderTicketBtn();
    void resvInBackGround();

    // Baggage.
    void clickBuyBaggageBtn(int tag);
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView& p, int component) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& p, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    void didSelectRow(ui::PickerView& p, int row, int component) override;
    // Both legs' counts after a removal leave `n` adults and children: never more than n.
    static void fitBagCounts(int n, int& first, int& second);

    const std::string& contactorName() const { return contactorName_; }
    const std::string& contactorPhone() const { return contactorPhone_; }
    int userRestrict() const { return userRestrict_; }
    int numFirstBagCount() const { return numFirstBagCount_; }
    int numSecondBagCount() const { return numSecondBagCount_; }
    bool acceptRule() const { return acceptRule_; }
    const std::vector<Passenger::Ptr>& passengerArray() const { return passengerArray_; }
    std::shared_ptr<ui::TableView> orderInfoTableView() const { return orderInfoTableView_; }

private:
    void initOrderData();
    void observeSubmitOrder();
    void queryFlightPriceAndSupportService();
    void getRestrict();
    void fillInBooker();
    bool hasBaggageSection() const { return canBuyFirstNumBag_ || canBuySecondNumBag_; }
    int contactSection() const { return hasBaggageSection() ? 3 : 2; }
    bool showsCodeRow() const { return userRestrict_ != 0 && userRestrict_ != -1; }
    void hideLoading();
    void alert(const std::string& message);
    void alertTagged(const std::string& message, int tag);

    std::shared_ptr<ui::View> setFirstSectionView(int row);
    std::shared_ptr<ui::View> setSecondSectionView(int row);
    std::shared_ptr<ui::View> setValueAddedServiceView(int row);
    std::shared_ptr<ui::View> setThreeSectionView(int row);
    std::shared_ptr<ui::View> setFinalView();
    std::string maskedPhone() const;

    void getCheckNum();
    void startCheckTimer();
    void scrollTimer();
    void sendAirOrder();
    void addUserConnectAndRule();
    void openPassenger(int index);
    void bagNumBag(int tag);

    std::shared_ptr<OrderInfo> orderInfo_;
    int ticketSource_ = 0;
    bool jumpFromLoginView_ = false;
    bool isSpecialTicket_ = false;
    bool hadLoadData_ = false;
    bool loadingPrice_ = false; // the fares asked for and not answered yet
    std::vector<std::shared_ptr<Flight>> flightInfoArray_;
    std::string lang_;
    std::vector<Passenger::Ptr> passengerArray_;
    std::optional<Contacts> contacts_;
    std::string contactorName_, contactorPhone_;
    // The requirement as the host answered, -1 when the query failed; known only once the host
    // has answered it.
    int userRestrict_ = 0;
    bool restrictKnown_ = false;
    std::string checkTextString_;
    std::shared_ptr<ui::Button> checkBtn_;
    std::shared_ptr<foundation::Timer> checkTimer_;
    int enableTime_ = 60;
    double startDateSecond_ = 0;
    bool acceptRule_ = false;
    bool canBuyFirstNumBag_ = false, canBuySecondNumBag_ = false;
    int numFirstBagCount_ = 0, numSecondBagCount_ = 0;
    std::shared_ptr<ui::Label> firstNumBagLabel_, secondNumBagLabel_;
    std::vector<std::string> numBagDataSource_;
    std::shared_ptr<ZQActionSheet> bagSheet_;
    std::shared_ptr<ui::TableView> orderInfoTableView_;
    std::shared_ptr<ui::Button> doneBtn_;

    // The view back under the navigation bar.
    void putViewBack();
};
