#pragma once
// The demo's announcements, an up-to-date client (no update offered), the feedback form and
// two travel tips.
namespace hostsim {
class FakeHost;
void installShellSamples(FakeHost& host);
} // namespace hostsim
