/*
 * Records property changes made inside animation blocks and works out their in-between values from
 * the clock on request, without stepping frames. Each block is a Transaction on a stack:
 * recordChange adds to the innermost one, and commitTransaction turns its records into Running
 * entries keyed by view and schedules a closing step. presentationValue reads those entries. A
 * Group ties the entries of a block to its callbacks.
 */
#include "platform/ui/Animation.h"

#include <map>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// Shared by a block's entries and its closing step. When dropRunning brings live to zero, later
// animations have taken over every entry; done keeps the callbacks from being called twice.
struct Group {
    Animation::Completion completion;
    std::string name;
    std::function<void(const std::string&)> willStart;
    std::function<void(const std::string&, bool)> didStop;
    int live = 0;
    bool done = false;
};

struct Running {
    std::weak_ptr<View> view;
    Animation::Property prop;
    Animation::Value from, to;
    foundation::TimePoint start;
    double duration;
    AnimationCurve curve;
    std::shared_ptr<Group> group;
};

struct Record {
    std::weak_ptr<View> view;
    // The raw address serves for comparing and as the map key; whether the view still lives is
    // asked of the weak pointer.
    const View* key;
    Animation::Property prop;
    Animation::Value from, to;
};

struct Transaction {
    double duration = 0.2;
    double delay = 0;
    AnimationOptions options;
    std::vector<Record> records;
    std::shared_ptr<Group> group = std::make_shared<Group>();
};

struct State {
    std::vector<Transaction> open;
    std::multimap<const View*, Running> running;
    bool enabled = true;
    int activity = 0;
    // Goes up at tearDown, so steps scheduled before it can tell that their state is gone.
    int generation = 0;
};

State& state() {
    static State s;
    return s;
}

// At t 0.25 the curves give 0.25 linear, 0.0625 easing in, 0.4375 easing out and 0.15625 for both;
// 0 and 1 map to themselves.
double eased(double t, AnimationCurve c) {
    t = std::clamp(t, 0.0, 1.0);
    switch (c) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return t * t;
    case AnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case AnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
    }
    return t;
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

// Both values must hold the same type, since std::get throws on a mismatch.
Animation::Value interpolate(const Animation::Value& from, const Animation::Value& to, double t) {
    if (auto* a = std::get_if<Rect>(&from)) {
        const Rect& b = std::get<Rect>(to);
        return Rect(mix(a->x(), b.x(), t), mix(a->y(), b.y(), t), mix(a->width(), b.width(), t),
                    mix(a->height(), b.height(), t));
    }
    if (auto* a = std::get_if<double>(&from)) return mix(*a, std::get<double>(to), t);
    if (auto* a = std::get_if<AffineTransform>(&from)) {
        const auto& b = std::get<AffineTransform>(to);
        return AffineTransform{mix(a->a, b.a, t), mix(a->b, b.b, t), mix(a->c, b.c, t),
                               mix(a->d, b.d, t), mix(a->tx, b.tx, t), mix(a->ty, b.ty, t)};
    }
    const auto& a = std::get<Color>(from);
    const auto& b = std::get<Color>(to);
    return Color{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

void finishGroup(const std::shared_ptr<Group>& g, bool finished) {
    if (g->done) return;
    // Set before the callbacks, so a call that leads back here finds the group finished.
    g->done = true;
    if (g->completion) g->completion(finished);
    if (g->didStop) g->didStop(g->name, finished);
}

// Drops the running animation of a property; its group ends unfinished when nothing of it is
// left (a later animation took over).
void dropRunning(const View* key, Animation::Property p) {
    auto& s = state();
    auto [lo, hi] = s.running.equal_range(key);
    for (auto it = lo; it != hi;) {
        if (it->second.prop == p) {
            auto g = it->second.group;
            it = s.running.erase(it);
            if (--g->live == 0 && !g->done) {
                g->done = true; // mark now; call on the next turn, outside the caller's setter
                foundation::RunLoop::main().post([g] {
                    if (g->completion) g->completion(false);
                    if (g->didStop) g->didStop(g->name, false);
                });
            }
        } else {
            ++it;
        }
    }
}

void commitTransaction(Transaction t) {
    auto& s = state();
    auto g = t.group;
    auto now = foundation::Clock::current().now();
    for (auto& r : t.records) {
        if (r.view.expired()) continue;
        // The older entry goes first, which keeps at most one for each view and property;
        // presentationValue and runningDuration rely on that by taking the first match.
        dropRunning(r.key, r.prop);
        Running run{r.view, r.prop, r.from, r.to, now + foundation::seconds(t.delay), t.duration,
                    t.options.curve, g};
        s.running.emplace(r.key, std::move(run));
        ++g->live;
    }
    if (g->willStart) {
        auto ws = g->willStart;
        auto name = g->name;
        foundation::RunLoop::main().post([ws, name] { ws(name); });
    }
    // A delay of 0.5 and a duration of 0.3 end after 0.8 seconds. Without records there is nothing
    // to wait for, but the closing step is still scheduled so that the completion gets its call.
    double total = t.records.empty() ? 0.0 : t.delay + t.duration;
    int gen = s.generation;
    Animation::schedule(total, [g, gen] {
        auto& st = state();
        if (st.generation != gen) return;
        for (auto it = st.running.begin(); it != st.running.end();) {
            if (it->second.group == g) it = st.running.erase(it);
            else ++it;
        }
        // Does nothing if later animations have already ended the group as unfinished.
        finishGroup(g, true);
    });
}

} // namespace

void Animation::animate(double duration, const std::function<void()>& animations, Completion completion) {
    animate(duration, 0, {}, animations, std::move(completion));
}

void Animation::animate(double duration, double delay, AnimationOptions options,
                        const std::function<void()>& animations, Completion completion) {
    Transaction t;
    t.duration = duration;
    t.delay = delay;
    t.options = options;
    t.group->completion = std::move(completion);
    state().open.push_back(std::move(t));
    // Changes made in here land in the transaction just pushed. A beginAnimations inside needs its
    // commitAnimations there too, because the last open transaction is then taken as this call's
    // own.
    if (animations) animations();
    Transaction done = std::move(state().open.back());
    state().open.pop_back();
    commitTransaction(std::move(done));
}

// Opens a block that lasts until commitAnimations; the setters below act on the innermost open
// block and do nothing without one.
void Animation::beginAnimations(const std::string& name) {
    Transaction t;
    t.group->name = name;
    state().open.push_back(std::move(t));
}

void Animation::setAnimationDuration(double d) {
    if (!state().open.empty()) state().open.back().duration = d;
}
void Animation::setAnimationDelay(double d) {
    if (!state().open.empty()) state().open.back().delay = d;
}
void Animation::setAnimationCurve(AnimationCurve c) {
    if (!state().open.empty()) state().open.back().options.curve = c;
}
void Animation::setAnimationBeginsFromCurrentState(bool b) {
    if (!state().open.empty()) state().open.back().options.beginFromCurrentState = b;
}
void Animation::setAnimationWillStart(std::function<void(const std::string&)> fn) {
    if (!state().open.empty()) state().open.back().group->willStart = std::move(fn);
}
void Animation::setAnimationDidStop(std::function<void(const std::string&, bool)> fn) {
    if (!state().open.empty()) state().open.back().group->didStop = std::move(fn);
}

void Animation::commitAnimations() {
    if (state().open.empty()) return;
    Transaction done = std::move(state().open.back());
    state().open.pop_back();
    commitTransaction(std::move(done));
}

void Animation::performWithoutAnimation(const std::function<void()>& fn) {
    // The earlier value is put back instead of true, so nested calls keep animations off until the
    // outermost one returns.
    bool was = state().enabled;
    state().enabled = false;
    fn();
    state().enabled = was;
}

bool Animation::areAnimationsEnabled() { return state().enabled; }
void Animation::setAnimationsEnabled(bool e) { state().enabled = e; }
bool Animation::isInsideAnimationBlock() { return !state().open.empty(); }

void Animation::recordChange(View& view, Property p, const Value& from, const Value& to) {
    auto& s = state();
    if (s.open.empty() || !s.enabled) return;
    // A view not yet held by a shared_ptr, as in its own constructor, can't be tracked.
    auto weak = view.weak_from_this();
    if (weak.expired()) return;
    Transaction& t = s.open.back();
    if (t.duration <= 0 && t.delay <= 0) return;
    // A second change of the same property keeps the first start and moves the end: 0 to 50, then
    // 50 to 100, make one record from 0 to 100.
    for (auto& r : t.records) {
        if (r.key == &view && r.prop == p) {
            r.to = to;
            return;
        }
    }
    Value start = from;
    // Starts from where a running animation stands at this moment, so the property doesn't jump
    // when it is taken over midway.
    if (t.options.beginFromCurrentState) {
        if (auto cur = presentationValue(view, p)) start = *cur;
    }
    t.records.push_back(Record{std::static_pointer_cast<View>(weak.lock()), &view, p, start, to});
}

std::optional<Animation::Value> Animation::presentationValue(const View& view, Property p) {
    auto& s = state();
    auto [lo, hi] = s.running.equal_range(&view);
    for (auto it = lo; it != hi; ++it) {
        const Running& r = it->second;
        if (r.prop != p) continue;
        auto now = foundation::Clock::current().now();
        if (now < r.start) return r.from;
        // A zero duration, possible with a delay, counts as finished and avoids dividing by zero.
        // At 0.1 of 0.4 seconds t is 0.25, so a move from 0 to 100 stands at 25 when linear and at
        // 6.25 when easing in.
        double t = r.duration <= 0 ? 1.0 : foundation::toSeconds(now - r.start) / r.duration;
        return interpolate(r.from, r.to, eased(t, r.curve));
    }
    return std::nullopt;
}

double Animation::runningDuration(const View& view, Property p) {
    auto [lo, hi] = state().running.equal_range(&view);
    for (auto it = lo; it != hi; ++it)
        if (it->second.prop == p) return it->second.duration;
    return 0;
}

namespace {
// Shares ran_ with the scheduled function, so a step ends its activity either by running or by
// being cancelled, not both.
class ActivityStep : public foundation::Cancelable {
public:
    explicit ActivityStep(std::shared_ptr<foundation::Cancelable> inner) : inner_(std::move(inner)) {}
    void cancel() override {
        if (!inner_->isCancelled() && !*ran_) {
            inner_->cancel();
            *ran_ = true;
            Animation::endActivity();
        }
    }
    bool isCancelled() const override { return inner_->isCancelled(); }
    std::shared_ptr<bool> ran_ = std::make_shared<bool>(false);
    std::shared_ptr<foundation::Cancelable> inner_;
};
} // namespace

std::shared_ptr<foundation::Cancelable> Animation::schedule(double seconds, std::function<void()> fn) {
    beginActivity();
    auto ran = std::make_shared<bool>(false);
    int gen = state().generation;
    auto inner = foundation::RunLoop::main().after(seconds, [fn = std::move(fn), ran, gen] {
        if (*ran) return;
        *ran = true;
        // tearDown has reset the count, so a step from before it must not lower the count of newer
        // ones. The drop comes before fn, which therefore doesn't see its own step as pending.
        if (state().generation == gen) endActivity();
        fn();
    });
    auto step = std::make_shared<ActivityStep>(inner);
    step->ran_ = ran;
    return step;
}

int Animation::activeCount() { return state().activity; }
void Animation::beginActivity() { ++state().activity; }
void Animation::endActivity() {
    if (state().activity > 0) --state().activity;
}

void Animation::tearDown() {
    auto& s = state();
    s.open.clear();
    s.running.clear();
    s.enabled = true;
    s.activity = 0;
    // Closing steps still waiting in the run loop then leave the new state alone and skip their
    // callbacks.
    ++s.generation;
}

} // namespace ui
