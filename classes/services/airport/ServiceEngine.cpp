/*
 * Posts the terminal, airport and service type, and passes on just the "serviceList" part of the
 * reply.
 */
#include "classes/services/airport/ServiceEngine.h"

#include "platform/foundation/Values.h"

void ServiceEngine::getServiceData_EngineWithServiceType(const std::string& serviceType, const std::string& airportId,
                                                         const std::string& terId,
                                                         std::function<void(const nlohmann::json&)> success,
                                                         TextHandler error) {
    post(kServicePath, {{"terId", terId}, {"airPortId", airportId}, {"serviceType", serviceType}},
         [success](const nlohmann::json& reply) {
             // Calling an empty std::function throws, so a caller without a success handler is
             // passed over here.
             if (success) success(foundation::values::field(reply, "serviceList"));
         },
         std::move(error));
}
