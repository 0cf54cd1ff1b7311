#pragma once
// The change seat page: the mobile web site's page on which a new seat is picked for one
// passenger's changed segment (its address a deployment value, its query the base parameters,
// the change id and "flightNo|name"; never written to a log, as it carries the traveller's
// identifiers), with two ways out: confirm the seat the page holds in its "newXuanZuo" element,
// or continue without one, which tells the host to allocate it at random. Either outcome goes
// to the conflict screen that opened the page, which rewrites the conflict line.
#include <memory>
#include <optional>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WebView.h"

class FlightChangeCalshController;

class FlightChangeReXuanZuoController : public MyNavigationViewController,
                                        public ui::WebViewDelegate,
                                        public ui::AlertViewDelegate {
public:
    static constexpr int kToRootTag = 111, kConfirmBackTag = 222;
    static constexpr const char* kSeatScript = "document.getElementById('newXuanZuo').value";
    static constexpr const char* kPagePathKey = "flightChangeSeatPagePath";

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightChangeReXuanZuoController"; }

    void setFlightBgAppHeadId(std::string v) { flightBgAppHeadId_ = std::move(v); }
    void setFlightNo(std::string v) { flightNo_ = std::move(v); }
    void setGuestName(std::string v) { guestName_ = std::move(v); }
    void setCalshController(const std::shared_ptr<FlightChangeCalshController>& c) { calshController_ = c; }
    const std::string& urlString() const { return urlString_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void initUrl();
    void submitXZButtonClick();
    void giveUpButtonClick();
    // The seat the page holds: nothing while none is picked ("", "null").
    std::optional<std::string> pickedSeat();

    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;

    std::shared_ptr<ui::WebView> xzWebView() const { return xzWebView_; }
    std::shared_ptr<ui::Button> submitXZButton() const { return submitXZButton_; }
    std::shared_ptr<ui::Button> giveUpButton() const { return giveUpButton_; }

private:
    void report(const std::optional<std::string>& seat);

    std::string flightBgAppHeadId_, flightNo_, guestName_;
    std::weak_ptr<FlightChangeCalshController> calshController_;
    std::string urlString_;
    std::shared_ptr<ui::WebView> xzWebView_;
    std::shared_ptr<ui::Button> submitXZButton_, giveUpButton_;
};
