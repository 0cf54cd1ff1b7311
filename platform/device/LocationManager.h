#pragma once
// The device's location service: a manager per user, started and stopped by its owner,
// reporting fixes and failures to its delegate on the main run loop. There is no receiver
// here: the fixes come from LocationSimulator, which a test or the program drives.
#include <memory>
#include <optional>

#include "platform/device/Location.h"

namespace device {

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateToLocation(LocationManager&, const std::optional<Location>& /*newLocation*/,
                                     const std::optional<Location>& /*oldLocation*/) {}
    virtual void didFailWithError(LocationManager&, const LocationError&) {}
    virtual void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus) {}
};

class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr double kAccuracyBest = -1;
    static constexpr double kDistanceFilterNone = -1;

    static std::shared_ptr<LocationManager> create();
    ~LocationManager();

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    double desiredAccuracy() const { return desiredAccuracy_; }
    // A fix closer than this to the last one reported is not reported again.
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }
    double distanceFilter() const { return distanceFilter_; }

    // While the status is undetermined, asks the user (the simulator answers at once).
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    // The last fix reported to this manager.
    std::optional<Location> location() const { return last_; }

    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();

private:
    friend class LocationSimulator;
    LocationManager() = default;
    void deliver(const Location& fix);
    void fail(const LocationError& error);

    std::weak_ptr<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = 100;
    double distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    std::optional<Location> last_;
};

} // namespace device
