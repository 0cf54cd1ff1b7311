#pragma once
// The bubble over the located position: 200 x 50 points, above and to the right of the mark,
// no callout, its picture over the whole bounds; the map home adds the address and the button
// that starts a booking.
#include <memory>
#include <string>

#include "platform/ui/AnnotationView.h"
#include "platform/ui/GraphicsContext.h"

class CustomAnnotationView : public ui::AnnotationView {
public:
    CustomAnnotationView(std::shared_ptr<ui::MapAnnotation> annotation, std::string reuseIdentifier);
    // The bubble with its picture (a view takes children once it is owned).
    static std::shared_ptr<CustomAnnotationView> create(std::shared_ptr<ui::MapAnnotation> annotation,
                                                        std::string reuseIdentifier);
    std::string className() const override { return "CustomAnnotationView"; }

    std::shared_ptr<ui::View> mainView() const { return mainView_; }
    void setMainView(std::shared_ptr<ui::View> v) { mainView_ = std::move(v); }

    void drawInContext(ui::GraphicsContext& context) const;
    // The bubble's outline: a rounded box ending 8 points above the bottom, with a point down in
    // the middle.
    void getDrawPath(ui::GraphicsContext& context) const;

private:
    std::shared_ptr<ui::View> mainView_;
};
