/*
 * Sets up the state a scanning test starts from and drives the scanner by taps and a simulated
 * clock. Camera, pasteboard, address book, CA file and user are reached through static calls, so
 * the constructor puts them in a known state for each test. A scan places the code, opens the
 * scanner, then steps the camera until the scanner is gone.
 */
#include "tests/classes/shell/qr/QrHost.h"

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/shell/home/RootViewController.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/WebQrLogin.h"
#include "platform/device/AddressBook.h"
#include "platform/device/Camera.h"
#include "platform/device/Pasteboard.h"
#include "platform/device/ScanViewController.h"
#include "platform/net/Settings.h"

namespace qrtest {

namespace {
hometest::Options homeOptions(const QrOptions& o) {
    hometest::Options h;
    h.language = o.language;
    // The flag is copied into the callback, which therefore does not depend on o still existing
    // when it runs.
    h.beforeLoad = [trusted = o.trustedCertificate](hostsim::FakeHost& host) {
        if (trusted) host.startTls();
        else host.startSelfSignedTls();
    };
    return h;
}
} // namespace

QrHost::QrHost(QrOptions options) : hometest::HomeHost(homeOptions(options)) {
    net::Settings::setExtraCaFile(hostsim::testCaPath());
    device::Camera::reset();
    device::Pasteboard::reset();
    device::AddressBook::reset();
    auto user = User::sharedInstance();
    user->setIsLoggedIn(options.signedIn);
    if (options.signedIn) {
        // The characters +, & and = have meanings in a query string, so an id sent without
        // escaping would arrive changed.
        user->setCustId("C+1&x=2");
        user->setUserId("U200");
    }
}

QrHost::~QrHost() {
    device::Camera::reset();
    device::AddressBook::reset();
    net::Settings::setExtraCaFile("");
}

std::size_t QrHost::loginPosts() const {
    std::size_t n = 0;
    for (const auto& r : host.requestsTo(hostsim::kWebQrLoginPath)) n += r.method == "POST";
    return n;
}

std::string QrHost::secureAddress(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(host.tlsPort()) + "/" + path;
}

std::shared_ptr<device::ScanViewController> QrHost::scanner() const {
    return std::dynamic_pointer_cast<device::ScanViewController>(root->presentedViewController());
}

// True means that both taps worked, not that a scanner is showing: signed out, the same row leads
// to the login screen.
bool QrHost::openScanner() {
    if (!driver.tap(driver.findById("homeUserButton"))) return false;
    if (!driver.tap(localized("trip_home_controller_02007", "扫一扫"))) return false;
    driver.settle();
    return true;
}

bool QrHost::takeFrame() {
    auto s = scanner();
    if (!s) return false;
    const int before = s->framesDecoded();
    driver.advance(device::Camera::kFrameInterval);
    // A decoded code can dismiss the scanner, so its absence also ends the wait; s keeps the
    // object alive for reading the count.
    return driver.waitUntil([&] { return !scanner() || s->framesDecoded() > before; });
}

bool QrHost::runCameraUntilClosed(int frames) {
    for (int i = 0; i < frames && scanner(); ++i) takeFrame();
    driver.settle();
    driver.runUntilIdle();
    return !scanner();
}

bool QrHost::scan(const std::string& text) {
    device::Camera::holdCode(text);
    return openScanner() && runCameraUntilClosed();
}

} // namespace qrtest
