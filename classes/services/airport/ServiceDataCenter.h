#pragma once
// The facilities and services list behind one shared object that keeps the engine of the
// latest request.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/services/airport/ServiceEngine.h"

class ServiceDataCenter {
public:
    static std::shared_ptr<ServiceDataCenter> sharedInstance();

    static void getServiceData_DataCenterWithServiceType(const std::string& serviceType, const std::string& airportId,
                                                         const std::string& terId,
                                                         std::function<void(const nlohmann::json&)> success,
                                                         std::function<void(const std::string&)> error);

    std::shared_ptr<ServiceEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<ServiceEngine> currentEngine_;
};
