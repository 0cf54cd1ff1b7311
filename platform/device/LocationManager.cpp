/*
 * Simulates the location service: one mutex-guarded record holds the switches, the permission, the
 * current position and the managers that are updating. Managers register there when they start;
 * the simulator's setters change the record and queue positions or errors for the registered
 * managers on the main queue. Delegates are called from those queued tasks after the mutex is
 * released, so they may start, stop or query the service themselves. A task holds its manager
 * weakly and does nothing once the manager is gone.
 */
#include "platform/device/LocationManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/device/LocationSimulator.h"
#include "platform/foundation/Dispatch.h"

namespace device {

namespace {

// The state all managers share. The list holds weak pointers, so registering does not keep a
// manager alive.
struct World {
    std::mutex mutex;
    bool servicesEnabled = true;
    bool userAllows = true;
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    std::vector<std::string> requests;
    std::optional<Location> fix;
    std::vector<std::weak_ptr<LocationManager>> updating;
};

World& world() {
    static World w;
    return w;
}

bool authorised(AuthorizationStatus s) {
    return s == AuthorizationStatus::AuthorizedAlways || s == AuthorizationStatus::AuthorizedWhenInUse;
}

// Great-circle distance by the haversine formula on a sphere. One degree of latitude gives about
// 111195 metres.
double distanceMetres(const Coordinate& a, const Coordinate& b) {
    constexpr double kEarth = 6371000.0, kRad = 3.141592653589793 / 180.0;
    const double dLat = (b.latitude - a.latitude) * kRad, dLon = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push h slightly above 1 for opposite points, and asin would then return NaN.
    return 2 * kEarth * std::asin(std::sqrt(std::min(1.0, h)));
}

// Returns strong pointers, so callers can walk the list without the mutex while no manager in it
// dies. It takes the mutex itself and must not be called with it held.
std::vector<std::shared_ptr<LocationManager>> liveUpdating() {
    auto& w = world();
    std::lock_guard lock(w.mutex);
    std::vector<std::shared_ptr<LocationManager>> out;
    for (auto& weak : w.updating)
        if (auto m = weak.lock()) out.push_back(m);
    return out;
}

// The prompt is answered at once; the manager's delegate hears the new status, and managers
// that were already updating then hear the position (or the refusal).
void ask(const std::shared_ptr<LocationManager>& m, const char* kind) {
    auto& w = world();
    AuthorizationStatus answer;
    std::optional<Location> fix;
    {
        std::lock_guard lock(w.mutex);
        // Recorded before the check below, so a request that shows no prompt is listed too.
        w.requests.emplace_back(kind);
        // The prompt is answered once: a settled status stays as it is, and no delegate hears
        // about the repeated request. With the services off nothing is decided, so a later request
        // can still prompt.
        if (w.status != AuthorizationStatus::NotDetermined || !w.servicesEnabled) return;
        w.status = !w.userAllows ? AuthorizationStatus::Denied
                   : std::string(kind) == "always" ? AuthorizationStatus::AuthorizedAlways
                                                   : AuthorizationStatus::AuthorizedWhenInUse;
        answer = w.status;
        fix = w.fix;
    }
    // Turned back into weak pointers, so the queued task does not prolong a manager's life.
    std::vector<std::weak_ptr<LocationManager>> waiting;
    for (auto& u : liveUpdating()) waiting.push_back(u);
    std::weak_ptr<LocationManager> weak = m;
    foundation::Dispatch::mainAsync([weak, answer, fix, waiting] {
        if (auto self = weak.lock())
            if (auto d = self->delegate()) d->didChangeAuthorizationStatus(*self, answer);
        // Comes after the status call, so the asking delegate knows the answer before a position
        // or refusal arrives. A manager it stopped meanwhile stays silent, because deliver and
        // fail check the updating flag.
        for (auto& w : waiting) {
            auto u = w.lock();
            if (!u) continue;
            if (!authorised(answer)) LocationSimulator::failManager(*u, LocationError{LocationErrorCode::Denied, "kCLErrorDomain", "denied"});
            else if (fix) LocationSimulator::deliverTo(*u, *fix);
        }
    });
}

} // namespace

std::shared_ptr<LocationManager> LocationManager::create() {
    return std::shared_ptr<LocationManager>(new LocationManager());
}

LocationManager::~LocationManager() = default;

void LocationManager::requestWhenInUseAuthorization() { ask(shared_from_this(), "whenInUse"); }
void LocationManager::requestAlwaysAuthorization() { ask(shared_from_this(), "always"); }

bool LocationManager::locationServicesEnabled() { return LocationSimulator::servicesEnabled(); }
AuthorizationStatus LocationManager::authorizationStatus() { return LocationSimulator::authorizationStatus(); }

void LocationManager::startUpdatingLocation() {
    auto& w = world();
    std::optional<Location> fix;
    bool allowed;
    {
        std::lock_guard lock(w.mutex);
        auto self = shared_from_this();
        // A second start does not register the manager twice, which would bring it each new
        // position twice, but it still queues the current position again.
        if (!updating_) w.updating.push_back(self);
        updating_ = true;
        allowed = w.servicesEnabled && authorised(w.status);
        fix = w.fix;
        // An undetermined status waits for the user's answer; a refusal fails at once.
        if (w.status == AuthorizationStatus::NotDetermined && w.servicesEnabled) return;
    }
    std::weak_ptr<LocationManager> weak = weak_from_this();
    foundation::Dispatch::mainAsync([weak, allowed, fix] {
        auto self = weak.lock();
        // Checked when the task runs, since the manager may have been stopped after the task was
        // queued.
        if (!self || !self->updating_) return;
        // Switched-off services count as a refusal here too. When allowed but without a position
        // nothing is sent; the next setLocation brings the first one.
        if (!allowed) self->fail(LocationError{LocationErrorCode::Denied, "kCLErrorDomain", "denied"});
        else if (fix) self->deliver(*fix);
    });
}

void LocationManager::stopUpdatingLocation() {
    auto& w = world();
    std::lock_guard lock(w.mutex);
    updating_ = false;
    // Also sweeps out entries whose managers have died, as they do not remove themselves.
    std::erase_if(w.updating, [this](const std::weak_ptr<LocationManager>& m) {
        auto p = m.lock();
        return !p || p.get() == this;
    });
}

void LocationManager::deliver(const Location& fix) {
    if (!updating_) return;
    // The distance is measured from the last delivered position, not the last one offered, so
    // small steps add up: with a filter of 100, a move of 60 metres is dropped, and another 60 in
    // the same direction makes 120 and is delivered. The first position has nothing to compare
    // with and passes.
    if (last_ && distanceFilter_ > 0 && distanceMetres(last_->coordinate, fix.coordinate) < distanceFilter_)
        return;
    auto old = last_;
    // Stored before the delegate is called; the copy in old still gives it the previous position,
    // empty the first time.
    last_ = fix;
    if (auto d = delegate()) d->didUpdateToLocation(*this, fix, old);
}

void LocationManager::fail(const LocationError& error) {
    if (!updating_) return;
    if (auto d = delegate()) d->didFailWithError(*this, error);
}

// ---- the simulator ----

void LocationSimulator::deliverTo(LocationManager& m, const Location& fix) { m.deliver(fix); }
void LocationSimulator::failManager(LocationManager& m, const LocationError& e) { m.fail(e); }

void LocationSimulator::setServicesEnabled(bool enabled) {
    std::lock_guard lock(world().mutex);
    world().servicesEnabled = enabled;
}

bool LocationSimulator::servicesEnabled() {
    std::lock_guard lock(world().mutex);
    return world().servicesEnabled;
}

void LocationSimulator::setUserAllows(bool allows) {
    std::lock_guard lock(world().mutex);
    world().userAllows = allows;
}

void LocationSimulator::setAuthorizationStatus(AuthorizationStatus status) {
    std::lock_guard lock(world().mutex);
    world().status = status;
}

AuthorizationStatus LocationSimulator::authorizationStatus() {
    std::lock_guard lock(world().mutex);
    // Services that are off read as denied while the stored status is kept, so switching them on
    // again brings it back.
    return world().servicesEnabled ? world().status : AuthorizationStatus::Denied;
}

std::vector<std::string> LocationSimulator::authorizationRequests() {
    std::lock_guard lock(world().mutex);
    return world().requests;
}

void LocationSimulator::setLocation(std::optional<Location> fix) {
    bool allowed;
    {
        std::lock_guard lock(world().mutex);
        // Stored even when delivery is not allowed, so a later grant or start can hand it out.
        world().fix = fix;
        allowed = world().servicesEnabled && authorised(world().status);
    }
    // Clearing the position sends nothing, and the managers stay registered.
    if (!fix || !allowed) return;
    for (auto& m : liveUpdating()) {
        std::weak_ptr<LocationManager> weak = m;
        foundation::Dispatch::mainAsync([weak, f = *fix] {
            if (auto self = weak.lock()) self->deliver(f);
        });
    }
}

void LocationSimulator::setCoordinate(double latitude, double longitude) {
    Location l;
    l.coordinate = {latitude, longitude};
    // A nominal 10 metres; altitude stays 0 and the timestamp empty.
    l.horizontalAccuracy = 10;
    setLocation(l);
}

std::optional<Location> LocationSimulator::location() {
    std::lock_guard lock(world().mutex);
    return world().fix;
}

void LocationSimulator::fail(LocationError error) {
    // Goes to the updating managers whatever the permission, and leaves the stored position and
    // status alone.
    for (auto& m : liveUpdating()) {
        std::weak_ptr<LocationManager> weak = m;
        foundation::Dispatch::mainAsync([weak, error] {
            if (auto self = weak.lock()) self->fail(error);
        });
    }
}

int LocationSimulator::updatingManagers() { return static_cast<int>(liveUpdating().size()); }

void LocationSimulator::reset() {
    auto& w = world();
    std::lock_guard lock(w.mutex);
    w.servicesEnabled = true;
    w.userAllows = true;
    w.status = AuthorizationStatus::NotDetermined;
    w.requests.clear();
    w.fix.reset();
    w.updating.clear();
}

} // namespace device
