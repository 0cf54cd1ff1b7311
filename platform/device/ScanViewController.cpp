// Runs a loop from camera to delegate: a repeating timer calls takeFrame(), a background task
// decodes, and decoded() handles the outcome back on the main thread. decoding_ keeps a single
// frame in flight, and done_ ends the loop for good after a read, a cancel or a disappearance. The
// macro must stand before the ZXing include, because it makes text() return a UTF-8 std::string.
#define ZX_USE_UTF8 1
#include "platform/device/ScanViewController.h"

#include <ZXing/ReadBarcode.h>

#include "platform/device/Camera.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

namespace device {

struct ScanViewController::Outcome {
    bool found = false;
    std::string text;
    std::vector<ui::Point> points;
};

ScanViewController::ScanViewController(std::weak_ptr<ScanViewControllerDelegate> delegate, bool showCancel,
                                       bool oneDMode, ScanOverlayFactory overlayFactory)
    : delegate_(std::move(delegate)), showCancel_(showCancel), oneDMode_(oneDMode),
      overlayFactory_(std::move(overlayFactory)) {}

ScanViewController::~ScanViewController() {
    if (frameTimer_) frameTimer_->invalidate();
}

void ScanViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Without a factory, or when it returns null, scanning still runs, just with no overlay.
    if (!overlayFactory_) return;
    overlay_ = overlayFactory_(view()->bounds(), showCancel_, oneDMode_);
    if (!overlay_) return;
    overlay_->setCancelDelegate(selfAs<ScanViewController>());
    view()->addSubview(overlay_);
}

void ScanViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // done_ is never cleared, so a screen that appears again after disappearing does not resume
    // scanning.
    if (done_ || frameTimer_) return;
    std::weak_ptr<ScanViewController> weak = selfAs<ScanViewController>();
    frameTimer_ = foundation::Timer::scheduled(Camera::kFrameInterval, true, [weak] {
        if (auto self = weak.lock()) self->takeFrame();
    });
}

void ScanViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    stop();
}

void ScanViewController::stop() {
    done_ = true;
    if (frameTimer_) frameTimer_->invalidate();
    frameTimer_.reset();
}

void ScanViewController::takeFrame() {
    // Ticks that arrive during a decode are dropped, not queued.
    if (done_ || decoding_) return;
    decoding_ = true;
    ZXing::DecodeHints hints;
    ZXing::BarcodeFormats formats;
    if (readers_.count(ScanFormat::QRCode)) formats |= ZXing::BarcodeFormat::QRCode;
    if (readers_.count(ScanFormat::OneDimensional)) formats |= ZXing::BarcodeFormat::LinearCodes;
    hints.setFormats(formats);
    std::weak_ptr<ScanViewController> weak = selfAs<ScanViewController>();
    // The frame is taken here, on the calling thread, and the task owns copies of it and of the
    // hints, so decoding touches no member. The weak pointer lets the screen go in the meantime.
    foundation::Dispatch::globalAsync([weak, hints, frame = Camera::frame()] {
        Outcome outcome;
        const ZXing::ImageView image(frame.pixels().data(), frame.width(), frame.height(), ZXing::ImageFormat::RGBX);
        for (const auto& result : ZXing::ReadBarcodes(image, hints)) {
            if (!result.isValid()) continue;
            outcome.found = true;
            outcome.text = result.text();
            for (const auto& p : result.position()) outcome.points.push_back({double(p.x), double(p.y)});
            break;
        }
        foundation::Dispatch::mainAsync([weak, outcome] {
            if (auto self = weak.lock()) self->decoded(outcome);
        });
    });
}

void ScanViewController::decoded(const Outcome& outcome) {
    decoding_ = false;
    if (done_) return;
    ++framesDecoded_;
    if (!outcome.found) {
        if (overlay_) overlay_->setPoints(std::nullopt);
        return;
    }
    if (overlay_) {
        for (const auto& p : outcome.points) overlay_->setPoint(p);
        overlay_->setPoints(outcome.points);
    }
    // Stopping comes before the delegate call, so a cancel made from within it finds done_ set and
    // returns at once.
    stop();
    if (auto d = delegate_.lock()) d->didScanResult(*this, outcome.text);
}

void ScanViewController::cancelled() {
    if (done_) return;
    stop();
    if (auto d = delegate_.lock()) d->didCancel(*this);
}

} // namespace device
