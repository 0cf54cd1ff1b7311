#pragma once
// The full-screen QR scanning screen: while shown it takes a frame from the camera on the clock
// and decodes it away from the main thread (QR codes only, or the reader formats set), one
// frame at a time. The overlay hears every frame's outcome; the first code read goes to the
// delegate as its text, a cancel on the overlay as a cancel. Decoding stops when the screen
// goes: a frame still being decoded then reports nothing.
#include <memory>
#include <set>
#include <string>

#include "platform/device/ScanOverlay.h"
#include "platform/ui/ViewController.h"

namespace foundation {
class Timer;
}

namespace device {

class ScanViewController;

class ScanViewControllerDelegate {
public:
    virtual ~ScanViewControllerDelegate() = default;
    virtual void didScanResult(ScanViewController& scanner, const std::string& text) = 0;
    virtual void didCancel(ScanViewController& scanner) = 0;
};

enum class ScanFormat { QRCode, OneDimensional };

class ScanViewController : public ui::ViewController, public ScanCancelDelegate {
public:
    ScanViewController(std::weak_ptr<ScanViewControllerDelegate> delegate, bool showCancel, bool oneDMode,
                       ScanOverlayFactory overlayFactory);
    ~ScanViewController() override;
    std::string className() const override { return "ScanViewController"; }

    void setReaders(std::set<ScanFormat> readers) { readers_ = std::move(readers); }
    const std::set<ScanFormat>& readers() const { return readers_; }
    const std::shared_ptr<ScanOverlay>& overlayView() const { return overlay_; }
    // Frames decoded so far (whatever their outcome).
    int framesDecoded() const { return framesDecoded_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cancelled() override;

private:
    struct Outcome;
    void takeFrame();
    void decoded(const Outcome& outcome);
    void stop();

    std::weak_ptr<ScanViewControllerDelegate> delegate_;
    bool showCancel_, oneDMode_;
    ScanOverlayFactory overlayFactory_;
    std::set<ScanFormat> readers_{ScanFormat::QRCode};
    std::shared_ptr<ScanOverlay> overlay_;
    std::shared_ptr<foundation::Timer> frameTimer_;
    bool decoding_ = false;
    bool done_ = false;
    int framesDecoded_ = 0;
};

} // namespace device
