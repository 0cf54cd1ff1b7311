#pragma once
// The HTTP client kit's operation base. An operation is ready (1) when made, executing (2) once
// started and finished (3) when done or cancelled while executing. The shared queue calls a
// concurrent operation's start() on the main loop (it returns at once and finishes by itself
// later) and any other's on a background thread. Every change of state or cancellation is announced to the queue that holds it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/net/HeaderMap.h"

namespace net::kit {

class Operation : public std::enable_shared_from_this<Operation> {
public:
    enum class State { Ready = 1, Executing = 2, Finished = 3 };

    virtual ~Operation() = default;

    virtual void start() = 0;
    // Marks the operation cancelled and tells its queue; subclasses stop their work and call
    // this. A cancelled operation that never started is still started (to finish at once).
    virtual void cancel();

    // Answers must not block: the queue asks them under its own lock.
    virtual bool isReady() const { return state() == State::Ready; }
    bool isExecuting() const { return state() == State::Executing; }
    bool isFinished() const { return state() == State::Finished; }
    bool isCancelled() const { return cancelled_; }
    virtual bool isConcurrent() const { return true; }

    State state() const { return state_; }
    // Sets the state and tells the queue (a finished operation leaves it).
    void setState(State state);

    // Filled by the engine that made the operation; what they mean is the subclass's business.
    virtual void applyDefaultHeaders(const HeaderMap&) {}
    bool shouldSendAcceptLanguageHeader() const { return sendAcceptLanguage_; }
    void setShouldSendAcceptLanguageHeader(bool on) { sendAcceptLanguage_ = on; }

protected:
    // The operation's own lock, for subclasses that clear themselves while another thread runs.
    std::recursive_mutex& lock() const { return mutex_; }

private:
    friend class OperationQueue;
    using Observer = std::function<void(Operation&)>;
    void setObserver(Observer observer);
    void notifyObserver();

    std::atomic<State> state_{State::Ready};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> sendAcceptLanguage_{false};
    mutable std::recursive_mutex mutex_;
    std::mutex observerMutex_;
    // Shared, so telling it (outside the lock) takes no copy of the function.
    std::shared_ptr<const Observer> observer_;
};

} // namespace net::kit
