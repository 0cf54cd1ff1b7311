#include "app/HostCheck.h"

#include <future>

#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"

bool HostCheck::ping(const std::string& hostPort, double timeoutSeconds) {
    // The synchronous send is for background threads: run it on one and wait.
    auto answer = std::async(std::launch::async, [hostPort, timeoutSeconds] {
        net::URLRequest request("http://" + hostPort + "/hostsim/ping");
        request.setTimeout(timeoutSeconds);
        auto result = net::URLConnection::sendSynchronousRequest(request);
        return !result.error && result.response && result.response->statusCode == 200;
    });
    return answer.get();
}
