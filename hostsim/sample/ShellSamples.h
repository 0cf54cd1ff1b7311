#pragma once
// The demo's announcements, an up-to-date client (no update offered) and the feedback form.
namespace hostsim {
class FakeHost;
void installShellSamples(FakeHost& host);
} // namespace hostsim
