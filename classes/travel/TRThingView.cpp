/*
 * Draws one thing row and translates its gestures into delegate calls carrying the row's tag and
 * its task's index. Whether the delete button shows decides what a tap or a right swipe means. The
 * finish mark is drawn here before the delegate hears of it, so a delegate that cannot keep the
 * change has to call setBFinish again with the old value.
 */
#include "classes/travel/TRThingView.h"

#include <algorithm>

#include "classes/common/controls/TapOutsideButtons.h"
#include "classes/common/InternationalUtil.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Touch.h"

// initControl needs shared_from_this, so it can run only once make_shared has finished.
std::shared_ptr<TRThingView> TRThingView::create(ui::Rect frame) {
    auto v = std::make_shared<TRThingView>(frame);
    v->initControl();
    return v;
}

// rowWidth_ keeps the closed width, because showDeleteButton widens the frame itself.
TRThingView::TRThingView(ui::Rect frame) : ui::View(frame), rowWidth_(frame.width()) { setExclusiveTouch(true); }

void TRThingView::initControl() {
    const auto f = frame();
    contentLabel = std::make_shared<ui::Label>(ui::Rect(50, 0, f.width() - 50, f.height() - 1));
    contentLabel->setBackgroundColor(ui::Color::clear());
    contentLabel->setTextColor(ui::Color::rgb(102, 102, 102));
    addSubview(contentLabel);
    // Placed just past the right edge, so it stays out of the row's closed width until the row
    // slides left.
    deleteButton = std::make_shared<ui::Button>(ui::Rect(f.width(), 0, kDeleteWidth, kRowHeight));
    deleteButton->setTitle(localized("trip_Travel_TRThingView_03001", "删除"));
    deleteButton->setBackgroundColor(ui::Color::rgb(235, 91, 77));
    deleteButton->setExclusiveTouch(true);
    addSubview(deleteButton);

    std::weak_ptr<TRThingView> weak = std::static_pointer_cast<TRThingView>(shared_from_this());
    deleteButton->addAction(ui::TouchUpInside, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // With the button showing, onTap only slides the row back; the delete request follows.
        self->onTap();
        if (auto d = self->delegate.lock()) d->deleteThingView(self->tag(), self->index);
    });
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->onTap();
    });
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(weak.lock()));
    addGestureRecognizer(tap);
    auto left = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        auto self = weak.lock();
        if (!self) return;
        self->showDeleteButton();
        if (auto d = self->delegate.lock()) d->showThingView(self->tag(), self->index);
    });
    left->setDirection(ui::SwipeLeft);
    addGestureRecognizer(left);
    auto right = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->onSwipeRight();
    });
    right->setDirection(ui::SwipeRight);
    addGestureRecognizer(right);
}

bool TRThingView::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) {
    // The delete button takes its own taps.
    return !TapOutsideButtons::onButton(t);
}

void TRThingView::onTap() {
    if (bDeleteButtonShow_) {
        resetFrame();
        return;
    }
    if (auto d = delegate.lock()) d->singleClickThingView(tag(), index);
    bDeleteButtonShow_ = false;
}

// Flips the mark first and reports second, so the delegate already finds the row in its new state.
void TRThingView::onSwipeRight() {
    if (bDeleteButtonShow_) {
        resetFrame();
        return;
    }
    const bool finish = !bFinish_;
    setBFinish(finish);
    if (auto d = delegate.lock()) {
        if (finish) d->finishThingView(tag(), index);
        else d->undoneThingView(tag(), index);
    }
}

// Fits the label to its text plus 10 points, capped at kMaxLabelWidth: a text 120 wide gives 130,
// one 300 wide gives 200. Set the text before setBFinish, whose strike line takes the label's
// width at that moment.
void TRThingView::setContentLabelText(const std::string& text) {
    contentLabel->setText(text);
    auto size = ui::TextMetrics::measure(text, contentLabel->font(), 320, 0);
    auto f = contentLabel->frame();
    contentLabel->setFrame(ui::Rect(50, 0, std::min(size.width + 10, kMaxLabelWidth), f.height()));
}

// The tag lets setBFinish find the clock later, so this belongs before setBFinish when a finished
// thing is set up. False adds nothing and removes nothing.
void TRThingView::setBRemind(bool remind) {
    if (!remind) return;
    auto clock = std::make_shared<ui::ImageView>(ui::Image::named("tr_thing_clock"));
    clock->setFrame(ui::Rect(18, 8, 25, 25));
    clock->setTag(kClockTag);
    addSubview(clock);
}

void TRThingView::setBFinish(bool finish) {
    bFinish_ = finish;
    // Null for a thing without a reminder, hence the checks below.
    auto clock = viewWithTag(kClockTag);
    if (finish) {
        auto lf = contentLabel->frame();
        auto line = std::make_shared<ui::View>(ui::Rect(0, lf.height() / 2, lf.width(), 2));
        line->setBackgroundColor(ui::Color::rgb(153, 153, 153));
        line->setTag(kStrikeTag);
        contentLabel->addSubview(line);
        auto check = std::make_shared<ui::ImageView>(ui::Image::named("tr_thing_check"));
        check->setFrame(ui::Rect(280, 14, 23, 16));
        check->setTag(kCheckTag);
        addSubview(check);
        if (clock) clock->setHidden(true);
    } else {
        while (auto line = contentLabel->viewWithTag(kStrikeTag)) line->removeFromSuperview();
        while (auto check = viewWithTag(kCheckTag)) check->removeFromSuperview();
        if (clock) clock->setHidden(false);
    }
}

// Moves the row left and widens it by the same amount, so its right edge stays put. A row 320 wide
// then runs from -75 to 320, and the button at 320 inside it appears at 245. The extra width keeps
// the button within the row's bounds, where it can be touched.
void TRThingView::showDeleteButton() {
    auto f = frame();
    ui::Animation::animate(kSlideSeconds, [&] { setFrame(ui::Rect(-kDeleteWidth, f.minY(), rowWidth_ + kDeleteWidth, f.height())); });
    bDeleteButtonShow_ = true;
}

void TRThingView::resetFrame() {
    auto f = frame();
    ui::Animation::animate(kSlideSeconds, [&] { setFrame(ui::Rect(0, f.minY(), rowWidth_, f.height())); });
    bDeleteButtonShow_ = false;
}
