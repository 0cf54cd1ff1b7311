#pragma once
// The view over the scanner's camera picture: a white square the code goes into, the
// instruction above it, a scan line that steps down the square as the decoder reports, green
// marks on the points of a found code, and a cancel button below. Redrawing follows the
// decoder's calls; every overlay shares one redraw counter, and the line steps on every second
// pass. The one-dimensional layout, the licence notice and the endless line animation are
// kept for the scanner's other uses; nothing here starts them.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/ScanOverlay.h"
#include "platform/ui/AlertView.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OverlayView : public device::ScanOverlay, public ui::AlertViewDelegate {
public:
    // Made through create(), which puts the cancel button in and wires it.
    OverlayView(ui::Rect frame, bool cancelEnabled, bool oneDMode, bool showLicense = true);
    std::string className() const override { return "OverlayView"; }
    static std::shared_ptr<OverlayView> create(ui::Rect frame, bool cancelEnabled, bool oneDMode);

    void setPoints(const std::optional<std::vector<ui::Point>>& points) override;
    void setPoint(ui::Point point) override;
    void setCancelDelegate(std::weak_ptr<device::ScanCancelDelegate> d) override { delegate_ = std::move(d); }
    void cancel();

    void layoutSubviews() override;
    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;
    // A point of the decoder's picture in the square's coordinates (a quarter turn).
    ui::Point map(ui::Point point) const;
    static void drawRect(ui::Rect rect, ui::GraphicsContext& ctx);

    // The endless scan-line animation and the licence notice; no control starts them.
    void process();
    void showLicenseAlert();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    const std::optional<std::vector<ui::Point>>& points() const { return points_; }
    ui::Rect cropRect() const { return cropRect_; }
    bool oneDMode() const { return oneDMode_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Label>& instructionsLabel() const { return instructionsLabel_; }
    const std::shared_ptr<ui::ImageView>& scanLine() const { return scanLine_; }
    const std::optional<std::string>& displayedMessage() const { return displayedMessage_; }
    void setDisplayedMessage(std::string m) { displayedMessage_ = std::move(m); }
    void setCancelButtonTitle(const std::string& title);
    static unsigned redrawCount() { return redrawCounter_; }

private:
    // A pass of drawing, asked for by the decoder's calls.
    void redraw();

    std::optional<std::vector<ui::Point>> points_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Label> instructionsLabel_;
    std::weak_ptr<device::ScanCancelDelegate> delegate_;
    bool oneDMode_;
    ui::Rect cropRect_;
    std::optional<std::string> displayedMessage_;
    std::string cancelButtonTitle_;
    std::shared_ptr<ui::ImageView> scanLine_;
    static std::atomic<unsigned> redrawCounter_;
};
