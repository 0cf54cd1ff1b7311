#include "platform/net/URLConnection.h"

#include <new>
#include <stdexcept>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/TransferDriver.h"
#include "platform/net/URL.h"

namespace net {

namespace {
constexpr int kMaxRedirects = 16;

bool isTrustFailure(long code) {
    return code == kURLErrorServerCertificateUntrusted || code == kURLErrorServerCertificateHasBadDate ||
           code == kURLErrorServerCertificateHasUnknownRoot;
}

std::string hostOf(const std::string& url) {
    const auto parsed = URL::parse(url);
    return parsed ? parsed->host() : std::string();
}
} // namespace

struct URLConnection::Event {
    enum Kind { Response, Data, Done } kind;
    std::uint64_t attempt = 0;
    URLResponse response;
    std::string redirectUrl;
    std::string data;
    std::optional<NetError> error;
};

// Receives a transfer's events while the main loop moves it on and queues them; the delegate
// hears them from a task of their own, never from inside the transfer's machinery. It holds
// the connection, so a running connection lives until its transfer ends.
class URLConnection::Sink : public TransferSink {
public:
    Sink(std::shared_ptr<URLConnection> c, std::uint64_t attempt) : c_(std::move(c)), attempt_(attempt) {}
    void transferResponse(URLResponse response, std::string redirectUrl) override {
        Event e{Event::Response, attempt_, std::move(response), std::move(redirectUrl), {}, {}};
        c_->push(&e, nullptr);
    }
    void transferData(const char* data, std::size_t size) override {
        Event e{Event::Data, attempt_, {}, {}, std::string(data, size), {}};
        c_->push(&e, nullptr);
    }
    void transferFlush() override { c_->push(nullptr, c_); }
    void transferDone(std::optional<NetError> error) override {
        // Our hold goes with the last event, so the connection is let go on the main loop.
        auto c = std::move(c_);
        URLConnection* raw = c.get();
        Event e{Event::Done, attempt_, {}, {}, {}, std::move(error)};
        raw->push(&e, std::move(c));
    }

private:
    std::shared_ptr<URLConnection> c_;
    std::uint64_t attempt_;
};

URLConnection::URLConnection(URLRequest request, std::weak_ptr<URLConnectionDelegate> delegate)
    : original_(std::move(request)), delegate_(std::move(delegate)) {}

URLConnection::~URLConnection() {
    stopTransfer();
    stopTimer();
}

std::shared_ptr<URLConnection> URLConnection::create(URLRequest request,
                                                     std::weak_ptr<URLConnectionDelegate> delegate,
                                                     bool startImmediately) {
    struct Made : URLConnection { // one allocation for the connection and its count
        Made(URLRequest r, std::weak_ptr<URLConnectionDelegate> d) : URLConnection(std::move(r), std::move(d)) {}
    };
    std::shared_ptr<URLConnection> c = std::make_shared<Made>(std::move(request), std::move(delegate));
    if (startImmediately) c->start();
    return c;
}

void URLConnection::start() {
    if (!foundation::RunLoop::isMainThread()) {
        foundation::Dispatch::mainAsync([self = shared_from_this()] { self->start(); });
        return;
    }
    if (started_.exchange(true) || cancelled_) return;
    auto d = delegate_.lock();
    if (!d) {
        done_ = true;
        return;
    }
    auto self = shared_from_this(); // the delegate may drop its last hold on us
    auto req = d->willSendRequest(*this, original_, nullptr);
    if (cancelled_ || done_) return;
    if (!req) {
        done_ = true;
        return;
    }
    current_ = std::make_shared<const URLRequest>(std::move(*req));
    launch();
}

void URLConnection::cancel() {
    cancelled_ = true;
    done_ = true;
    stopTransfer();
    stopTimer();
}

void URLConnection::launch() {
    ++attempt_;
    TransferSpec spec{current_, verifyPeer_, 0};
    auto sink = std::make_shared<Sink>(shared_from_this(), attempt_);
    auto id = TransferDriver::shared().start(std::move(spec), std::move(sink));
    {
        std::lock_guard lock(mutex_);
        transferId_ = id;
    }
    armTimer();
}

void URLConnection::stopTransfer() {
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = transferId_;
        transferId_ = 0;
    }
    if (id) TransferDriver::shared().stop(id);
}

void URLConnection::push(Event* event, std::shared_ptr<URLConnection> self) {
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        if (event) {
            // Each piece travels as it came: joined while they wait, a reply's bytes would be
            // copied once more into a string grown by doubling, as much more as the main loop
            // is late, before the delegate copies them again.
            // A head, its body and the end; a fourth would make a block large enough that the
            // allocator first sweeps up its freed small ones, every request.
            if (events_.capacity() == 0) events_.reserve(3);
            events_.push_back(std::move(*event));
        }
        if (self && !events_.empty() && !drainScheduled_) schedule = drainScheduled_ = true;
    }
    if (schedule) foundation::Dispatch::mainAsync([self = std::move(self)] { self->drain(); });
}

void URLConnection::drain() {
    std::vector<Event> events;
    {
        std::lock_guard lock(mutex_);
        events.swap(events_);
        drainScheduled_ = false;
    }
    for (auto& e : events) {
        if (done_) return;
        if (e.attempt != attempt_) continue; // from a transfer already replaced
        auto d = delegate_.lock();
        if (!d) { // nobody left to tell
            cancel();
            return;
        }
        handle(e, d);
    }
}

void URLConnection::handle(Event& e, const std::shared_ptr<URLConnectionDelegate>& d) {
    switch (e.kind) {
    case Event::Response:
        touchTimer();
        if (!e.redirectUrl.empty()) {
            redirectResponse_ = std::move(e.response);
            redirectTarget_ = std::move(e.redirectUrl);
            redirectBody_.clear();
        } else {
            d->didReceiveResponse(*this, e.response);
        }
        break;
    case Event::Data:
        touchTimer();
        // Memory running out while a reply is kept fails that request, not the program.
        try {
            if (redirectResponse_)
                redirectBody_ += e.data;
            else
                d->didReceiveData(*this, e.data);
        } catch (const std::bad_alloc&) {
            notKept(d);
        } catch (const std::length_error&) {
            notKept(d);
        }
        break;
    case Event::Done:
        {
            std::lock_guard lock(mutex_);
            transferId_ = 0;
        }
        if (e.error) {
            if (isTrustFailure(e.error->code) && verifyPeer_ && !trustAsked_) {
                trustAsked_ = true;
                ServerTrust trust{hostOf(current_->url()), TrustResult::RecoverableTrustFailure, *e.error};
                if (d->decideServerTrust(*this, trust) == TrustDecision::Proceed && !done_) {
                    verifyPeer_ = false; // the handshake failed before anything was sent
                    launch();
                    return;
                }
            }
            if (!done_) fail(*e.error, d);
        } else if (redirectResponse_) {
            finishRedirect(d);
        } else {
            done_ = true;
            stopTimer();
            d->didFinishLoading(*this);
        }
        break;
    }
}

void URLConnection::finishRedirect(const std::shared_ptr<URLConnectionDelegate>& d) {
    URLResponse response = std::move(*redirectResponse_);
    std::string body = std::move(redirectBody_);
    redirectResponse_.reset();
    redirectBody_.clear();
    if (++redirects_ > kMaxRedirects) {
        fail(NetError::url(kURLErrorHTTPTooManyRedirects, "too many redirects", current_->url()), d);
        return;
    }
    URLRequest proposed = *current_;
    proposed.setUrl(redirectTarget_);
    auto next = d->willSendRequest(*this, proposed, &response);
    if (done_) return;
    if (next) {
        current_ = std::make_shared<const URLRequest>(std::move(*next));
        launch();
        return;
    }
    // Not followed: the redirect reply is the answer.
    d->didReceiveResponse(*this, response);
    if (done_) return;
    if (!body.empty()) d->didReceiveData(*this, body);
    if (done_) return;
    done_ = true;
    stopTimer();
    d->didFinishLoading(*this);
}

void URLConnection::notKept(const std::shared_ptr<URLConnectionDelegate>& d) {
    fail(NetError::url(kURLErrorDataLengthExceedsMaximum, "The reply could not be kept.", current_->url()), d);
}

void URLConnection::fail(const NetError& error, const std::shared_ptr<URLConnectionDelegate>& d) {
    done_ = true;
    stopTransfer();
    stopTimer();
    d->didFailWithError(*this, error);
}

void URLConnection::armTimer() {
    const double secs = current_->effectiveTimeout();
    if (secs <= 0) return;
    lastProgress_ = foundation::Clock::current().now();
    if (!timer_ || !timer_->isValid()) scheduleTimer(lastProgress_ + foundation::seconds(secs));
}

// Progress only moves the mark: the one timer entry is re-armed when it fires, not moved on
// every piece of data.
void URLConnection::touchTimer() { lastProgress_ = foundation::Clock::current().now(); }

void URLConnection::scheduleTimer(foundation::TimePoint due) {
    std::weak_ptr<URLConnection> weak = weak_from_this();
    timer_ = std::make_shared<foundation::Timer>(0, false, [weak] {
        if (auto self = weak.lock()) self->timerFired();
    });
    timer_->setFireDate(due);
}

void URLConnection::timerFired() {
    if (done_) return;
    const auto due = lastProgress_ + foundation::seconds(current_->effectiveTimeout());
    if (foundation::Clock::current().now() < due) {
        scheduleTimer(due);
        return;
    }
    timedOut();
}

void URLConnection::stopTimer() {
    if (timer_) timer_->invalidate();
}

void URLConnection::timedOut() {
    if (done_) return;
    auto self = shared_from_this();
    auto d = delegate_.lock();
    done_ = true;
    stopTransfer();
    if (d) d->didFailWithError(*this, NetError::url(kURLErrorTimedOut, "The request timed out.", current_->url()));
}

// ---- synchronous form

namespace {
// Gathers one transfer run on the calling thread.
class CollectingSink : public TransferSink {
public:
    void transferResponse(URLResponse response, std::string redirectUrl) override {
        response_ = std::move(response);
        redirect_ = std::move(redirectUrl);
        body_.clear();
    }
    void transferData(const char* data, std::size_t size) override { body_.append(data, size); }
    void transferDone(std::optional<NetError> error) override { error_ = std::move(error); }

    std::optional<URLResponse> response_;
    std::string redirect_;
    std::string body_;
    std::optional<NetError> error_;
};
} // namespace

URLConnection::SyncResult URLConnection::sendSynchronousRequest(const URLRequest& request) {
    URLRequest current = request;
    for (int redirects = 0;; ++redirects) {
        CollectingSink sink;
        TransferDriver::perform(
            TransferSpec{std::make_shared<const URLRequest>(current), true, current.effectiveTimeout()}, sink);
        if (sink.error_) return SyncResult{std::nullopt, {}, sink.error_};
        if (!sink.redirect_.empty()) {
            if (redirects >= kMaxRedirects)
                return SyncResult{std::nullopt, {},
                                  NetError::url(kURLErrorHTTPTooManyRedirects, "too many redirects", current.url())};
            current.setUrl(sink.redirect_);
            continue;
        }
        return SyncResult{std::move(sink.response_), std::move(sink.body_), std::nullopt};
    }
}

} // namespace net
