#pragma once
// AES of texts under the deployment's AES key word.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AESEncryption {
public:
    // The text's UTF-8 bytes enciphered; nothing on failure.
    static std::optional<std::vector<std::uint8_t>> encryptAESData(const std::string& text);
    // Nothing on failure or when the deciphered bytes are no UTF-8.
    static std::optional<std::string> decryptAESData(const std::vector<std::uint8_t>& data);
};
