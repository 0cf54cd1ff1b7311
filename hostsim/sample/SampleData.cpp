#include "hostsim/sample/SampleData.h"

#include "hostsim/FakeHost.h"

namespace hostsim {

void installSampleData(FakeHost& host) {
    host.route("GET", "/hostsim/ping", Reply::text(200, "pong"));
}

} // namespace hostsim
