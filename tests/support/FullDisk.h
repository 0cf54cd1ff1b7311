#pragma once
// A full disk from construction until end() or the end of the scope: no file of the process can
// grow (a write fails with EFBIG; the signal it raises is ignored meanwhile).
#include <sys/resource.h>

#include <csignal>

namespace lanyu::testing {

class FullDisk {
public:
    FullDisk() {
        held_ = ::getrlimit(RLIMIT_FSIZE, &before_) == 0;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before_;
        full.rlim_cur = 0;
        held_ = held_ && ::setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDisk() { end(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Whether the disk is full now (the limit could be set and has not ended).
    bool held() const { return held_; }
    void end() {
        if (ended_) return;
        ended_ = true;
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, oldHandler_);
        held_ = false;
    }

private:
    rlimit before_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool held_ = false;
    bool ended_ = false;
};

} // namespace lanyu::testing
