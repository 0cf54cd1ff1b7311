#pragma once
// The web site's QR-login service ("Tovane/Mobile/ScanQrCode"), a plain target outside the
// service roots: a GET or a POST without a body answers "true" (the code is known); a POST
// with "cid" and "uid" in its form body answers "true" (signed in), any other body "false".
namespace hostsim {
class FakeHost;
inline constexpr const char* kWebQrLoginPath = "Tovane/Mobile/ScanQrCode";
void installWebQrLogin(FakeHost& host);
} // namespace hostsim
