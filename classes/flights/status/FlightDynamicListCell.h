#pragma once
// One flight of a status list (the result list and the followed list): logo and airline name,
// number, the two airports, the host's status text in the colour of its code, and the two times
// the code chooses. The separator runs the full width under the last row only.
#include <memory>

#include "classes/flights/status/FlightDynamic.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class FlightDynamicListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FlightDynamicListCell";
    static constexpr double kRowHeight = 60;

    FlightDynamicListCell();
    std::string className() const override { return "FlightDynamicListCell"; }
    // A reused cell of the table, or a new one.
    static std::shared_ptr<FlightDynamicListCell> dequeueOrCreate(ui::TableView& table);

    void fill(const FlightDynamic& flight, bool lastRow);

    std::shared_ptr<ui::ImageView> flightCompanyLogo() const { return flightCompanyLogo_; }
    std::shared_ptr<ui::Label> flightCompanyName() const { return flightCompanyName_; }
    std::shared_ptr<ui::Label> flightNoLabel() const { return flightNoLabel_; }
    std::shared_ptr<ui::Label> flightDepAirportLabel() const { return flightDepAirport_; }
    std::shared_ptr<ui::Label> flightDesAirportLabel() const { return flightDesAirport_; }
    std::shared_ptr<ui::Label> flightDepTimeLabel() const { return flightDepTimeLabel_; }
    std::shared_ptr<ui::Label> flightDesTimeLabel() const { return flightDesTimeLabel_; }
    std::shared_ptr<ui::Label> flightStateLabel() const { return flightStateLabel_; }
    std::shared_ptr<ui::View> splite() const { return splite_; }

private:
    void build();

    std::shared_ptr<ui::ImageView> flightCompanyLogo_;
    std::shared_ptr<ui::Label> flightCompanyName_, flightNoLabel_, flightDepAirport_, flightDesAirport_,
        flightDepTimeLabel_, flightDesTimeLabel_, flightStateLabel_;
    std::shared_ptr<ui::View> splite_;
};
