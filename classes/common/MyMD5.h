#pragma once
// MD5 digests of a text's UTF-8 bytes (up to a first zero byte, as the platform's C-string
// digest reads them).
#include <string>

class MyMD5 {
public:
    static std::string md5(const std::string& text);                  // 32 upper-case digits
    static std::string getMd5_32Bit_String(const std::string& text);  // 32 lower-case digits
    static std::string getMd5_16Bit_String(const std::string& text);  // digits 8 to 23 of those
};
