#pragma once
// The sockets of the connections being served, one per serving thread, so that a reply can drop
// its own connection and stop() can cut idle kept-alive ones instead of waiting out their timeout.
// Each entry is a duplicate descriptor owned here: the server may close its own at any time
// without our number being reused under us.
#include <map>
#include <mutex>
#include <thread>

namespace hostsim {

class ConnectionRegistry {
public:
    ~ConnectionRegistry();
    // On the thread serving a connection, while the server holds its socket open.
    void adopt(int localPort, int remotePort);
    void dropCurrent();  // this thread's connection: no more bytes either way
    // When the thread that served a connection is done with it.
    void release();
    void shutdownAll();

private:
    std::mutex mutex_;
    std::map<std::thread::id, int> sockets_;
};

} // namespace hostsim
