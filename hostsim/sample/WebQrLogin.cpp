/*
 * Registers one stateless handler that looks for a missing body first, so the field check sees
 * only non-GET requests that carry a body.
 */
#include "hostsim/sample/WebQrLogin.h"

#include "hostsim/FakeHost.h"

namespace hostsim {

void installWebQrLogin(FakeHost& host) {
    host.route(kWebQrLoginPath, [](const Request& r) {
        if (r.method == "GET" || r.body.empty()) return Reply::text(200, "true");
        const bool signedIn = !r.field("cid").empty() && !r.field("uid").empty();
        return Reply::text(200, signedIn ? "true" : "false");
    });
}

} // namespace hostsim
