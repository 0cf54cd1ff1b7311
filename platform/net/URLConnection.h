#pragma once
// Asynchronous URL loading. The main run loop moves the transfer on; every delegate call
// comes on the main run loop, in order: willSendRequest (before the first send and on each
// redirect), didReceiveResponse, didReceiveData pieces, then didFinishLoading or
// didFailWithError. A running connection keeps itself alive; the delegate is held weakly and a
// connection whose delegate is gone cancels itself. The time-out counts on the main loop's
// clock from the last sign of progress, so a manual clock drives it in tests.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/net/URLConnectionDelegate.h"

namespace foundation {
class Timer;
}

namespace net {

class URLConnection : public std::enable_shared_from_this<URLConnection> {
public:
    struct SyncResult {
        std::optional<URLResponse> response; // absent when no reply came
        std::string data;
        std::optional<NetError> error;
    };

    // Main thread. Starts at once unless told otherwise.
    static std::shared_ptr<URLConnection> create(URLRequest request,
                                                 std::weak_ptr<URLConnectionDelegate> delegate,
                                                 bool startImmediately = true);
    ~URLConnection();

    // Main thread (from elsewhere it hops there). A second call does nothing.
    void start();
    // After cancel() on the main thread the delegate hears nothing more. From another thread,
    // a call already under way may still finish.
    void cancel();

    bool isCancelled() const { return cancelled_; }
    bool isFinished() const { return done_; }
    const URLRequest& originalRequest() const { return original_; }
    // The request last sent (after willSendRequest and redirects). Main thread.
    const URLRequest& currentRequest() const { return current_ ? *current_ : original_; }

    // Blocks the calling thread (meant for background threads) until the reply or a failure;
    // the transfer runs on that thread, so a busy main loop cannot hold it up. Redirects are
    // followed with method, headers and body kept; untrusted servers are refused.
    static SyncResult sendSynchronousRequest(const URLRequest& request);

    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

private:
    struct Event;
    class Sink;
    URLConnection(URLRequest request, std::weak_ptr<URLConnectionDelegate> delegate);

    // Queues the event, if any (moved from, not copied); with `self`, also schedules a drain on
    // the main loop (self travels with it).
    void push(Event* event, std::shared_ptr<URLConnection> self);
    void drain();
    void handle(Event& event, const std::shared_ptr<URLConnectionDelegate>& d);
    void launch();
    void finishRedirect(const std::shared_ptr<URLConnectionDelegate>& d);
    void fail(const NetError& error, const std::shared_ptr<URLConnectionDelegate>& d);
    void notKept(const std::shared_ptr<URLConnectionDelegate>& d); // memory ran out for the reply
    void stopTransfer();
    void armTimer();
    void touchTimer();
    void scheduleTimer(foundation::TimePoint due);
    void timerFired();
    void stopTimer();
    void timedOut();

    URLRequest original_;
    std::shared_ptr<const URLRequest> current_; // shared with the running transfer
    std::weak_ptr<URLConnectionDelegate> delegate_;
    std::atomic<bool> started_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};

    // Main thread only.
    std::uint64_t attempt_ = 0;
    bool verifyPeer_ = true;
    bool trustAsked_ = false;
    int redirects_ = 0;
    std::optional<URLResponse> redirectResponse_;
    std::string redirectTarget_;
    std::string redirectBody_;
    std::shared_ptr<foundation::Timer> timer_;
    foundation::TimePoint lastProgress_{}; // the time-out counts from here

    std::mutex mutex_; // guards the fields below, shared with threads that cancel
    std::uint64_t transferId_ = 0;
    std::vector<Event> events_;
    bool drainScheduled_ = false;
};

} // namespace net
