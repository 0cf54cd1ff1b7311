/*
 * Tracks one socket per serving thread, so that other code can cut a connection without the
 * server's help. adopt() looks through the process's open descriptors for the socket and stores a
 * duplicate under the calling thread's id; dropCurrent() and release() find it again by that id,
 * so they must run on the same thread. shutdownAll() may come from another thread, and the mutex
 * guards the map between them.
 */
#include "hostsim/ConnectionRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace hostsim {

namespace {
int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// The server does not hand its socket to request handlers; find it by its two ports, which
// name one TCP connection on the loopback listener.
int findSocket(int localPort, int remotePort) {
    // With the server on port 8080 and a client on 50000, the wanted socket has local 8080 and
    // peer 50000. A client in this same process holds the reverse pair, so the order of the two
    // ports matters.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(e->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor opened for this scan.
        if (end == e->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        // Fails for descriptors that are not sockets, such as files and pipes.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
        if (portOf(local) != localPort) continue;
        // The listening socket shares the local port but has no peer, so it drops out here.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
        if (portOf(peer) == remotePort) {
            found = static_cast<int>(fd);
            break;
        }
    }
    closedir(dir);
    return found;
}
} // namespace

ConnectionRegistry::~ConnectionRegistry() {
    for (auto& [id, fd] : sockets_) close(fd);
}

void ConnectionRegistry::adopt(int localPort, int remotePort) {
    auto id = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Later requests on a kept-alive connection stop here and skip the scan.
        if (sockets_.count(id)) return;
    }
    int fd = findSocket(localPort, remotePort);
    if (fd < 0) return;
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    sockets_[id] = copy;
}

void ConnectionRegistry::dropCurrent() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sockets_.find(std::this_thread::get_id());
    // Shutdown acts on the connection itself, so the server's own descriptor is cut too; ours
    // stays open until release().
    if (it != sockets_.end()) shutdown(it->second, SHUT_RDWR);
}

void ConnectionRegistry::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sockets_.find(std::this_thread::get_id());
    if (it == sockets_.end()) return;
    // Closed under the lock, so shutdownAll() cannot meet a number that is already closed.
    close(it->second);
    sockets_.erase(it);
}

void ConnectionRegistry::shutdownAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, fd] : sockets_) shutdown(fd, SHUT_RDWR);
}

} // namespace hostsim
