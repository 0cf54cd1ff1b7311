#include "platform/foundation/Clock.h"

#include <atomic>
#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

namespace foundation {

namespace {
// Never destroyed: background threads may still read the time while the process exits.
RealClock& realClock() {
    static RealClock* clock = new RealClock();
    return *clock;
}
std::atomic<Clock*> g_current{nullptr};
} // namespace

Clock& Clock::current() {
    Clock* c = g_current.load(std::memory_order_acquire);
    return c ? *c : realClock();
}

void Clock::install(Clock* clock) { g_current.store(clock, std::memory_order_release); }

Clock* Clock::installed() { return g_current.load(std::memory_order_acquire); }

ManualClock::ManualClock() : ManualClock(std::chrono::system_clock::now()) {}

ManualClock::ManualClock(WallTime wallStart)
    // Start far from the epoch so that "now minus something" never goes below zero.
    : now_(TimePoint{} + std::chrono::hours(24 * 365)), wallBaseSteady_(now_), wallBase_(wallStart) {}

TimePoint ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

WallTime ManualClock::wallNow() const {
    std::lock_guard lock(mutex_);
    return wallBase_ + std::chrono::duration_cast<WallTime::duration>(now_ - wallBaseSteady_);
}

void ManualClock::setWallNow(WallTime t) {
    std::lock_guard lock(mutex_);
    wallBase_ = t;
    wallBaseSteady_ = now_;
}

void ManualClock::setNow(TimePoint t) {
    std::lock_guard lock(mutex_);
    if (t > now_) now_ = t;
}

void ManualClock::setAwaitsOutsideWork(bool awaits) {
    std::lock_guard lock(mutex_);
    awaitsOutsideWork_ = awaits;
}

bool ManualClock::awaitsOutsideWork() const {
    std::lock_guard lock(mutex_);
    return awaitsOutsideWork_;
}

void ManualClock::advance(Duration d) {
    TimePoint target = now() + d;
    if (&Clock::current() == this && RunLoop::main().isCurrent()) {
        RunLoop::main().advanceManualClock(*this, target);
    } else {
        setNow(target);
    }
}

ScopedManualClock::ScopedManualClock() : previous_(Clock::installed()) {
    Clock::install(this);
    RunLoop::main().wakeUp();
}

ScopedManualClock::~ScopedManualClock() {
    Clock::install(previous_);
    // A background job (a log record stamping its time) may have taken this clock just before:
    // it finishes before the clock goes.
    Dispatch::waitForBackgroundWork(60); // long only on a machine busy with other work
    RunLoop::main().wakeUp();
}

WallTime wallTimeFromMilliseconds(double ms) {
    using Ticks = WallTime::duration;
    constexpr double kTicksPerMs = static_cast<double>(std::chrono::milliseconds(1) / Ticks(1));
    if (std::isnan(ms)) return WallTime();
    const double ticks = ms * kTicksPerMs;
    // As doubles the limits round to +-2^63, so these comparisons catch every count beyond.
    if (ticks >= static_cast<double>(Ticks::max().count())) return WallTime::max();
    if (ticks <= static_cast<double>(Ticks::min().count())) return WallTime::min();
    return WallTime(Ticks(static_cast<Ticks::rep>(ticks)));
}

WallTime wallTimeFromSeconds(double s) { return wallTimeFromMilliseconds(s * 1000.0); }

} // namespace foundation
