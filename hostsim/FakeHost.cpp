/*
 * Runs a scriptable HTTP and HTTPS server on the loopback address and records what it is sent.
 * Each request goes through Impl::serve() on its connection's thread: decoded, recorded, matched
 * to a route and answered by its handler, after which the reply may be inflated, delayed, dropped
 * or streamed. The plain and TLS listeners share one Impl, hence the same routes, records and
 * connection registry. Separate mutexes guard the routes and records, the stop flag, and the
 * inflation settings with the log file. Stopping has to cut connections before it joins threads,
 * or idle ones would hold it up.
 */
#include "hostsim/FakeHost.h"

#include <pthread.h>
#include <strings.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <unordered_map>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "hostsim/ConnectionRegistry.h"
#include "hostsim/ConnectionThreads.h"
#include "hostsim/FormCodec.h"
#include "hostsim/RouteKey.h"
#include "platform/foundation/RunLoop.h"

#ifndef LANYU_TLS_FIXTURES
#error "LANYU_TLS_FIXTURES must name the folder of the test certificates"
#endif

namespace hostsim {

namespace {
// Headers that the server library adds to requests for its own use, not sent by the client.
bool isPseudoHeader(const std::string& name) {
    for (const char* p : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
        if (name == p) return true;
    return false;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    return strncasecmp(s.c_str(), prefix, strlen(prefix)) == 0;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Turns the library's request into the one that handlers and tests see. The query is split here
// from the raw target, so that queries and form bodies go through the same decoder.
Request decode(const httplib::Request& in) {
    Request r;
    r.received = std::chrono::system_clock::now();
    r.method = in.method;
    // "x" becomes "/x" and an empty path "/", the form in which route names are kept too.
    r.path = in.path.empty() || in.path.front() != '/' ? "/" + in.path : in.path;
    size_t q = in.target.find('?');
    if (q != std::string::npos)
        for (auto& [k, v] : formcodec::parsePairs(std::string_view(in.target).substr(q + 1)))
            r.query.emplace(std::move(k), std::move(v));
    for (const auto& [k, v] : in.headers) {
        if (isPseudoHeader(k)) continue;
        // A header sent twice becomes one entry: values "a" and "b" give "a, b".
        auto [it, fresh] = r.headers.emplace(k, v);
        if (!fresh) it->second += ", " + v;
    }
    r.body = in.body;
    // Only the start is compared, so a trailing "; charset=UTF-8" does no harm.
    if (startsWithNoCase(r.header("Content-Type"), "application/x-www-form-urlencoded")) {
        for (auto& [k, v] : formcodec::parsePairs(r.body)) r.form.emplace(std::move(k), std::move(v));
    } else if (r.method == "GET" || r.method == "HEAD") {
        // Without a form body the query pairs stand in as the form, so a handler can read its
        // parameters from one place for GET and POST alike.
        r.form = r.query;
    }
    for (const auto& [name, f] : in.files) r.parts.push_back({f.name, f.filename, f.content_type, f.content});
    return r;
}

// Counts only time this thread spends running, so waiting for a busy machine does not show.
std::uint64_t threadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// The CPU this thread spends on a bare parse of a JSON body, in nanoseconds, the least of a few
// parses (a small body parsed again until some milliseconds add up); 0 when it is no JSON. What a
// client adds for the same bytes is judged against it.
std::uint64_t bareParseNanoseconds(const std::string& body) {
    std::uint64_t least = 0, spent = 0;
    // Parses at least once, then until 5 ms have been spent or 100 parses made. A body that takes
    // 2 ms is parsed three times (2, 4, 6 ms). The least is kept because disturbances only add
    // time.
    for (int i = 0; i < 100 && (i == 0 || spent < 5000000u); ++i) {
        const std::uint64_t begin = threadCpuNanoseconds();
        if (nlohmann::json::parse(body, nullptr, false).is_discarded()) return 0;
        // At least 1, because 0 tells the caller that the body is no JSON.
        const std::uint64_t took = std::max<std::uint64_t>(1, threadCpuNanoseconds() - begin);
        least = i == 0 ? took : std::min(least, took);
        spent += took;
    }
    return least;
}

// A set server means the listener is running; port is 0 otherwise.
struct Listener {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};
} // namespace

struct FakeHost::Impl {
    struct Route {
        std::string method;  // empty: any
        RouteKey key;
        std::string name;    // the key as registered, with its leading "/"
        Handler handler;
        // Grows with each registration, so that of two equally specific routes the later one wins.
        uint64_t seq;
    };

    // Guards routes, nextSeq and log. It is not held while a handler runs, so a handler may call
    // route() or requests(). It must not call stop(), which would wait for the handler's own
    // thread.
    mutable std::mutex mutex;
    std::vector<Route> routes;
    uint64_t nextSeq = 0;
    std::vector<Request> log;

    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;
    // Atomic, as the test's thread sets it while serving threads read it.
    std::atomic<bool> wakesMainLoop{false};
    std::atomic<std::uint64_t> endlessSent{0};

    std::mutex inflationMutex;  // also orders the request log's lines
    std::optional<Inflation> inflation;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> requestLog{nullptr, std::fclose};
    std::unordered_map<std::string, std::size_t> deepestLists; // by route key, as logged

    ConnectionRegistry connections;
    Listener plain, tls;

    bool isStopping() {
        std::lock_guard<std::mutex> lock(stopMutex);
        return stopping;
    }

    // Copies rather than a pointer into routes, which another thread may clear or replace while
    // the handler runs.
    struct Found {
        Handler handler;
        std::string name;
    };

    Found find(const Request& r) const {
        std::lock_guard<std::mutex> lock(mutex);
        const Route* best = nullptr;
        // Tuples compare from the left: number of query pairs, then a named method, then age. For
        // a POST to "/a?x=1", a route "/a?x=1" for any method ranks (1, false, ...) and beats a
        // POST route "/a" with (0, true, ...).
        auto rank = [](const Route& x) { return std::make_tuple(x.key.pairCount(), !x.method.empty(), x.seq); };
        for (const auto& route : routes) {
            if (!route.method.empty() && route.method != r.method) continue;
            if (!route.key.matches(r.path, r.query, r.form)) continue;
            if (!best || rank(route) > rank(*best)) best = &route;
        }
        return best ? Found{best->handler, best->name} : Found{};
    }

    // A request without a route arrives with an empty handler and gets 404. A std::exception from
    // a handler becomes a 500 with its message, so a failing route shows up in the client's reply.
    Reply answer(const Request& r, const Handler& h) const {
        if (!h) return Reply::text(404, "no route for " + r.method + " " + r.path);
        try {
            return h(r);
        } catch (const std::exception& e) {
            return Reply::text(500, std::string("route failed: ") + e.what());
        }
    }

    // Handles one request from start to end on the connection's thread; a kept-alive connection
    // comes here again for each further request.
    void serve(const httplib::Request& in, httplib::Response& out) {
        // Comes first, because dropCurrent() below and shutdownAll() in stopAll() reach only
        // adopted connections.
        connections.adopt(in.local_port, in.remote_port);
        Request r = decode(in);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Recorded before the route is looked up, so unmatched, delayed and dropped requests
            // are seen by requests() as well.
            log.push_back(r);
        }
        // A test turning the main loop until a request arrives re-checks its condition now.
        if (wakesMainLoop) foundation::RunLoop::main().wakeUp();
        Found route = find(r);
        std::optional<Inflation> how;
        bool logging = false;
        {
            std::lock_guard<std::mutex> lock(inflationMutex);
            // Copies the settings, so that a setInflation() call during this request cannot change
            // them halfway through the reply.
            if (inflation && inflation->covers(route.name)) how = inflation;
            logging = requestLog != nullptr;
        }
        // Depths and bare parses are for the log's reader: scanned only when there is one.
        InflatingScope scope(how ? &*how : nullptr, logging);
        // The scope has to exist before the handler runs, as it is asked afterwards about the
        // messages sealed meanwhile. With a body of 5000 bytes and a growth of 4000, madeBytes is
        // 1000; the min keeps the unsigned subtraction from wrapping below 0. Once the host is
        // stopping, the handler is not run at all.
        Reply reply = isStopping() ? Reply::closeWithoutReply() : answer(r, route.handler);
        // As the route would have made it: less what its sealed messages grew by.
        const std::size_t madeBytes = reply.body.size() - std::min(reply.body.size(), scope.sealedGrowth());
        const std::size_t nesting = logging ? std::max(scope.sealedNesting(), listNesting(reply.body)) : 0;
        // An endless reply has its filler made by streamEndless(), so there is no finished body to
        // inflate.
        if (how && !reply.endless) {
            std::string type;
            for (const auto& [k, v] : reply.headers)
                if (strcasecmp(k.c_str(), "Content-Type") == 0) type = v;
            reply.body = scope.inflate(std::move(reply.body), type);
        }
        // Logged before the delay, so the line is there while the client still waits. It keeps the
        // reply's own status even if a stop during the delay turns it into a dropped connection.
        logRequest(route.name, r.method, reply, madeBytes, how.has_value(), nesting,
                   logging && how && !reply.endless ? bareParseNanoseconds(reply.body) : 0);
        if (reply.delaySeconds > 0) {
            std::unique_lock<std::mutex> lock(stopMutex);
            auto wait = std::chrono::duration<double>(reply.delaySeconds);
            // Waits on the condition rather than sleeping, so stopAll() can end the delay at once.
            // True means the host is stopping, even if that began before the wait; a delay that
            // simply runs out gives false and the reply goes out.
            if (stopCv.wait_for(lock, wait, [&] { return stopping; })) reply = Reply::closeWithoutReply();
        }
        if (reply.dropConnection) {
            // With the socket shut down, nothing the server writes after this return reaches the
            // client, which sees the connection end without a reply.
            connections.dropCurrent();
            out.set_header("Connection", "close");
            return;
        }
        out.status = reply.statusCode;
        std::string type;
        for (const auto& [k, v] : reply.headers) {
            if (reply.endless && strcasecmp(k.c_str(), "Content-Type") == 0)
                type = v; // the content provider sets it
            else
                out.set_header(k, v);
        }
        if (reply.endless)
            streamEndless(reply, type, out);
        else
            out.body = std::move(reply.body);
    }

    // Writes a reply's line, and any "#depths" line before it, under one lock, so that lines of
    // parallel connections do not mix. A dropped connection is logged with status 0.
    void logRequest(const std::string& name, const std::string& method, const Reply& reply,
                    std::size_t madeBytes, bool inflated, std::size_t nesting, std::uint64_t parseNanoseconds) {
        std::lock_guard<std::mutex> lock(inflationMutex);
        // Checked again, since logRequestsTo() may have closed the log after serve() looked.
        if (!requestLog) return;
        // The depths at which lists can be repeated: said on an endpoint's first reply, and
        // again should a later one nest deeper.
        if (!name.empty()) {
            // For replies nesting 1, 1 and 3 lists deep, a line is written for the first and the
            // third only.
            auto [it, first] = deepestLists.emplace(name, nesting);
            if (first || nesting > it->second) {
                it->second = nesting;
                std::fprintf(requestLog.get(), "#depths\t%s\t%zu\n", name.c_str(), nesting);
            }
        }
        std::fprintf(requestLog.get(), "%s\t%s\t%d\t%zu\t%zu\t%d", name.empty() ? "-" : name.c_str(),
                     method.c_str(), reply.dropConnection ? 0 : reply.statusCode, madeBytes, reply.body.size(),
                     inflated ? 1 : 0);
        // The column is left out when nothing was measured or the body is no JSON.
        if (parseNanoseconds > 0) std::fprintf(requestLog.get(), "\t%llu", static_cast<unsigned long long>(parseNanoseconds));
        std::fputc('\n', requestLog.get());
        // Flushed per request, so that a reader of the file sees the line while the host still
        // runs.
        std::fflush(requestLog.get());
    }

    // Filler until the client stops reading (a write fails), the host stops or the ceiling.
    void streamEndless(const Reply& reply, const std::string& type, httplib::Response& out) {
        // The server calls the provider after this function has returned, so the filler and the
        // count are shared pointers held by the lambda. Capturing this is fine because stopAll()
        // joins the serving threads before Impl goes away.
        auto piece = std::make_shared<const std::string>(std::size_t{64} << 10, ' ');
        auto sent = std::make_shared<std::uint64_t>(0);
        auto more = [this, piece, sent](httplib::DataSink& sink, std::size_t most) {
            // False ends the reply. The ceiling is checked before a piece is written, so the total
            // can pass it by less than one piece.
            if (isStopping() || *sent >= Reply::kEndlessCeiling) return false;
            // With an announced length, most is what is left of it: 100000 bytes go out as 65536
            // and then 34464.
            const std::size_t n = std::min(most, piece->size());
            if (!sink.write(piece->data(), n)) return false;
            *sent += n;
            // Counts over all endless replies, while *sent belongs to this one.
            endlessSent += n;
            return true;
        };
        // An announced length is sent to the client as the body's size; without one the body goes
        // out in chunks and the client cannot tell how long it will be.
        if (reply.announcedLength)
            out.set_content_provider(
                static_cast<std::size_t>(*reply.announcedLength), type,
                [more](std::size_t, std::size_t left, httplib::DataSink& sink) { return more(sink, left); });
        else
            out.set_chunked_content_provider(
                type, [more](std::size_t, httplib::DataSink& sink) { return more(sink, SIZE_MAX); });
    }

    void configure(httplib::Server& s) {
        s.set_tcp_nodelay(true);
        // The library's default also sets SO_REUSEPORT, which lets a second host share a busy
        // port and take some of its connections; a taken port must fail to bind instead.
        s.set_socket_options([](int sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        s.set_keep_alive_max_count(1000);
        // A busy machine can keep a client from its side of a TLS handshake or of a request for
        // seconds: the host waits for it rather than hanging up on it. An idle kept-alive
        // connection stays until the client closes it or the host stops (which cuts it).
        s.set_read_timeout(60, 0);
        s.set_keep_alive_timeout(120);
        // The server owns and deletes the queue. Each listener gets its own, but both use the same
        // registry, so one shutdownAll() reaches the connections of both.
        s.new_task_queue = [this] { return new ConnectionThreads(connections); };
        auto h = [this](const httplib::Request& in, httplib::Response& out) { serve(in, out); };
        // The library also sends HEAD requests to the GET handlers.
        s.Get(".*", h);
        s.Post(".*", h);
        s.Put(".*", h);
        s.Patch(".*", h);
        s.Delete(".*", h);
        s.Options(".*", h);
    }

    // Binds on the caller's thread, so the port is known on return and a failure is thrown to the
    // caller. Nothing is stored in l until the bind has worked, so after an exception the listener
    // still counts as not running and can be started again.
    void launch(Listener& l, std::unique_ptr<httplib::Server> server, int port) {
        // A TLS server is not valid when its certificate or key cannot be loaded.
        if (!server->is_valid()) throw std::runtime_error("hostsim: cannot set up the server");
        configure(*server);
        if (port == 0) {
            port = server->bind_to_any_port("127.0.0.1");
            if (port < 0) throw std::runtime_error("hostsim: no free port");
        } else if (!server->bind_to_port("127.0.0.1", port)) {
            throw std::runtime_error("hostsim: cannot listen on port " + std::to_string(port));
        }
        // The thread uses this plain pointer, so l.server must not be reset before the thread is
        // joined; stopAll() keeps to that order.
        httplib::Server* s = server.get();
        l.server = std::move(server);
        l.port = port;
        l.thread = std::thread([s] {
            pthread_setname_np(pthread_self(), "hostsim-accept"); // told apart from the client's threads
            s->listen_after_bind();
        });
        // stop() only takes effect once the accept loop runs.
        while (!s->is_running()) std::this_thread::yield();
    }

    // The order matters. Setting the flag first wakes delayed replies and keeps new requests from
    // running handlers; stopping the servers ends the accept loops; cutting the connections frees
    // threads waiting for a next request. Only then can the joins finish soon, rather than after
    // the keep-alive timeout of 120 seconds.
    void stopAll() {
        {
            std::lock_guard<std::mutex> lock(stopMutex);
            stopping = true;
        }
        stopCv.notify_all();
        for (Listener* l : {&plain, &tls})
            if (l->server) l->server->stop();
        connections.shutdownAll();
        for (Listener* l : {&plain, &tls}) {
            // The accept thread ends only after its queue has waited for every connection, so no
            // request is in progress once this returns.
            if (l->thread.joinable()) l->thread.join();
            l->server.reset();
            l->port = 0;
        }
        std::lock_guard<std::mutex> lock(stopMutex);
        // Cleared after all joins, so that the host can be started again and no old thread sees
        // the flag fall.
        stopping = false;
    }
};

FakeHost::FakeHost() : impl_(std::make_unique<Impl>()) {}

// Serving threads use Impl through a plain pointer, so they must have ended before impl_ is
// destroyed.
FakeHost::~FakeHost() { stop(); }

void FakeHost::start(int port) {
    if (impl_->plain.server) return;
    impl_->launch(impl_->plain, std::make_unique<httplib::Server>(), port);
}

void FakeHost::startTls(int port) {
    if (impl_->tls.server) return;
    std::string dir = LANYU_TLS_FIXTURES;
    impl_->launch(impl_->tls,
                  std::make_unique<httplib::SSLServer>((dir + "/server.pem").c_str(), (dir + "/server.key").c_str()),
                  port);
}

// Uses the same listener as startTls(), so whichever is called first stays in force until stop().
void FakeHost::startSelfSignedTls(int port) {
    if (impl_->tls.server) return;
    std::string dir = LANYU_TLS_FIXTURES;
    impl_->launch(impl_->tls,
                  std::make_unique<httplib::SSLServer>((dir + "/selfsigned.pem").c_str(),
                                                       (dir + "/selfsigned.key").c_str()),
                  port);
}

void FakeHost::stop() { impl_->stopAll(); }

// 0 while the listener is not running.
int FakeHost::port() const { return impl_->plain.port; }
int FakeHost::tlsPort() const { return impl_->tls.port; }
std::uint64_t FakeHost::endlessBytesSent() const { return impl_->endlessSent; }
std::string FakeHost::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }
std::string FakeHost::tlsBaseUrl() const { return "https://127.0.0.1:" + std::to_string(tlsPort()) + "/"; }

void FakeHost::route(const std::string& method, const std::string& key, Reply reply) {
    // The handler keeps the reply and returns a copy for each request.
    route(method, key, [reply = std::move(reply)](const Request&) { return reply; });
}

void FakeHost::route(const std::string& method, const std::string& key, Handler handler) {
    const std::string name = key.empty() || key.front() != '/' ? "/" + key : key;
    // The method is upper-cased, so "post" and "POST" name the same route. The key's text is kept
    // beside the parsed key because the request log and routeKeys() name routes by it.
    Impl::Route r{upper(method), RouteKey(key), name, std::move(handler), 0};
    std::lock_guard<std::mutex> lock(impl_->mutex);
    r.seq = impl_->nextSeq++;
    auto& routes = impl_->routes;
    // Only an equal method and key are replaced: a GET route and one for any method can share a
    // key, and find() prefers the named method.
    routes.erase(std::remove_if(routes.begin(), routes.end(),
                                [&](const Impl::Route& x) { return x.method == r.method && x.key == r.key; }),
                 routes.end());
    routes.push_back(std::move(r));
}

void FakeHost::route(const std::string& key, Handler handler) { route("", key, std::move(handler)); }

void FakeHost::clearRoutes() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes.clear();
}

std::vector<std::string> FakeHost::routeKeys() const {
    std::vector<std::string> keys;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        for (const auto& r : impl_->routes) keys.push_back(r.name);
    }
    // Sorting comes first because unique() removes only neighbours; a key routed for both GET and
    // POST is then listed once.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void FakeHost::setWakesMainLoop(bool on) { impl_->wakesMainLoop = on; }

std::vector<Request> FakeHost::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->log;
}

std::vector<Request> FakeHost::requestsTo(const std::string& key) const {
    // Matched by path and pairs only, so requests of every method are returned.
    RouteKey k(key);
    std::vector<Request> out;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (const auto& r : impl_->log)
        if (k.matches(r.path, r.query, r.form)) out.push_back(r);
    return out;
}

void FakeHost::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->log.clear();
}

void FakeHost::setInflation(std::optional<Inflation> how) {
    std::lock_guard<std::mutex> lock(impl_->inflationMutex);
    // Requests that copied the earlier settings still finish with them, so a line after
    // "#inflating" can belong to one of those; its own 0 or 1 tells.
    impl_->inflation = std::move(how);
    // Whoever reads the log learns from here on which replies were inflated.
    if (impl_->requestLog) {
        std::string keys;
        for (const auto& e : impl_->inflation ? impl_->inflation->endpoints : std::vector<std::string>{"-"}) keys += "\t" + e;
        std::fprintf(impl_->requestLog.get(), "#inflating%s\n", keys.c_str());
        std::fflush(impl_->requestLog.get());
    }
}

void FakeHost::logRequestsTo(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
    if (!path.empty()) {
        // Opened before the old log is touched, so a failure throws and leaves logging as it was.
        // Mode "a" keeps lines already in the file.
        file.reset(std::fopen(path.c_str(), "a"));
        if (!file) throw std::runtime_error("hostsim: cannot write the request log " + path);
    }
    std::lock_guard<std::mutex> lock(impl_->inflationMutex);
    // Closes the previous file, if there was one; an empty path leaves none open and so ends
    // logging.
    impl_->requestLog = std::move(file);
}

std::string testCaPath() { return std::string(LANYU_TLS_FIXTURES) + "/ca.pem"; }

} // namespace hostsim
