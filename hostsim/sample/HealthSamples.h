#pragma once
// The demo's health tips, the special-passenger declaration page and the proof-material
// module, under the sample key pair.
#include <string>

namespace hostsim {
class FakeHost;
// The declaration page of each language the client asks in (its request code, in lower case).
inline constexpr const char* kDeclarationPageLanguages[] = {"zh_cn", "zh_hk", "en_us", "ja_jp"};
inline std::string declarationPagePath(const std::string& language) {
    return "mApp/notice/" + language + "/tslvyssm.html";
}
void installDeclarationPages(FakeHost& host);
void installHealthSamples(FakeHost& host);
} // namespace hostsim
