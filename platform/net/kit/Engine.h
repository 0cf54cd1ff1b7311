#pragma once
// The HTTP client kit's engine: made with a host name, which it uses only to watch
// reachability, and default headers that it gives to the operations built through it. Every
// engine hands its operations to the one shared queue.
#include <memory>
#include <string>

#include "platform/net/HeaderMap.h"
#include "platform/net/kit/Operation.h"

namespace net::kit {

class Engine {
public:
    explicit Engine(std::string hostName, HeaderMap defaultHeaders = {});
    virtual ~Engine() = default;

    const std::string& readonlyHostName() const { return hostName_; }
    const HeaderMap& defaultHeaders() const { return defaultHeaders_; }
    void setDefaultHeader(std::string_view name, std::string value) { defaultHeaders_.set(name, std::move(value)); }
    bool isReachable() const;

    // Gives the operation the default headers and switches on its "Accept-Language" header.
    void prepareHeaders(Operation& op) const;
    // Passes the operation to the shared queue on a later turn of the main loop (from any
    // thread). Nothing is ever served from a cache, so forceReload changes nothing.
    void enqueueOperation(std::shared_ptr<Operation> op, bool forceReload = false);

private:
    std::string hostName_;
    HeaderMap defaultHeaders_;
};

} // namespace net::kit
