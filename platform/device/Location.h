#pragma once
// A position as the location service reports it, and its failures.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

namespace device {

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
};

struct Location {
    Coordinate coordinate;
    double altitude = 0;
    double horizontalAccuracy = 0; // metres; 0 for a position made from a coordinate alone
    std::optional<foundation::WallTime> timestamp;

    static Location fromCoordinate(Coordinate c) { return Location{c, 0, 0, std::nullopt}; }
};

enum class LocationErrorCode { LocationUnknown = 0, Denied = 1, Network = 2 };

struct LocationError {
    LocationErrorCode code = LocationErrorCode::LocationUnknown;
    std::string domain = "kCLErrorDomain";
    std::string description;
};

enum class AuthorizationStatus { NotDetermined, Restricted, Denied, AuthorizedAlways, AuthorizedWhenInUse };

} // namespace device
