#pragma once
// The demo's health tips, the special-passenger declaration page and the proof-material
// module, under the sample key pair.
namespace hostsim {
class FakeHost;
inline constexpr const char* kDeclarationPagePath = "mApp/notice/zh_cn/tslvyssm.html";
void installHealthSamples(FakeHost& host);
} // namespace hostsim
