#include "tests/platform/net/NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/Reachability.h"
#include "platform/net/Settings.h"
#include "platform/net/kit/OperationQueue.h"
#include "tests/support/TestHooks.h"

namespace nettest {

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

namespace {
// Each test starts with the default settings and an empty shared queue.
const bool registered = [] {
    lanyu::testing::addHook(lanyu::testing::HookTime::BeforeTest, [] {
        net::Settings::reset();
        net::Reachability::shared().reset();
        net::kit::OperationQueue::resetShared();
    });
    return true;
}();
} // namespace

} // namespace nettest
