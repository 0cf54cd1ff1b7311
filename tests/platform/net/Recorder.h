/*
 * Writes down each delegate call as a short word in calls, so that a test can compare a whole
 * exchange with a list such as willSend, response, data, finish. The latest response, the body and
 * the error are kept beside it. Unless onWillSend or trustAnswer is set, requests go out as
 * proposed and trust is left to the base class.
 */
#pragma once
// A connection delegate that records what it hears, and whether anything came off the main
// thread; it can answer redirects and trust questions as a test tells it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/URLConnection.h"

namespace nettest {

struct Recorder : net::URLConnectionDelegate {
    std::vector<std::string> calls;
    std::vector<net::URLRequest> sent; // what willSendRequest was offered
    std::optional<net::URLResponse> response;
    std::string body;
    std::optional<net::NetError> error;
    bool finished = false;
    bool offMain = false;
    std::function<std::optional<net::URLRequest>(const net::URLRequest&, const net::URLResponse*)> onWillSend;
    std::optional<net::TrustDecision> trustAnswer;
    int trustAsked = 0;
    std::string trustHost;

    // True after either ending, so a test that waits on it still has to check which one came.
    bool done() const { return finished || error.has_value(); }
    // offMain stays set once a recorded call has come from another thread; later calls on the main
    // thread do not clear it.
    void note(const char* what) {
        calls.emplace_back(what);
        if (!foundation::RunLoop::isMainThread()) offMain = true;
    }
    std::optional<net::URLRequest> willSendRequest(net::URLConnection&, const net::URLRequest& proposed,
                                                   const net::URLResponse* redirect) override {
        note(redirect ? "redirect" : "willSend");
        // Kept before onWillSend runs, so sent shows what the connection proposed, not what the
        // test made of it.
        sent.push_back(proposed);
        if (onWillSend) return onWillSend(proposed, redirect);
        return proposed;
    }
    void didReceiveResponse(net::URLConnection&, const net::URLResponse& r) override {
        note("response");
        response = r;
    }
    void didReceiveData(net::URLConnection&, std::string_view d) override {
        // A run of data calls is noted once. How the bytes are split depends on the network, and
        // the list must not vary with it; body still gets every piece.
        if (calls.empty() || calls.back() != "data") note("data");
        body.append(d);
    }
    void didFinishLoading(net::URLConnection&) override {
        note("finish");
        finished = true;
    }
    void didFailWithError(net::URLConnection&, const net::NetError& e) override {
        note("fail");
        error = e;
    }
    net::TrustDecision decideServerTrust(net::URLConnection& c, const net::ServerTrust& t) override {
        ++trustAsked;
        trustHost = t.host;
        // With no answer set, the question goes to the base class, so a test sees the default
        // decision while still counting the call.
        return trustAnswer ? *trustAnswer : URLConnectionDelegate::decideServerTrust(c, t);
    }
};

} // namespace nettest
