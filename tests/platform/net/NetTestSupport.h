#pragma once
// Shared by the URL loading tests (the same file also resets the net settings and the shared
// queue before each test).
#include "tests/platform/net/Gate.h"
#include "tests/platform/net/Recorder.h"

namespace nettest {

// A loopback port that refuses connections (bound once, then closed).
int closedPort();

} // namespace nettest
