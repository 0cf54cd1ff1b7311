#pragma once
// The device identity of the device extension "Info": an identifier that survives
// reinstallation while the keychain keeps it (sent as "deviceSN" and "vendorId"), and its
// hashed form ("deviceSNPlus"). Both are cached for the process under one reentrant lock.
#include <optional>
#include <string>

class DeviceInfo {
public:
    static std::string getCurrentDeviceUUID();
    static std::string getSecuretCurrentDeviceUUID();
    // The identifier under the user-defaults key "uuid", created there when absent.
    static std::string getUUID();
    static std::string getSecuretUUID();

    static std::optional<std::string> getKeyChainUDIDAccessGroup();
    static std::optional<std::string> getUUIDFromKeyChain();
    static bool setUUIDToKeyChain(const std::string& uuid);
    static bool updateUUIDInKeyChain(const std::string& uuid);
    static bool removeUUIDFromKeyChain();

    // Drops the cached values, as a restarted process has none.
    static void reset();
};
