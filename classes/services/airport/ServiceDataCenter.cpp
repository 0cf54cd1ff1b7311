/*
 * Gives each request a fresh engine, records it in the shared object and passes both handlers
 * through untouched.
 */
#include "classes/services/airport/ServiceDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<ServiceDataCenter> serviceDataCenterHolder;
}

std::shared_ptr<ServiceDataCenter> ServiceDataCenter::sharedInstance() { return serviceDataCenterHolder.get(); }

void ServiceDataCenter::getServiceData_DataCenterWithServiceType(const std::string& serviceType,
                                                                 const std::string& airportId, const std::string& terId,
                                                                 std::function<void(const nlohmann::json&)> success,
                                                                 std::function<void(const std::string&)> error) {
    auto engine = std::make_shared<ServiceEngine>();
    // Replaces the engine of the request before, so currentEngine() tells of the newest request
    // alone; the local handle is the one used to post.
    sharedInstance()->currentEngine_ = engine;
    engine->getServiceData_EngineWithServiceType(serviceType, airportId, terId, std::move(success), std::move(error));
}
