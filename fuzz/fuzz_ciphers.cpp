// links: lanyu_core
// Any text or bytes through the sealed-field ciphers as a reply or a stored file gives them: the
// first byte picks the cipher, the next ones may be its key. Deciphering refuses or gives text;
// text that enciphers deciphers back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classes/common/AESEncryption.h"
#include "classes/common/DES3Util.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/EncryptString.h"
#include "classes/common/Encryption.h"
#include "classes/common/TripleDES.h"
#include "classes/common/Utf8.h"
#include "fuzz/FuzzClient.h"

namespace {
void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The first `n` bytes of `rest` (fewer when it is shorter), taken off it.
std::string take(std::string_view& rest, std::size_t n) {
    n = std::min(n, rest.size());
    std::string head(rest.substr(0, n));
    rest.remove_prefix(n);
    return head;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzdevice::client();
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 7) {
    case 0: { // a sealed reply field under the field key, and under a key the reply names
        const std::string text(rest);
        (void)DESEncrytion::decryptWithText(text);
        (void)DESEncrytion::fieldCipher(false, text, std::nullopt);
        std::string_view tail = rest;
        const std::string key = take(tail, 24);
        (void)DESEncrytion::decryptWithText(std::string(tail), key);
        break;
    }
    case 1: { // the whole-message cipher, with a key-pair text as vector
        const std::string iv = take(rest, 12);
        (void)DES3Util::decrypt(std::string(rest), iv);
        (void)DES3Util::initVector(iv);
        break;
    }
    case 2: { // the AES word cipher of stored values
        const std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
        (void)AESEncryption::decryptAESData(bytes);
        break;
    }
    case 3: { // the data extension's AES under a key from the input
        const std::string key = take(rest, 20);
        (void)Encryption::AES256DecryptWithKey(std::vector<std::uint8_t>(rest.begin(), rest.end()), key);
        break;
    }
    case 4: { // raw triple DES with any key and vector
        const std::string key = take(rest, 24);
        const std::string iv = take(rest, 8);
        (void)TripleDES::crypt(false, rest, key, iv);
        (void)TripleDES::paddedKey(key);
        break;
    }
    case 5: // masking of card and telephone numbers
        for (int type : {EncryptString::kIdentityCard, EncryptString::kMobile, 0})
            (void)EncryptString::encryptCardNo(type, std::string(rest));
        break;
    case 6: { // round trips of text (the ciphers carry UTF-8 text and refuse other bytes)
        const std::string text(rest);
        if (!isValidUtf8(text)) break;
        if (auto sealed = DESEncrytion::encryptWithText(text))
            if (auto opened = DESEncrytion::decryptWithText(*sealed)) check(*opened == text);
        const std::string sealed = DES3Util::encrypt(text);
        if (!sealed.empty()) check(DES3Util::decrypt(sealed) == text);
        if (auto bytes = AESEncryption::encryptAESData(text))
            if (auto opened = AESEncryption::decryptAESData(*bytes)) check(*opened == text);
        break;
    }
    }
    return 0;
}
