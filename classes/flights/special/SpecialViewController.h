#pragma once
// The special-fare home: the destinations of one departure city with their lowest fares
// (Shanghai at first, its two airports' rows listed SHA first, then PVG), narrowed to one
// arrival city or one destination theme through the city picker, a strip of banners, and the
// tickets of a tapped destination. Pushed alone from the home screen (isHomeViewPush) it takes
// the place of the missing tab bar; as the flight tab bar's third tab it pushes through the tab
// bar's stack. Its requests are not cancelled when it is left: their answers find the screen
// gone and do nothing.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/flights/special/SpecialListDelegete.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/ads/ValueClickDelegate.h"
#include "platform/ui/TableView.h"

class BVScrollerView;
namespace ui {
class Label;
} // namespace ui

class SpecialViewController : public MyNavigationViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public SpecialListDelegete,
                              public ValueClickDelegate {
public:
    static constexpr const char* kDefaultDeparture = "SHA";
    static constexpr double kBannerHeight = 60;

    explicit SpecialViewController(std::string nibName = "SpecialViewController");
    std::string className() const override { return "SpecialViewController"; }

    bool isHomeViewPush() const { return isHomeViewPush_; }
    void setIsHomeViewPush(bool b) { isHomeViewPush_ = b; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The pickers.
    void startCity(ui::View* sender);
    void endCity(ui::View* sender);
    void textFromeIndex(const std::string& text, bool isEndCity, ui::IndexPath indexPath) override;
    void textFromeTitleArray(const nlohmann::json& themeDestCityList, const std::string& titleName,
                             bool isEndCity) override;
    // A banner page was tapped.
    void buttonClick(int pageIndex) override;
    void flightBack(ui::View* sender);

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // What the screen shows and holds.
    const nlohmann::json& shownRows() const { return isEndCityName_ ? endScreenArray_ : cityArrayStart_; }
    std::string departureName() const;
    std::string arrivalName() const;
    std::shared_ptr<ui::TableView> listTableView() const { return listTableView_; }
    std::shared_ptr<BVScrollerView> banner() const { return banner_; }
    std::shared_ptr<ui::Label> noDataLabel() const { return noDataLabel_; }

private:
    void buildViews();
    void onCityReply(nlohmann::json reply);
    // The rows of the departure now named, SHA's followed by PVG's for Shanghai.
    void computeDepartureRows();
    // Shows the list, or hides it behind "暂无数据" while it has nothing to show.
    void showListOrNoData(bool noDataWhenEmpty);
    void loadBanners();
    void onBannerReply(const nlohmann::json& reply);
    std::string departureCodeForPicker() const;
    void openTickets(const nlohmann::json& row, const std::string& arrivalShown);
    void openWebPage(const std::string& link, const nlohmann::json& banner);
    void openFlightTabs(const nlohmann::json& jump);

    bool isHomeViewPush_ = false;
    nlohmann::json allCityListDic_ = nlohmann::json::object();
    nlohmann::json keyAndCodeArray_ = nlohmann::json::array();
    nlohmann::json startCityArray_ = nlohmann::json::array();
    nlohmann::json cityArrayStart_ = nlohmann::json::array();
    nlohmann::json endScreenArray_ = nlohmann::json::array();
    bool isEndCityName_ = false;
    nlohmann::json themeDestArray_ = nlohmann::json::array();
    nlohmann::json guangGaoArray_ = nlohmann::json::array();
    std::string codeThree_;
    std::optional<ui::IndexPath> myIndexPath_;
    std::optional<ui::IndexPath> indexPathOne_;
    ui::Rect listFrame_;
    bool bannersAsked_ = false;

    std::shared_ptr<ui::Label> startTitleName_, startCityLabel_, endCityTitleName_, endCityLabel_, noDataLabel_;
    std::shared_ptr<ui::Button> startButton_, endButton_;
    std::shared_ptr<ui::TableView> listTableView_;
    std::shared_ptr<BVScrollerView> banner_;
};
