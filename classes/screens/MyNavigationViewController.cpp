/*
 * Gives screens their navigation bar, back button, request cancelling, guards against acting while
 * covered, and keyboard handling. When a text field is about to be edited, it is recorded as the
 * active field, the key above the number pad is prepared and the view is lifted; the keyboard
 * notification then supplies the real frame and the lift is computed again. Hiding the keyboard
 * drops the key and moves the view back. The observers live from viewWillAppear to
 * viewWillDisappear. The provider through which screens reach the floating board is also kept
 * here.
 */
#include "classes/screens/MyNavigationViewController.h"

#include <algorithm>

#include "classes/common/BaseEngine.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/SignedInUser.h"
#include "classes/common/controls/NumberPadButton.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/screens/FloatingBoard.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace {
bool flatStyle() { return ui::Device::systemVersionNumber() >= 7.0; }

constexpr double kLiftDuration = 0.3;
constexpr double kLiftThreshold = -40;
constexpr double kRestThreshold = -64;
constexpr double kContainerBelowBars = 64;

void endEditingInKeyWindow() {
    if (auto w = ui::Application::shared().keyWindow()) w->endEditing(true);
}

// Looks no further than the direct parent; isShowUIView checks the chain of ancestors.
bool hiddenOrInHiddenContainer(const ui::View& v) {
    if (v.isHidden()) return true;
    auto parent = v.superview();
    return parent && parent->isHidden();
}
} // namespace

MyNavigationViewController::MyNavigationViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

MyNavigationViewController::~MyNavigationViewController() {
    // The observers capture this as a raw pointer, so they must not outlive the object.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The key is attached to the keyboard's window, not to this screen's view, and would stay
    // there after the screen is gone.
    if (keyBoardDownBtn_) keyBoardDownBtn_->removeFromSuperview();
}

// The y at which the screen's view rests when nothing lifts it; keyboardWillHide moves it back to
// this value.
double MyNavigationViewController::getScreenHeightS() { return flatStyle() ? 64 : 0; }

// Before system 7 the result is 20 points less than the screen, for example 460 for a screen of
// 480.
double MyNavigationViewController::getScreenHeight() {
    double h = ui::Screen::bounds().height();
    return flatStyle() ? h : h - 20;
}

// The gap left between a lifted field and the keyboard's top edge.
double MyNavigationViewController::getHeigh() { return flatStyle() ? 20 : 40; }

void MyNavigationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    cancalHttpArr_.clear();
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->setTranslucent(false);
        nav->setNavigationBarHidden(false);
        if (flatStyle()) {
            bar->setBackgroundImage(ui::Image::named("titleBg.png"));
            bar->setTitleTextAttributes(ui::Font::named("Arial", 17), ui::Color::white());
        } else {
            bar->setBackgroundImage(ui::Image::named("titleBgFor5"));
        }
    }
    auto back = std::make_shared<ui::Button>(ui::Rect(0, 0, 52, 20));
    back->setImage(ui::Image::named("navigationBack.png"));
    back->setBackgroundColor(ui::Color::clear());
    back->setTitleColor(ui::Color::white());
    back->setExclusiveTouch(true);
    // Both insets leave 12 of the button's 52 points for the image; the older style just shifts it
    // 10 to the right.
    back->setImageEdgeInsets(flatStyle() ? ui::EdgeInsets{0, 0, 0, 40} : ui::EdgeInsets{0, 10, 0, 30});
    back->setAccessibilityIdentifier("navigationBack");
    // The screen's navigation item holds the button, so a strong capture would form a cycle and
    // keep the screen alive.
    std::weak_ptr<MyNavigationViewController> weak = selfAs<MyNavigationViewController>();
    back->addAction(ui::TouchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->backPrePage(&sender);
    });
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(back));
}

void MyNavigationViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The lift needs the keyboard's final frame, so it follows did-show, not will-show.
    center.addObserver(this, ui::Keyboard::kDidShowNotification,
                       [this](const foundation::Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, ui::Keyboard::kWillHideNotification,
                       [this](const foundation::Notification& n) { keyboardWillHide(n); });

    // Each screen that appears takes the board over, so taps and navigation go to the one shown
    // last.
    if (auto board = FloatingBoard::shared()) {
        auto self = selfAs<MyNavigationViewController>();
        board->setDelegate(self);
        board->setNavController(self);
        // With any other stored value the board is left as it is, neither shown nor hidden.
        if (foundation::UserDefaults::standard().stringForKey("CircleViewIsOn") == "CircleViewShow") {
            if (InternationalUtil::userLanguage() == "zh-Hans")
                board->presentBoard();
            else
                board->hidBoard();
        }
    }
}

void MyNavigationViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Takes off both keyboard observers, so a covered screen does not react to another screen's
    // keyboard and the next viewWillAppear does not register them twice.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void MyNavigationViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    sdk::Analytics::beginLogPageView(className());
}

void MyNavigationViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::Analytics::endLogPageView(className());
}

void MyNavigationViewController::centerViewClicked() { endEditingInKeyWindow(); }

void MyNavigationViewController::addCancalHttpArrWithURLString(const std::string& urlString,
                                                                const std::optional<Params>& params) {
    // Absent parameters are kept as null, which cancalHttp later turns into an empty set.
    nlohmann::json entry{{"URLString", urlString}, {"Params", nullptr}};
    if (params) entry["Params"] = *params;
    cancalHttpArr_.push_back(std::move(entry));
}

void MyNavigationViewController::cancalHttp() {
    ProgressIndicator::hideDialWithView(isViewLoaded() ? view() : nullptr);
    for (const auto& entry : cancalHttpArr_) {
        // Strings are taken as they are because dump would wrap them in quotes; other values use
        // their JSON text, so the number 5 becomes "5".
        Params params;
        if (entry["Params"].is_object())
            for (const auto& [k, v] : entry["Params"].items())
                params[k] = v.is_string() ? v.get<std::string>() : v.dump();
        BaseEngine::cancelOperationsContainingURLString(entry["URLString"].get<std::string>(), params);
    }
}

const std::vector<std::string>& MyNavigationViewController::tabBarRequestPaths() {
    static const std::vector<std::string> paths{
        "tovane3g/remote/wr/queryFlightCalendar.wr?action=processQueryFlightCalendar_G_500_I_400",
        "tovane3g/remote/wr/act.wr?action=movieStar",
        "tovane3g/remote/wr/flightQueryService.wr?action=queryFlights",
        "tovane3g/wl/s/queryLowestPricesOfSpecSeg.wl",
        "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400&adTemplateCode=AD_P_001",
        "ZOzedevidIruvurir/m/searchFlightsSPRemote/searchFlightsSP",
        "tovane3g/remote/wr/flightDynamic.wr?action=getFlightDynamic",
        "tovane3g/airportCity/wl/airportCity.do?method=JSonStrConvert",
        "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400",
        "tovane3g/remote/wr/flightDynamic.wr?action=getFlightDynamicBatch",
        "tovane3g/remote/wr/flightSpecial.wr?action=querySpecialCitysForAllKeys",
        "tovane3g/remote/wr/flightSpecial.wr?action=getThemeDest_G_500_I_400",
        "ZOzedevidIruvurir/m/airPort/getAirPortList",
        "ZOzedevidIruvurir/m/airPort/getTerminal?",
    };
    return paths;
}

// Acts when the tab bar controller itself is on top of the stack, which is the case for a screen
// shown inside a tab.
void MyNavigationViewController::cancelHttpForTabBarView() {
    auto nav = navigationController();
    if (!nav || !std::dynamic_pointer_cast<ui::TabBarController>(nav->topViewController())) return;
    for (const auto& path : tabBarRequestPaths()) BaseEngine::cancelOperationsContainingURLString(path, {});
}

// A screen inside a tab is not on the stack itself; its tab bar controller is. Such a screen
// counts as on top when that controller is.
bool MyNavigationViewController::isOnTop() const {
    auto nav = navigationController();
    if (!nav) return false;
    auto top = nav->topViewController();
    if (!top) return false;
    if (top.get() == this) return true;
    auto tabs = tabBarController();
    return tabs && top == tabs;
}

// Lets a late reply ask for a new screen without covering a page the user has since moved to;
// false tells the caller that nothing was pushed.
bool MyNavigationViewController::pushIfOnTop(const std::shared_ptr<ui::ViewController>& screen, bool animated) {
    if (!screen || !isOnTop()) return false;
    navigationController()->push(screen, animated);
    return true;
}

bool MyNavigationViewController::presentIfOnTop(const std::shared_ptr<ui::ViewController>& screen, bool animated) {
    return screen && isOnTop() && presentViewController(screen, animated);
}

bool MyNavigationViewController::alertIfOnTop(Notify::Delegate delegate, const std::optional<std::string>& message) {
    if (!isOnTop()) return false;
    Notify::showAlertDialog(std::move(delegate), message);
    return true;
}

bool MyNavigationViewController::alertIfOnTop(Notify::Delegate delegate, const std::optional<std::string>& title,
                                              const std::optional<std::string>& message) {
    if (!isOnTop()) return false;
    Notify::showAlertDialog(std::move(delegate), title, message);
    return true;
}

void MyNavigationViewController::hiddenKeyboard(ui::View*) {
    if (isViewLoaded()) view()->endEditing(true);
}

void MyNavigationViewController::toRootPage(ui::View* sender) {
    hiddenKeyboard(sender);
    cancalHttp();
    // Has to run before the pop: it looks at the top of the stack, and afterwards that could be
    // the tab bar whose requests should go on.
    cancelHttpForTabBarView();
    if (auto nav = navigationController()) nav->popToRoot(true);
}

void MyNavigationViewController::backPrePage(ui::View* sender) {
    auto nav = navigationController();
    // This reference also keeps the screen alive until the method ends, although the pop may
    // release the stack's own.
    auto self = selfAs<MyNavigationViewController>();
    // Ignores a second tap once the first has taken the screen off the top.
    if (!nav || nav->topViewController() != self) return;

    ProgressIndicator::hideDialWithView(view());
    hiddenKeyboard(sender);
    cancalHttp();
    cancelHttpForTabBarView();

    // The page may handle the step itself: SteppedBack keeps it open, Leave pops one screen, and
    // NotMine goes on to the general rule. The requests are already cancelled by then in each
    // case.
    switch (stepBackInsidePage()) {
    case PageBack::SteppedBack: return;
    case PageBack::Leave: nav->pop(true); return;
    case PageBack::NotMine: break;
    }
    if (!SignedInUser::current().loggedIn) {
        nav->pop(true);
        return;
    }
    const auto& stack = nav->viewControllers();
    const std::size_t n = stack.size();
    // The screen underneath says how many screens, counted from itself, are to be passed over.
    // With 5 on the stack and 2 skipped, the target is index 5 - 2 - 2 = 1. The test n >= skipped
    // + 2 keeps that index from going below zero; otherwise a single screen is popped.
    auto below = n >= 2 ? std::dynamic_pointer_cast<MyNavigationViewController>(stack[n - 2]) : nullptr;
    const std::size_t skipped = below ? below->screensSkippedWhenBackingOut() : 0;
    if (skipped > 0 && n >= skipped + 2)
        nav->popTo(stack[n - 2 - skipped], true); // past the login screens
    else
        nav->pop(true);
}

// Adds up the origins from the view to referTo, leaving out referTo's own frame. A view at y 10 in
// a list whose frame starts at 100 and which is scrolled by 30 gives 10 + 100 - 30 = 80.
ui::Point MyNavigationViewController::getShowViewPoint(const ui::View& view, const ui::View* referTo) {
    const ui::Point own = view.frame().origin;
    ui::Point p = own;
    for (auto v = view.superview(); v; v = v->superview()) {
        if (v.get() == referTo) return p;
        // A scrolled container (a list) shows its content moved by its offset.
        p.x += v->frame().x() - v->bounds().x();
        p.y += v->frame().y() - v->bounds().y();
    }
    return own; // the ancestor is not above the view
}

// Creates the key if there is none and refreshes its title for the active number-pad field: next
// if a later shown control exists, done otherwise.
void MyNavigationViewController::creatDoneBtn() {
    bool created = false;
    if (!keyBoardDownBtn_) {
        keyBoardDownBtn_ = NumberPadButton::create(ui::Screen::bounds().height() - NumberPadButton::kHeight);
        created = true;
    }
    auto field = activtyTextField_;
    if (field && field->keyboardType() == ui::KeyboardType::NumberPad && !hiddenOrInHiddenContainer(*field)) {
        NumberPadButton::setTitle(*keyBoardDownBtn_, getNextInputUIControl(field) ? NumberPadButton::nextTitle()
                                                                                  : NumberPadButton::doneTitle());
    }
    // The action is attached at creation alone; adding it on each call would run keyBoardResign
    // several times per tap.
    if (created) {
        std::weak_ptr<MyNavigationViewController> weak = selfAs<MyNavigationViewController>();
        keyBoardDownBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &MyNavigationViewController::keyBoardResign));
    }
}

// The title shown decides the action, so it must come from the same nextTitle that creatDoneBtn
// sets.
void MyNavigationViewController::keyBoardResign() {
    if (keyBoardDownBtn_ && keyBoardDownBtn_->currentTitle() == NumberPadButton::nextTitle())
        nextInputViewEdit(activtyTextField_);
    else
        endEditingInKeyWindow();
}

void MyNavigationViewController::keyboardWillShow(const foundation::Notification& n) {
    // Without an active field, no text field of this screen has reported editing, so there is
    // nothing to lift.
    if (!activtyTextField_) return;
    if (keyBoardDownBtn_ && !keyBoardDownBtn_->superview())
        if (auto window = NumberPadButton::keyboardWindow()) window->addSubview(keyBoardDownBtn_);
    // Must be stored before the lift, which reads the keyboard's height from it.
    keyboardBounds_ = ui::Keyboard::frameEnd(n);
    liftViewForActiveField();
}

void MyNavigationViewController::keyboardWillHide(const foundation::Notification&) { keyboardWillHide(); }

void MyNavigationViewController::keyboardWillHide() {
    std::weak_ptr<MyNavigationViewController> weak = selfAs<MyNavigationViewController>();
    // A tap on the key can lead here through keyBoardResign; removing it later keeps it alive
    // until its own handler has returned. The reset makes creatDoneBtn build a new one next time.
    foundation::Dispatch::mainAsync([weak] {
        auto self = weak.lock();
        if (!self || !self->keyBoardDownBtn_) return;
        self->keyBoardDownBtn_->removeFromSuperview();
        self->keyBoardDownBtn_.reset();
    });
    auto nav = navigationController();
    auto top = nav ? nav->topViewController() : nullptr;
    bool homeOrTabs = top && (top->className() == "HomeViewController" ||
                              std::dynamic_pointer_cast<ui::TabBarController>(top) != nullptr);
    // Without a navigation controller the view is moved back too; just the home screen and the tab
    // bar are left in place.
    if (!homeOrTabs) moveViewTo(getScreenHeightS());
}

void MyNavigationViewController::moveViewTo(double y) {
    if (!isViewLoaded()) return;
    auto v = view();
    ui::Rect f = v->frame();
    f.origin = {0, y};
    ui::AnimationOptions options;
    // A move that begins while the last one is still running continues from the position reached
    // instead of jumping.
    options.beginFromCurrentState = true;
    ui::Animation::animate(kLiftDuration, 0, options, [v, f] { v->setFrame(f); });
}

// Runs before the keyboard appears with the last stored frame, and again from keyboardWillShow
// with the new one. Repeating it is harmless to the result, because the field's position is
// measured inside the view and does not include the view's current lift.
void MyNavigationViewController::liftViewForActiveField() {
    auto field = activtyTextField_;
    if (!field || !field->superview() || !isViewLoaded()) return;
    const double H = getScreenHeight();
    const double K = keyboardBounds_.height();
    const double y = getShowViewPoint(*field, view().get()).y;
    // How far the field's bottom reaches below the keyboard's top; negative means free space. With
    // H 568, K 216, y 300 and a field 30 high, it is 330 - 352 = -22.
    const double overlap = y + field->frame().height() - (H - K);
    if (overlap >= kLiftThreshold) {
        // Puts the field's bottom getHeigh() above the keyboard. In the example the view goes to
        // 22 - 20 = 2, and the bottom from 330 to 332, which is 20 above 352.
        moveViewTo(-overlap - getHeigh());
        return;
    }
    // With enough free space, a field whose direct parent starts 64 or more down in its own parent
    // leaves the view where it is.
    if (field->superview()->frame().y() >= kContainerBelowBars) return;
    // From -64 down, even the 64-point rest position clears the keyboard. In between, the field's
    // bottom is set on its top edge: an overlap of -50 moves the view to 50.
    moveViewTo(overlap <= kRestThreshold ? getScreenHeightS() : -overlap);
}

bool MyNavigationViewController::shouldBeginEditing(ui::TextField& field) {
    // Set first, because creatDoneBtn and the lift both work on the active field.
    activtyTextField_ = std::static_pointer_cast<ui::TextField>(field.shared_from_this());
    creatDoneBtn();
    keyBoardDownBtn_->setHidden(field.keyboardType() != ui::KeyboardType::NumberPad);
    liftViewForActiveField();
    return true;
}

bool MyNavigationViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange, const std::string&) {
    auto language = field.textInputModeLanguage();
    if (flatStyle()) {
        // While the field has focus, an unknown input language is refused as well as emoji; on
        // older systems an unknown one is accepted.
        if (field.isFirstResponder()) return language && *language != "emoji";
        return true;
    }
    return !(language && *language == "emoji");
}

bool MyNavigationViewController::shouldReturn(ui::TextField& field) {
    switch (field.returnKeyType()) {
    case ui::ReturnKeyType::Next:
        nextInputViewEdit(std::static_pointer_cast<ui::Control>(field.shared_from_this()));
        // The step above may have changed the active field, so the lift is computed for the new
        // one.
        liftViewForActiveField();
        break;
    case ui::ReturnKeyType::Done: field.resignFirstResponder(); break;
    default: break;
    }
    return true;
}

void MyNavigationViewController::nextInputViewEdit(const std::shared_ptr<ui::Control>& control) {
    if (!control || hiddenOrInHiddenContainer(*control)) return;
    // Goes to the next shown text field and focuses it, or to the next shown button and presses
    // it, whichever comes first; other controls are passed over. After field A, a hidden field B
    // and a button C, the search from A presses C.
    for (auto next = getNextInputUIControl(control); next; next = getNextInputUIControl(next)) {
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(next)) {
            activtyTextField_ = field;
            field->becomeFirstResponder();
            return;
        }
        if (std::dynamic_pointer_cast<ui::Button>(next)) {
            next->sendActionsForControlEvents(ui::TouchUpInside);
            return;
        }
    }
}

// The order of inputUIArray_ is the order of input. There is no wrap-around: the last control, or
// one not in the list, has no successor.
std::shared_ptr<ui::Control> MyNavigationViewController::getNextInputUIControl(
    const std::shared_ptr<ui::Control>& control) {
    auto it = std::find(inputUIArray_.begin(), inputUIArray_.end(), control);
    if (it == inputUIArray_.end()) return nullptr;
    for (++it; it != inputUIArray_.end(); ++it)
        if (isShowUIView(it->get())) return *it;
    return nullptr;
}

bool MyNavigationViewController::isShowUIView(const ui::View* v) {
    if (!v) return false;
    const ui::View* screen = isViewLoaded() ? view().get() : nullptr;
    // Holds the parent while the raw pointer v walks over it, since superview() hands out a shared
    // pointer.
    std::shared_ptr<const ui::View> hold;
    while (v) {
        // Reaching the screen's own view ends the search, so whether that view is hidden does not
        // count.
        if (v == screen) return true;
        if (v->isHidden()) return false;
        hold = v->superview();
        v = hold.get();
    }
    // A chain that ends without meeting the screen's view counts as shown if nothing in it was
    // hidden.
    return true;
}

namespace {
FloatingBoard::Provider& boardProvider() {
    // Built on first use, so registering a provider does not depend on the order in which static
    // objects are initialised.
    static FloatingBoard::Provider provider;
    return provider;
}
} // namespace

void FloatingBoard::setProvider(Provider provider) { boardProvider() = std::move(provider); }

std::shared_ptr<FloatingBoard> FloatingBoard::shared() {
    const auto& provider = boardProvider();
    // The provider is asked on each call and its answer is not kept here, so the board's lifetime
    // stays with its owner.
    return provider ? provider() : nullptr;
}
