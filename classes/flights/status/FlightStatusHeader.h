#pragma once
// The header bar above a flight-status list: 航班号, 起降机场, 状态, 起降时间 over the
// columns of FlightDynamicListCell.
#include <memory>

#include "platform/ui/Label.h"

struct FlightStatusHeader {
    static constexpr double kHeight = 30;

    std::shared_ptr<ui::View> bar;
    std::shared_ptr<ui::Label> flightNo, fromTo, status, takeOff;

    static FlightStatusHeader create(double y, double width);
};
