#pragma once
// What the transfer driver needs to run one transfer, and whom it tells. Internal to URL loading.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace net {

struct TransferSpec {
    // Shared, not copied: the caller keeps the request it sent for its own answers.
    std::shared_ptr<const URLRequest> request;
    bool verifyPeer = true;   // false only after the caller's trust decision said proceed
    double totalTimeout = 0;  // seconds for the whole transfer; 0: none (the caller times it)
};

class TransferSink {
public:
    virtual ~TransferSink() = default;
    // The reply head. `redirectUrl` is the absolute target when the reply is a redirect that
    // the caller has to decide on (its body then follows as data all the same).
    virtual void transferResponse(URLResponse response, std::string redirectUrl) = 0;
    virtual void transferData(const char* data, std::size_t size) = 0;
    // Last call: no error, or the transport failure.
    virtual void transferDone(std::optional<NetError> error) = 0;
    // After each turn of the main loop that brought body bytes (a head alone waits for them,
    // or for the end): a sink that queues sends what gathered in one go.
    virtual void transferFlush() {}
};

} // namespace net
