#pragma once
// A started client with a signed-in traveller, a fake host that also serves TLS (trusted
// through the test authority) and a camera: scan() holds a code before the camera, opens the
// scanner from the drawer as a person does and lets the camera run until the scanner goes.
#include <memory>
#include <string>

#include "tests/classes/shell/home/HomeHost.h"

namespace device {
class ScanViewController;
}

namespace qrtest {

struct QrOptions {
    bool signedIn = true;
    std::string language = "zh-Hans";
    bool trustedCertificate = true;
};

class QrHost : public hometest::HomeHost {
public:
    explicit QrHost(QrOptions options = {});
    ~QrHost();

    // The scanner on screen (null when none).
    std::shared_ptr<device::ScanViewController> scanner() const;
    // Taps the drawer's "扫一扫" row.
    bool openScanner();
    // Lets the camera take frames until the scanner is gone (false when it stays).
    bool runCameraUntilClosed(int frames = 6);
    // Takes one frame and waits for its decoding.
    bool takeFrame();
    bool scan(const std::string& text);
    // The posts the web site's QR-login service received.
    std::size_t loginPosts() const;
    // "https://127.0.0.1:PORT/" + path: the web site's https host in these tests.
    std::string secureAddress(const std::string& path) const;
};

} // namespace qrtest
