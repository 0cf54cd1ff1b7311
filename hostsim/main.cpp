// hostsim --port N [--sample-data] [--now INSTANT]: serves the fake airline host until SIGTERM or SIGINT.
// Exits 1 when it cannot listen, 2 on a wrong command line.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/SampleData.h"
#include "platform/foundation/StartInstant.h"

namespace {
const char* kUsage =
    "usage: hostsim --port N [--sample-data] [--now INSTANT]\n"
    "  --port N         listen on 127.0.0.1:N (0: a free port, printed when listening)\n"
    "  --sample-data    serve the demo's sample data (accounts, banners, routes, pictures, and\n"
    "                   the payment pages over TLS on a free port, printed once listening)\n"
    "  --now INSTANT    the calendar time at the start, YYYY-MM-DDTHH:MM[:SS] with Z or an offset\n"
    "                   (2026-12-31T23:50+08:00); time runs on from it\n"
    "Prints \"hostsim listening on URL\" once it listens; stops on SIGTERM or SIGINT.\n";

int refuse(const std::string& why) {
    std::fprintf(stderr, "hostsim: %s\n%s", why.c_str(), kUsage);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    int port = -1;
    bool sample = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--port") {
            if (i + 1 >= argc) return refuse("--port needs a value");
            char* end = nullptr;
            const std::string value = argv[++i];
            long p = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || p < 0 || p > 65535)
                return refuse("--port wants a number from 0 to 65535, not \"" + value + "\"");
            port = static_cast<int>(p);
        } else if (a == "--now") {
            if (i + 1 >= argc) return refuse("--now needs a value");
            const std::string value = argv[++i];
            const auto instant = foundation::parseInstant(value);
            if (!instant) return refuse("--now " + foundation::instantRefusal(value));
            foundation::startClockAt(*instant, false);
        } else if (a == "--sample-data") {
            sample = true;
        } else {
            return refuse("unknown option " + a);
        }
    }
    if (port < 0) return refuse("--port is needed");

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
        // The host's message names itself already.
        std::fprintf(stderr, "%s (is another program using it?)\n", e.what());
        return 1;
    }
    std::printf("hostsim listening on %s\n", host.baseUrl().c_str());
    // The sample's payment pages are served over TLS, as the payment site is.
    if (sample) {
        try {
            host.startTls(0);
            std::printf("hostsim payment pages on %s\n", host.tlsBaseUrl().c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "hostsim: no payment pages: %s\n", e.what());
        }
    }
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stopSignals, &sig);
    host.stop();
    std::printf("hostsim stopped\n");
    return 0;
}
