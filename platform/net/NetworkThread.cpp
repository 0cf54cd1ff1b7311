/*
 * Runs HTTP transfers on one detached thread over a libcurl multi handle and reports to their
 * sinks from that thread. start() and stop() queue work under the mutex and wake the loop;
 * takeCommands() then sets queued transfers running and withdraws stopped ones. libcurl's
 * callbacks turn head lines and body bytes into sink calls, while a redirect's reply is held until
 * the end. After libcurl has had its turn, run() passes completed transfers to finish() and
 * flushes sinks that got data.
 */
#include "platform/net/NetworkThread.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "platform/net/ExtraCaStore.h"

namespace net {

namespace {

// X.509 verification results that mean a bad date rather than an unknown issuer.
constexpr long kX509CertNotYetValid = 9;
constexpr long kX509CertHasExpired = 10;

bool isRedirectStatus(long s) { return s == 301 || s == 302 || s == 303 || s == 307 || s == 308; }

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// Must run while the handle still holds the failed transfer's state, because a failed peer check
// is split by the verification result read from it: 10 gives the bad-date code, a number other
// than 9 or 10 the untrusted one.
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

// libcurl keeps raw pointers to this object, its error buffer and its body, so it must stay at one
// address while running; that is why it travels in a unique_ptr.
struct Transfer {
    std::uint64_t id = 0;
    TransferSpec spec;
    std::shared_ptr<TransferSink> sink;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    URLResponse pending; // the head being read
    std::optional<URLResponse> heldRedirect; // a redirect's head and body, told at the end
    std::string heldBody;
    bool inHead = false;
    bool dirty = false; // the sink heard something this turn
    bool headDelivered = false;

    // libcurl does not copy the header list, so it is freed here, after release() has detached the
    // handle from it.
    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
    }
};

CURLcode sslContext(CURL*, void* sslCtx, void*) {
    ExtraCaStore::install(sslCtx);
    return CURLE_OK;
}

// libcurl hands over one complete head line at a time. Returning anything but n would make it
// abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) { // a new head (after 1xx heads too)
        t->pending = URLResponse();
        t->inHead = true;
        return n;
    }
    // Lines after a head's blank line, such as the trailers of a chunked body, are passed over.
    if (!t->inHead) return n;
    if (line == "\r\n" || line == "\n") {
        t->inHead = false;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 100 && status < 200) return n; // interim reply; the real one follows
        t->pending.statusCode = static_cast<int>(status);
        char* eff = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &eff);
        t->pending.url = eff ? eff : t->spec.request.url();
        t->headDelivered = true;
        // A 302 with Location is held back; a 302 without one has no target and goes to the sink
        // like an ordinary reply.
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
    if (line[0] == ' ' || line[0] == '\t') { // folded continuation of the previous field
        if (!t->pending.headers.empty()) {
            auto last = std::prev(t->pending.headers.end())->first;
            t->pending.headers.set(last, t->pending.headers.value(last) + " " + trim(line));
        }
        return n;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    t->pending.headers.add(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return n;
}

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t->headDelivered || !n) return n;
    if (t->heldRedirect)
        t->heldBody.append(data, n);
    else
        t->sink->transferData(data, n);
    // Makes run() flush the sink once per turn, however many chunks arrived in it.
    t->dirty = true;
    return n;
}

void configure(Transfer& t) {
    CURL* e = t.easy;
    const URLRequest& r = t.spec.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url().c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // redirects are the caller's decision
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Seconds become whole milliseconds, rounded: 1.2346 gives 1234.6, then 1235. Without a
    // positive value the option stays unset, and libcurl sets no overall limit.
    if (t.spec.totalTimeout > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.spec.totalTimeout * 1000.0 + 0.5));

    if (t.spec.verifyPeer) {
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (ExtraCaStore::configured()) {
            // Our own store already holds the system's authorities: libcurl loads none.
            curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
            curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, sslContext);
        }
    } else {
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
    }

    const std::string& m = r.method();
    const bool hasBody = !r.body().empty();
    if (m == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body().size()));
        // libcurl reads the body in place, so it must outlive the transfer, which t.spec ensures.
        // An empty body passes "" because a null pointer would make libcurl ask a read callback
        // for data.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, hasBody ? r.body().data() : "");
        // PUT, DELETE and the like run as a POST with the method word replaced, so their body goes
        // out the same way.
        if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : r.headers()) {
        // The length is always the body's own; a stale value would corrupt the exchange.
        if (HeaderMap::sameName(name, "Content-Length")) continue;
        // libcurl takes "Name:" with nothing after it as a request to leave that header out;
        // "Name;" is its form for sending one with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // A line break inside a field would start a header (or a request) of its own.
        std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        list = curl_slist_append(list, line.c_str());
    }
    list = curl_slist_append(list, "Expect:"); // no 100-continue round trip before a body
    t.headerList = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
}

} // namespace

struct NetworkThread::Impl {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> toAdd;
    std::vector<std::uint64_t> toStop;
    std::uint64_t nextId = 1;
    // Network thread only:
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;
    std::vector<CURL*> spare; // easy handles kept for reuse

    void run();
    void takeCommands();
    void finish(std::uint64_t id, std::optional<NetError> error);
    void release(Transfer& t);
};

NetworkThread& NetworkThread::shared() {
    // Never destroyed: the thread serves until the process ends.
    static NetworkThread* t = new NetworkThread();
    return *t;
}

NetworkThread::NetworkThread() : impl_(new Impl) {
    std::signal(SIGPIPE, SIG_IGN); // a peer closing a socket must not end the process
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The multi handle must exist before the thread starts, since run() uses it at once, and the
    // global setup must come before both.
    impl_->multi = curl_multi_init();
    std::thread([impl = impl_] { impl->run(); }).detach();
}

NetworkThread::~NetworkThread() = default;

std::uint64_t NetworkThread::start(TransferSpec spec, std::shared_ptr<TransferSink> sink) {
    auto t = std::make_unique<Transfer>();
    t->spec = std::move(spec);
    t->sink = std::move(sink);
    std::uint64_t id;
    {
        std::lock_guard lock(impl_->mutex);
        // The id is copied out under the lock: t is moved into the queue, and the network thread
        // may take the transfer, and even finish it, before this function returns.
        id = t->id = impl_->nextId++;
        impl_->toAdd.push_back(std::move(t));
    }
    // A wakeup sent while the loop is not polling is kept for its next poll, so the command does
    // not wait out the one-second limit.
    curl_multi_wakeup(impl_->multi);
    return id;
}

void NetworkThread::stop(std::uint64_t id) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->toStop.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

// The handle leaves the multi handle before it is reset or cleaned up. The reset clears the
// pointers to this Transfer, so a spare keeps nothing of it; open connections stay with the multi
// handle for reuse. At most 16 spares are kept.
void NetworkThread::Impl::release(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_reset(t.easy);
    if (spare.size() < 16)
        spare.push_back(t.easy);
    else
        curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

void NetworkThread::Impl::takeCommands() {
    std::vector<std::unique_ptr<Transfer>> adds;
    std::vector<std::uint64_t> stops;
    {
        // Swapping keeps the lock short and leaves it free while sinks are called, so a sink may
        // itself call start() or stop().
        std::lock_guard lock(mutex);
        adds.swap(toAdd);
        stops.swap(toStop);
    }
    for (auto& t : adds) {
        // Started and stopped within one turn: the transfer is dropped before it gets a handle,
        // and its sink hears nothing.
        if (std::find(stops.begin(), stops.end(), t->id) != stops.end()) continue;
        if (!spare.empty()) {
            t->easy = spare.back();
            spare.pop_back();
        } else {
            t->easy = curl_easy_init();
        }
        configure(*t);
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            auto sink = t->sink;
            release(*t);
            sink->transferDone(NetError::url(kURLErrorUnknown, "cannot start the transfer", t->spec.request.url()));
            continue;
        }
        auto id = t->id;
        running.emplace(id, std::move(t));
    }
    for (auto id : stops) {
        auto it = running.find(id);
        // The transfer may have finished before its stop was seen, or been dropped above.
        if (it == running.end()) continue;
        release(*it->second);
        running.erase(it);
    }
}

// The transfer leaves the table first and transferDone comes last, after a held redirect has been
// told. The redirect target must be read before release() resets the handle. With an error, the
// held reply is dropped and the sink gets the failure alone.
void NetworkThread::Impl::finish(std::uint64_t id, std::optional<NetError> error) {
    auto it = running.find(id);
    if (it == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    if (t->heldRedirect && !error) {
        char* target = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &target);
        t->sink->transferResponse(std::move(*t->heldRedirect), target ? target : "");
        if (!t->heldBody.empty()) t->sink->transferData(t->heldBody.data(), t->heldBody.size());
    }
    release(*t);
    t->sink->transferDone(std::move(error));
}

void NetworkThread::Impl::run() {
    for (;;) {
        takeCommands();
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            std::optional<NetError> error;
            // Copied out now, because msg is no longer valid once finish() takes the handle out of
            // the multi handle.
            CURLcode rc = msg->data.result;
            if (rc != CURLE_OK) {
                std::string text = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(rc);
                error = NetError::url(urlErrorCode(rc, t->easy), std::move(text), t->spec.request.url());
            }
            finish(t->id, std::move(error));
        }
        // Finished transfers have left the table, so they get transferDone without a flush. A sink
        // that calls stop() here merely queues it, so the table does not change under the loop.
        for (auto& [id, t] : running)
            if (t->dirty) {
                t->dirty = false;
                t->sink->transferFlush();
            }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

} // namespace net
