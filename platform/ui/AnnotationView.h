#pragma once
// The view that marks an annotation on the map. The map places it over its coordinate (moved by
// its centre offset); a tap on it selects its annotation, as on the phone.
#include <memory>
#include <optional>

#include "platform/ui/ImageView.h"
#include "platform/ui/MapAnnotation.h"
#include "platform/ui/View.h"

namespace ui {

class AnnotationView : public View {
public:
    AnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier);
    std::string className() const override { return "AnnotationView"; }

    std::shared_ptr<MapAnnotation> annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<MapAnnotation> a) { annotation_ = std::move(a); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> i) { image_ = std::move(i); }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool c) { canShowCallout_ = c; }
    Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(Point p) { centerOffset_ = p; }
    std::shared_ptr<View> leftCalloutAccessoryView() const { return left_; }
    void setLeftCalloutAccessoryView(std::shared_ptr<View> v) { left_ = std::move(v); }
    std::shared_ptr<View> rightCalloutAccessoryView() const { return right_; }
    void setRightCalloutAccessoryView(std::shared_ptr<View> v) { right_ = std::move(v); }
    bool isSelected() const { return selected_; }
    void setSelected(bool s) { selected_ = s; }
    // Recorded only: how the mark is drawn, apart from the map's selection.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    // Recorded only: the stand-in moves no annotation under a finger.
    bool isDraggable() const { return draggable_; }
    void setDraggable(bool d) { draggable_ = d; }
    std::string visibleText() const override { return annotation_ ? annotation_->title() : std::string(); }
    void touchesEnded(const Touches& touches) override;

private:
    std::shared_ptr<MapAnnotation> annotation_;
    std::string reuseIdentifier_;
    std::optional<Image> image_;
    bool canShowCallout_ = false;
    Point centerOffset_;
    std::shared_ptr<View> left_, right_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool draggable_ = false;
};

enum class PinColor { Red, Green, Purple };

// The platform's pin: a coloured head that may fall onto the map as it appears. Colour and
// drop are recorded, not drawn.
class PinAnnotationView : public AnnotationView {
public:
    using AnnotationView::AnnotationView;
    std::string className() const override { return "PinAnnotationView"; }

    PinColor pinColor() const { return pinColor_; }
    void setPinColor(PinColor c) { pinColor_ = c; }
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool a) { animatesDrop_ = a; }

private:
    PinColor pinColor_ = PinColor::Red;
    bool animatesDrop_ = false;
};

} // namespace ui
