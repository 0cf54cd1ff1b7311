#pragma once
// The outside world of the location service, set by tests and by the program: whether
// location services are on, what the user answers to the permission prompt, the device's
// position and failures. Deliveries reach the updating managers on the main run loop.
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Location.h"

namespace device {

class LocationManager;

class LocationSimulator {
public:
    static void setServicesEnabled(bool enabled);
    static bool servicesEnabled();
    // The answer to the next permission prompt (default: the user allows).
    static void setUserAllows(bool allows);
    static void setAuthorizationStatus(AuthorizationStatus status);
    static AuthorizationStatus authorizationStatus();
    // The permission kinds asked so far, "whenInUse" or "always", in order.
    static std::vector<std::string> authorizationRequests();

    // The device's position. A manager that starts while one is set hears it at once; setting
    // it reports it to every updating, authorised manager.
    static void setLocation(std::optional<Location> fix);
    static std::optional<Location> location();
    static void setCoordinate(double latitude, double longitude);
    // Reports a failure to every updating manager.
    static void fail(LocationError error);
    // How many managers are updating now.
    static int updatingManagers();

    // Services on, undetermined status, the user allows, no position, no managers.
    static void reset();

    // One manager only (when it is updating), now, on the calling (main) thread.
    static void deliverTo(LocationManager& m, const Location& fix);
    static void failManager(LocationManager& m, const LocationError& error);
};

} // namespace device
