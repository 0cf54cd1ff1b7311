#pragma once
// A point on the map with a title and subtitle. Subclasses may compute them.
#include <string>

#include "platform/ui/MapTypes.h"

namespace ui {

class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual Coordinate coordinate() const { return coordinate_; }
    void setCoordinate(Coordinate c) { coordinate_ = c; }
    virtual std::string title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    virtual std::string subtitle() const { return subtitle_; }
    void setSubtitle(std::string s) { subtitle_ = std::move(s); }

private:
    Coordinate coordinate_;
    std::string title_, subtitle_;
};

} // namespace ui
