#pragma once
// The flight query screen, the first tab of the flight tab bar: one way or round trip, the two
// cities (through the city picker, remembered in the city history), the dates (through the date
// picker with the route's daily fares), the input checks in their order, and the combined
// flight and lowest-fare search that opens the results. It loads the route network when none is
// in memory, the route's fare calendar for the default dates, and a banner whose links fill the
// form or open results. Opened from a link it fills its form once from the link dictionary
// ("FromCityForJump", "ToCityForJump", "GoDateForJump", "BackDateForJump").
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/CFGregorianDate.h"
#include "classes/common/controls/SegmentCustom.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "classes/refdata/pickers/CitySelectViewControllerDelegate.h"
#include "classes/refdata/route/RouteTables.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/ads/ValueClickDelegate.h"
#include "classes/ads/banner/AdItem.h"

class BVScrollerView;
namespace ui {
class Label;
class ImageView;
} // namespace ui

class FlightQueryViewController : public MyNavigationViewController,
                                  public CitySelectViewControllerDelegate,
                                  public ZQCalendarViewControllerDelegate,
                                  public SegmentCustomDelegate,
                                  public ValueClickDelegate {
public:
    explicit FlightQueryViewController(std::string nibName = "FlightQueryViewController");
    ~FlightQueryViewController() override;
    std::string className() const override { return "FlightQueryViewController"; }

    // Link mode, set by the opener before the screen is shown.
    bool isJumpMode() const { return isJumpMode_; }
    void setIsJumpMode(bool b) { isJumpMode_ = b; }
    const nlohmann::json& jumpParamDict() const { return jumpParamDict_; }
    void setJumpParamDict(nlohmann::json dic) { jumpParamDict_ = std::move(dic); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions (tag 1 departure, 2 arrival / return).
    void cityButtonClick(int tag);
    void dateButtonClick(int tag);
    void citySwitchButtonClick();
    void airlineSearchButtonClick();

    // Callbacks.
    void cityDidSelected(const DestCity& city, int forCityType) override;
    void selectDateChanged(const CFGregorianDate& date) override;
    void fromDateDidSelected(const CFGregorianDate& from, const CFGregorianDate& to) override;
    void selectWithButtonIndex(int index) override;
    void buttonClick(int index) override;
    void cityListDidGetSuccess() {}
    void cityListDidGetFail() {}

    // Form.
    void markFormCity(const DestCity& city);
    void markToCity(const DestCity& city);
    void markGoDate(const std::string& ymd);
    void markBackDate(const std::string& ymd);
    void changeForTicketType(int type);
    bool checkInput();
    void recordHistoryCity();
    void startQueryFlights(int unused);
    void exchangeGoAndBackCity();
    void getAirlinesInfo();
    void drawFillInDefaultDataByMain();
    void customUI();
    void markLangLable();
    static std::string getNumStr(int n);

    // The route's fare calendar and the default dates.
    void initFlightCalendarWith(const std::string& fromCode, const std::string& toCode);
    void updateFlightCalendarWithOld(const std::optional<std::string>& oldFrom, const std::optional<std::string>& oldTo,
                                     const std::optional<std::string>& newFrom, const std::optional<std::string>& newTo);
    void setFromCity(std::optional<DestCity> city);
    void setToCity(std::optional<DestCity> city);
    void showFixedDate();
    void updateReturnDateByGoDate();

    // Banner and links.
    void getAdList();
    void handleForJumpMode();
    void handleForJumpFromSelf(const nlohmann::json& dic);

    // State.
    const std::optional<DestCity>& fromCity() const { return fromCity_; }
    const std::optional<DestCity>& toCity() const { return toCity_; }
    const CFGregorianDate& goDate() const { return goDate_; }
    const CFGregorianDate& backDate() const { return backDate_; }
    int ticketType() const { return ticketType_; }
    const nlohmann::json& canSelQueryGoDates() const { return canSelQueryGoDates_; }
    const nlohmann::json& canSelQueryBackDates() const { return canSelQueryBackDates_; }
    bool isCalendarLoaded() const { return isCalendarLoaded_; }
    bool isJumpLoad() const { return isJumpLoad_; }
    bool isJumpEnd() const { return isJumpEnd_; }
    const std::vector<AdItem>& adsArray() const { return adsArray_; }

    // Outlets.
    std::shared_ptr<SegmentCustom> segmentControl() const { return segmentControl_; }
    std::shared_ptr<ui::View> mainView() const { return mainView_; }
    std::shared_ptr<ui::Button> fromCityButton() const { return fromCityButton_; }
    std::shared_ptr<ui::Button> toCityButton() const { return toCityButton_; }
    std::shared_ptr<ui::Button> fromDateButton() const { return fromDateButton_; }
    std::shared_ptr<ui::Button> toDateButton() const { return toDateButton_; }
    std::shared_ptr<ui::Button> searchButton() const { return searchButton_; }
    std::shared_ptr<ui::Button> citySwitchButton() const { return citySwitchButton_; }
    std::shared_ptr<ui::Label> fromCityLabel() const { return fromCityLabel_; }
    std::shared_ptr<ui::Label> toCityLabel() const { return toCityLabel_; }
    std::shared_ptr<ui::Label> fromDateLabel() const { return fromDateLabel_; }
    std::shared_ptr<ui::Label> toDateLabel() const { return toDateLabel_; }
    std::shared_ptr<ui::Label> fromDateDescriptionLabel() const { return fromDateDescriptionLabel_; }
    std::shared_ptr<ui::Label> toDateDescriptionLabel() const { return toDateDescriptionLabel_; }
    std::shared_ptr<ui::View> fromDateView() const { return fromDateView_; }
    std::shared_ptr<ui::View> toDateView() const { return toDateView_; }
    std::shared_ptr<BVScrollerView> banner() const { return banner_; }

private:
    void buildOutlets();
    void layoutDateBlock(bool roundTrip);
    // The tab bar holding this screen (or the screen itself) is the top of its stack.
    bool isOnScreen() const;
    void showLoading();
    void hideLoading();
    // The directions a calendar answer gave; posted as {"GoDateData", "BackDateData"} with those
    // keys only, nothing posted as null.
    struct GivenFares {
        bool go = false, back = false;
    };
    void postFares(std::optional<GivenFares> given);
    // The link's cities looked up and stored; true when both were found.
    bool fillCitiesFromLink(const nlohmann::json& dic, bool pvgAsSha);
    // The link's fare calendar (no default dates); `then` runs after either answer.
    void loadLinkCalendar(std::function<void()> then);
    void applyCalendarAnswer(nlohmann::json answer, bool swapped);
    static std::string today();
    std::string goText() const;
    std::string backText() const;

    std::optional<DestCity> fromCity_, toCity_;
    CFGregorianDate goDate_{}, backDate_{};
    int ticketType_ = 0;
    nlohmann::json canSelQueryGoDates_ = nlohmann::json::array();
    nlohmann::json canSelQueryBackDates_ = nlohmann::json::array();
    std::optional<GivenFares> calendarGiven_; // what the latest calendar answer gave, none before one
    bool isCalendarLoaded_ = false;
    int calendarLoads_ = 0; // fare-calendar loads started, so a late answer knows whether it is the last
    bool isJumpMode_ = false, isJumpLoad_ = false, isJumpEnd_ = true;
    nlohmann::json jumpParamDict_;
    std::vector<AdItem> adsArray_;

    std::shared_ptr<SegmentCustom> segmentControl_;
    std::shared_ptr<ui::View> mainView_, fromDateView_, toDateView_;
    std::shared_ptr<ui::Button> fromCityButton_, toCityButton_, fromDateButton_, toDateButton_, searchButton_,
        citySwitchButton_;
    std::shared_ptr<ui::Label> fromCityLabel_, toCityLabel_, fromCityTagLabel_, toCityTagLabel_, fromDateTagLabel_,
        toDateTagLabel_, fromDateLabel_, toDateLabel_, fromDateDescriptionLabel_, toDateDescriptionLabel_;
    std::shared_ptr<ui::ImageView> fromDateArrow_;
    std::vector<std::shared_ptr<ui::View>> lines_;
    std::shared_ptr<BVScrollerView> banner_;
};
