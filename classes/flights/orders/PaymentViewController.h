#pragma once
// The payment screen. Given what is to be paid (an air order, a product sub-order or a flight
// change, as an AirOrder with its payment fields) and the form of the gateway address, it asks
// the host for the gateways on a background thread and then hands the payment over at once (a
// traveller signed in with Alipay pays in the Alipay client; a lone web gateway opens inside
// the screen) or lists the gateways under three tabs. A gateway named with "微信" is paid
// through WeChat, the others on their web page. An air order also shows the time left to pay.
// The outcome of an outside payment comes back through the application delegate.
//
// Coming back onto the screen (from a gateway's page) an air order is read again: once paid, it
// is shown among the orders and the screens that would offer to pay it a second time go.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/flights/orders/AirOrder.h"
#include "classes/flights/orders/AirPayment.h"
#include "classes/flights/orders/PaymentCountdown.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"

class PaymentViewController : public MyNavigationViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::WebViewDelegate,
                              public ui::AlertViewDelegate,
                              public LoginViewCallbackDelegate {
public:
    static constexpr const char* kAppScheme = "TovaneAirlines";
    static constexpr int kCreditTag = 101, kDebitTag = 102, kOtherTag = 103;

    explicit PaymentViewController(std::string nibName = "PaymentViewController");
    ~PaymentViewController() override;
    std::string className() const override { return "PaymentViewController"; }

    // The order to pay, with `orderSig`, `orderSigFlag` and `type` set by the opener.
    void setOrder(AirOrder order) { order_ = std::move(order); }
    const std::optional<AirOrder>& order() const { return order_; }
    // 1 the short address form (ticket orders); any other value the long form.
    void setWhichPay(int v) { whichPay_ = v; }
    int whichPay() const { return whichPay_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backPrePage(ui::View* sender) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    bool respondsToCallbackLoginInSuccess() const override { return false; }

    void initPaymentList();
    void changeGateWay(int tag);
    void jump(const std::string& address);
    void goBack();

    // Table.
    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // Embedded page.
    bool shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType type) override;
    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;

    // The order list with the paid order: back to one in the stack (refreshed), else a new one
    // in place of the payment and confirmation screens.
    static void showPaidOrder(ui::NavigationController& nav);

    // The gateway address of the chosen gateway, in the form `whichPay` names.
    std::string gatewayAddress(const SubGateways& gateway) const;

    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::View> bottomView() const { return bottomView_; }
    std::shared_ptr<ui::WebView> myWebView() const { return myWebView_; }
    const std::optional<AirGateWay>& xykWay() const { return xykWay_; }
    const std::optional<AirGateWay>& jjkWay() const { return jjkWay_; }
    const std::optional<AirGateWay>& dsfWay() const { return dsfWay_; }
    const std::shared_ptr<PaymentCountdown>& countdown() const { return countdown_; }

private:
    bool isAirOrder() const;
    std::vector<SubGateways> selectedGateways() const;
    void showGateways(std::vector<AirGateWay> gateways);
    void wxPay(WxPayArg arg);
    void failWithAlert(const std::string& reason);
    // From a background query: the indicator goes, and a failure is shown, on the main thread.
    static void finishOnMain(std::weak_ptr<PaymentViewController> weak, std::optional<std::string> failure);
    std::shared_ptr<ui::Button> makeTab(int tag, const std::string& title, double x);
    void leaveIfPaid();

    std::optional<AirOrder> order_;
    int whichPay_ = 0;
    std::optional<AirGateWay> xykWay_, jjkWay_, dsfWay_;
    std::vector<SubGateways> subGateWays_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> xykBtn_, jjkBtn_, dsfBtn_;
    std::shared_ptr<ui::WebView> myWebView_;
    std::shared_ptr<PaymentCountdown> countdown_;
    bool appeared_ = false;
};
