/*
 * Shows and hides the one busy box of the process. A show call goes through shared() to make,
 * which creates whatever views are missing, fills them, turns and places the box and fades it in;
 * hiding fades it out and then destroys the views, so the next show starts afresh. The instance
 * itself stays outside the view tree, and its alpha tells hudShow and hudHide which state they are
 * in. The steps in make depend on one another and must keep their order.
 */
#include "classes/common/controls/WaitHUD.h"

#include <numbers>

#include "classes/common/IfAlive.h"
#include "classes/common/ProcessState.h"
#include "classes/common/controls/HostWindow.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace {
constexpr double kWaitHUDBarsHeight = 64;
constexpr double kBoxSide = 100;
constexpr double kAppearScale = 1.4;
constexpr double kHideScale = 0.7;

// The reset hook is enrolled once, on first use. When it runs it drops the instance, and the next
// shared() call builds a new one.
std::shared_ptr<WaitHUD>& instance() {
    static std::shared_ptr<WaitHUD> hud;
    static const bool enrolled = (ProcessState::enroll(typeid(WaitHUD), [] { instance().reset(); }), true);
    (void)enrolled;
    return hud;
}

} // namespace

std::shared_ptr<WaitHUD> WaitHUD::shared() {
    auto& hud = instance();
    if (!hud) hud = std::make_shared<WaitHUD>();
    return hud;
}

// Alpha 0 marks the instance as hidden. The window may still be null here; hudCreate asks again.
WaitHUD::WaitHUD() : ui::View(ui::Screen::bounds()), window_(HostWindow::get()) { setAlpha(0); }

// The orientation observer captures a raw this, so it must be gone before the object is.
WaitHUD::~WaitHUD() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

void WaitHUD::show(const std::optional<std::string>& text) { shared()->hudMake(text, std::nullopt, true, false); }

void WaitHUD::showDialWithWindow(const std::optional<std::string>& text) {
    shared()->hudMake2(text, std::nullopt, true, false);
}

// With nothing on show this does no harm: a fresh instance has alpha 0 and hudHide returns at
// once.
void WaitHUD::dismiss() { shared()->hudHide(); }

void WaitHUD::hudMake(const std::optional<std::string>& caption, const std::optional<ui::Image>& image, bool spin,
                      bool hide) {
    make(Layout::BelowBars, caption, image, spin, hide);
}

void WaitHUD::hudMake2(const std::optional<std::string>& caption, const std::optional<ui::Image>& image, bool spin,
                       bool hide) {
    make(Layout::FullScreen, caption, image, spin, hide);
}

void WaitHUD::make(Layout layout, const std::optional<std::string>& caption, const std::optional<ui::Image>& image,
                   bool spin, bool hide) {
    // Must come first, since the lines below use the label, image and spinner without checking
    // them.
    hudCreate(layout);
    label_->setText(caption.value_or(""));
    // An absent caption hides the label, while an empty one leaves it visible. hudSize reads this
    // flag, so an empty caption still gets its room.
    label_->setHidden(!caption);
    image_->setImage(image);
    image_->setHidden(!image);
    if (spin)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
    // The orientation sets the transform from scratch, so it has to precede hudShow, which
    // multiplies its scale onto it.
    hudOrient();
    hudSize(layout);
    hudShow();
    if (hide) timedHide();
}

void WaitHUD::hudCreate(Layout layout) {
    // A window created after the first use (start-up) is taken when there was none.
    if (!window_) window_ = HostWindow::get();
    const double screenHeight = ui::Screen::bounds().height();
    // On a 480-point screen the backing below the bars starts at 64 and is 416 high, which leaves
    // the bars open to touches.
    if (!backgroudView_) {
        backgroudView_ = std::make_shared<ui::View>(layout == Layout::BelowBars
                                                        ? ui::Rect(0, kWaitHUDBarsHeight, 320, screenHeight - kWaitHUDBarsHeight)
                                                        : ui::Rect(0, 0, 320, screenHeight));
        backgroudView_->setAccessibilityIdentifier("WaitHUD.backing");
    }
    if (!backgroudView_->superview() && window_) window_->addSubview(backgroudView_);
    if (!hud_) {
        hud_ = std::make_shared<ui::View>();
        hud_->setBackgroundColor(ui::Color::black().withAlpha(0.7));
        hud_->setAlpha(0.75);
        hud_->layer().setCornerRadius(7);
        hud_->setClipsToBounds(true);
        // Registered along with the creation of the box and removed in hudDestroy, so each box has
        // one registration.
        foundation::NotificationCenter::defaultCenter().addObserver(
            this, ui::Device::kOrientationDidChangeNotification, [this](const foundation::Notification&) { rotate(); });
    }
    if (!hud_->superview()) backgroudView_->addSubview(hud_);
    if (!spinner_) {
        spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge);
        spinner_->setColor(ui::Color::white());
        spinner_->setHidesWhenStopped(true);
    }
    if (!spinner_->superview()) hud_->addSubview(spinner_);
    if (!image_) image_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 28, 28));
    if (!image_->superview()) hud_->addSubview(image_);
    if (!label_) {
        label_ = std::make_shared<ui::Label>();
        label_->setFont(ui::Font::boldSystem(13));
        label_->setTextColor(ui::Color::white());
        label_->setBackgroundColor(ui::Color::clear());
        label_->setTextAlignment(ui::TextAlignment::Center);
        label_->setBaselineAdjustment(ui::BaselineAdjustment::AlignCenters);
        label_->setNumberOfLines(0);
        label_->setTag(2);
    }
    if (!label_->superview()) hud_->addSubview(label_);
}

// Portrait and the orientations not named here, such as lying flat, give angle 0.
void WaitHUD::hudOrient() {
    if (!hud_) return;
    double angle = 0;
    switch (ui::Device::orientation()) {
    case ui::DeviceOrientation::PortraitUpsideDown: angle = std::numbers::pi; break;
    case ui::DeviceOrientation::LandscapeRight: angle = std::numbers::pi / 2; break;
    case ui::DeviceOrientation::LandscapeLeft: angle = -std::numbers::pi / 2; break;
    default: break;
    }
    hud_->setTransform(ui::AffineTransform::rotation(angle));
}

void WaitHUD::rotate() { hudOrient(); }

void WaitHUD::hudSize(Layout layout) {
    const ui::Rect screen = ui::Screen::bounds();
    // Bounds and centre are set instead of the frame, because a frame is not dependable on a view
    // with a rotated transform.
    hud_->setBounds({0, 0, kBoxSide, kBoxSide});
    // The centre is in the backing view's coordinates. On a 480-point screen the first layout
    // gives 240 - 64 = 176, which is 240 on the screen again, as the backing starts at 64.
    hud_->setCenter({screen.width() / 2, screen.height() / 2 - (layout == Layout::BelowBars ? kWaitHUDBarsHeight : 0)});
    const bool hasCaption = !label_->isHidden();
    label_->setFrame(hasCaption ? ui::Rect(0, 66, kBoxSide, 20) : ui::Rect());
    // With a caption the spinner and image move up to y 36, clear of the label at 66 to 86;
    // without one they sit in the middle of the box.
    const ui::Point centre = hasCaption ? ui::Point{50, 36} : ui::Point{50, 50};
    spinner_->setCenter(centre);
    image_->setCenter(centre);
}

// A box already on show keeps its place without a second entrance; make has by then updated its
// caption and image.
void WaitHUD::hudShow() {
    if (alpha() != 0) return;
    setAlpha(1);
    hud_->setAlpha(0);
    // The box starts at 140 points and shrinks to its 100. Both scalings multiply the present
    // transform, so the rotation from hudOrient survives.
    hud_->setTransform(hud_->transform().scaled(kAppearScale, kAppearScale));
    // The animation holds the box itself, so it stays valid even if hud_ is reset meanwhile.
    auto box = hud_;
    ui::AnimationOptions options;
    options.allowUserInteraction = true;
    ui::Animation::animate(kAnimationDuration, 0, options, [box] {
        box->setTransform(box->transform().scaled(1 / kAppearScale, 1 / kAppearScale));
        box->setAlpha(1);
    });
}

void WaitHUD::hudHide() {
    if (alpha() != 1 || !hud_) return;
    auto box = hud_;
    ui::AnimationOptions options;
    options.allowUserInteraction = true;
    options.layoutSubviews = true;
    // Held weakly because the reset hook may drop the instance while the animation is still
    // running.
    std::weak_ptr<WaitHUD> weak = selfAs<WaitHUD>();
    ui::Animation::animate(
        kAnimationDuration, 0, options,
        [box] {
            box->setTransform(box->transform().scaled(kHideScale, kHideScale));
            box->setAlpha(0);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // The views go only after the fade has ended. Alpha returns to 0 last, and from then
            // on hudShow animates again.
            self->hudDestroy();
            self->setAlpha(0);
        });
}

// Taking the backing view away gives touches back to the window. Resetting the pointers matters as
// much: hudCreate then builds a new backing view with the frame of the layout asked for. The
// window is kept.
void WaitHUD::hudDestroy() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (label_) label_->removeFromSuperview();
    if (image_) image_->removeFromSuperview();
    if (spinner_) spinner_->removeFromSuperview();
    if (hud_) hud_->removeFromSuperview();
    if (backgroudView_) backgroudView_->removeFromSuperview();
    label_.reset();
    image_.reset();
    spinner_.reset();
    hud_.reset();
    backgroudView_.reset();
}

void WaitHUD::timedHide() {
    // Longer captions stay longer: ten characters give 0.5 + 0.4 = 0.9 seconds, no caption gives
    // 0.5.
    const double wait = 0.5 + 0.04 * static_cast<double>(ui::TextMetrics::characters(label_->text()).size());
    std::weak_ptr<WaitHUD> weak = selfAs<WaitHUD>();
    foundation::Dispatch::after(wait, ifAlive(weak, &WaitHUD::hudHide));
}
