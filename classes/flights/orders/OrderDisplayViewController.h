#pragma once
// The confirmation of an order just submitted: its flights, an optional welcome line, one
// block per ticket with the passenger's document, cabin, seat, fees and products, and the
// order total; the time left to pay in the navigation bar and a pay bar that opens the payment
// screen after fetching the order once more. Back returns to the fill-in screen and marks the
// booking so that the next submission goes as a resubmission.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/flights/orders/NewOrder.h"
#include "classes/flights/orders/PaymentCountdown.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class OrderDisplayViewController : public MyNavigationViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::AlertViewDelegate {
public:
    static constexpr int kFailureAlertTag = 123;
    static constexpr const char* kDetailPath =
        "tovane3g/remote/wr/queryOrderDetailService.wr?action=processQueryOrderDetail";

    OrderDisplayViewController();
    ~OrderDisplayViewController() override;
    std::string className() const override { return "OrderDisplayViewController"; }

    // Set by the fill-in screen before the push.
    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }
    // 1 special-fare ticket, 2 fare-watch search, 0 otherwise.
    void setTicketSource(int v) { ticketSource_ = v; }
    int ticketSource() const { return ticketSource_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backPrePage(ui::View* sender) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    void getOrderDisplayData();
    void initOrderDisplayData();
    void setWelcomeContent();
    void refreashTableView();
    void clickGoPayBtn();
    void goToPaymentView();

    // Table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

    // What the screen shows.
    const std::optional<NewOrder>& order() const { return order_; }
    // One per leg, outbound first: "DateDisplay", "FlightNo", "TakeOffTime", "OriInfo",
    // "DestTime", "DestInfo".
    const std::vector<std::map<std::string, std::string>>& flightInfoArray() const { return flightInfoArray_; }
    const std::vector<std::vector<std::string>>& passengerInfoArray() const { return passengerInfoArray_; }
    const std::vector<std::vector<std::string>>& nameDesArray() const { return nameDesArray_; }
    const std::vector<double>& passengerCellHeightArray() const { return passengerCellHeightArray_; }
    const std::string& welcomeWord() const { return welcomeWord_; }
    int kWelcomeViewHeight() const { return kWelcomeViewHeight_; }
    bool isShowBackOrGoImage() const { return isShowBackOrGoImage_; }
    std::shared_ptr<ui::TableView> orderDisplayTableView() const { return orderDisplayTableView_; }
    std::shared_ptr<ui::View> payView() const { return payView_; }
    const std::shared_ptr<PaymentCountdown>& countdown() const { return countdown_; }

private:
    std::shared_ptr<ui::View> setFirstSectionView(int row) const;
    std::shared_ptr<ui::View> setSecondSectionView() const;
    std::shared_ptr<ui::View> setThreeSectionView(int row) const;
    std::shared_ptr<ui::View> setGoOrBackView(bool outbound) const;
    std::shared_ptr<ui::View> orderFourSectionView() const;
    void setPayView();

    std::string orderNo_;
    int ticketSource_ = 0;
    std::optional<NewOrder> order_;
    std::vector<std::map<std::string, std::string>> flightInfoArray_;
    std::vector<std::vector<std::string>> passengerInfoArray_;
    std::vector<std::vector<std::string>> nameDesArray_;
    std::vector<double> passengerCellHeightArray_;
    std::string welcomeWord_;
    int kWelcomeViewHeight_ = 21;
    bool isShowBackOrGoImage_ = false;
    bool loadStarted_ = false;
    std::shared_ptr<ui::TableView> orderDisplayTableView_;
    std::shared_ptr<ui::View> payView_;
    std::shared_ptr<PaymentCountdown> countdown_;
};
