/*
 * Builds the caption bar above a flight-status list and returns it together with its labels, so
 * that the caller can place the bar and still reach each caption. The bar takes the width it is
 * given, while the captions keep fixed columns.
 */
#include "classes/flights/status/FlightStatusHeader.h"

#include "classes/common/InternationalUtil.h"

FlightStatusHeader FlightStatusHeader::create(double y, double width) {
    FlightStatusHeader h;
    h.bar = std::make_shared<ui::View>(ui::Rect(0, y, width, kHeight));
    h.bar->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    auto caption = [&](ui::Rect frame, const char* key, const char* fallback) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setText(localized(key, fallback));
        label->setFont(ui::Font::system(13));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clear());
        h.bar->addSubview(label);
        return label;
    };
    // The columns join without gaps at 0-90, 90-190, 190-250 and 250-320.
    h.flightNo = caption({0, 0, 90, kHeight}, "dynamic_tableView_controller_01003", "航班号");
    h.fromTo = caption({90, 0, 100, kHeight}, "dynamic_tableView_controller_01004", "起降机场");
    h.status = caption({190, 0, 60, kHeight}, "dynamic_tableView_controller_01006", "状态");
    h.takeOff = caption({250, 0, 70, kHeight}, "dynamic_tableView_controller_01005", "起降时间");
    return h;
}
