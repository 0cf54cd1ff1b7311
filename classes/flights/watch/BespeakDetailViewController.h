#pragma once
// The fare-watch editor, for a new watch or one of the list's: the route from the city picker,
// the window of departure days (from tomorrow to ninety days ahead; the last day within fifteen
// days of the first, or up to day ninety once the first is past day seventy-four), the price
// cap, the notify ways (SMS, e-mail, the app) and the notify hours. The form's values live in
// its controls. Save checks the form in a fixed order and adds or changes the watch; in edit
// mode the watch can be deleted after a confirmation. Success goes back to the list, which
// reloads. A save or delete under way takes no second tap.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/ZQActionSheet.h"
#include "classes/refdata/route/DestCity.h"
#include "classes/refdata/pickers/CitySelectViewControllerDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

class Bespeak;
namespace ui {
class DatePicker;
class Label;
class Switch;
class TextField;
} // namespace ui

class BespeakDetailViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ZQActionSheetDelegate,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate,
                                    public ui::AlertViewDelegate,
                                    public CitySelectViewControllerDelegate {
public:
    static constexpr double kDay = 86400;
    static constexpr int kEarliestSheet = 1, kLatestSheet = 2, kTimeSheet = 3;

    explicit BespeakDetailViewController(std::string nibName = "BespeakDetailViewController");
    std::string className() const override { return "BespeakDetailViewController"; }

    // Inputs, set before the push: the watch to edit (none for a new one) and a new watch's
    // preset route.
    void setOldBespeak(std::shared_ptr<Bespeak> b) { oldBespeak_ = std::move(b); }
    std::shared_ptr<Bespeak> oldBespeak() const { return oldBespeak_; }
    void setOriCity(std::string c) { oriCity_ = std::move(c); }
    void setArrCity(std::string c) { arrCity_ = std::move(c); }
    void setOriCityCode(std::string c) { oriCityCode_ = std::move(c); }
    void setArrCityCode(std::string c) { arrCityCode_ = std::move(c); }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;
    void refInputUIArray() override;

    // The form.
    int numberOfSections(ui::TableView&) override { return 3; }
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void hidkeyBoardResign();

    // Cities.
    void selectCityFrom();
    void selectCityTo();
    void cityDidSelected(const DestCity& city, int forCityType) override;
    void setFromCity(const DestCity& city);
    void setToCity(const DestCity& city);
    const std::optional<DestCity>& fromCity() const { return fromCity_; }
    const std::optional<DestCity>& toCity() const { return toCity_; }

    // Sheets.
    void selectEarliestTime();
    void selectLatstTime();
    void selectTimeInterval();
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView& p, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& p, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
    void didSelectRow(ui::PickerView& p, int row, int component) override;

    // Save and delete.
    void saveBtnClick();
    void deleteBtnClick();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    const Bespeak& saveBespeak() const { return *saveBespeak_; }
    bool isSending() const { return sending_; }

    // Outlets.
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::Label> fromCityLab() const { return fromCityLab_; }
    std::shared_ptr<ui::Label> toCityLab() const { return toCityLab_; }
    std::shared_ptr<ui::Label> earliestDataLab() const { return earliestDataLab_; }
    std::shared_ptr<ui::Label> latstDataLab() const { return latstDataLab_; }
    std::shared_ptr<ui::TextField> price() const { return price_; }
    std::shared_ptr<ui::TextField> phoneLab() const { return phoneLab_; }
    std::shared_ptr<ui::TextField> emailLab() const { return emailLab_; }
    std::shared_ptr<ui::Switch> onOff() const { return onOff_; }
    std::shared_ptr<ui::Label> timeIntervalLab() const { return timeIntervalLab_; }
    std::shared_ptr<ui::Label> microMessageLab() const { return microMessageLab_; }
    std::shared_ptr<ui::Button> saveBut() const { return saveBut_; }
    std::shared_ptr<ui::DatePicker> earliestDataPicker() const { return earliestDataPicker_; }
    std::shared_ptr<ui::DatePicker> latstDataPicker() const { return latstDataPicker_; }
    std::shared_ptr<ui::PickerView> timeInterPicker() const { return timeInterPicker_; }

private:
    bool isEdit() const { return oldBespeak_ != nullptr; }
    void initAirlines();
    void fillInCityData();
    void drawFillInDefaultDataByMain();
    void selectCityGo();
    void markFormCity(const DestCity& city);
    void markToCity(const DestCity& city);
    void emailLabEditingChanged();
    void priceValueChanged();
    void fitEmailField();
    bool validate();
    void fillSaveBespeak();
    void saveBespeakData();
    void deleteBespeakData();
    void answered(const nlohmann::json& result);
    void failed(const std::string& text);
    std::shared_ptr<ui::TableViewCell> buildCell(ui::TableView& t, ui::IndexPath ip);
    std::shared_ptr<ui::Label> valueLabel(const std::string& id);

    std::shared_ptr<Bespeak> oldBespeak_;
    std::shared_ptr<Bespeak> saveBespeak_;
    std::string oriCity_, arrCity_, oriCityCode_, arrCityCode_;
    std::optional<DestCity> fromCity_, toCity_;
    int currSelectCityType_ = 0;
    int index_ = 0;
    std::vector<std::string> timeIntervalLabArr_;
    bool sending_ = false;

    std::shared_ptr<ui::TableView> myTableView_;
    std::map<std::pair<int, int>, std::shared_ptr<ui::TableViewCell>> cells_;
    std::shared_ptr<ui::Label> fromCityLab_, toCityLab_, earliestDataLab_, latstDataLab_, timeIntervalLab_,
        microMessageLab_;
    std::shared_ptr<ui::TextField> price_, phoneLab_, emailLab_;
    std::shared_ptr<ui::Switch> onOff_;
    std::shared_ptr<ui::Button> saveBut_, deleteBut_;
    std::shared_ptr<ui::DatePicker> earliestDataPicker_, latstDataPicker_;
    std::shared_ptr<ui::PickerView> timeInterPicker_;
    std::shared_ptr<ZQActionSheet> earliestDataSheet_, latstDataSheet_, timeIntervalSheet_;
    std::weak_ptr<ui::AlertView> deleteAlert_;
};
