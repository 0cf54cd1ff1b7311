/*
 * Lays out one task block and turns touches on its header into delegate calls. The touch area,
 * shadeView, is added last so that it lies above the labels and rings and receives the touches
 * meant for the header. The gesture handlers read tag and delegate only when they fire, so the
 * screen may set both after create.
 */
#include "classes/travel/TRTaskView.h"

#include "classes/common/InternationalUtil.h"
#include "classes/travel/TRScreenKit.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

// Construction takes two steps because initControl calls shared_from_this, which needs a
// shared_ptr to own the view already; a bare constructor call leaves the block without children.
std::shared_ptr<TRTaskView> TRTaskView::create(ui::Rect frame) {
    auto v = std::make_shared<TRTaskView>(frame);
    v->initControl();
    return v;
}

TRTaskView::TRTaskView(ui::Rect frame) : ui::View(frame) { setBackgroundColor(ui::Color::clear()); }

void TRTaskView::initControl() {
    const double width = frame().width();
    labelContent = std::make_shared<ui::Label>(ui::Rect(0, 0, 320, kHeaderHeight));
    labelProgressTotal = std::make_shared<ui::Label>(ui::Rect(5, 45, 82, 44));
    labelProgressTotal->setTextColor(ui::Color::white());
    labelProgressTotal->setTextAlignment(ui::TextAlignment::Center);
    labelProgressTotal->setFont(travelui::thingCountFont());
    caption = std::make_shared<ui::Label>(ui::Rect(25, 91, 42, 21));
    caption->setText(localized("trip_Travel_TRTaskView_02001", "事项"));
    caption->setTextColor(ui::Color::white());
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setFont(ui::Font::system(14));
    labelTitle = std::make_shared<ui::Label>(ui::Rect(140, 50, 150, 60));
    labelTitle->setTextColor(ui::Color::white());
    labelTitle->setFont(ui::Font::system(25));
    labelTitle->setNumberOfLines(2);
    // Starts with no height directly below the header; the screen sizes it when it adds rows.
    expandView = std::make_shared<ui::View>(ui::Rect(0, kHeaderHeight, width, 0));
    expandView->setBackgroundColor(ui::Color::white());
    leftShade = std::make_shared<ui::ImageView>(travelui::taskLeftShade(kHeaderHeight));
    leftShade->setFrame(ui::Rect(0, 0, 96, kHeaderHeight));
    leftShade->setAlpha(0.15);
    shadeView = std::make_shared<ui::View>(ui::Rect(0, 0, width, kHeaderHeight));
    shadeView->setBackgroundColor(ui::Color::clear());
    addSubview(labelContent);
    auto rings = travelui::addProgressRings(*this);
    labelInitProgress = rings.faint;
    labelProgress = rings.arc;
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{labelProgressTotal, caption, labelTitle, expandView,
                                                                   leftShade, shadeView})
        addSubview(v);

    // The view owns these handlers through shadeView, so a strong pointer here would form a cycle
    // and keep the block alive.
    std::weak_ptr<TRTaskView> weak = std::static_pointer_cast<TRTaskView>(shared_from_this());
    shadeView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || g.state() != ui::GestureState::Ended) return;
        if (auto d = self->delegate.lock()) d->singlePressedWith(self->tag());
    }));
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        // bLongPressed stays set after the finger lifts; until it is cleared from outside, further
        // long presses are ignored.
        if (!self || g.state() != ui::GestureState::Began || self->bLongPressed) return;
        self->bLongPressed = true;
        if (auto d = self->delegate.lock()) d->longPressedWith(self->tag());
    });
    press->setMinimumPressDuration(kLongPressSeconds);
    shadeView->addGestureRecognizer(press);
}
