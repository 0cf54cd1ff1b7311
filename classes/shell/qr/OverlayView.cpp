/*
 * Draws the layer over the camera picture and keeps its state between the decoder's calls. The
 * constructor fixes the square once from the frame, and the button's place, the instruction, the
 * scan line and the point marks are all worked out from it. New points arrive through setPoint or
 * setPoints, which store them and ask for a redraw; draw then paints the frame, moves the line and
 * marks the stored points. The cancel button goes through cancel to a delegate held weakly.
 */
#include "classes/shell/qr/OverlayView.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace {
constexpr const char* kOverlayMessage = "扫描二维码图案进入岚羽航空官网\n请将二维码图案放入框内";
constexpr const char* kLicensePage = "https://www.apache.org/licenses/LICENSE-2.0";
} // namespace

std::atomic<unsigned> OverlayView::redrawCounter_{0};

// The subview and the button's action are left to create, because a weak pointer to the overlay
// needs a shared owner, which does not exist while the constructor runs.
OverlayView::OverlayView(ui::Rect frame, bool cancelEnabled, bool oneDMode, bool /*showLicense*/)
    : device::ScanOverlay(frame), oneDMode_(oneDMode) {
    setBackgroundColor(ui::Color::clear());
    const double w = frame.size.width, h = frame.size.height;
    // The square is as wide as the frame less 10 on each side and is centred vertically: a 320 x
    // 480 frame gives origin (10, 90) and size 300 x 300. The one-dimensional layout takes the
    // whole frame less a margin of 10, here 300 x 460.
    cropRect_ = oneDMode ? ui::Rect(10, 10, w - 20, h - 20) : ui::Rect(10, (h - (w - 20)) / 2, w - 20, w - 20);
    if (cancelEnabled) {
        // The button starts with an empty frame; layoutSubviews gives it its real one.
        cancelButton_ = std::make_shared<ui::Button>(ui::Rect());
        cancelButton_->setTitleColor(ui::Color::blue());
        setCancelButtonTitle({});
    }
    instructionsLabel_ = std::make_shared<ui::Label>();
}

std::shared_ptr<OverlayView> OverlayView::create(ui::Rect frame, bool cancelEnabled, bool oneDMode) {
    auto overlay = std::make_shared<OverlayView>(frame, cancelEnabled, oneDMode);
    if (overlay->cancelButton_) {
        overlay->addSubview(overlay->cancelButton_);
        // The overlay owns the button and the button owns this action, so a strong capture would
        // form a cycle and the overlay would never be freed.
        std::weak_ptr<OverlayView> weak = overlay;
        overlay->cancelButton_->addAction(ui::TouchUpInside, [weak] {
            if (auto self = weak.lock()) self->cancel();
        });
    }
    overlay->setNeedsLayout();
    return overlay;
}

// An empty title selects the localized "Cancel" text, which is how the constructor sets the first
// title. Without a button the title is only remembered.
void OverlayView::setCancelButtonTitle(const std::string& title) {
    cancelButtonTitle_ = title;
    if (!cancelButton_) return;
    cancelButton_->setTitle(!title.empty() ? title
                                           : foundation::Bundle::main()->localizedString("OverlayView cancel button title",
                                                                                         "Cancel", "Localizable"));
}

void OverlayView::cancel() {
    // A delegate that is already gone makes the tap do nothing.
    if (auto d = delegate_.lock()) d->cancelled();
}

void OverlayView::layoutSubviews() {
    if (!cancelButton_) return;
    const double w = bounds().size.width;
    if (!oneDMode_) {
        // The button is centred 20 below the square. For a 320 x 480 view that is x = (320 - 100)
        // / 2 = 110 and y = 90 + 300 + 20 = 410.
        cancelButton_->setFrame({(w - 100) / 2, cropRect_.origin.y + cropRect_.size.height + 20, 100, 50});
    } else {
        cancelButton_->setTransform(ui::AffineTransform::rotation(-3.14159265358979323846 / 2));
        cancelButton_->setFrame({20, 175, 45, 130});
    }
}

// Replaces the whole set of points; nullopt leaves draw with nothing to mark.
void OverlayView::setPoints(const std::optional<std::vector<ui::Point>>& points) {
    points_ = points;
    if (points) setBackgroundColor(ui::Color::white(1.0, 0.25));
    redraw();
}

void OverlayView::setPoint(ui::Point point) {
    if (!points_) points_.emplace();
    // Points added one by one form a sliding window of four: when four are held, the oldest goes
    // before the new one is added.
    if (points_->size() > 3) points_->erase(points_->begin());
    points_->push_back(point);
    redraw();
}

void OverlayView::redraw() {
    setNeedsDisplay();
    drawing();
}

// Turns the point a quarter about the square's centre, which itself stays put. In a 300 x 300
// square (100, 50) becomes x = 150 - (50 - 150) = 250 and y = 150 + (100 - 150) = 100. The result
// is relative to the square, so a caller that draws in the view adds cropRect_.origin.
ui::Point OverlayView::map(ui::Point p) const {
    return {cropRect_.size.width / 2 - (p.y - cropRect_.size.height / 2),
            cropRect_.size.height / 2 + (p.x - cropRect_.size.width / 2)};
}

// Strokes with whatever colour the context holds, so the caller sets it first.
void OverlayView::drawRect(ui::Rect r, ui::GraphicsContext& ctx) {
    ctx.moveTo({r.minX(), r.minY()});
    ctx.lineTo({r.maxX(), r.minY()});
    ctx.lineTo({r.maxX(), r.maxY()});
    ctx.lineTo({r.minX(), r.maxY()});
    ctx.closePath();
    ctx.strokePath();
}

void OverlayView::draw(ui::GraphicsContext& ctx, ui::Rect rect) {
    const double w = rect.size.width, y0 = cropRect_.origin.y;
    // The default text is filled in at the first drawing pass, so a message set earlier wins and
    // displayedMessage() is empty until then.
    if (!displayedMessage_) displayedMessage_ = kOverlayMessage;
    ctx.setStrokeColor({1, 1, 1, 1});
    ctx.setFillColor({1, 1, 1, 1});
    drawRect(cropRect_, ctx);
    if (!oneDMode_) {
        const ui::Font font = ui::Font::system(14);
        ui::Size size = ui::TextMetrics::measure(*displayedMessage_, font, w - 20, 0);
        // The text's bottom edge rests on the square's top edge. Capping the height at y0 keeps
        // its top from going above the view: with y0 = 90 and a height of 34 it runs from 56 to
        // 90.
        if (size.height > y0) size.height = y0;
        ctx.drawText(*displayedMessage_, {(w - size.width) / 2, y0 - size.height, size.width, size.height}, font,
                     {1, 1, 1, 1});
        // The line is made on the first pass of the square layout, so scanLine() is null before
        // that. Later passes only move the same image view.
        if (!scanLine_) {
            scanLine_ = std::make_shared<ui::ImageView>(ui::Rect(10, y0, 300, 10));
            scanLine_->setImage(foundation::Image::named("saomiao.png"));
            addSubview(scanLine_);
        }
        // A step is 10 down, and a line at or beyond 3 * y0 goes back to the top of the square.
        // With y0 = 90 it moves 100, 110 and so on to 270, then to 90 again. The test comes before
        // the increment, so a counter of 0 already steps the line.
        if (redrawCounter_ % 2 == 0) {
            auto f = scanLine_->frame();
            if (f.origin.y >= 3 * y0) scanLine_->setFrame({10, y0, 300, 10});
            else scanLine_->setFrame({f.origin.x, f.origin.y + 10, f.size.width, f.size.height});
        }
        ++redrawCounter_;
    } else {
        ctx.drawText(kOverlayMessage, {10, 10, 20, rect.size.height - 20}, ui::Font::named("Helvetica", 15),
                     {1, 1, 1, 1});
        ctx.setStrokeColor({1, 0, 0, 1});
        ctx.moveTo({rect.midX(), rect.minY() + 10});
        ctx.lineTo({rect.midX(), rect.maxY() - 10});
        ctx.strokePath();
    }
    if (!points_) return;
    ctx.setStrokeColor({0, 1, 0, 1});
    if (!oneDMode_) {
        for (const auto& p : *points_) {
            const ui::Point q = map(p);
            // Each mark is a 10 x 10 box centred on the point, hence the 5 taken off. The mapped
            // point (250, 100) with the square at (10, 90) gives a box at (255, 185).
            ctx.strokeRect({cropRect_.origin.x + q.x - 5, cropRect_.origin.y + q.y - 5, 10, 10});
        }
    } else if (points_->size() >= 2) {
        // A line needs two ends, so a single stored point draws nothing in this layout.
        const ui::Point a = map((*points_)[0]), b = map((*points_)[1]);
        ctx.moveTo({rect.midX(), a.y});
        ctx.lineTo({rect.midX(), b.y});
        ctx.strokePath();
    }
}

void OverlayView::process() {
    // The line runs down by its own height over four seconds, then rests (4000 s) and again.
    if (!scanLine_) return;
    // The animation block holds its own reference to the image view and a copy of its starting
    // frame, so it does not depend on this overlay staying alive.
    auto line = scanLine_;
    auto f = line->frame();
    ui::Animation::animate(4.0, [line, f] { line->setFrame({f.origin.x, f.origin.y + f.size.height, f.size.width, f.size.height}); });
}

void OverlayView::showLicenseAlert() {
    auto alert = std::make_shared<ui::AlertView>(
        "License", "Scanning uses a library licensed under the Apache License, Version 2.0.",
        std::static_pointer_cast<ui::AlertViewDelegate>(selfAs<OverlayView>()),
        "OK", std::vector<std::string>{"View License"});
    alert->show();
}

// Only index 1, "View License", opens the page; any other button has no further effect here.
void OverlayView::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == 1) ui::Application::shared().openURL(kLicensePage);
}
