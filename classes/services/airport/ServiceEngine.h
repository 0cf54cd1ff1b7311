#pragma once
// The facilities (type "1") or services (type "0") of one terminal of an airport.
#include <functional>
#include <string>

#include "classes/services/airport/AirPortGuideEngine.h"

class ServiceEngine : public AirPortGuideEngine {
public:
    static constexpr const char* kServicePath = "ZOzedevidIruvurir/m/airPort/getService?";
    static constexpr const char* kServiceDetailPath = "ZOzedevidIruvurir/m/airPort/getServiceDetailHtml?";

    // The success handler gets the reply's "serviceList" (null when missing).
    void getServiceData_EngineWithServiceType(const std::string& serviceType, const std::string& airportId,
                                              const std::string& terId,
                                              std::function<void(const nlohmann::json&)> success, TextHandler error);
};
