/*
 * Shows annotations over a geographic region by turning coordinates into positions inside the
 * view's bounds. Each annotation added gets one view, supplied by the delegate or built here, and
 * that view is kept in a table keyed by the annotation's address. Region changes run back through
 * the same placement step for the whole table. Removed views can wait in a pool by reuse
 * identifier until the delegate takes them for another annotation.
 */
#include "platform/ui/MapView.h"

namespace ui {

MapView::MapView(Rect frame) : View(frame) {}

// The local strong reference keeps the map alive if a delegate callback drops the last outside
// one. The delegate is held weakly and looked up again for the second call, since the first may
// have replaced it. The animated flag is only passed on; views move at once.
void MapView::setRegion(CoordinateRegion r, bool animated) {
    auto keep = selfAs<MapView>();
    if (auto d = delegate()) d->regionWillChange(*this, animated);
    region_ = r;
    for (auto& [a, v] : views_) place(*v);
    if (auto d = delegate()) d->regionDidChange(*this, animated);
}

// The span covers the whole width or height. With centre longitude 116.4, span 0.2 and a width of
// 320, longitude 116.45 gives 0.05 / 0.2 * 320 = 80, so x is 160 + 80 = 240 before the view's
// offset. Latitude is subtracted the other way round because y grows downwards. A span of zero or
// less puts the view at the middle on that axis instead of dividing by it.
void MapView::place(AnnotationView& v) const {
    const auto a = v.annotation();
    if (!a) return;
    const Rect b = bounds();
    const auto c = a->coordinate();
    const double x = region_.span.longitudeDelta > 0
                         ? (c.longitude - region_.center.longitude) / region_.span.longitudeDelta * b.width()
                         : 0;
    const double y = region_.span.latitudeDelta > 0
                         ? (region_.center.latitude - c.latitude) / region_.span.latitudeDelta * b.height()
                         : 0;
    v.setCenter(Point{b.width() / 2 + x + v.centerOffset().x, b.height() / 2 + y + v.centerOffset().y});
}

void MapView::setCenterCoordinate(Coordinate c, bool animated) { setRegion({c, region_.span}, animated); }

void MapView::setShowsUserLocation(bool s) {
    showsUser_ = s;
    if (s && user_) {
        if (auto d = delegate()) d->didUpdateUserLocation(*this, *user_);
    }
}

// The fix is stored even while the location is hidden, so that setShowsUserLocation(true) can
// report it at once.
void MapView::updateUserLocation(Coordinate c) {
    user_ = c;
    if (!showsUser_) return;
    if (auto d = delegate()) d->didUpdateUserLocation(*this, c);
}

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& a) { addAnnotations({a}); }

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as) {
    auto keep = selfAs<MapView>();
    for (const auto& a : as) {
        if (!a || std::find(annotations_.begin(), annotations_.end(), a) != annotations_.end()) continue;
        annotations_.push_back(a);
        std::shared_ptr<AnnotationView> v;
        if (auto d = delegate()) v = d->viewForAnnotation(*this, a);
        if (!v) v = std::make_shared<AnnotationView>(a, "pin");
        // The delegate may hand back a pooled view that still carries another annotation, and
        // place() reads the coordinate through the view.
        v->setAnnotation(a);
        views_[a.get()] = v;
        place(*v);
        addSubview(v);
    }
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& a) { removeAnnotations({a}); }

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as) {
    for (const auto& a : as) {
        auto it = std::find(annotations_.begin(), annotations_.end(), a);
        if (it == annotations_.end()) continue;
        annotations_.erase(it);
        if (selected_ == a) selected_.reset();
        auto v = views_.find(a.get());
        if (v != views_.end()) {
            v->second->removeFromSuperview();
            if (!v->second->reuseIdentifier().empty()) reuse_[v->second->reuseIdentifier()].push_back(v->second);
            views_.erase(v);
        }
    }
}

std::shared_ptr<AnnotationView> MapView::viewForAnnotation(const std::shared_ptr<MapAnnotation>& a) const {
    auto it = views_.find(a.get());
    return it == views_.end() ? nullptr : it->second;
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const std::string& identifier) {
    auto it = reuse_.find(identifier);
    if (it == reuse_.end() || it->second.empty()) return nullptr;
    auto v = it->second.back();
    it->second.pop_back();
    return v;
}

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool) {
    auto keep = selfAs<MapView>();
    if (selected_ && selected_ != a) deselectAnnotation(selected_);
    auto v = viewForAnnotation(a);
    if (!v) return;
    selected_ = a;
    v->setSelected(true);
    if (auto d = delegate()) d->didSelectAnnotationView(*this, *v);
}

void MapView::deselectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool) {
    if (selected_ != a) return;
    selected_.reset();
    if (auto v = viewForAnnotation(a)) {
        v->setSelected(false);
        if (auto d = delegate()) d->didDeselectAnnotationView(*this, *v);
    }
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::selectedAnnotations() const {
    if (selected_) return {selected_};
    return {};
}

void MapView::tapCalloutAccessory(const std::shared_ptr<MapAnnotation>& a, bool right) {
    auto v = viewForAnnotation(a);
    if (!v || !v->isSelected()) return;
    auto accessory = right ? v->rightCalloutAccessoryView() : v->leftCalloutAccessoryView();
    if (!accessory) return;
    if (auto d = delegate()) d->calloutAccessoryTapped(*this, *v, *accessory);
}

} // namespace ui
