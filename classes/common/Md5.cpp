/*
 * Gathers text operations whose work is done by other classes. The digest and URL calls pass
 * straight through, while doCipher() folds the cipher's status and bytes into one string, with
 * statusName() giving the text for a failure.
 */
#include "classes/common/Md5.h"

#include "classes/common/Base64.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/MyMD5.h"
#include "classes/common/TripleDES.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"

namespace {
// There is no default label, so a compiler can warn when a new status is left without a name.
std::string statusName(CipherStatus s) {
    switch (s) {
    case CipherStatus::ParamError: return "PARAM ERROR";
    case CipherStatus::BufferTooSmall: return "BUFFER TOO SMALL";
    case CipherStatus::MemoryFailure: return "MEMORY FAILURE";
    case CipherStatus::AlignmentError: return "ALIGNMENT";
    case CipherStatus::DecodeError: return "DECODE ERROR";
    case CipherStatus::Unimplemented: return "UNIMPLEMENTED";
    case CipherStatus::Success: break;
    }
    return {};
}
} // namespace

std::string Md5::doCipher(const std::string& text, int doType,
                          const std::optional<std::string>& key) {
    // Any type other than 0 deciphers, not just 1.
    auto r = DESEncrytion::fieldCipher(doType == 0, text, key);
    if (r.status != CipherStatus::Success) return statusName(r.status);
    // Enciphered output returns here, before the UTF-8 test, which applies to deciphered bytes
    // only.
    if (doType == 0) return std::move(r.bytes);
    // The platform reads bytes that are no UTF-8 as no text at all.
    return isValidUtf8(r.bytes) ? std::move(r.bytes) : std::string();
}

std::string Md5::md5(const std::string& text) { return MyMD5::md5(text); }

std::string Md5::urlEncodeValue(const std::string& text) { return Url::urlEncodeValue(text); }

std::optional<std::string> Md5::urlDecodeString(const std::string& text) {
    return Url::urlDecodeString(text);
}
