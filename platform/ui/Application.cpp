/*
 * Keeps the single application object and runs its deferred work on the main run loop. State
 * changes reach the delegate first and the notification center after it. Scheduling or cancelling
 * a local notification saves the list and re-arms one timer; when it fires, what is due is taken
 * out or moved on, the list is saved and armed again, and only then delivered. Alerts wait in a
 * queue whose front is the one shown, and one with subviews is hosted in a shared window.
 * Callbacks left in the loop check a liveness token or a generation number, so that after tearDown
 * they do nothing.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/FoldTransition.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageModel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Holds the application without creating it: tearDown can empty it, shared() fills it again, and a
// layout pass can look whether there is one.
std::unique_ptr<Application>& instance() {
    static std::unique_ptr<Application> app;
    return app;
}
bool g_layoutPending = false;
// Raised by each tearDown. A posted layout pass carries the number it was scheduled under: one
// posted at 0 that runs when this is 1 returns at once, and so cannot clear the pending flag of a
// newer pass.
int g_layoutGeneration = 0;

std::filesystem::path notificationsFile() { return foundation::Sandbox::preferences() / "LocalNotifications.json"; }
// A reminder takes a few hundred bytes and a device keeps a few dozen: a larger file is damage.
constexpr std::size_t kMaxNotificationsFileBytes = 4 * 1024 * 1024;
// A list of reminders whose user info nests a few levels at most.
constexpr int kMaxNotificationsDepth = 32;

// The variable is read when an Application is constructed; a change to it later takes effect only
// after tearDown, when the next one is made.
std::set<std::string> schemesFromEnvironment() {
    std::set<std::string> out;
    const char* env = std::getenv("LANYU_INSTALLED_APPS");
    if (!env) return out;
    std::stringstream ss(env);
    std::string item;
    while (std::getline(ss, item, ',')) {
        // For an item of blanks alone the first search gives npos, so the whole item is erased;
        // the second then gives npos + 1 = 0, which is harmless on an empty string. " a, ,b" thus
        // yields "a" and "b".
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty()) out.insert(item);
    }
    return out;
}

std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The time base for toasts, from the clock's now(). Reminders compare with wallNow() instead,
// because their fire dates are wall times that must still hold after a restart.
double nowSeconds() { return foundation::toSeconds(foundation::Clock::current().now().time_since_epoch()); }

// Steps are fixed lengths, not calendar ones: a month is 30 days and a year 365. None returns the
// time unchanged, so a caller that loops until the date has passed must rule None out first, as
// fireDueLocalNotifications does.
foundation::WallTime advance(foundation::WallTime t, RepeatInterval r) {
    using namespace std::chrono;
    switch (r) {
    case RepeatInterval::Minute: return t + minutes(1);
    case RepeatInterval::Hour: return t + hours(1);
    case RepeatInterval::Day: return t + hours(24);
    case RepeatInterval::Week: return t + hours(24 * 7);
    case RepeatInterval::Month: return t + hours(24 * 30);
    case RepeatInterval::Year: return t + hours(24 * 365);
    case RepeatInterval::None: break;
    }
    return t;
}

// Lists a controller before its children, and those before what it presents. A presented
// controller is followed only from the one it names as its presenter, so that another controller
// reporting the same one does not list it twice.
void collectControllers(const std::shared_ptr<ViewController>& vc, std::vector<std::shared_ptr<ViewController>>& out) {
    if (!vc) return;
    out.push_back(vc);
    for (const auto& c : vc->childViewControllers()) collectControllers(c, out);
    if (vc->presentedViewController() && vc->presentedViewController()->presentingViewController() == vc)
        collectControllers(vc->presentedViewController(), out);
}
} // namespace

Application& Application::shared() {
    auto& app = instance();
    // The object is stored before the reminders are loaded, so a call to shared() made during the
    // loading gets this object instead of building a second one. Reminders that fell due while the
    // program was not running are armed with no delay.
    if (!app) {
        app.reset(new Application());
        app->loadLocalNotifications();
        app->armLocalNotifications();
    }
    return *app;
}

Application::Application() : installed_(schemesFromEnvironment()) {}

Application::~Application() = default;

namespace {
// An alert or sheet that carries views of its own (a panel with a picker and buttons) shows
// them in this window over all others, where touches reach them.
std::shared_ptr<Window>& alertWindow() {
    static std::shared_ptr<Window> w;
    return w;
}
} // namespace

// The order matters at the end: the pointer is moved out before the object is destroyed, so code
// reached from the destructor does not find a half-destroyed application through instance().
// Destroying it also drops alive_, which disarms the callbacks that captured it.
void Application::tearDown() {
    Animation::tearDown();
    FoldTransition::tearDown();
    Responder::resetFirstResponder();
    Keyboard::reset();
    Screen::reset();
    Device::reset();
    PageModel::setShared(nullptr);
    g_layoutPending = false;
    ++g_layoutGeneration;
    auto old = std::move(instance());
    old.reset();
    alertWindow().reset();
}

void Application::scheduleLayoutPass() {
    // Many requests in one turn lead to a single pass.
    if (g_layoutPending) return;
    g_layoutPending = true;
    int gen = g_layoutGeneration;
    foundation::RunLoop::main().post([gen] {
        if (gen != g_layoutGeneration) return;
        // Cleared before the layout, not after it, so that a view asking for layout during the
        // pass gets another one on a later turn.
        g_layoutPending = false;
        if (instance()) instance()->layoutAllWindows();
    });
}

bool Application::launch(const nlohmann::json& options) {
    // A new application already counts as Active, and becomeActive returns at once in that state.
    // Without this step the delegate would never hear didBecomeActive at launch.
    state_ = ApplicationState::Inactive;
    bool ok = true;
    // The local copy keeps the delegate alive should it replace itself during the call. Its answer
    // is only passed back: the application becomes active even when it is false.
    if (auto d = delegate_) ok = d->didFinishLaunching(*this, options);
    becomeActive();
    return ok;
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    for (const auto& w : windows_)
        if (auto s = w.lock()) out.push_back(s);
    // The sort must be stable: windows of equal level keep the order in which they were
    // registered.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

// Holds windows weakly, so registering one does not keep it alive. Entries of destroyed windows
// are dropped here, and a window registered twice keeps its first place.
void Application::registerWindow(const std::shared_ptr<Window>& w) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& x) { return x.expired(); }),
                   windows_.end());
    for (const auto& x : windows_)
        if (x.lock() == w) return;
    windows_.push_back(w);
}

void Application::setKeyWindow(const std::shared_ptr<Window>& w) { keyWindow_ = w; }

void Application::layoutAllWindows() {
    // windows() returns a new list of owning pointers, so a layout that registers or releases a
    // window does not disturb this loop.
    for (const auto& w : windows()) w->layoutIfNeeded();
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->willResignActive(*this);
    foundation::NotificationCenter::defaultCenter().post(kWillResignActiveNotification);
}

// Goes through resignActive, so an active application passes Active, Inactive, Background and the
// delegate hears willResignActive before didEnterBackground. From Inactive only the second call is
// made.
void Application::enterBackground() {
    if (state_ == ApplicationState::Background) return;
    resignActive();
    state_ = ApplicationState::Background;
    if (delegate_) delegate_->didEnterBackground(*this);
    foundation::NotificationCenter::defaultCenter().post(kDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    // Ends in Inactive, not Active: becomeActive is the step that completes the return.
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->willEnterForeground(*this);
    foundation::NotificationCenter::defaultCenter().post(kWillEnterForegroundNotification);
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active) return;
    // Does nothing unless the state is Background; then the delegate hears willEnterForeground
    // before didBecomeActive.
    enterForeground();
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
    foundation::NotificationCenter::defaultCenter().post(kDidBecomeActiveNotification);
}

Application::BackgroundTaskIdentifier Application::beginBackgroundTask(std::function<void()> expirationHandler) {
    // Numbers count up from 1, which leaves 0 free for kInvalidBackgroundTask. The map is sorted
    // by number, so walking it gives the order in which the grants were begun.
    const BackgroundTaskIdentifier task = nextBackgroundTask_++;
    backgroundTasks_[task] = std::move(expirationHandler);
    return task;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier task) { backgroundTasks_.erase(task); }

std::vector<Application::BackgroundTaskIdentifier> Application::backgroundTasks() const {
    std::vector<BackgroundTaskIdentifier> out;
    for (const auto& [task, handler] : backgroundTasks_) out.push_back(task);
    return out;
}

void Application::expireBackgroundTasks() {
    // A handler ends its own grant (and may begin or end others), so walk a copy.
    const auto open = backgroundTasks_;
    for (const auto& [task, handler] : open) {
        // An earlier handler may have ended this grant: if the handler of 1 ends 2, that of 2 does
        // not run. Grants begun by a handler are not in the copy and wait for the next expiry.
        // Nothing is erased here, so a grant stays open until its holder ends it.
        if (!backgroundTasks_.count(task)) continue;
        if (handler) handler();
    }
}

void Application::simulateMemoryWarning() {
    if (delegate_) delegate_->didReceiveMemoryWarning(*this);
    foundation::NotificationCenter::defaultCenter().post(kDidReceiveMemoryWarningNotification);
    // The controllers are gathered first and held by owning pointers, since a warned controller
    // may release views or dismiss others while the second loop runs.
    std::vector<std::shared_ptr<ViewController>> all;
    for (const auto& w : windows()) collectControllers(w->rootViewController(), all);
    for (const auto& vc : all) vc->didReceiveMemoryWarning();
}

void Application::requestTerminate() {
    if (terminateRequested_) return;
    // Set before the delegate is called, so that a request made from within willTerminate returns
    // at once instead of recursing.
    terminateRequested_ = true;
    if (delegate_) delegate_->willTerminate(*this);
    foundation::NotificationCenter::defaultCenter().post(kWillTerminateNotification);
}

bool Application::canOpenURL(const std::string& url) const {
    std::string s = schemeOf(url);
    if (s.empty()) return false;
    if (s == "http" || s == "https" || s == "tel" || s == "mailto" || s == "sms") return true;
    return installed_.count(s) > 0;
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    // Opening means recording: the URL is added to the list openedURLs() gives, and no other
    // program is started.
    opened_.push_back(url);
    return true;
}

bool Application::deliverURL(const std::string& url, const std::string& sourceApplication,
                             const nlohmann::json& annotation) {
    if (!delegate_) return false;
    return delegate_->openURL(*this, url, sourceApplication, annotation);
}

void Application::registerUserNotificationSettings(const nlohmann::json& settings) {
    // The token dies with the application. A callback still waiting in the loop after tearDown
    // sees it expired and returns before it touches this.
    std::weak_ptr<int> alive = alive_;
    foundation::RunLoop::main().post([this, alive, settings] {
        if (alive.expired()) return;
        if (delegate_) delegate_->didRegisterUserNotificationSettings(*this, settings);
    });
}

void Application::registerForRemoteNotifications() {
    std::weak_ptr<int> alive = alive_;
    foundation::RunLoop::main().post([this, alive] {
        if (alive.expired()) return;
        // Looked at when the callback runs, not when registration was asked for, so an error or
        // token set in between still counts. A failure leaves remoteRegistered_ as it was.
        if (!remoteError_.empty()) {
            if (delegate_) delegate_->didFailToRegisterForRemoteNotifications(*this, remoteError_);
            return;
        }
        remoteRegistered_ = true;
        if (delegate_) delegate_->didRegisterForRemoteNotifications(*this, deviceToken_);
    });
}

void Application::deliverRemoteNotification(const nlohmann::json& userInfo) {
    if (delegate_) delegate_->didReceiveRemoteNotification(*this, userInfo);
}

std::string Application::scheduleLocalNotification(LocalNotification n) {
    if (n.identifier.empty()) {
        using namespace std::chrono;
        // The time keeps new names apart from those stored by earlier runs, whose counter also
        // began at 1; the counter separates two made in the same microsecond.
        n.identifier = "local-" + std::to_string(duration_cast<microseconds>(
                                                     foundation::Clock::current().wallNow().time_since_epoch())
                                                     .count()) +
                       "-" + std::to_string(nextNotificationId_++);
    }
    // Scheduling under an identifier already in the list replaces that entry, so at most one
    // remains with it.
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                    [&](const auto& x) { return x.identifier == n.identifier; }),
                     scheduled_.end());
    scheduled_.push_back(n);
    saveLocalNotifications();
    armLocalNotifications();
    return n.identifier;
}

void Application::presentLocalNotificationNow(const LocalNotification& n) { deliverLocal(n); }

// Matches by identifier alone; the date and text of the given notification play no part.
void Application::cancelLocalNotification(const LocalNotification& n) {
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                    [&](const auto& x) { return x.identifier == n.identifier; }),
                     scheduled_.end());
    saveLocalNotifications();
    armLocalNotifications();
}

void Application::cancelAllLocalNotifications() {
    scheduled_.clear();
    saveLocalNotifications();
    armLocalNotifications();
}

// Missing identifiers are filled in before the list is stored, because cancelling finds an entry
// by nothing else.
void Application::replaceAllLocalNotifications(std::vector<LocalNotification> list) {
    for (auto& n : list)
        if (n.identifier.empty()) n.identifier = "local-replaced-" + std::to_string(nextNotificationId_++);
    scheduled_ = std::move(list);
    saveLocalNotifications();
    armLocalNotifications();
}

void Application::loadLocalNotifications() {
    const auto path = notificationsFile();
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing file counts as present and goes
    // on to the read. Only when nothing has this name is the load skipped without a word.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    // Read as every stored file is: only a regular file (a folder or a pipe in its place would
    // stop or hang every start), and only so far and so deep as a list of reminders can reach. A file that
    // cannot be read is kept aside, so that the next save does not destroy it unseen.
    const auto text = foundation::AtomicFile::read(path, kMaxNotificationsFileBytes);
    const auto j = text ? foundation::values::parseBounded(*text, kMaxNotificationsDepth) : std::nullopt;
    // A damaged file must not stop every start: a wrong shape reads as none scheduled, a bad
    // entry is left out, and either is told once.
    if (!j || !j->is_array()) {
        if (text) std::cerr << "ui: ignored the stored local notifications: not a list\n";
        foundation::PropertyList::keepAside(path);
        return;
    }
    std::size_t skipped = 0;
    for (const auto& item : *j) {
        if (auto n = LocalNotification::fromJson(item)) scheduled_.push_back(std::move(*n));
        else ++skipped;
    }
    if (skipped) std::cerr << "ui: left out " << skipped << " stored local notification(s) of the wrong shape\n";
}

// Writes the whole list each time. Text that is not valid UTF-8 is stored with replacement
// characters, since dump would otherwise throw on it.
void Application::saveLocalNotifications() {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& n : scheduled_) j.push_back(n.toJson());
    auto path = notificationsFile();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // A write that fails (a full disk) leaves the file as it was; it is said each time, since
    // what is scheduled now will not outlive the program.
    notificationsStored_ = foundation::AtomicFile::write(path, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!notificationsStored_)
        std::cerr << "ui: the scheduled local notifications could not be stored; the file keeps the earlier ones\n";
}

// Keeps at most one timer, set for the earliest date. It must run after every change to
// scheduled_: the old timer is cancelled first, and with an empty list none is set.
void Application::armLocalNotifications() {
    if (localTimer_) std::static_pointer_cast<foundation::Cancelable>(localTimer_)->cancel();
    localTimer_.reset();
    if (scheduled_.empty()) return;
    auto earliest = scheduled_.front().fireDate;
    for (const auto& n : scheduled_) earliest = std::min(earliest, n.fireDate);
    // A stored date may sit at the clock's ends, where the difference of the two times overflows:
    // a date far ahead is told in floating point and armed for a day, then re-armed. A near one is
    // timed exactly, rounded up: a timer that fired a hair early would find nothing due and re-arm
    // for no time at all, for ever.
    using Secs = std::chrono::duration<double>;
    const auto now = foundation::Clock::current().wallNow();
    double delay = 0;
    if (earliest > now) {
        // A date three days ahead gives 259200 seconds and is armed for 86400. That timer finds
        // nothing due and arms again with two days left. A date already past keeps the delay at 0
        // and fires on the loop.
        const double approx = Secs(earliest.time_since_epoch()).count() - Secs(now.time_since_epoch()).count();
        delay = approx > 86400.0 ? 86400.0 : Secs(std::chrono::ceil<std::chrono::microseconds>(earliest - now)).count();
    }
    std::weak_ptr<int> alive = alive_;
    localTimer_ = foundation::RunLoop::main().after(delay, [this, alive] {
        if (alive.expired()) return;
        fireDueLocalNotifications();
    });
}

void Application::fireDueLocalNotifications() {
    auto now = foundation::Clock::current().wallNow();
    std::vector<LocalNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->fireDate <= now) {
            // Copied before the date moves on, so the delegate is given the date that fired.
            // Missed repeats collapse into one delivery: an hourly reminder for 9:00 seen at 11:30
            // is delivered once, and its date steps through 10:00 and 11:00 to 12:00.
            due.push_back(*it);
            if (it->repeatInterval != RepeatInterval::None) {
                while (it->fireDate <= now) it->fireDate = advance(it->fireDate, it->repeatInterval);
                ++it;
            } else {
                it = scheduled_.erase(it);
            }
        } else {
            ++it;
        }
    }
    // Saved and armed before anything is delivered, because a delegate may schedule or cancel in
    // its callback. It then works on a finished list, and this loop walks its own copy.
    saveLocalNotifications();
    armLocalNotifications();
    for (const auto& n : due) deliverLocal(n);
}

// While active the notification goes to the delegate alone: it is not added to the delivered list
// and the badge stays. In the other states a badge number of 0 means no change, not a cleared
// badge.
void Application::deliverLocal(const LocalNotification& n) {
    if (state_ == ApplicationState::Active) {
        if (delegate_) delegate_->didReceiveLocalNotification(*this, n);
        return;
    }
    delivered_.push_back(n);
    if (n.applicationIconBadgeNumber != 0) badge_ = n.applicationIconBadgeNumber;
}

namespace {
void hostAlertViews(const std::shared_ptr<Alert>& a) {
    // An alert without subviews needs no window, and one that already has a superview is left
    // where it is.
    if (a->subviews().empty() || a->superview()) return;
    Rect screen = Screen::bounds();
    auto& window = alertWindow();
    if (!window) window = std::make_shared<Window>(screen, WindowKind::Alert);
    // A frame set by the caller is kept. On a 320 by 480 screen, views reaching 300 by 200 put an
    // alert at (10, 140); a sheet, or views 320 wide, would give a full-width frame at (0, 280).
    if (a->frame().isEmpty()) {
        // As tall as its views reach: a sheet rises from the bottom, an alert stands in the middle.
        double w = 0, h = 0;
        for (const auto& v : a->subviews()) {
            w = std::max(w, v->frame().maxX());
            h = std::max(h, v->frame().maxY());
        }
        if (dynamic_cast<ActionSheet*>(a.get()) || w >= screen.width())
            a->setFrame({0, screen.height() - h, screen.width(), h});
        else
            a->setFrame({(screen.width() - w) / 2, (screen.height() - h) / 2, w, h});
    }
    window->addSubview(a);
    // Needed on each use, since removeAlert hides the window when its last view goes.
    window->setHidden(false);
}
} // namespace

// A null or an alert already queued is ignored. Only the first in an empty queue is presented
// here; later ones wait until removeAlert brings them to the front.
void Application::enqueueAlert(const std::shared_ptr<Alert>& a) {
    if (!a) return;
    for (const auto& x : alerts_)
        if (x == a) return;
    alerts_.push_back(a);
    if (alerts_.size() == 1) presentNextAlert();
}

// The pointer is only compared, never followed, because erasing the entry may drop the alert's
// last owner. With A, B and C queued, removing A presents B, while removing B leaves A showing.
void Application::removeAlert(const Alert* a) {
    bool wasFront = !alerts_.empty() && alerts_.front().get() == a;
    alerts_.erase(std::remove_if(alerts_.begin(), alerts_.end(), [a](const auto& x) { return x.get() == a; }),
                  alerts_.end());
    if (auto& window = alertWindow()) {
        // Walks a copy, as removing a view changes the window's own list.
        for (const auto& v : std::vector<std::shared_ptr<View>>(window->subviews()))
            if (v.get() == a) v->removeFromSuperview();
        if (window->subviews().empty()) window->setHidden(true);
    }
    if (wasFront && !alerts_.empty()) presentNextAlert();
}

void Application::presentNextAlert() {
    if (alerts_.empty()) return;
    auto a = alerts_.front();
    a->presentNow();
    // presentNow may already have removed the alert or changed the queue. Its views are hosted
    // only if it is still at the front; otherwise they would stay in the window with no alert to
    // answer for them.
    if (!alerts_.empty() && alerts_.front() == a) hostAlertViews(a);
}


std::shared_ptr<Alert> Application::visibleAlert() const { return alerts_.empty() ? nullptr : alerts_.front(); }

std::vector<std::shared_ptr<Alert>> Application::pendingAlerts() const { return {alerts_.begin(), alerts_.end()}; }

void Application::showToast(const std::string& text, double duration) { showToast(Toast::Shown{text, duration, "bottom", std::nullopt}); }

// Stores the end time rather than starting a timer; whether a toast still shows is decided when
// someone asks.
void Application::showToast(const Toast::Shown& toast) { toasts_.push_back({toast, nowSeconds() + toast.duration}); }

std::vector<std::string> Application::visibleToasts() const {
    std::vector<std::string> out;
    for (const auto& t : visibleToastsPlaced()) out.push_back(t.text);
    return out;
}

// Gives the toasts in the order they were shown. The end is exclusive: one shown at 10 for 2
// seconds is listed at 11.9 and gone at 12.
std::vector<Toast::Shown> Application::visibleToastsPlaced() const {
    std::vector<Toast::Shown> out;
    double now = nowSeconds();
    for (const auto& t : toasts_)
        if (t.until > now) out.push_back(t.toast);
    return out;
}

} // namespace ui
