#pragma once
// "订单详情": one hotel order in five cards (the order, the hotel, the guests, the contact, the
// actions). Cancelling asks first and reloads the order; paying, commenting and the map open
// the hotel site's page for the order in a new hotel web screen; a tap on one of the hotel's
// numbers offers to call it. The order is fetched when the screen loads and after a cancel,
// and shown empty until it arrives. A room beyond the guest list shows no name, and the room
// count is kept within bounds before it sizes the guest card.
#include <functional>
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/hotel/HotelOrder.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

class HotelWebViewController;

class HotelOrderDetailViewController : public MyNavigationViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::ActionSheetDelegate {
public:
    static constexpr int kCancelTag = 888;
    static constexpr int kMaxRooms = 50;

    explicit HotelOrderDetailViewController(std::string nibName = "HotelOrderDetailViewController");
    std::string className() const override { return "HotelOrderDetailViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setReservationId(std::string id) { reservationId_ = std::move(id); }
    void setMarketingChannel(std::string c) { marketingChannel_ = std::move(c); }
    // Told once the host has cancelled the order, so the list behind can show it so.
    void setOnCancelled(std::function<void()> told) { onCancelled_ = std::move(told); }
    const std::string& reservationId() const { return reservationId_; }
    const std::string& marketingChannel() const { return marketingChannel_; }
    const HotelOrder& hotelOrder() const { return hotelOrder_; }
    std::shared_ptr<HotelWebViewController> webview() const { return webview_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::ImageView> logoImage() const { return logoImage_; }

    void initHotelOrder();
    void tableViewReload();

    void goToMap(ui::View* sender);
    void pay(ui::View* sender);
    void comment(ui::View* sender);
    void cancle(ui::View* sender);
    void phoneCallClick(ui::Button* sender);
    void loadMapImage();

    int numberOfSections(ui::TableView&) override { return 5; }
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    // The rooms shown: the order's count within 0 and kMaxRooms.
    int roomsShown() const;

private:
    void drawFirstSectionWithLine(int line, const std::string& title, const std::string& value, ui::View& superView);
    void drawSecondSectionSuperView(ui::View& superView);
    void drawThirdSectionSuperView(ui::View& superView);
    void drawFouthSectionWithLine(int line, const std::string& title, const std::string& value, ui::View& superView);
    void drawFifthSectionSuperView(ui::View& superView);
    void drawStarWithStar(float star, ui::View& superView);
    std::shared_ptr<ui::View> card(ui::View& superView, double height, const std::string& title);
    void openHotelPage(const std::string& path, const std::string& title);
    void cancelOrder();

    std::string reservationId_, marketingChannel_;
    std::function<void()> onCancelled_;
    HotelOrder hotelOrder_;
    std::shared_ptr<HotelWebViewController> webview_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::ImageView> logoImage_;
    std::optional<ui::Image> image_;
    std::shared_ptr<ui::TextView> ruleDetailLab_;
    std::string currtel_;
    int curTag_ = 0;
    int generation_ = 0; // the order shown; a picture of an earlier one is dropped
};
