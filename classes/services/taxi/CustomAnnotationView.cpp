/*
 * Makes a map bubble of fixed size in two steps: the constructor sets geometry and behaviour, then
 * create() adds the picture to the finished, shared view. Separately, drawInContext fills the
 * outline that getDrawPath traces.
 */
#include "classes/services/taxi/CustomAnnotationView.h"

#include <numbers>

#include "platform/ui/ImageView.h"

CustomAnnotationView::CustomAnnotationView(std::shared_ptr<ui::MapAnnotation> annotation, std::string reuseIdentifier)
    : ui::AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setCanShowCallout(false);
    // Moves the centre 30 points right and 60 up; with a height of 50 the lower edge ends 35
    // points above the marked position.
    setCenterOffset({30, -60});
    setFrame(ui::Rect(0, 0, 200, 50));
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(true);
}

std::shared_ptr<CustomAnnotationView> CustomAnnotationView::create(std::shared_ptr<ui::MapAnnotation> annotation,
                                                                   std::string reuseIdentifier) {
    auto view = std::make_shared<CustomAnnotationView>(std::move(annotation), std::move(reuseIdentifier));
    auto image = std::make_shared<ui::ImageView>(view->bounds());
    image->setImage(ui::Image::named("TaxiDialog.png"));
    view->addSubview(image);
    return view;
}

void CustomAnnotationView::drawInContext(ui::GraphicsContext& context) const {
    context.setLineWidth(2);
    context.setFillColor(ui::Color::white());
    getDrawPath(context);
    context.fillPath();
}

// Traced for 200 x 50: maxY is 42, so the path runs from (108, 42) to the tip at (100, 50) and
// back to (92, 42), then round the four corners from bottom left to bottom right.
void CustomAnnotationView::getDrawPath(ui::GraphicsContext& context) const {
    constexpr double radius = 8, arrow = 8;
    const ui::Rect r = bounds();
    const double minX = r.origin.x, maxX = minX + r.width(), midX = minX + r.width() / 2;
    const double minY = r.origin.y, maxY = minY + r.size.height - arrow;
    constexpr double pi = std::numbers::pi;
    context.moveTo({midX + arrow, maxY});
    context.lineTo({midX, maxY + arrow});
    context.lineTo({midX - arrow, maxY});
    context.addArc({minX + radius, maxY - radius}, radius, pi / 2, pi, true);
    context.addArc({minX + radius, minY + radius}, radius, pi, 1.5 * pi, true);
    context.addArc({maxX - radius, minY + radius}, radius, 1.5 * pi, 2 * pi, true);
    context.addArc({maxX - radius, maxY - radius}, radius, 0, pi / 2, true);
    // Replaces the fill colour set in drawInContext, so the shape is filled with this one.
    context.setFillColor(ui::Color::white(0.85));
    context.closePath();
}
