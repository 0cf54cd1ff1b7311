#pragma once
// A mark on the taxi map at a latitude and longitude in degrees; the red pin.
#include "platform/ui/MapAnnotation.h"

class BaseAnnotation : public ui::MapAnnotation {
public:
    BaseAnnotation(double latitude, double longitude) : latitude_(latitude), longitude_(longitude) {}

    double latitude() const { return latitude_; }
    void setLatitude(double v) { latitude_ = v; }
    double longitude() const { return longitude_; }
    void setLongitude(double v) { longitude_ = v; }
    ui::Coordinate coordinate() const override { return {latitude_, longitude_}; }
    void setCoordinate(ui::Coordinate c) {
        latitude_ = c.latitude;
        longitude_ = c.longitude;
    }

private:
    double latitude_ = 0, longitude_ = 0;
};
