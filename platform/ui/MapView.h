#pragma once
// A map: a region, annotations with their views (asked of the delegate), the user's position
// (set by the location stand-in or a test), and the delegate calls of region changes and
// selection.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AnnotationView.h"
#include "platform/ui/MapTypes.h"
#include "platform/ui/View.h"

namespace ui {

class Control;
class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    virtual void regionWillChange(MapView& /*m*/, bool /*animated*/) {}
    virtual void regionDidChange(MapView& /*m*/, bool /*animated*/) {}
    virtual std::shared_ptr<AnnotationView> viewForAnnotation(MapView& /*m*/, const std::shared_ptr<MapAnnotation>& /*a*/) {
        return nullptr;
    }
    virtual void didSelectAnnotationView(MapView& /*m*/, AnnotationView& /*v*/) {}
    virtual void didDeselectAnnotationView(MapView& /*m*/, AnnotationView& /*v*/) {}
    virtual void calloutAccessoryTapped(MapView& /*m*/, AnnotationView& /*v*/, View& /*control*/) {}
    virtual void didUpdateUserLocation(MapView& /*m*/, Coordinate /*c*/) {}
    virtual void didFailToLocateUser(MapView& /*m*/, const std::string& /*error*/) {}
};

enum class MapType { Standard, Satellite, Hybrid };

class MapView : public View {
public:
    explicit MapView(Rect frame = {});
    std::string className() const override { return "MapView"; }

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<MapViewDelegate>& d) { delegate_ = d; }

    CoordinateRegion region() const { return region_; }
    void setRegion(CoordinateRegion r, bool animated = false);
    Coordinate centerCoordinate() const { return region_.center; }
    void setCenterCoordinate(Coordinate c, bool animated = false);
    MapType mapType() const { return type_; }
    void setMapType(MapType t) { type_ = t; }
    bool isZoomEnabled() const { return zoom_; }
    void setZoomEnabled(bool z) { zoom_ = z; }
    bool isScrollEnabled() const { return scroll_; }
    void setScrollEnabled(bool s) { scroll_ = s; }

    bool showsUserLocation() const { return showsUser_; }
    void setShowsUserLocation(bool s);
    std::optional<Coordinate> userLocation() const { return user_; }
    // A position fix (the location stand-in or a test): tells the delegate while shown.
    void updateUserLocation(Coordinate c);

    const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<MapAnnotation>& a);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as);
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& a);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as);
    std::shared_ptr<AnnotationView> viewForAnnotation(const std::shared_ptr<MapAnnotation>& a) const;
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(const std::string& identifier);
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool animated = false);
    void deselectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool animated = false);
    std::vector<std::shared_ptr<MapAnnotation>> selectedAnnotations() const;
    // A person taps a callout's accessory view of a selected annotation.
    void tapCalloutAccessory(const std::shared_ptr<MapAnnotation>& a, bool right = true);

private:
    // Puts an annotation's view over its coordinate in the region shown.
    void place(AnnotationView& v) const;

    std::weak_ptr<MapViewDelegate> delegate_;
    CoordinateRegion region_{{39.9, 116.4}, {0.2, 0.2}};
    MapType type_ = MapType::Standard;
    bool zoom_ = true, scroll_ = true, showsUser_ = false;
    std::optional<Coordinate> user_;
    std::vector<std::shared_ptr<MapAnnotation>> annotations_;
    std::map<const MapAnnotation*, std::shared_ptr<AnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reuse_;
    std::shared_ptr<MapAnnotation> selected_;
};

} // namespace ui
