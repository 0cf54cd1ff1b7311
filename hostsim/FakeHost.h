#pragma once
// A fake airline host on 127.0.0.1: every service root on one port, routes scripted by the test,
// and a log of every request received. Optional HTTPS listeners share the same routes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/Reply.h"
#include "hostsim/ReplyInflater.h"
#include "hostsim/Request.h"

namespace hostsim {

class FakeHost {
public:
    using Handler = std::function<Reply(const Request&)>;

    FakeHost();
    ~FakeHost();  // stops
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Serves on its own threads; port 0 picks a free port. Throws std::runtime_error when the
    // port cannot be bound. Calling it again while running does nothing.
    void start(int port = 0);
    // HTTPS with a certificate for 127.0.0.1 and localhost signed by the test authority
    // (testCaPath()), or one that nobody trusts. One TLS listener at a time.
    void startTls(int port = 0);
    void startSelfSignedTls(int port = 0);
    // Returns promptly even with replies held back or idle kept-alive connections.
    void stop();

    int port() const;
    int tlsPort() const;
    std::string baseUrl() const;     // "http://127.0.0.1:PORT/"
    std::string tlsBaseUrl() const;  // "https://127.0.0.1:PORT/"

    // Keys are a path with optional query pairs ("tovane3g/remote/wr/act.wr?action=movieStar",
    // leading "/" optional): a request matches when its path is equal and it carries every pair.
    // The most specific match wins (more pairs, then a named method); a route for the same
    // method and key replaces the earlier one. Unmatched requests get 404.
    void route(const std::string& method, const std::string& key, Reply reply);
    void route(const std::string& method, const std::string& key, Handler handler);
    void route(const std::string& key, Handler handler);  // any method
    void clearRoutes();
    // Every route's key as the request log names it (with its leading "/"), each once, sorted.
    std::vector<std::string> routeKeys() const;

    // With wakes on, each request received also wakes the client's main run loop, so a test
    // turning it until a request arrives (runUntil()) sees it at once. Off by default: a
    // client waiting for its reply is woken by the reply itself.
    void setWakesMainLoop(bool on);
    // Body bytes written so far for endless replies (Reply::endlessBody), all told.
    std::uint64_t endlessBytesSent() const;
    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string& key) const;  // matched as route keys are
    void clearRequests();

    // Replies of one endpoint (a route key as registered), or of every endpoint (the key "*"),
    // inflated from now on; nothing: none. The request log gets a line "#inflating\tKEY" ("-"
    // for none).
    void setInflation(std::optional<Inflation> how);
    // Appends a line per request to the file: its route key ("-" when none), method, status, the
    // body's bytes as the route made it and as served, and 1 when inflated, else 0, then for an
    // inflated JSON reply the CPU nanoseconds of a bare parse of the body served. Before an
    // endpoint's first line, and whenever a reply of it nests lists deeper than before, a line
    // "#depths\tKEY\tN": N lists inside each other at most (in its sealed messages too; 0: no
    // list), so its lists can be repeated at depths 0 to N-1. Empty: none.
    // Throws std::runtime_error when the file cannot be opened.
    void logRequestsTo(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// PEM of the certificate authority that signed startTls()'s certificate.
std::string testCaPath();

} // namespace hostsim
