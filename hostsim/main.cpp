// hostsim --port N [--sample-data]: serves the fake airline host until SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/SampleData.h"

namespace {
int usage() {
    std::fprintf(stderr, "usage: hostsim --port N [--sample-data]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    int port = -1;
    bool sample = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long p = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || p < 0 || p > 65535) return usage();
            port = static_cast<int>(p);
        } else if (a == "--sample-data") {
            sample = true;
        } else {
            return usage();
        }
    }
    if (port < 0) return usage();

    // Block the stop signals before any server thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    hostsim::FakeHost host;
    if (sample) hostsim::installSampleData(host);
    try {
        host.start(port);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hostsim: %s\n", e.what());
        return 1;
    }
    std::printf("hostsim listening on %s\n", host.baseUrl().c_str());
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stopSignals, &sig);
    host.stop();
    std::printf("hostsim stopped\n");
    return 0;
}
