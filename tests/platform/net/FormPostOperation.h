/*
 * Sends one form body by POST and keeps the reply's status and body for a test to read. start()
 * sets Executing and queues the creation of the connection; the delegate callbacks then fill
 * status_ and body_, and the closing one sets Finished before it calls the matching handler.
 * cancel() can come anywhere in between, so the queued step and both closing callbacks check
 * isCancelled() first.
 */
#pragma once
// A minimal kit operation over URLConnection, shaped like the system's own: started by the queue,
// it opens its connection on a later turn of the main loop, and once cancelled it never calls its
// handlers.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/net/URLConnection.h"
#include "platform/net/kit/Operation.h"

namespace nettest {

class FormPostOperation : public net::kit::Operation, public net::URLConnectionDelegate {
public:
    FormPostOperation(std::string url, std::string formBody) : request_(std::move(url)) {
        request_.setMethod("POST");
        request_.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        request_.setBody(std::move(formBody));
    }

    std::function<void(FormPostOperation&)> onCompletion;
    std::function<void(const net::NetError&)> onError;

    int status() const { return status_; }
    bool startedOnMain() const { return startedOnMain_; }
    const std::string& body() const { return body_; }
    const net::URLRequest& request() const { return request_; }

    void applyDefaultHeaders(const net::HeaderMap& headers) override {
        for (const auto& [n, v] : headers) request_.setHeader(n, v);
    }

    void start() override {
        startedOnMain_ = foundation::RunLoop::isMainThread();
        // An operation cancelled before its start was not finished by cancel(), which does that
        // only for an executing one. It finishes here, with no connection made.
        if (isCancelled()) {
            setState(State::Finished);
            return;
        }
        setState(State::Executing);
        auto self = std::static_pointer_cast<FormPostOperation>(shared_from_this());
        foundation::Dispatch::mainAsync([self] {
            // A cancel() that came before this turn found connection_ still null and had nothing
            // to stop; this check keeps the request from going out after it.
            if (self->isCancelled()) return;
            self->connection_ = net::URLConnection::create(self->request_, self);
        });
    }

    void cancel() override { // main thread, as the queue's users call it
        std::lock_guard guard(lock());
        if (isFinished()) return;
        Operation::cancel();
        if (connection_) connection_->cancel();
        // Clearing the handlers also frees what they captured, without waiting for the operation
        // itself to go.
        onCompletion = nullptr;
        onError = nullptr;
        if (isExecuting()) setState(State::Finished);
    }

    void didReceiveResponse(net::URLConnection&, const net::URLResponse& r) override {
        status_ = r.statusCode;
        // Each response starts the body over, so body_ holds only what followed the latest one.
        body_.clear();
    }
    void didReceiveData(net::URLConnection&, std::string_view d) override { body_.append(d); }
    void didFinishLoading(net::URLConnection&) override {
        if (isCancelled()) return;
        auto self = shared_from_this(); // the queue lets go of us in setState
        setState(State::Finished);
        if (onCompletion) onCompletion(*this);
    }
    void didFailWithError(net::URLConnection&, const net::NetError& e) override {
        if (isCancelled()) return;
        auto self = shared_from_this();
        setState(State::Finished);
        if (onError) onError(e);
    }

private:
    net::URLRequest request_;
    std::shared_ptr<net::URLConnection> connection_;
    int status_ = 0;
    std::string body_;
    std::atomic<bool> startedOnMain_{false};
};

} // namespace nettest
