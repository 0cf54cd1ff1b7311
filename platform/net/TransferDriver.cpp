#include "platform/net/TransferDriver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "platform/foundation/LoopSource.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ExtraCaStore.h"

namespace net {

namespace {

// X.509 verification results that mean a bad date rather than an unknown issuer.
constexpr long kX509CertNotYetValid = 9;
constexpr long kX509CertHasExpired = 10;

// A reply head is a few kilobytes; one that never ends is refused as a reply too large.
constexpr std::size_t kMostHeadBytes = std::size_t{1} << 20;

bool isRedirectStatus(long s) { return s == 301 || s == 302 || s == 303 || s == 307 || s == 308; }

long urlErrorCode(CURLcode rc, CURL* easy) {
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: return kURLErrorTimedOut;
    case CURLE_COULDNT_CONNECT: return kURLErrorCannotConnectToHost;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kURLErrorCannotFindHost;
    case CURLE_URL_MALFORMAT: return kURLErrorBadURL;
    case CURLE_UNSUPPORTED_PROTOCOL: return kURLErrorUnsupportedURL;
    case CURLE_TOO_MANY_REDIRECTS: return kURLErrorHTTPTooManyRedirects;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return kURLErrorNetworkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return kURLErrorBadServerResponse;
    case CURLE_SSL_CONNECT_ERROR: return kURLErrorSecureConnectionFailed;
    case CURLE_SSL_CERTPROBLEM: return kURLErrorClientCertificateRejected;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: {
        long verify = 0;
        curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
        if (verify == kX509CertNotYetValid || verify == kX509CertHasExpired)
            return kURLErrorServerCertificateHasBadDate;
        return kURLErrorServerCertificateUntrusted;
    }
    default: return kURLErrorUnknown;
    }
}

// What a handle was set up for beyond the request's own values: a kept handle whose shape
// matches the next request's needs only those values set again, not a reset and every option
// (resetting also drops and copies again the option texts libcurl keeps).
struct Shape {
    std::string method;
    bool verifyPeer = false;
    bool extraCa = false;
    bool timed = false;
    bool operator==(const Shape&) const = default;
};

struct Transfer {
    std::uint64_t id = 0;
    TransferSpec spec;
    std::shared_ptr<TransferSink> hold; // the sink's owner for transfers on the main loop
    TransferSink* sink = nullptr;
    CURL* easy = nullptr;
    Shape shape; // what `easy` is set up for
    curl_slist* headerList = nullptr;
    HeaderMap listedHeaders; // the fields headerList was made from
    char errorBuffer[CURL_ERROR_SIZE] = {};
    URLResponse pending; // the head being read
    std::optional<URLResponse> heldRedirect; // a redirect's head and body, told at the end
    std::string heldBody;
    bool inHead = false;
    bool dirty = false; // the sink heard something this turn
    bool headDelivered = false;
    bool sendOnce = false;      // the request must not go out a second time
    int sends = 0;              // how many times libcurl was about to send it
    bool resendRefused = false; // libcurl wanted to send it again and was stopped
    std::size_t headBytes = 0;  // of the heads read so far
    std::size_t bodyBytes = 0;  // of the body read so far (a redirect's too)
    bool tooLarge = false;      // the reply went (or announced it would go) past its bound
    bool notKept = false;       // storing the reply failed for want of memory

    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
    }
};

CURLcode sslContext(CURL*, void* sslCtx, void*) {
    ExtraCaStore::install(sslCtx);
    return CURLE_OK;
}

// A body the head announces beyond the request's bound is refused before any of it is read.
bool announcesTooMuch(const Transfer& t) {
    if (t.spec.request->method() == "HEAD") return false; // the length of a body not sent
    const long long announced = t.pending.expectedContentLength();
    return announced > 0 && static_cast<unsigned long long>(announced) > t.spec.request->replyLimit();
}

size_t readHeader(Transfer* t, char* data, size_t n) {
    t->headBytes += n;
    if (t->headBytes > kMostHeadBytes) {
        t->tooLarge = true;
        return 0; // ends the transfer
    }
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) { // a new head (after 1xx heads too)
        t->pending = URLResponse();
        t->inHead = true;
        return n;
    }
    if (!t->inHead) return n;
    if (line == "\r\n" || line == "\n") {
        t->inHead = false;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 100 && status < 200) return n; // interim reply; the real one follows
        t->pending.statusCode = static_cast<int>(status);
        char* eff = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &eff);
        t->pending.url = eff ? eff : t->spec.request->url();
        if (announcesTooMuch(*t)) {
            t->tooLarge = true;
            return 0;
        }
        t->headDelivered = true;
        if (isRedirectStatus(status) && t->pending.headers.has("Location")) {
            // libcurl knows the absolute target only once the transfer is over.
            t->heldRedirect = std::move(t->pending);
        } else {
            // Not flushed on its own: the body's first bytes (or the end) carry it to the main
            // loop in the same hop.
            t->sink->transferResponse(std::move(t->pending), std::string());
        }
        t->pending = URLResponse();
        return n;
    }
    t->pending.headers.addLine(line);
    return n;
}

// No exception may cross libcurl's C frames: a failed allocation ends the transfer instead.
template <typename Read>
size_t guarded(Transfer* t, size_t failed, Read read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    t->notKept = true;
    return failed;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    return guarded(t, 0, [&] { return readHeader(t, data, n); });
}

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t->headDelivered || !n) return n;
    if (n > t->spec.request->replyLimit() - t->bodyBytes) {
        t->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->bodyBytes += n;
    return guarded(t, CURL_WRITEFUNC_ERROR, [&] {
        if (t->heldRedirect)
            t->heldBody.append(data, n);
        else
            t->sink->transferData(data, n);
        t->dirty = true;
        return n;
    });
}

// libcurl sends a request again by itself when a reused connection closes before any reply
// byte: for a request the host acts on, that can do the work twice. Such a transfer fails
// instead, as a lost connection.
int beforeSend(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    if (t->sendOnce && ++t->sends > 1) {
        t->resendRefused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

Shape shapeOf(const TransferSpec& spec) {
    return Shape{spec.request->method(), spec.verifyPeer, spec.verifyPeer && ExtraCaStore::configured(),
                 spec.totalTimeout > 0};
}

// Whether the environment names a proxy libcurl could take (read once: a process's environment
// stays as it started). Without one libcurl would go direct anyway.
bool environmentNamesProxy() {
    static const bool named = [] {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            const char* value = std::getenv(name);
            if (value && *value) return true;
        }
        return false;
    }();
    return named;
}

// Options that follow from the shape alone.
void configureShape(CURL* e, const Shape& shape) {
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // redirects are the caller's decision
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    if (environmentNamesProxy()) {
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    } else {
        // No proxy at all: said once here, rather than libcurl looking through the environment
        // and a list of hosts again for every request.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
        curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);

    if (shape.verifyPeer) {
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (shape.extraCa) {
            // Our own store already holds the system's authorities: libcurl loads none.
            curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
            curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, sslContext);
        }
    } else {
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
    }

    const std::string& m = shape.method;
    if (m == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
        // libcurl sends a request again by itself when a reused connection closes before any
        // reply byte: a request the host acts on must not go out twice.
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, beforeSend);
    }
}

// Calls `each(line)` with every header line the request sends, in order, while it answers true;
// returns whether all were taken.
template <typename Each>
bool forEachHeaderLine(const HeaderMap& headers, Each each) {
    std::string line;
    for (const auto& [name, value] : headers) {
        // The length is always the body's own; a stale value would corrupt the exchange.
        if (HeaderMap::sameName(name, "Content-Length")) continue;
        line.assign(name);
        if (value.empty())
            line += ';';
        else
            line.append(": ").append(value);
        // A line break inside a field would start a header (or a request) of its own.
        std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        if (!each(line)) return false;
    }
    line = "Expect:"; // no 100-continue round trip before a body
    return each(line);
}

// The request's own values, set for every transfer.
void configure(Transfer& t) {
    CURL* e = t.easy;
    const URLRequest& r = *t.spec.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url().c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (t.spec.totalTimeout > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.spec.totalTimeout * 1000.0 + 0.5));

    const std::string& m = r.method();
    t.sendOnce = m != "GET" && m != "HEAD";
    if (t.sendOnce) {
        curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body().size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body().empty() ? "" : r.body().data());
    }

    // The list a kept handle last sent is kept with it, and the fields it was made from: the
    // same fields again (an engine's requests nearly always) need no new list, and telling so
    // takes a compare of each, not the lines made and compared again.
    const HeaderMap& headers = r.headers();
    if (!t.headerList || !std::equal(headers.begin(), headers.end(), t.listedHeaders.begin(), t.listedHeaders.end())) {
        if (t.headerList) curl_slist_free_all(t.headerList);
        t.headerList = nullptr;
        forEachHeaderLine(headers, [&](const std::string& line) {
            t.headerList = curl_slist_append(t.headerList, line.c_str());
            return true;
        });
        t.listedHeaders = headers;
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
}

std::optional<NetError> errorOf(const Transfer& t, CURLcode rc) {
    if (rc == CURLE_OK) return std::nullopt;
    if (t.resendRefused)
        return NetError::url(kURLErrorNetworkConnectionLost, "The network connection was lost.", t.spec.request->url());
    if (t.tooLarge)
        return NetError::url(kURLErrorDataLengthExceedsMaximum, "The reply is larger than allowed.",
                             t.spec.request->url());
    if (t.notKept)
        return NetError::url(kURLErrorDataLengthExceedsMaximum, "The reply could not be kept.", t.spec.request->url());
    std::string text = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc);
    return NetError::url(urlErrorCode(rc, t.easy), std::move(text), t.spec.request->url());
}

// A redirect's head and body are told once libcurl knows the absolute target, at the end.
void tellHeldRedirect(Transfer& t, const std::optional<NetError>& error) {
    if (!t.heldRedirect || error) return;
    char* target = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
    t.sink->transferResponse(std::move(*t.heldRedirect), target ? target : "");
    if (!t.heldBody.empty()) t.sink->transferData(t.heldBody.data(), t.heldBody.size());
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN); // a peer closing a socket must not end the process
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// The easy handle of a thread that sends synchronously, kept so its connections are reused.
struct ThreadHandle {
    CURL* easy = nullptr;
    ~ThreadHandle() {
        if (easy) curl_easy_cleanup(easy);
    }
};

} // namespace

struct TransferDriver::Impl : foundation::LoopSource {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> toAdd;
    std::vector<std::uint64_t> toStop;
    std::uint64_t nextId = 1;
    std::atomic<bool> commands{false}; // toAdd or toStop holds something
    // Main thread only:
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;
    struct Kept {
        CURL* easy;
        Shape shape;
        curl_slist* headers; // the list `easy` last sent, kept for the next request's compare
        HeaderMap listedHeaders; // the fields `headers` was made from
    };
    std::vector<Kept> spare;                        // easy handles kept for reuse
    std::unordered_map<curl_socket_t, int> sockets; // what libcurl waits for on each
    std::optional<std::chrono::steady_clock::time_point> timerDue;

    bool busy() const override { return commands.load() || !running.empty(); }
    int prepareWait(std::vector<pollfd>& fds) override;
    bool perform(const pollfd* fds, std::size_t count) override;

    void takeCommands();
    bool deliverFinished();
    void release(Transfer& t);

    static int onSocket(CURL*, curl_socket_t s, int what, void* user, void*) {
        auto* self = static_cast<Impl*>(user);
        if (what == CURL_POLL_REMOVE)
            self->sockets.erase(s);
        else
            self->sockets[s] = what;
        return 0;
    }
    static int onTimer(CURLM*, long ms, void* user) {
        auto* self = static_cast<Impl*>(user);
        if (ms < 0)
            self->timerDue.reset();
        else
            self->timerDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        return 0;
    }
};

TransferDriver& TransferDriver::shared() {
    // Never destroyed: transfers may be told to stop while the process exits.
    static TransferDriver* t = new TransferDriver();
    return *t;
}

TransferDriver::TransferDriver() : impl_(new Impl) {
    globalInit();
    impl_->multi = curl_multi_init();
    curl_multi_setopt(impl_->multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocket);
    curl_multi_setopt(impl_->multi, CURLMOPT_SOCKETDATA, impl_);
    curl_multi_setopt(impl_->multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimer);
    curl_multi_setopt(impl_->multi, CURLMOPT_TIMERDATA, impl_);
    foundation::setMainLoopSource(impl_);
}

TransferDriver::~TransferDriver() = default;

std::uint64_t TransferDriver::start(TransferSpec spec, std::shared_ptr<TransferSink> sink) {
    auto t = std::make_unique<Transfer>();
    t->spec = std::move(spec);
    t->sink = sink.get();
    t->hold = std::move(sink);
    std::uint64_t id;
    {
        std::lock_guard lock(impl_->mutex);
        id = t->id = impl_->nextId++;
        impl_->toAdd.push_back(std::move(t));
        impl_->commands = true;
    }
    // On the main thread the loop takes it before it next sleeps.
    if (!foundation::RunLoop::isMainThread()) foundation::RunLoop::main().wakeUp();
    return id;
}

void TransferDriver::stop(std::uint64_t id) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->toStop.push_back(id);
        impl_->commands = true;
    }
    if (!foundation::RunLoop::isMainThread()) foundation::RunLoop::main().wakeUp();
}

void TransferDriver::Impl::release(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    if (spare.size() < 16) {
        spare.push_back(Kept{t.easy, std::move(t.shape), t.headerList, std::move(t.listedHeaders)});
        t.headerList = nullptr;
    } else {
        curl_easy_cleanup(t.easy);
    }
    t.easy = nullptr;
}

void TransferDriver::Impl::takeCommands() {
    if (!commands.load()) return;
    std::vector<std::unique_ptr<Transfer>> adds;
    std::vector<std::uint64_t> stops;
    {
        std::lock_guard lock(mutex);
        adds.swap(toAdd);
        stops.swap(toStop);
        commands = false;
    }
    for (auto& t : adds) {
        if (std::find(stops.begin(), stops.end(), t->id) != stops.end()) continue;
        t->shape = shapeOf(t->spec);
        // The most recently kept handle of the same shape (its connection is the likeliest to
        // be warm); any other kept one is reset and set up afresh.
        auto same = std::find_if(spare.rbegin(), spare.rend(), [&](const Kept& k) { return k.shape == t->shape; });
        if (same != spare.rend()) {
            t->easy = same->easy;
            t->headerList = same->headers;
            t->listedHeaders = std::move(same->listedHeaders);
            spare.erase(std::next(same).base());
        } else if (!spare.empty()) {
            t->easy = spare.back().easy;
            t->headerList = spare.back().headers;
            t->listedHeaders = std::move(spare.back().listedHeaders);
            spare.pop_back();
            curl_easy_reset(t->easy);
            configureShape(t->easy, t->shape);
        } else {
            t->easy = curl_easy_init();
            configureShape(t->easy, t->shape);
        }
        configure(*t);
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            auto sink = t->hold;
            release(*t);
            sink->transferDone(NetError::url(kURLErrorUnknown, "cannot start the transfer", t->spec.request->url()));
            continue;
        }
        auto id = t->id;
        running.emplace(id, std::move(t));
    }
    for (auto id : stops) {
        auto it = running.find(id);
        if (it == running.end()) continue;
        release(*it->second);
        running.erase(it);
    }
}

int TransferDriver::Impl::prepareWait(std::vector<pollfd>& fds) {
    takeCommands();
    for (const auto& [s, what] : sockets) {
        short events = 0;
        if (what & CURL_POLL_IN) events |= POLLIN;
        if (what & CURL_POLL_OUT) events |= POLLOUT;
        fds.push_back(pollfd{s, events, 0});
    }
    if (!timerDue) return -1;
    auto left = *timerDue - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    return static_cast<int>(std::ceil(std::chrono::duration<double, std::milli>(left).count()));
}

bool TransferDriver::Impl::perform(const pollfd* fds, std::size_t count) {
    takeCommands();
    int active = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!fds[i].revents) continue;
        int mask = 0;
        if (fds[i].revents & POLLIN) mask |= CURL_CSELECT_IN;
        if (fds[i].revents & POLLOUT) mask |= CURL_CSELECT_OUT;
        if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) mask |= CURL_CSELECT_ERR;
        curl_multi_socket_action(multi, fds[i].fd, mask, &active);
    }
    if (timerDue && *timerDue <= std::chrono::steady_clock::now()) {
        timerDue.reset();
        curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &active);
    }
    return deliverFinished();
}

bool TransferDriver::Impl::deliverFinished() {
    bool told = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        if (!raw) continue;
        auto it = running.find(raw->id);
        if (it == running.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        running.erase(it);
        auto error = errorOf(*t, msg->data.result);
        tellHeldRedirect(*t, error);
        release(*t);
        t->sink->transferDone(std::move(error));
        told = true;
    }
    for (auto& [id, t] : running)
        if (t->dirty) {
            t->dirty = false;
            t->sink->transferFlush();
            told = true;
        }
    return told;
}

void TransferDriver::perform(const TransferSpec& spec, TransferSink& sink) {
    globalInit();
    thread_local ThreadHandle handle;
    if (!handle.easy) handle.easy = curl_easy_init();
    Transfer t;
    t.spec = spec;
    t.sink = &sink;
    t.easy = handle.easy;
    configureShape(t.easy, shapeOf(spec));
    configure(t);
    auto error = errorOf(t, curl_easy_perform(t.easy));
    tellHeldRedirect(t, error);
    curl_easy_reset(t.easy);
    sink.transferDone(std::move(error));
}

} // namespace net
