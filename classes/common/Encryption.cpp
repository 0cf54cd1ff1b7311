/*
 * Runs both directions of the cipher through one helper, which differs only in the flag given to
 * OpenSSL. The result is the whole output, or nothing when any OpenSSL step fails, so partial
 * output never reaches the caller.
 */
#include "classes/common/Encryption.h"

#include <memory>

#include <openssl/evp.h>

namespace {
std::optional<Encryption::Bytes> aes(bool encrypt, const Encryption::Bytes& data,
                                     const std::string& keyText) {
    unsigned char key[16] = {};
    for (std::size_t i = 0; i < keyText.size() && i < sizeof key; ++i)
        key[i] = static_cast<unsigned char>(keyText[i]);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr,
                                  encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting: 16 bytes of input become 32, and 20 also become
    // 32.
    Encryption::Bytes out(data.size() + 16);
    int moved = 0;
    int last = 0;
    // The final step writes the last block after the bytes already moved. When decrypting, it
    // fails on an incomplete block or wrong padding.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &moved, data.data(),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + moved, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(moved + last));
    return out;
}
} // namespace

std::optional<Encryption::Bytes> Encryption::AES256EncryptWithKey(const Bytes& data,
                                                                  const std::string& key) {
    return aes(true, data, key);
}

std::optional<Encryption::Bytes> Encryption::AES256DecryptWithKey(const Bytes& data,
                                                                  const std::string& key) {
    return aes(false, data, key);
}
