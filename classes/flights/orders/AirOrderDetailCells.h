#pragma once
// The fixed rows of the order detail: the order's number, time and contact, and its flights
// (one leg, or the two of a round trip). Each back view is a white box with a thin grey border.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class AirOrderDetailCell : public ui::TableViewCell {
public:
    // Views join a cell only once it is owned, so cells are made here.
    static std::shared_ptr<AirOrderDetailCell> create();
    AirOrderDetailCell();
    std::string className() const override { return "AirOrderDetailCell"; }
    std::shared_ptr<ui::Label> titleLabel, orderNoLabel, orderNo, orderTimeLabel, orderTime, orderPersonLabel,
        orderPerson, orderPhoneLabel, orderPhone;
    std::shared_ptr<ui::View> backView;
};

// One leg's outlets.
struct FlightInfoLeg {
    std::shared_ptr<ui::View> backView;
    std::shared_ptr<ui::Label> date, flightNo, depTime, desTime, depPlace, desPlace;
    void show(const std::string& dateText, const std::string& weekText, const std::string& no,
              const std::string& takeOff, const std::string& arrive, const std::string& from, const std::string& to);
};

class FlightInfoSingleCell : public ui::TableViewCell {
public:
    // Views join a cell only once it is owned, so cells are made here.
    static std::shared_ptr<FlightInfoSingleCell> create();
    FlightInfoSingleCell();
    std::string className() const override { return "FlightInfoSingleCell"; }
    std::shared_ptr<ui::Label> title;
    FlightInfoLeg leg;
};

class FlightInfoRoundCell : public ui::TableViewCell {
public:
    // Views join a cell only once it is owned, so cells are made here.
    static std::shared_ptr<FlightInfoRoundCell> create();
    FlightInfoRoundCell();
    std::string className() const override { return "FlightInfoRoundCell"; }
    std::shared_ptr<ui::Label> title;
    FlightInfoLeg leg1, leg2;
};
