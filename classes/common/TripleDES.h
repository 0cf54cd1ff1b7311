#pragma once
// Three-key triple DES in CBC mode with PKCS#7 padding: the one cipher under the field cipher,
// the older text cipher and the whole-message cipher. Statuses keep the platform library's
// numbers, because the older text cipher returns their names to its callers.
#include <array>
#include <string>
#include <string_view>

enum class CipherStatus : int {
    Success = 0,
    ParamError = -4300,
    BufferTooSmall = -4301,
    MemoryFailure = -4302,
    AlignmentError = -4303,
    DecodeError = -4304,
    Unimplemented = -4305,
};

struct CipherResult {
    CipherStatus status = CipherStatus::ParamError;
    std::string bytes; // empty unless status is Success
};

class TripleDES {
public:
    // `key` is cut or zero-filled to 24 bytes, `iv` to 8.
    static CipherResult crypt(bool encrypt, std::string_view input, std::string_view key,
                              std::string_view iv);
    // The field and older ciphers' key rule: the text followed by "0" characters, first 24.
    static std::string paddedKey(std::string_view keyText);
    // The same without a heap copy, for a key made at every field.
    static std::array<char, 24> paddedKeyBytes(std::string_view keyText);
};
