#include "platform/ui/AnnotationView.h"

namespace ui {

AnnotationView::AnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier)
    : View(Rect(0, 0, 32, 39)), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

} // namespace ui
