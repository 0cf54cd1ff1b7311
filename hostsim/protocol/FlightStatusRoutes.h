#pragma once
// Flight status on the fake host, over the sample timetable of the day: status by city names
// or by flight number (any case), the followed flights in one batch ("LY1234|LY5678|"), the
// airport-city list of the picker, airline logos, weather icons and the strip's
// advertisements. Each route is also flown by a partner airline, so a route's list spans two
// airlines. A flight's status follows its place in the day: arrived, under way (half flown),
// planned, delayed or diverted; the host writes statuses, weather, airlines and cities in the
// request's language.
#include <string>

#include <nlohmann/json.hpp>

namespace hostsim {

class FakeHost;

inline constexpr const char* kFlightStatusPath = "tovane3g/remote/wr/flightDynamic.wr?action=getFlightDynamic";
inline constexpr const char* kFlightStatusBatchPath =
    "tovane3g/remote/wr/flightDynamic.wr?action=getFlightDynamicBatch";
inline constexpr const char* kFlightStatusAdPath =
    "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400";
inline constexpr const char* kFlightStatusAdTemplate = "AD_P_002";
inline constexpr const char* kAirportCityPath = "tovane3g/airportCity/wl/airportCity.do?method=JSonStrConvert";
inline constexpr const char* kFlightStatusLogoFolder = "flightstatus/logo/";       // LY.png, YQ.png
inline constexpr const char* kFlightStatusWeatherFolder = "flightstatus/weather/"; // sunny.png, cloudy.png
inline constexpr const char* kPartnerAirline = "云雀航空";
inline constexpr const char* kPartnerCode = "YQ";

// The status records of a route (its cities named in the request language `lang`: "北京",
// "上海") or of one flight number today, in simplified Chinese; `root` is the host's address the
// logo and icon addresses point at.
nlohmann::json flightStatusByRoute(const std::string& depCity, const std::string& desCity, const std::string& root,
                                   const std::string& lang = "zh_CN");
nlohmann::json flightStatusByNumber(const std::string& flightNo, const std::string& root);
// The strip's advertisements: a notice page and a flight query for a week ahead, with the
// pictures and pages of the sample banners.
nlohmann::json flightStatusAds(const std::string& root);
// The airport-city list in a request language: index letter -> [{"cityName", "cityCode",
// "airportNameEn"}], the letter the pinyin initial of a Chinese name, the English name's
// initial in English and Japanese.
nlohmann::json airportCities(const std::string& lang = "zh_CN");

void installFlightStatus(FakeHost& host);

} // namespace hostsim
