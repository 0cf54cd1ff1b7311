#pragma once
// The airport guide of the e-business platform on the fake host: the airports, terminals,
// airlines, transport, telephones, facilities and services, shops and lodging of a guide that
// a test or the demo describes, each answered in the platform's envelope ("ifSuccess" "Y" and
// the request's payload; an empty list where the guide holds nothing). It also serves the
// pages the client probes before it shows them: each status the probe tells apart, a facility
// page reached through a redirect, and an address nobody listens on.
#include <string>

#include <nlohmann/json.hpp>

namespace hostsim {

class FakeHost;

inline constexpr const char* kAirportListPath = "ZOzedevidIruvurir/m/airPort/getAirPortList";
inline constexpr const char* kAirportTerminalPath = "ZOzedevidIruvurir/m/airPort/getTerminal";
inline constexpr const char* kAirportAirLinePath = "ZOzedevidIruvurir/m/airPort/getAirLine";
inline constexpr const char* kAirportTrafficPath = "ZOzedevidIruvurir/m/airPort/getTraffic";
inline constexpr const char* kAirportTrafficListPath = "ZOzedevidIruvurir/m/airPort/getTrafficList";
inline constexpr const char* kAirportTrafficDetailPath = "ZOzedevidIruvurir/m/airPort/getTrafficDetail";
inline constexpr const char* kAirportPhoneListPath = "ZOzedevidIruvurir/m/airPort/getPhoneList";
inline constexpr const char* kAirportServicePath = "ZOzedevidIruvurir/m/airPort/getService";
inline constexpr const char* kAirportServiceDetailPath = "ZOzedevidIruvurir/m/airPort/getServiceDetailHtml";
inline constexpr const char* kAirportShopTypePath = "ZOzedevidIruvurir/m/airPort/getShopAndHotelType";
inline constexpr const char* kAirportShopListPath = "ZOzedevidIruvurir/m/airPort/getShopAndHotelList";
inline constexpr const char* kAirportShopDetailPath = "ZOzedevidIruvurir/m/airPort/getShopAndHotelDetail";
// Probe targets: "airportguide/page/<status>" answers with that status (200, 400, 401, 404,
// 500); a service whose id is listed under "redirects" has its page behind a 302.
inline constexpr const char* kAirportPageFolder = "airportguide/page/";
// An address nobody listens on (port 1 of the loopback).
inline constexpr const char* kAirportRefusedAddress = "http://127.0.0.1:1/airportguide";

// The guide, every table keyed by the request's fields joined with "/":
//   "airports": letter -> [airport]            "terminals": airPortId -> [terminal]
//   "airlines": airPortId/terId -> [airline]   "traffic": airPortId/terId -> [type]
//   "lines": airPortId/terId/trafficTypeId     "lineDetail": trafficId -> traffic
//   "phones": airPortId -> [phone]             "services": airPortId/terId/serviceType
//   "shopTypes": airPortId/terId               "shops": airPortId/terId/typeId
//   "shopDetail": type/shopAndHotelId -> detail "redirects": [serviceId]
// In the replies "{root}" becomes the fake host's root ("http://host:port/"), "{host}" its bare
// "host:port".
void installAirportGuide(FakeHost& host, const nlohmann::json& guide);

} // namespace hostsim
