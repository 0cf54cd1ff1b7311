#pragma once
// What the program holds before the device's camera: `scan TEXT [TEXT ...]` a QR code of the
// texts joined by line feeds (a contact card's lines as separate arguments), `scan --picture
// FILE` a picture. With the scanner open the camera then runs until it has read a code or a
// few seconds have passed. The device's address book starts with a few sample people.
#include <string>
#include <vector>

#include "platform/testing/CommandRunner.h"

namespace ui::testing {
class Driver;
}

namespace scancommand {
inline constexpr const char* kHelpLine =
    "  scan TEXT... | scan --picture FILE hold a QR code of the lines (or a picture) before the camera\n";
ui::testing::CommandRunner::Result run(ui::testing::Driver& driver, const std::vector<std::string>& args);
void installSampleAddressBook();
} // namespace scancommand
