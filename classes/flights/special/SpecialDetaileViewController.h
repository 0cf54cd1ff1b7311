#pragma once
// The tickets of one special-fare destination for a span of weeks, chosen in a drop-down list
// (four weeks and more at first), and the booking of one of them: the ticket's flight is asked
// of the host, its cheapest fare becomes the chosen cabin, and the fill-in screen opens behind
// the login gate for one adult. Only the answer to the span asked last fills the list, so
// replies arriving out of order never show another span's tickets. With no ticket in the span a
// message links to the flight query with the route and first day filled in.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/flights/special/SpecialDetaileListView.h"
#include "classes/flights/special/SpecialPassengerTicket.h"
#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class Flight;
class OrderInfo;
class OrderInfoViewController;
class SpecialTicketArgument;
class SpecialTicketData;

class SpecialDetaileViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public SpecialDetailDelegate,
                                     public RichTextLabelDelegate,
                                     public LoginViewCallbackDelegate {
public:
    // The address of the no-ticket message's link, compared when it is tapped.
    static constexpr const char* kLinkMarker = "app://special/flight-query";
    static constexpr int kDropDownTag = 80;
    static constexpr double kDropDownHeight = 175;

    explicit SpecialDetaileViewController(std::string nibName = "SpecialDetaileViewController");
    std::string className() const override { return "SpecialDetaileViewController"; }

    void setDataDic(nlohmann::json row) { dataDic_ = std::move(row); }
    void setKeyDic(std::map<std::string, std::string> query) { keyDic_ = std::move(query); }
    void setPassKey(std::string key) { passKey_ = std::move(key); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getSpecialDataWithDateRange(const std::string& dateRange);
    void toGetSpecialTicketDateWithDateRange(const std::string& dateRange);
    void toloadData(const nlohmann::json& reply);
    void toMyRootPage(ui::View* sender);
    void rel() { dropDown_.reset(); }
    void selectFromIndex(int index, SpecialDetaileListView& list, const std::string& title) override;
    void niDropDownDelegateMethod(SpecialDetaileListView& list) override;
    void loadSpecialTicketService(const SpecialTicketArgument& arg);
    void reserve();
    void jumpToFillInVC(const std::shared_ptr<OrderInfoViewController>& fillIn);
    void callbackLoginInSuccess(const std::any& object) override;
    void addCheckLabel();
    void goToFlightView();
    void flightBack(ui::View* sender);
    void richTextLabelClickLink(RichTextLabel& label, const std::string& url) override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 55; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    const std::vector<SpecialPassengerTicket>& allListArray() const { return allListArray_; }
    int selectDateIndex() const { return selectDateIndex_; }
    std::shared_ptr<ui::TableView> listTableView() const { return listTableView_; }
    std::shared_ptr<ui::View> noTicketView() const { return noTicketView_; }
    std::shared_ptr<ui::Button> rButton() const { return rButton_; }
    std::shared_ptr<SpecialDetaileListView> dropDown() const { return dropDown_; }
    const std::vector<std::string>& dateNameArray() const { return dateNameArray_; }

private:
    static std::string rangeOf(int index);

    nlohmann::json dataDic_ = nlohmann::json::object();
    std::map<std::string, std::string> keyDic_;
    std::string passKey_;
    std::vector<std::string> titleArray_, dateNameArray_;
    int selectDateIndex_ = 4;
    std::vector<SpecialPassengerTicket> allListArray_;
    std::shared_ptr<SpecialDetaileListView> dropDown_;
    std::shared_ptr<ui::Button> rButton_;
    std::shared_ptr<Flight> flight_;
    std::shared_ptr<OrderInfo> orderInfo_;
    std::shared_ptr<SpecialTicketData> ticketData_;
    std::shared_ptr<RichTextLabel> checkLabel_;
    std::shared_ptr<ui::View> noTicketView_;
    std::shared_ptr<ui::TableView> listTableView_;
    // Each span asked is numbered; only the answer to the latest fills the list.
    int spanRequests_ = 0;
};
