#pragma once
// Kill moments for crash tests. A moment is a change of the device's files that a kill may fall
// before: every file renamed over another (how each atomic save ends) and whatever a test adds
// (a store's own writes, through moment()). A child process forked with a moment armed ends
// right before it, as a kill would, and leaves the files as that moment finds them. Link
// KillMoments.cpp into the test program that uses this.
#include <filesystem>
#include <functional>
#include <vector>

namespace lanyu::testing::kills {

// One moment passes: the process ends here when it is the armed one.
void moment();

// Runs `work` in a forked child armed to end before moment `at`: true when the child ended
// there, false when `work` finished first (it has fewer moments). A crash fails the test.
bool killedAt(long at, const std::function<void()>& work);

// Runs `check` in a forked child, so that whatever it changes (a simulated restart) leaves this
// process as it was; its answer, false for a crash.
bool inChild(const std::function<bool()>& check);

// The files and folders under the given paths as they are now, put back by restore().
class Snapshot {
public:
    explicit Snapshot(std::vector<std::filesystem::path> paths);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    void restore() const;

private:
    std::vector<std::filesystem::path> paths_;
    std::filesystem::path kept_;
};

} // namespace lanyu::testing::kills
