/*
 * Gives the URL loading tests raw loopback sockets for what they need below HTTP: a port with no
 * listener, and a peer that stops in the middle of its reply. The peer answers on its own thread,
 * which waits on cv_ until finish() sets rest_. Linking this file also registers the reset that
 * runs before each test.
 */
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

// Port 0 in the bind lets the kernel pick a free port, and getsockname() reads back which one it
// was.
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

HeldReplyPeer::HeldReplyPeer(std::string firstPart) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listenFd_, 1);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The socket already listens here, so a test may connect to port() before the thread reaches
    // accept().
    thread_ = std::thread([this, first = std::move(firstPart)] { serve(first); });
}

HeldReplyPeer::~HeldReplyPeer() {
    // Wakes serve() if it waits for the rest; without this the join() below would not return.
    finish();
    ::shutdown(listenFd_, SHUT_RDWR); // ends an accept() still waiting
    thread_.join();
    ::close(listenFd_);
}

void HeldReplyPeer::finish(std::string rest) {
    std::lock_guard lock(mutex_);
    // The first call wins: the destructor's empty rest does not replace one a test has given.
    if (!rest_) rest_ = std::move(rest);
    cv_.notify_all();
}

void HeldReplyPeer::serve(std::string firstPart) {
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) return;
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
    }
    ::send(fd, firstPart.data(), firstPart.size(), MSG_NOSIGNAL);
    std::unique_lock lock(mutex_);
    // An empty rest counts as given too, so finish() with no argument just closes the connection.
    cv_.wait(lock, [&] { return rest_.has_value(); });
    ::send(fd, rest_->data(), rest_->size(), MSG_NOSIGNAL);
    ::close(fd);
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
