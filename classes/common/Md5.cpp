#include "classes/common/Md5.h"

#include "classes/common/Base64.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/MyMD5.h"
#include "classes/common/TripleDES.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"

namespace {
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
    const bool enciphering = doType == 0;
    std::string input;
    if (enciphering) {
        input = text;
    } else {
        const auto raw = Base64::decodeString(text);
        input.assign(raw.begin(), raw.end());
    }
    const std::string k = key ? TripleDES::paddedKey(*key)
                              : DeploymentConfig::text(DeploymentConfig::kFieldKey);
    auto r = TripleDES::crypt(enciphering, input, k,
                              DeploymentConfig::text(DeploymentConfig::kInitVector));
    if (r.status != CipherStatus::Success) return statusName(r.status);
    if (enciphering) return Base64::encode(r.bytes);
    // The platform reads bytes that are no UTF-8 as no text at all.
    return isValidUtf8(r.bytes) ? std::move(r.bytes) : std::string();
}

std::string Md5::md5(const std::string& text) { return MyMD5::md5(text); }

std::string Md5::urlEncodeValue(const std::string& text) { return Url::urlEncodeValue(text); }

std::optional<std::string> Md5::urlDecodeString(const std::string& text) {
    return Url::urlDecodeString(text);
}
