#pragma once
// The only ways to hop threads: to the main run loop, or to a small pool of background workers.
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/RunLoop.h"

namespace foundation {

class Dispatch {
public:
    static void mainAsync(std::function<void()> fn);
    static void mainSync(const std::function<void()>& fn); // inline when already on main
    static void globalAsync(std::function<void()> fn);
    static std::shared_ptr<Cancelable> after(double secs, std::function<void()> fn);
    // Number of background jobs queued or running (tests wait for it to drop to zero).
    static int globalPending();
};

// Once-only initialisation, safe from any thread.
using OnceFlag = std::once_flag;
template <class F>
void dispatchOnce(OnceFlag& flag, F&& fn) {
    std::call_once(flag, std::forward<F>(fn));
}

} // namespace foundation
