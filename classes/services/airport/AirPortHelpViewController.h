#pragma once
// The airport guide's home, the fourth tab of the flight tab bar (simplified Chinese only): the
// airport chosen last on this device (or the default one), a button to choose another from
// the guide's airports, and six entries about that airport, open only while its terminals are
// known. The choice is remembered by name ("titleName") and shared with the terminal screens
// through AirPortPublicData.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/airport/AirPortListDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class AirPortHelpViewController : public MyNavigationViewController, public AirPortListDelegate {
public:
    static constexpr const char* kTitleNameKey = "titleName";

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirPortHelpViewController"; }
    void viewDidLoad() override;
    // A tab of the flight tab bar: the bar's title names the tab in view.
    void viewWillAppear(bool animated) override;

    void toRequestList();
    void getAirPortCompanyWithAirportId(const std::string& airportId);
    void selectAirPortWithDic(const nlohmann::json& airport, ui::IndexPath index) override;

    void selcetAirPortCity(ui::View* sender);
    void airPointCompany(ui::View* sender);
    void airPortTraffic(ui::View* sender);
    void usefulPhoneNum(ui::View* sender);
    void hotelAndShopping(ui::View* sender);
    void airPortFacilities(ui::View* sender);
    void airPointService(ui::View* sender);

    const nlohmann::json& listDic() const { return *listDic_; }
    const std::optional<ui::IndexPath>& myIndex() const { return myIndex_; }
    std::shared_ptr<ui::Label> airPortLabel() const { return airPortLabel_; }
    std::shared_ptr<ui::Button> selectButton() const { return selectButton_; }
    std::shared_ptr<ui::Label> companyLabel() const { return companyLabel_; }

private:
    // False (after the alert) while the chosen airport has no terminals.
    bool terminalsKnown();
    void showAirPort(const nlohmann::json& airport);
    std::shared_ptr<ui::Button> addEntry(int index, const std::string& caption, const std::string& id,
                                         void (AirPortHelpViewController::*action)(ui::View*));

    // The airports by letter, kept once and shared with the choice list (a long list is never copied again).
    std::shared_ptr<const nlohmann::json> listDic_ = std::make_shared<const nlohmann::json>(nlohmann::json::object());
    std::optional<ui::IndexPath> myIndex_;
    std::shared_ptr<ui::Label> airPortLabel_;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::Label> companyLabel_, trafficLabel_, callLabel_, shoppingLabel_;
};
