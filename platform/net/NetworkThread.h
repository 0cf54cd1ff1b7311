#pragma once
// The one thread on which every transfer runs, over a single libcurl multi handle so that
// connections to a host are kept alive and reused. Internal to URL loading: callers use
// URLConnection. Sinks are called on the network thread; they hop threads themselves.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/TransferSink.h"

namespace net {

class NetworkThread {
public:
    static NetworkThread& shared();

    // Thread-safe. Returns an id for stop().
    std::uint64_t start(TransferSpec spec, std::shared_ptr<TransferSink> sink);
    // Thread-safe. Drops the transfer; its sink gets no call that starts after the network
    // thread has seen the stop (a call already under way may still finish).
    void stop(std::uint64_t id);

    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

private:
    NetworkThread();
    ~NetworkThread();
    struct Impl;
    Impl* impl_;
};

} // namespace net
