#pragma once
// Shared by the URL loading tests (the same file also resets the net settings and the shared
// queue before each test).
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/Gate.h"
#include "tests/platform/net/Recorder.h"

namespace nettest {

// A loopback port that refuses connections (bound once, then closed).
int closedPort();

// A loopback peer for one connection: it reads one request head, answers `firstPart`, and
// holds the connection open until finish() (or its end) sends the rest and closes.
class HeldReplyPeer {
public:
    explicit HeldReplyPeer(std::string firstPart);
    ~HeldReplyPeer();
    HeldReplyPeer(const HeldReplyPeer&) = delete;
    HeldReplyPeer& operator=(const HeldReplyPeer&) = delete;
    int port() const { return port_; }
    void finish(std::string rest = {});

private:
    void serve(std::string firstPart);
    int listenFd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<std::string> rest_;
    std::thread thread_;
};

} // namespace nettest
