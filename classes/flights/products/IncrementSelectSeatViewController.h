#pragma once
// The seat map page of one segment of a paid order, with the segment's passengers in a strip
// of cards above it. The traveller picks a passenger, then a seat on the page; the page reports
// each choice or cancellation by navigating to a "chooseSeat" or "cancelSeat" address, which the
// screen takes in place of loading it. The screen keeps one seat per passenger, shows the seats
// on the cards and their total, and hands every passenger's seat back when it is left. Nothing
// is booked here.
#include <memory>
#include <string>

#include "classes/flights/products/OpenFlow.h"
#include "classes/flights/products/PageBridge.h"
#include "classes/flights/products/ProductBar.h"
#include "classes/flights/products/SelectSeatViewDeleget.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

class IncrementSelectSeatViewController : public MyNavigationViewController,
                                          public ui::WebViewDelegate,
                                          public OpenFlowDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "IncrementSelectSeatViewController"; }

    void setUrl(std::string v) { url_ = std::move(v); }
    const std::string& url() const { return url_; }
    void setOrderId(std::string v) { orderId_ = std::move(v); }
    void setSegHeadId(std::string v) { segHeadId_ = std::move(v); }
    void setPriceUnit(std::string v) { priceUnit_ = std::move(v); }
    void setSeatNoFromPopview(SeatsByPerson v) { seatNoFromPopview_ = std::move(v); }
    void setSeatSelectViewDeleget(std::weak_ptr<SelectSeatViewDeleget> d) { seatSelectViewDeleget_ = std::move(d); }
    void setTag(int v) { tag_ = v; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;
    void goToBack();
    void selectionDidChange(int index) override;

    bool shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType type) override;
    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;

    const SeatsByPerson& seatForPerson() const { return seatForPerson_; }
    const std::string& orderHeadId() const { return orderHeadId_; }
    std::shared_ptr<ui::WebView> selectSeatView() const { return selectSeatView_; }
    std::shared_ptr<OpenFlow> openFlow() const { return openFlow_; }
    std::shared_ptr<ui::Label> meatCost() const { return meatCost_; }

private:
    void loadPersons(const nlohmann::json& reply);
    std::vector<std::shared_ptr<ui::View>> tiles() const;
    // Rebuilds the strip with the card of passenger `id` made again.
    void showSeatOf(const std::string& id);
    void showTotal();
    void chooseSeat(const PageCommand& command);
    void cancelSeat(const PageCommand& command);
    void handBack();

    std::string url_, orderId_, segHeadId_, priceUnit_;
    SeatsByPerson seatNoFromPopview_;
    std::weak_ptr<SelectSeatViewDeleget> seatSelectViewDeleget_;
    int tag_ = 0;
    SeatsByPerson seatForPerson_;
    std::string orderHeadId_;
    std::shared_ptr<OpenFlow> openFlow_;
    std::shared_ptr<ui::WebView> selectSeatView_;
    std::shared_ptr<ui::View> floatView_;
    ProductBar bar_;
    std::shared_ptr<ui::Label> sureLabel_, floatViewCostLabel_, meatCost_;
    std::shared_ptr<ui::Button> sureButton_;
};
