#pragma once
// Masks card, document and telephone numbers for display.
#include <string>

class EncryptString {
public:
    static constexpr int kIdentityCard = 1;
    static constexpr int kMobile = -10;

    // Identity cards hide 8 characters from position 6, mobiles 4 from position 3, anything
    // else all but the first and last 2; short texts stay as they are; "" for an empty text.
    static std::string encryptCardNo(int type, const std::string& cardNo);
    static std::string padRight(int n); // n "*" characters
};
