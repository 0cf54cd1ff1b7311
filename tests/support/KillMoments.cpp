/*
 * Ends a forked child at a numbered point of its file work and puts files back between such runs.
 * killedAt() arms the child, the replaced rename() and explicit moment() calls advance its
 * counter, and the exit code tells the parent whether the armed moment was reached. Snapshot
 * copies the paths aside so that each try can start from the same files.
 */
#include "tests/support/KillMoments.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace lanyu::testing::kills {

namespace {
constexpr int kKilled = 77;
std::atomic<long> gMoments{0};
std::atomic<long> gKillAt{-1};

// The child's exit code, or -1 when it did not exit by itself.
int runChild(const std::function<int()>& body) {
    // Output still buffered would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    if (child < 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
} // namespace

void moment() {
    // fetch_add gives the count before this moment, so numbering starts at 0: armed at 2, two
    // moments pass and the third ends the process. The initial -1 matches none.
    if (gMoments.fetch_add(1) == gKillAt.load()) ::_exit(kKilled);
}

bool killedAt(long at, const std::function<void()>& work) {
    const int code = runChild([&] {
        // Set in the child alone; the parent's counter and unarmed state stay as they were.
        gMoments = 0;
        gKillAt = at;
        work();
        return 0;
    });
    EXPECT_TRUE(code == 0 || code == kKilled) << "the child armed at moment " << at << " crashed";
    return code == kKilled;
}

bool inChild(const std::function<bool()>& check) { return runChild([&] { return check() ? 0 : 1; }) == 0; }

Snapshot::Snapshot(std::vector<std::filesystem::path> paths) : paths_(std::move(paths)) {
    namespace fs = std::filesystem;
    kept_ = fs::temp_directory_path() / ("kill-snapshot-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(kept_);
    for (std::size_t i = 0; i < paths_.size(); ++i)
        if (fs::exists(paths_[i])) fs::copy(paths_[i], kept_ / std::to_string(i), fs::copy_options::recursive);
}

Snapshot::~Snapshot() {
    std::error_code ec;
    std::filesystem::remove_all(kept_, ec);
}

void Snapshot::restore() const {
    namespace fs = std::filesystem;
    // Copies are named by index, so equal file names in different folders don't clash. A path
    // absent when the snapshot was taken has no copy and ends up removed.
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        fs::remove_all(paths_[i]);
        if (fs::exists(kept_ / std::to_string(i)))
            fs::copy(kept_ / std::to_string(i), paths_[i], fs::copy_options::recursive);
    }
}

} // namespace lanyu::testing::kills

// Every rename of the process passes a moment first: each atomic save ends in one.
extern "C" int rename(const char* from, const char* to) noexcept {
    lanyu::testing::kills::moment();
    // Calling rename() here would come back to this function; renameat() with AT_FDCWD does the
    // same work without that.
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}
