#pragma once
// Runs transfers over one libcurl multi handle (so connections to a host are kept alive and
// reused), driven by the main run loop: the loop sleeps on libcurl's sockets and, each turn,
// moves the transfers on and tells their sinks. Internal to URL loading: callers use
// URLConnection. Sinks are called on the main thread, outside libcurl's callbacks' reach of
// the caller's code (they queue, they do not call delegates).
#include <cstdint>
#include <memory>

#include "platform/net/TransferSink.h"

namespace net {

class TransferDriver {
public:
    // The main loop's driver (registered as its source on first use).
    static TransferDriver& shared();

    // Thread-safe. Returns an id for stop(). From another thread the main loop is woken.
    std::uint64_t start(TransferSpec spec, std::shared_ptr<TransferSink> sink);
    // Thread-safe. Drops the transfer; its sink gets no call that starts after the main loop
    // has seen the stop.
    void stop(std::uint64_t id);

    // Runs one transfer to its end on the calling thread with that thread's own handle; the
    // sink hears everything before this returns. Never waits on the main loop.
    static void perform(const TransferSpec& spec, TransferSink& sink);

    TransferDriver(const TransferDriver&) = delete;
    TransferDriver& operator=(const TransferDriver&) = delete;

private:
    TransferDriver();
    ~TransferDriver();
    struct Impl;
    Impl* impl_;
};

} // namespace net
