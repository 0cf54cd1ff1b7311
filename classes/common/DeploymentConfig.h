#pragma once
// The deployment's values, shared with the airline's hosts and never compiled in: host names
// and ports of the service roots, the built-in cipher keys, the initialisation vector, the
// device-hash prefix and the AES key word. Read from the bundle's "config/deployment.json";
// the program's --host option (and the test support) override single values. Dropping the
// process state of this type drops every override and the loaded file.
#include <string>

#include <nlohmann/json.hpp>

class DeploymentConfig {
public:
    // A top-level value (an override when one is set), null when absent.
    static nlohmann::json value(const std::string& key);
    // A text value; numbers in their plain form; "" when absent.
    static std::string text(const std::string& key);

    static void set(const std::string& key, nlohmann::json value);

    // The cipher texts, read once per thread and again only after a change of the values: the field
    // cipher asks for them on every field.
    struct CipherTexts {
        std::string fieldKey, messageKey, initVector;
    };
    static const CipherTexts& cipherTexts();
    // Why a value cannot serve as the cipher key `key` (each is a text of a set length, shared
    // with the hosts: another would only fail at the first enciphered request); "" when it
    // can, or when `key` is no cipher key.
    static std::string cipherValueProblem(const std::string& key, const nlohmann::json& value);

    // The keys this core reads.
    static constexpr const char* kFieldKey = "fieldKey";            // 24 characters
    static constexpr const char* kMessageKey = "messageKey";        // 24 characters
    static constexpr const char* kInitVector = "initVector";        // 8 digits
    static constexpr const char* kAesKeyWord = "aesKeyWord";        // 8 lower-case letters
    static constexpr const char* kDeviceHashPrefix = "deviceHashPrefix"; // 9 characters
    static constexpr const char* kMobileHost = "mobileHost";
    static constexpr const char* kHotelHost = "hotelHost";
    static constexpr const char* kPorts = "ports";               // {"tovane3g": 8081, ...}
    static constexpr const char* kAllRootsHost = "allRootsHost"; // "host:port" for every root
};
