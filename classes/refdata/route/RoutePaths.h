#pragma once
// Addresses of the route network on the main service (relative to its root).
namespace routepaths {
inline constexpr const char* kAirlines = "tovane3g/remote/wr/flightQueryService.wr?action=getAirlines";
// Appended as written, leading slash included, to a root that already ends in "/".
inline constexpr const char* kVersion = "/tovane3g/jsp/ticket/Airlines.version.jsp";
inline constexpr const char* kVersionHK = "/tovane3g/jsp/ticket/Airlines.version.HK.jsp";
} // namespace routepaths
