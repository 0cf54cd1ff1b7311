/*
 * Puts a code or a picture before the camera, then plays camera frames while a scanner is on
 * screen, up to a fixed number. Bad arguments return early, before any time is advanced. The
 * sample address book is filled by a separate call.
 */
#include "app/ScanCommand.h"

#include "platform/device/AddressBook.h"
#include "platform/device/Camera.h"
#include "platform/device/ScanViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/Driver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace scancommand {
namespace {
// Follows the chain of controllers presented over the root, so a scanner covered by another screen
// still counts; without a window or root the answer is false.
bool scannerShown(ui::testing::Driver& driver) {
    auto window = driver.window();
    auto root = window ? window->rootViewController() : nullptr;
    for (auto vc = root ? root->presentedViewController() : nullptr; vc; vc = vc->presentedViewController())
        if (std::dynamic_pointer_cast<device::ScanViewController>(vc)) return true;
    return false;
}
} // namespace

ui::testing::CommandRunner::Result run(ui::testing::Driver& driver, const std::vector<std::string>& args) {
    ui::testing::CommandRunner::Result r;
    if (args.size() < 2) {
        r.ok = false;
        r.message = "usage: scan TEXT [TEXT ...] | scan --picture FILE";
        return r;
    }
    if (args[1] == "--picture") {
        // The count is tested first, so args[2] is read only when it exists.
        if (args.size() != 3 || !device::Camera::holdPicture(args[2])) {
            r.ok = false;
            r.message = args.size() != 3 ? "usage: scan --picture FILE" : args[2] + " is no picture";
            return r;
        }
    } else {
        std::string text = args[1];
        for (std::size_t i = 2; i < args.size(); ++i) text += "\n" + args[i];
        device::Camera::holdCode(text);
    }
    for (int i = 0; i < 8 && scannerShown(driver); ++i) {
        driver.advance(device::Camera::kFrameInterval);
        // Background work is waited for first, so that what it hands to the main loop can run
        // before the scanner is looked for again.
        foundation::RunLoop::main().runUntil([] { return foundation::Dispatch::globalPending() == 0; }, 5.0);
        driver.runUntilIdle();
    }
    driver.settle();
    return r;
}

void installSampleAddressBook() {
    device::AddressBook::setPeople({
        {"小红", "", "王", {"138 0013 9000", "(010) 6666-1234"}},
        {"Ming", "", "Li", {"139-0013-8000"}},
        {"Anna", "", "Berg", {}},
    });
}

} // namespace scancommand
