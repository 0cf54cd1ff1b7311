/*
 * Pings a fake host while it is up, then the same port once its scope has closed, expecting true
 * and then false.
 */
#include <gtest/gtest.h>

#include "app/HostCheck.h"
#include "hostsim/FakeHost.h"

namespace {

TEST(HostCheckTest, AnswersWhetherTheFakeHostIsUp) {
    int port = 0;
    {
        hostsim::FakeHost host;
        host.route("GET", "/hostsim/ping", hostsim::Reply::text(200, "pong"));
        host.start();
        port = host.port();
        EXPECT_TRUE(HostCheck::ping("127.0.0.1:" + std::to_string(port)));
    }
    EXPECT_FALSE(HostCheck::ping("127.0.0.1:" + std::to_string(port), 1.0));
}

} // namespace
