#pragma once
// Process-wide settings of URL loading. Safe to read and write from any thread.
#include <optional>
#include <string>

namespace net {

class Settings {
public:
    // A PEM file of further certificate authorities trusted beside the system's store (the
    // test hosts' authority, a deployment's private authority). Empty: the system store alone.
    static void setExtraCaFile(std::string path);
    static std::string extraCaFile();

    // The network interface whose IPv4 address the device reports (default "en0").
    static void setInterfaceName(std::string name);
    static std::string interfaceName();

    // Replaces every request's time-out while set (tests shorten the 30 seconds the system asks).
    static void setTimeoutOverride(std::optional<double> seconds);
    static std::optional<double> timeoutOverride();

    // Back to the defaults (between tests).
    static void reset();
};

} // namespace net
