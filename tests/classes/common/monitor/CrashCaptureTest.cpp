// Real crashes in a child process: the child starts the monitor centre and faults; the parent
// waits for it and reads the crash record it left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include <gtest/gtest.h>

#include "classes/common/monitor/LogFileUtil.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "tests/support/MonitorTestSupport.h"

using namespace monitortest;

enum class Fault { NullWrite, Abort, UncaughtException, AfterUninstall };

// Outside the anonymous namespace, and the test is linked with -rdynamic, so that the frames
// carry these names.
// Kept out of the sanitizers' reach: the write must really fault, not be reported by them.
__attribute__((noipa, no_sanitize("address", "undefined"))) void writeThroughNull(int* p) {
    *static_cast<volatile int*>(p) = 1;
}

__attribute__((noinline)) void throwUncaught() { throw std::runtime_error("boom in worker"); }
// No handler above this frame: the exception goes to std::terminate, past the test framework.
__attribute__((noinline)) void throwPastNoexcept() noexcept { throwUncaught(); }

[[noreturn]] __attribute__((noinline)) void runChild(Fault fault) {
    alarm(30); // a hang ends the child by SIGALRM, so the parent's check fails instead of waiting
    auto center = MonitorCenter::sharedMonitorCenter();
    switch (fault) {
    case Fault::NullWrite:
        writeThroughNull(nullptr);
        break;
    case Fault::Abort:
        std::abort();
    case Fault::UncaughtException:
        throwPastNoexcept();
        break;
    case Fault::AfterUninstall:
        center->uninstallCrashHandler();
        writeThroughNull(nullptr);
        break;
    }
    _exit(99);
}

namespace {

// The signal that ended the child, or -exit status.
int runInChild(Fault fault) {
    const pid_t pid = fork();
    if (pid == 0) runChild(fault);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

const char* kTimeStamp = "\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\]";

} // namespace

TEST(CrashCapture, RealCrashInAChildLeavesATypeOneRecordWithItsFrames) {
    struct Case {
        const char* name;
        Fault fault;
        int signal;
        std::string title; // pattern of the header after the time
        const char* frameWithin; // a function that must show among the frames
    };
    const Case cases[] = {
        {"null write", Fault::NullWrite, SIGSEGV, "\\[Crash: [^\\r\\n]+\\]", "writeThroughNull"},
        {"abort", Fault::Abort, SIGABRT, "\\[Crash: [^\\r\\n]+\\]", "runChild"},
        {"uncaught exception", Fault::UncaughtException, SIGABRT, "\\[boom in worker\\]", "throwPastNoexcept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(LogFileUtil::getLogRootPath());
        EXPECT_EQ(runInChild(c.fault), c.signal);
        const std::string record = readFile(logFileOf("Crash"));
        // Header, then one frame per line, then an empty line.
        EXPECT_TRUE(std::regex_match(record, std::regex(std::string(kTimeStamp) + c.title +
                                                        "\r\n([^\r\n]+\r\n){3,}\r\n")))
            << record;
        EXPECT_NE(record.find(c.frameWithin), std::string::npos) << record;
        EXPECT_EQ(record.find("\r\n\r\n"), record.size() - 4) << "one record only";
    }
}

TEST(CrashCapture, FaultAfterTheHandlersAreRemovedIsNotReported) {
    EXPECT_EQ(runInChild(Fault::AfterUninstall), SIGSEGV);
    EXPECT_EQ(readFile(logFileOf("Crash")), "");
}

TEST(CrashCapture, AnEndWithoutACrashRemovesTheEmptyCrashFile) {
    for (const std::string written : {"", "[2026-01-01 00:00:00][Crash: f]\r\nframe\r\n\r\n"}) {
        SCOPED_TRACE(written.empty() ? "nothing written" : "a record written");
        std::filesystem::remove_all(LogFileUtil::getLogRootPath());
        MonitorCenter::sharedMonitorCenter();
        waitForReports();
        const std::string path = logFileOf("Crash");
        ASSERT_NE(path, "") << "open while the run lasts";
        if (!written.empty()) writeFile(path, written);
        MonitorCenter::reset();
        EXPECT_EQ(std::filesystem::exists(path), !written.empty());
    }
}
