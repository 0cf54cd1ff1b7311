#pragma once
// Time for the run loop and for "now" in the system's code. The run loop reads one Clock;
// tests install a ManualClock so that minutes of timers pass in microseconds.
#include <chrono>
#include <functional>
#include <mutex>

namespace foundation {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

inline Duration seconds(double s) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
inline double toSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

// Calendar time from a count since 1970 that comes from outside (a host, a stored file). The
// clock spans only the years 1678 to 2262: counts beyond are held at its ends, so a far-future
// date stays in the future and a far-past one in the past; NaN reads as 1970.
WallTime wallTimeFromMilliseconds(double ms);
WallTime wallTimeFromSeconds(double s);

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;   // monotonic, for timers
    virtual WallTime wallNow() const = 0; // calendar time, for dates shown and stored
    virtual bool isManual() const { return false; }

    // The clock in force (the real one unless a test installed another).
    static Clock& current();
    static void install(Clock* clock); // nullptr restores the real clock
    static Clock* installed();          // what install() set, or nullptr
};

class RealClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

// Time moves only when told. advance() moves it step by step through every timer that falls
// due on the main run loop, so each fires at its own time and in order.
class ManualClock : public Clock {
public:
    ManualClock();
    explicit ManualClock(WallTime wallStart);
    TimePoint now() const override;
    WallTime wallNow() const override;
    bool isManual() const override { return true; }
    void setWallNow(WallTime t);
    void advance(Duration d);
    void advance(double secs) { advance(seconds(secs)); }
    // Used by the run loop while stepping; moves time without running anything.
    void setNow(TimePoint t);
    // A program's own clock (a script played without idle waiting): before time moves on to
    // the next timer, work under way outside the main loop (transfers, background jobs) is
    // waited for in real time, at most as long as the step itself, so replies land as if they
    // took no time while a host that never answers still times out.
    void setAwaitsOutsideWork(bool awaits);
    bool awaitsOutsideWork() const;

private:
    mutable std::mutex mutex_;
    TimePoint now_;
    bool awaitsOutsideWork_ = false;
    TimePoint wallBaseSteady_;
    WallTime wallBase_;
};

// Installs a manual clock for the life of a scope and restores the previous one afterwards.
class ScopedManualClock : public ManualClock {
public:
    ScopedManualClock();
    ~ScopedManualClock() override;
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;

private:
    Clock* previous_;
};

} // namespace foundation
