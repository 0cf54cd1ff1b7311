/*
 * Builds the 32 by 39 mark and, when a touch ends on it, has the MapView directly above it select
 * its annotation, if there is one.
 */
#include "platform/ui/AnnotationView.h"

#include "platform/ui/MapView.h"

namespace ui {

AnnotationView::AnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier)
    : View(Rect(0, 0, 32, 39)), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

void AnnotationView::touchesEnded(const Touches&) {
    if (auto map = std::dynamic_pointer_cast<MapView>(superview()); map && annotation_) map->selectAnnotation(annotation_);
}

} // namespace ui
