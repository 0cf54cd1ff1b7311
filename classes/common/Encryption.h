#pragma once
// AES of the data extension "Encryption": AES-128 in ECB mode with PKCS#7 padding; the key
// text's UTF-8 bytes zero-filled to 16 (longer keys are cut).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Encryption {
public:
    using Bytes = std::vector<std::uint8_t>;
    static std::optional<Bytes> AES256EncryptWithKey(const Bytes& data, const std::string& key);
    static std::optional<Bytes> AES256DecryptWithKey(const Bytes& data, const std::string& key);
};
