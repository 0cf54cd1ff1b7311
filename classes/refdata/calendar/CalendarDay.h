#pragma once
// One day cell of the drawn month calendar: the day, where its number, text and festival dot
// go, and how it is chosen. Plain values, filled by the calendar before each month is shown.
#include <optional>
#include <string>
#include <vector>

#include "classes/common/CFGregorianDate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

class CalendarDay {
public:
    using Date = foundation::WallTime;

    CFGregorianDate nowDate;
    ui::Rect frame;
    std::string message;
    bool enabled = false;
    bool selected = false;
    bool isFestival = false;
    std::optional<foundation::Image> bakImage;
    std::optional<ui::Color> backgroundColor;
    ui::Color dateColor;
    ui::Color msgColor;
    ui::Point datePoint;
    ui::Point msgPoint;
    ui::Point festivalPoint;
    ui::Font dateFont;
    ui::Font msgFont;

    std::string description() const;
    // Each cell's day at 11:01:01; nothing for an empty list.
    static std::optional<std::vector<Date>> toCFGregorianDateArray(const std::vector<CalendarDay>& days);
};
