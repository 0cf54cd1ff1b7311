// Start-up to the home screen with no network: the lanyu program launched as a process, every
// service root on a loopback port that refuses connections, until it has shown its first
// screen and ended (an empty script). A returning user: the same home folder each time.
#include <fcntl.h>
#include <spawn.h>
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

// One start of the program; false when it failed.
bool startOnce() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                             ("lanyu-startup-" + std::to_string(::getpid()));
    static const std::string script = [] {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "empty.txt");
        return (dir / "empty.txt").string();
    }();
    static const std::string host = "127.0.0.1:" + std::to_string(refusingPort());
    std::vector<std::string> args = {LANYU_APP_PATH, "--home", (dir / "home").string(), "--resources",
                                     LANYU_RESOURCES_DIR, "--host", host, "--script", script};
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
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int, char**) {
    if (!startOnce()) { // the first start lays out the home folder
        std::printf("the program did not start\n");
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!startOnce()) return 1;
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const auto p = bench::percentiles(ms);
    std::printf("start-up to the home screen, no network, 30 starts: p10 %.1f ms  p50 %.1f ms\n", p.p10, p.p50);
    return 0;
}
