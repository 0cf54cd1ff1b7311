// The HTTPS listeners against a verifying client, and the hostsim program as the demo runs it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"

using hostsim::FakeHost;
using hostsim::Reply;

TEST(FakeHostTls, TestAuthorityVerifiesAndSelfSignedFails) {
    FakeHost host;
    host.route("GET", "/pay/ok", Reply::text(200, "secure"));
    host.startTls();
    ASSERT_GT(host.tlsPort(), 0);
    EXPECT_EQ(host.tlsBaseUrl(), "https://127.0.0.1:" + std::to_string(host.tlsPort()) + "/");
    // Verification also checks the name connected to, so the certificate has to cover both the
    // address and localhost.
    for (const char* name : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(name);
        httplib::SSLClient c(name, host.tlsPort());
        c.set_ca_cert_path(hostsim::testCaPath().c_str());
        c.enable_server_certificate_verification(true);
        auto res = c.Get("/pay/ok");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->body, "secure");
    }
    host.stop();

    // The listener is started anew with a certificate the test authority did not sign, so its port
    // is read again for the new client.
    host.startSelfSignedTls();
    httplib::SSLClient c("127.0.0.1", host.tlsPort());
    c.set_ca_cert_path(hostsim::testCaPath().c_str());
    c.enable_server_certificate_verification(true);
    auto res = c.Get("/pay/ok");
    EXPECT_FALSE(res);
    // The exact error matters: a refused connection would also give no reply, but would prove
    // nothing about the certificate.
    EXPECT_EQ(res.error(), httplib::Error::SSLServerVerification);
    // The two are the successful requests of the loop above, one for each name; the record
    // outlasts stop().
    EXPECT_EQ(host.requests().size(), 2u);  // the refused handshake never became a request
}

TEST(FakeHostTls, PlainAndTlsListenersShareRoutes) {
    FakeHost host;
    host.route("GET", "/both", Reply::text(200, "same"));
    host.start();
    host.startTls();
    EXPECT_NE(host.port(), host.tlsPort());
    httplib::Client plain("127.0.0.1", host.port());
    httplib::SSLClient tls("127.0.0.1", host.tlsPort());
    tls.set_ca_cert_path(hostsim::testCaPath().c_str());
    tls.enable_server_certificate_verification(true);
    auto a = plain.Get("/both");
    auto b = tls.Get("/both");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->body, "same");
    EXPECT_EQ(b->body, "same");
}

namespace {
// Never leaves a server running behind a failed assertion.
struct ChildGuard {
    // Anything not above zero means there is no child to end. The test matters because kill with
    // -1 would signal every process it may reach.
    pid_t pid = -1;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};
} // namespace

TEST(HostsimProgram, ServesSampleDataAndStopsOnSigterm) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    ChildGuard child;
    // The guard gets the pid in the same statement, so any later failed assertion still ends the
    // child.
    pid_t pid = child.pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Covers the test process itself being killed, when no destructor runs. The setting
        // survives the exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // Port 0 lets the system pick a free port, which the parent reads from the program's first
        // line.
        execl(HOSTSIM_PROGRAM, HOSTSIM_PROGRAM, "--port", "0", "--sample-data", static_cast<char*>(nullptr));
        // Reached only if the exec fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early gives end of file below, not an
    // endless wait.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, lines), nullptr);
    std::cmatch m;
    ASSERT_TRUE(std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:(\\d+)/"))) << line;
    int port = std::stoi(m[1]);

    httplib::Client c("127.0.0.1", port);
    auto res = c.Get("/hostsim/ping");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "pong");
    auto missing = c.Get("/hostsim/nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The child has been reaped and its pid may be reused, so the guard must no longer signal it.
    child.pid = -1;
    // True only for a normal exit; a process ended by the signal itself would fail here.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(lines);
}
