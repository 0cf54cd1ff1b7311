#pragma once
// The main run loop sleeps in one poll() on its own wake-up descriptor and on the descriptors of
// one source (the network's sockets), so a reply wakes the main thread directly, and other
// threads wake it through that descriptor only when it sleeps. A source is work the loop does
// alongside its tasks and timers; it is called on the loop's thread only.
#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace foundation {

class LoopSource {
public:
    virtual ~LoopSource() = default;
    // Whether a turn should call perform() without waiting (anything running or queued).
    virtual bool busy() const = 0;
    // Appends the descriptors to wait on; returns the longest sleep it allows in milliseconds
    // (-1: no limit).
    virtual int prepareWait(std::vector<pollfd>& fds) = 0;
    // Does the work for the descriptors (the same ones, revents filled in) and anything due.
    // Returns whether it delivered something.
    virtual bool perform(const pollfd* fds, std::size_t count) = 0;
};

// The one source the main loop polls (nullptr: none). Set on the main thread.
void setMainLoopSource(LoopSource* source);

// How many tasks the calling thread has posted to the main loop (the pool wakes the main loop
// after a job only when the job posted something).
std::uint64_t tasksPostedFromThisThread();

} // namespace foundation
