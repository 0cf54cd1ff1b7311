#pragma once
// The whole-message cipher of the e-business requests: triple DES under the deployment's
// message key, with a request key-pair text (or the deployment's vector) as initialisation
// vector. Failures are not reported: the caller sees a reply that does not parse.
#include <string>

class DES3Util {
public:
    static std::string encrypt(const std::string& text, const std::string& ivText);
    static std::string decrypt(const std::string& base64, const std::string& ivText);
    static std::string encrypt(const std::string& text);
    static std::string decrypt(const std::string& base64);

    // The vector actually used for a given text: longer than 8 characters drops the characters
    // at positions 3 and 6; empty gives the deployment's vector; then its first 8 bytes.
    static std::string initVector(const std::string& ivText);
};
