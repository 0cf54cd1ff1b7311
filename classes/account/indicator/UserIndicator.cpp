/*
 * Shows and hides one shared loading overlay, and adds or removes a picture banner above a view.
 * The overlay lives in indicatorState; prepare builds it once and afterwards only lays out its
 * children again. showDial and hideDial block and restore touches on their target, while the
 * WithView calls leave touches alone, so each show needs the hide of its own kind with the same
 * view. Given a null view, the WithView calls fall back to showDial and hideDial. The banner calls
 * find their views by tags counted from the caller's tag.
 */
#include "classes/account/indicator/UserIndicator.h"

#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ProcessState.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
struct IndicatorState {
    std::shared_ptr<ui::View> overlay;
    int width = 0;
    int height = 0;
    std::weak_ptr<ui::Window> window;
    bool windowTaken = false;
};

IndicatorState& indicatorState() {
    static IndicatorState state;
    // The comma expression makes the enrolment run once, on the first call. The enrolled callback
    // puts a fresh state in place, after which the overlay is built anew and the key window is
    // read again.
    static const bool enrolled = (ProcessState::enroll(typeid(UserIndicator), [] { state = IndicatorState{}; }), true);
    (void)enrolled;
    return state;
}

std::string bannerKey(int tag) { return "tagKey" + std::to_string(tag); }

std::shared_ptr<ui::View> orWindow(const std::shared_ptr<ui::View>& view) {
    return view ? view : std::static_pointer_cast<ui::View>(UserIndicator::getStaticWndow());
}
} // namespace

std::shared_ptr<ui::View> UserIndicator::loadingView() { return indicatorState().overlay; }

std::shared_ptr<ui::Window> UserIndicator::getStaticWndow() {
    auto& s = indicatorState();
    // A separate flag, not the pointer, tells whether the key window was asked for, so later calls
    // keep to the first answer; the weak reference gives null once that window is gone.
    if (!s.windowTaken) {
        s.window = ui::Application::shared().keyWindow();
        s.windowTaken = true;
    }
    return s.window.lock();
}

void UserIndicator::prepare(ui::Rect frame) {
    auto& s = indicatorState();
    s.width = static_cast<int>(frame.width());
    s.height = static_cast<int>(frame.height());
    // The halves are whole points, so an odd size does not set the spinner on half a point.
    const double w = s.width;
    const double h = s.height;
    const double halfW = s.width / 2;
    const double halfH = s.height / 2;
    if (!s.overlay) {
        s.overlay = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
        s.overlay->setBackgroundColor(ui::Color::black());
        s.overlay->setAlpha(0.6);
        auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge);
        spinner->setHidesWhenStopped(true);
        spinner->setTag(1);
        spinner->startAnimating();
        s.overlay->addSubview(spinner);
        auto caption = std::make_shared<ui::Label>();
        caption->setText(localized("common_pullController_controller_01001", "正在加载..."));
        caption->setBackgroundColor(ui::Color::clear());
        caption->setTextColor(ui::Color::white());
        caption->setFont(ui::Font::boldSystem(15));
        caption->setTag(2);
        s.overlay->addSubview(caption);
    }
    // The children are found by the tags given at creation and moved on every call; the overlay's
    // own frame is left to the show methods.
    if (auto spinner = s.overlay->viewWithTag(1)) spinner->setFrame({halfW - 30, halfH - 40, 37, 37});
    if (auto caption = s.overlay->viewWithTag(2)) caption->setFrame({halfW - 40, halfH, 150, 20});
}

void UserIndicator::creatLoadingView(const ViewPtr& view) {
    prepare(view ? view->frame() : ui::Rect(0, 0, 320, ui::Screen::bounds().height()));
}

void UserIndicator::showDial(const ViewPtr& view) {
    auto target = orWindow(view);
    // The null view lays the children out for a width of 320 and the screen's height, whatever the
    // target's size; it also makes sure the overlay exists before it is used below.
    creatLoadingView(nullptr);
    if (!target) return;
    auto overlay = indicatorState().overlay;
    overlay->setFrame(target->frame());
    if (overlay->superview() != target) target->addSubview(overlay);
    target->bringSubviewToFront(overlay);
    target->setUserInteractionEnabled(false);
    ui::Application::shared().setNetworkActivityIndicatorVisible(true);
}

void UserIndicator::hideDial(const ViewPtr& view) {
    auto target = orWindow(view);
    creatLoadingView(nullptr);
    if (!target) return;
    auto overlay = indicatorState().overlay;
    // The overlay is taken off only when it sits on this target, so hiding one view does not
    // remove it from another.
    if (overlay->superview() == target) overlay->removeFromSuperview();
    target->setUserInteractionEnabled(true);
    ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void UserIndicator::showDialWithView(const ViewPtr& view) {
    if (!view) return showDial(nullptr);
    creatLoadingView(view);
    auto overlay = indicatorState().overlay;
    overlay->setFrame(view->frame());
    if (overlay->superview() != view) view->addSubview(overlay);
    view->bringSubviewToFront(overlay);
    ui::Application::shared().setNetworkActivityIndicatorVisible(true);
}

void UserIndicator::showDialWithView(const ViewPtr& view, double hight) {
    if (!view) return showDial(nullptr);
    showDialWithView(view);
    // Replaces the frame set by the inner call: with a screen height of 568 and hight 50 the
    // overlay is 454 high. Spinner and caption keep the places computed from the view's own frame.
    indicatorState().overlay->setFrame({0, 0, view->frame().width(), ui::Screen::bounds().height() - 64 - hight});
}

void UserIndicator::hideDialWithView(const ViewPtr& view) {
    if (!view) return hideDial(nullptr);
    auto overlay = indicatorState().overlay;
    if (overlay && overlay->superview() == view) overlay->removeFromSuperview();
    ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

std::shared_ptr<ui::ActivityIndicatorView> UserIndicator::getIndicatorView() {
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge);
    spinner->setCenter({160, ui::Screen::bounds().height() / 2});
    spinner->setHidesWhenStopped(true);
    return spinner;
}

std::shared_ptr<ui::AlertView> UserIndicator::getIndicatorWithDialog(const std::string& title, const std::string& messge) {
    auto alert = std::make_shared<ui::AlertView>();
    alert->setTitle(title);
    alert->setMessage(messge);
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge);
    spinner->setFrame({120, 60, 37, 37});
    spinner->startAnimating();
    alert->addSubview(spinner);
    return alert;
}

UserIndicator::ViewPtr UserIndicator::createAdImageView(const ViewPtr& content, bool, int tag, const foundation::Image& image) {
    if (CacheUtil::getValueByKey(bannerKey(tag)) == std::optional<std::string>("Y")) return nullptr;
    if (!content) return nullptr;
    const ui::Rect f = content->frame();
    auto container = std::make_shared<ui::View>(f);
    // The container takes tag, the bar tag + 1 and the button tag + 2, so tag 100 uses 100 to 102;
    // banners in one view tree need tags at least three apart.
    container->setTag(tag);
    auto bar = std::make_shared<ui::ImageView>(image);
    bar->setFrame({0, 0, f.width(), 50});
    bar->setContentMode(ui::ContentMode::ScaleToFill);
    bar->setTag(tag + 1);
    bar->setUserInteractionEnabled(true);
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, f.width(), 50));
    button->setBackgroundColor(ui::Color::clear());
    button->setTag(tag + 2);
    container->addSubview(bar);
    // A content frame of (0, 0, 320, 480) becomes (0, 50, 320, 430), below the 50-point bar. The
    // content moves into the container, which the caller has to place where the content stood.
    content->setFrame({f.x(), f.y() + 50, f.width(), f.height() - 50});
    container->addSubview(content);
    bar->addSubview(button);
    ui::Animation::animate(5, [bar] {
        bar->setAlpha(0.2);
        bar->setAlpha(1.0);
    });
    return container;
}

void UserIndicator::gotoAdUrlView(const ViewPtr& view, int tag) {
    // Stored before the null check, so the closing is remembered even without a view to change.
    CacheUtil::setValueByKey(bannerKey(tag), std::string("Y"));
    if (!view) return;
    if (auto bar = view->viewWithTag(tag + 1)) {
        if (auto button = bar->viewWithTag(tag + 2)) button->removeFromSuperview();
        bar->removeFromSuperview();
    }
    const ui::Rect f = view->frame();
    // Up by 50 and taller by 50, so the bottom edge stays put: y 0 and height 480 become y -50 and
    // height 530. This does not depend on a bar being found, so call it once per banner.
    view->setFrame({f.x(), f.y() - 50, f.width(), f.height() + 50});
}
