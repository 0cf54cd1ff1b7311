#pragma once
// Asks the main service for the cloud command, synchronously (a background caller waits).
#include <memory>
#include <optional>
#include <string>

#include "classes/shell/version/CloudCommand.h"

class UpdateService {
public:
    static constexpr const char* kPath = "tovane3g/remote/cloud.do?method=getCloudCommand";

    static std::shared_ptr<UpdateService> getInstance();
    // Raises the request's failure unchanged, or a "JSONException" ("其他异常") when the reply
    // holds no bytes or cannot be built into a command. A reply that is not JSON text reads as
    // no object and gives an empty command.
    CloudCommand checkVersion();
    // The command a reply body holds, raising as checkVersion does; a body that is not JSON
    // text, or nests deeper than any reply, gives an empty command.
    static CloudCommand commandFromBody(const std::optional<std::string>& body);
};
