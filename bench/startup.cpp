// Start-up to the home screen with no network: the lanyu program launched as a process, every
// service root on a loopback port that refuses connections, until it has shown its first
// screen and ended (an empty script). A returning user: the same home folder each time. Each
// start is paired with a start of the same binary for --help, so what is printed beside the
// whole is the client's own start-up, without loading the process; and the peak memory of a
// start.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/RatioMain.h"

extern char** environ;

namespace {

int refusingPort() {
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

long g_peakKiB = 0; // the last start's peak resident memory

// One start of the program (only its --help when `helpOnly`); false when it failed.
bool startOnce(bool helpOnly = false) {
    static const std::filesystem::path dir = bench::temporary("lanyu-startup");
    static const std::string script = [] {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "empty.txt");
        return (dir / "empty.txt").string();
    }();
    static const std::string host = "127.0.0.1:" + std::to_string(refusingPort());
    std::vector<std::string> args = {LANYU_APP_PATH, "--home", (dir / "home").string(), "--resources",
                                     LANYU_RESOURCES_DIR, "--host", host, "--script", script};
    if (helpOnly) args = {LANYU_APP_PATH, "--help"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    g_peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int, char**) {
    if (!startOnce()) { // the first start lays out the home folder
        std::printf("the program did not start\n");
        return 1;
    }
    std::vector<double> ms, helpMs, peakMiB;
    auto timed = [](bool helpOnly, std::vector<double>& out) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = startOnce(helpOnly);
        out.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        return ok;
    };
    bool ok = true;
    for (int i = 0; i < 30 && ok; ++i) {
        ok = timed(false, ms);
        peakMiB.push_back(g_peakKiB / 1024.0);
        ok = ok && timed(true, helpMs);
    }
    bench::removeTemporaries();
    if (!ok) return 1;
    const auto p = bench::percentiles(ms), h = bench::percentiles(helpMs), m = bench::percentiles(peakMiB);
    std::printf("start-up to the home screen, no network, 30 starts: p10 %.1f ms  p50 %.1f ms\n", p.p10, p.p50);
    std::printf("  the same binary's --help: p50 %.1f ms; start-up minus --help: p50 %.1f ms (goal <= 15)\n", h.p50,
                p.p50 - h.p50);
    std::printf("  peak memory of a start: p50 %.1f MiB (goal <= 29)\n", m.p50);
    return 0;
}
