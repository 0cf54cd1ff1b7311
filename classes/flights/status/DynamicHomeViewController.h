#pragma once
// The flight-status home, the second tab of the flight tab bar: status by route (city names as
// shown), by flight number (as typed) or the followed flights with their current status. A
// query opens the result list once every airline logo has been fetched, or has failed or been
// dropped, so the indicator always goes. The advertisement strip across the top opens a page,
// promotion flights, a flight search or a new flight tab bar. The followed list is refreshed
// from the main loop each time its mode is chosen and each time the screen shows in that mode.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/SegmentCustom.h"
#include "classes/flights/status/FlightDynamic.h"
#include "classes/refdata/pickers/AirPortSelectDataDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/ads/ValueClickDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class BVScrollerView;

class DynamicHomeViewController : public MyNavigationViewController,
                                  public AirPortSelectDataDelegate,
                                  public SegmentCustomDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ValueClickDelegate {
public:
    using Records = std::vector<std::shared_ptr<FlightDynamic>>;
    static constexpr const char* kAdTemplateCode = "AD_P_002";

    explicit DynamicHomeViewController(std::string nibName = "DynamicHomeViewController");
    std::string className() const override { return "DynamicHomeViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void depCityBtnClick();
    void desCityBtnClick();
    void GoBackSelect(const std::string& cityName, const std::string& cityCode) override;
    void flightDynamicByCityClick();
    void flightDynamicByNumClick();
    void selectWithButtonIndex(int index) override;
    bool shouldReturn(ui::TextField& field) override;

    void queryFlightDynamic(const Params& fields);
    void updateAttentView();
    void getAirlinesCitys();

    // Advertisements.
    void setAdverImage();
    void buttonClick(int index) override;
    void pushToActivityFlights(const std::string& link);
    void pushToSearchTickWithUrl(const std::string& link);
    void flightBack();
    // Ends the followed list where the view ends, below the strip when there is one.
    void fitFollowedList();

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::optional<ui::IndexPath> willSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    int currentSelected() const { return currentSelected_; }
    const Records& attentFlights() const { return attentFlights_; }
    const nlohmann::json& keymap() const { return keymap_; }
    const nlohmann::json& adeArr() const { return adeArr_; }
    std::shared_ptr<BVScrollerView> banner() const { return banner_; }
    std::shared_ptr<ui::Label> fromCityLabel() const { return fromCityLabel_; }
    std::shared_ptr<ui::Label> toCityLabel() const { return toCityLabel_; }
    std::shared_ptr<ui::TextField> flightNumText() const { return flightNumText_; }
    std::shared_ptr<ui::TableView> attentFlightTableView() const { return attentFlightTableView_; }
    std::shared_ptr<ui::View> seachByCityView() const { return seachByCityView_; }
    std::shared_ptr<ui::View> seachByFlightNumView() const { return seachByFlightNumView_; }
    std::shared_ptr<ui::View> attentFlightView() const { return attentFlightView_; }

private:
    void addSegmentedButton();
    void markLang();
    void drawView();
    void drawTableViewFooter();
    void openAirportPicker(int type);
    void endEditing();

    nlohmann::json keymap_ = nlohmann::json::object();
    Records attentFlights_;
    int currSelectCityType_ = 0;
    int currentSelected_ = 0;
    nlohmann::json adeArr_ = nlohmann::json::array();
    std::shared_ptr<BVScrollerView> banner_;

    std::shared_ptr<SegmentCustom> dynamicSeachSegment_;
    std::shared_ptr<ui::View> dynamicSeachSegmentView_, seachByCityView_, seachByFlightNumView_, attentFlightView_;
    std::shared_ptr<ui::Button> fromCityButton_, toCityButton_, seachByCityButton_, seachByFlightNumButton_;
    std::shared_ptr<ui::Label> fromCityLabel_, toCityLabel_, fromCityInternationalLabel_, toCityInternationalLabel_,
        flightNoLabel_;
    std::shared_ptr<ui::TextField> flightNumText_;
    std::shared_ptr<ui::TableView> attentFlightTableView_;
};
