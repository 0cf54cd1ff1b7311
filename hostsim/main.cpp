// hostsim --port N [--sample-data] [--now INSTANT] [inflation]: serves the fake airline host until
// SIGTERM or SIGINT. hostsim --list-routes: prints the sample's route keys and ends.
// Exits 1 when it cannot listen, 2 on a wrong command line.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/SampleData.h"
#include "platform/foundation/StartInstant.h"

namespace {
// Printed to stdout for --help, and to stderr after the reason when refuse() turns a command line
// down. The limits and defaults it states are repeated as values in main(), so the two must be
// changed together.
const char* kUsage =
    "usage: hostsim --port N [--sample-data] [--now INSTANT]\n"
    "       hostsim --list-routes\n"
    "  --list-routes    print the route key of every route the sample data serves, one a line\n"
    "                   (as the request log names them), and end without listening\n"
    "  --port N         listen on 127.0.0.1:N (0: a free port, printed when listening)\n"
    "  --sample-data    serve the demo's sample data (accounts, banners, routes, pictures, and\n"
    "                   the payment pages over TLS on a free port, printed once listening)\n"
    "  --now INSTANT    the calendar time at the start, YYYY-MM-DDTHH:MM[:SS] with Z or an offset\n"
    "                   (2026-12-31T23:50+08:00); time runs on from it\n"
    "  --log-requests FILE   append a line per request to FILE: its route key, method,\n"
    "                   status, the reply's bytes as made and as served, 1 when inflated (and\n"
    "                   then, for a JSON reply, the CPU nanoseconds of a bare parse of it); and\n"
    "                   before an endpoint's first such line \"#depths<TAB>KEY<TAB>N\", N the\n"
    "                   deepest nesting of lists in its reply (0: none), so --inflate-depth 0\n"
    "                   to N-1 each repeat some list (written again if a later reply nests deeper)\n"
    "  --inflate KEY    inflate the replies of the route KEY (as the request log names it);\n"
    "                   given again, each KEY's, together, each reply to its own size; KEY\n"
    "                   '*': every endpoint's replies, together\n"
    "  --inflate-mode copies|numbers|texts|keys|maps|extremes|distinct\n"
    "                   copies: every list repeated, the copies exact; numbers: each copy's\n"
    "                   numbers changed; texts: every text a person reads repeated; keys: every\n"
    "                   object given extra keys; maps: every object keyed by data (codes, ids,\n"
    "                   names, not field names) given copies of its members under new keys, the\n"
    "                   texts in a copy naming such keys renamed alike so references still meet;\n"
    "                   extremes: every list repeated, each copy's numbers set to distinct\n"
    "                   extremes (below -2^53, above 2^53, near -2^63, above 2^63, near 2^64-1,\n"
    "                   long fractions), counts, indices, types and statuses kept; distinct:\n"
    "                   every list repeated, each copy given its own texts, numbers, dates,\n"
    "                   keys of maps keyed by data and enciphered fields, at every depth of\n"
    "                   the copy, in the same form (the first copy as made) (copies)\n"
    "  --inflate-factor K    that many times, or extra keys (2)\n"
    "  --inflate-bytes B     instead, the factor that brings each reply near B bytes\n"
    "  --inflate-depth D     the lists repeated: those inside D lists (0, the outermost)\n"
    "  --inflate-later  inflate only from the first SIGUSR1 on\n"
    "Prints \"hostsim listening on URL\" once it listens; stops on SIGTERM or SIGINT.\n";

// Reads a whole decimal number up to 2^30 into `out`, which keeps its old value when this returns
// false. Zero is accepted; a caller that needs at least 1 checks that itself.
bool readCount(const std::string& value, std::size_t& out) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(value.c_str(), &end, 10);
    // strtoul takes a minus sign and wraps the number, hence the test of the first character.
    // Trailing text such as "12k" leaves `end` short of the terminator, and a number too large for
    // the type comes back as ULONG_MAX, which the upper limit refuses.
    if (value.empty() || value[0] == '-' || *end != '\0' || n > (1ul << 30)) return false;
    out = n;
    return true;
}

// Returns the exit status for a wrong command line, so that main() can report and leave in one
// statement.
int refuse(const std::string& why) {
    std::fprintf(stderr, "hostsim: %s\n%s", why.c_str(), kUsage);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    int port = -1;
    bool sample = false;
    std::string requestLog;
    std::optional<hostsim::Inflation> inflation;
    // Collects the inflation options in whatever order they come. With --inflate alone these
    // defaults hold: the outermost lists, repeated exactly, twice.
    hostsim::Inflation how{{}, hostsim::InflateMode::Copies, 2, 0};
    bool later = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--list-routes") {
            // This host is never started; it is filled only to ask it for its keys. Options after
            // --list-routes are not looked at, and --port is not needed.
            hostsim::FakeHost host;
            hostsim::installSampleData(host);
            for (const auto& key : host.routeKeys()) std::printf("%s\n", key.c_str());
            return 0;
        } else if (a == "--port") {
            if (i + 1 >= argc) return refuse("--port needs a value");
            char* end = nullptr;
            const std::string value = argv[++i];
            long p = std::strtol(value.c_str(), &end, 10);
            // A number too large for long is clamped by strtol and so fails the range test. Port 0
            // passes and asks for a free port.
            if (value.empty() || *end != '\0' || p < 0 || p > 65535)
                return refuse("--port wants a number from 0 to 65535, not \"" + value + "\"");
            port = static_cast<int>(p);
        } else if (a == "--now") {
            if (i + 1 >= argc) return refuse("--now needs a value");
            const std::string value = argv[++i];
            const auto instant = foundation::parseInstant(value);
            if (!instant) return refuse("--now " + foundation::instantRefusal(value));
            // The clock is moved while the options are being read, so it already shows the new
            // time when the sample data is installed and the server starts further down.
            foundation::startClockAt(*instant, false);
        } else if (a == "--sample-data") {
            sample = true;
        } else if (a == "--log-requests" || a == "--inflate" || a == "--inflate-mode" ||
                   a == "--inflate-factor" || a == "--inflate-depth" || a == "--inflate-bytes") {
            if (i + 1 >= argc) return refuse(a + " needs a value");
            const std::string value = argv[++i];
            if (a == "--log-requests") {
                requestLog = value;
            } else if (a == "--inflate") {
                // Keys are compared with their leading "/", so a missing one is added: "a/b"
                // becomes "/a/b", while "*" stays as it is. Each further --inflate adds to the
                // list.
                how.endpoints.push_back(value == hostsim::Inflation::kEveryEndpoint || (!value.empty() && value.front() == '/')
                                            ? value
                                            : "/" + value);
            } else if (a == "--inflate-mode") {
                auto mode = hostsim::inflateModeNamed(value);
                if (!mode) return refuse("--inflate-mode wants copies, numbers, texts, keys, maps, extremes or distinct, not \"" + value +
                                  "\"");
                how.mode = *mode;
            } else if (a == "--inflate-factor") {
                if (!readCount(value, how.factor) || how.factor < 1 || how.factor > hostsim::Inflation::kMostFactor)
                    return refuse("--inflate-factor wants a number from 1 to 65536, not \"" + value + "\"");
            } else if (a == "--inflate-bytes") {
                // The limit is 64 * 2^20 = 67108864 bytes. 0 is accepted and leaves the factor in
                // force.
                if (!readCount(value, how.targetBytes) || how.targetBytes > (std::size_t{64} << 20))
                    return refuse("--inflate-bytes wants a number of bytes up to 64 MiB, not \"" + value + "\"");
            } else if (!readCount(value, how.listDepth)) {
                // Only --inflate-depth is left by now. Another option with a value needs its name
                // in the outer condition and its own branch before this one, or its value would be
                // read as the depth.
                return refuse("--inflate-depth wants a number, not \"" + value + "\"");
            }
        } else if (a == "--inflate-later") {
            later = true;
        } else {
            return refuse("unknown option " + a);
        }
    }
    if (port < 0) return refuse("--port is needed");
    // `inflation` is filled only when a route was named; the host is given it now or at SIGUSR1,
    // and without it the signal changes nothing.
    if (!how.endpoints.empty()) {
        inflation = how;
    } else if (later) {
        return refuse("--inflate-later needs --inflate");
    }

    // Block the stop signals before any server thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Unblocked, SIGUSR1 would end the process by default. It is blocked even without
    // --inflate-later and is taken by the sigwait loop below.
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that closes its connection early would otherwise end the process when a reply is
    // written; ignored, the signal turns into a failed write.
    signal(SIGPIPE, SIG_IGN);

    hostsim::FakeHost host;
    if (sample) hostsim::installSampleData(host);
    try {
        // Called before start(), so that a log that cannot be used ends the program before it
        // listens. The name is empty when --log-requests was not given.
        host.logRequestsTo(requestLog);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (inflation && !later) host.setInflation(inflation);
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
            // A failure here is only reported: the plain host is already listening and goes on
            // serving without the payment pages.
            host.startTls(0);
            std::printf("hostsim payment pages on %s\n", host.tlsBaseUrl().c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "hostsim: no payment pages: %s\n", e.what());
        }
    }
    // stdout is fully buffered when it is a pipe or a file, so without this a program waiting for
    // the address would not see it while the host runs.
    std::fflush(stdout);

    int sig = 0;
    // Each SIGUSR1 sets the inflation, again if it was set before, and the wait goes on. SIGTERM,
    // SIGINT or a failed sigwait ends the loop and leads to the orderly stop.
    while (sigwait(&stopSignals, &sig) == 0 && sig == SIGUSR1)
        if (inflation) host.setInflation(inflation);
    host.stop();
    std::printf("hostsim stopped\n");
    return 0;
}
