#pragma once
// The row of one passenger's change on the change screens: a two-leg row (320 points) for a
// passenger who changes both legs, a one-leg row (250 points) for the others. The screens name
// the row classes by what they show ("FlightChangePlans", "FlightChangeInfo", ...); the views are
// one set, found by their outlet names (each view's accessibility identifier), and each screen
// fills those it shows. The conflict screen adds its conflict list into `scrollViewSuper`.
#include <map>
#include <memory>
#include <string>

#include "classes/flights/change/FlightChangeSchemeItemDTO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class FlightChangeItemCell : public ui::TableViewCell {
public:
    static constexpr double kTwoLegHeight = 320, kOneLegHeight = 250;

    // Built and laid out (the views need the cell's own handle, so not in the constructor).
    static std::shared_ptr<FlightChangeItemCell> make(std::string className, const std::string& reuseIdentifier,
                                                      bool twoLegs);
    FlightChangeItemCell(std::string className, const std::string& reuseIdentifier, bool twoLegs);
    std::string className() const override { return className_; }
    bool twoLegs() const { return twoLegs_; }

    // The label of an outlet ("theNewGoFlightMonthLabel", "goCaJiaMoneyLabel", ...); an unknown
    // name gives a label that is shown nowhere.
    std::shared_ptr<ui::Label> label(const std::string& outlet);
    void setText(const std::string& outlet, const std::string& text) { label(outlet)->setText(text); }
    // A flight's month, day, weekday and time into the four labels of `prefix` + "Month"/"Day"/
    // "Week"/"Time" + "Label".
    void setFlight(const std::string& prefix, const FlightChangeSchemeItemDTO::Leg& leg);

    std::shared_ptr<ui::Button> titleButton() const { return titleButton_; }
    std::shared_ptr<ui::ImageView> oldFlagImageView() const { return oldFlag_; }
    std::shared_ptr<ui::ImageView> theNewFlagImageView() const { return newFlag_; }
    std::shared_ptr<ui::View> scrollViewSuper() const { return scrollViewSuper_; }
    // The backgrounds of the old and new flight boxes.
    std::shared_ptr<ui::Button> bgOldButton1, bgOldButton2, bgNewButton1, bgNewButton2;
    // The box images, "flightChange_2.png" and "flightChange_5.png", scaled to the buttons.
    void initButtonStyle();

private:
    void build();

    std::string className_;
    bool twoLegs_;
    double nextY_ = 40;
    std::shared_ptr<ui::Button> titleButton_;
    std::shared_ptr<ui::ImageView> oldFlag_, newFlag_;
    std::shared_ptr<ui::View> scrollViewSuper_;
    std::map<std::string, std::shared_ptr<ui::Label>> labels_;
};
