/*
 * Masks by character rather than by byte, so a multi-byte character becomes a single star and is
 * never cut in half.
 */
#include "classes/common/EncryptString.h"

#include <vector>

#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"

namespace {

std::string masked(const std::vector<std::string>& chars, size_t from, size_t count) {
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) out += i >= from && i < from + count ? "*" : chars[i];
    return out;
}

} // namespace

std::string EncryptString::encryptCardNo(int type, const std::string& cardNo) {
    if (StringUtil::isEmpty(cardNo)) return "";
    const std::vector<std::string> chars = utf8Characters(cardNo);
    const size_t n = chars.size();
    if (type == kIdentityCard && n > 14) return masked(chars, 6, 8);
    // An 11-character number keeps its first 3 and last 4; one of 7 or fewer is returned unmasked.
    if (type == kMobile && n > 7) return masked(chars, 3, 4);
    // More than 5 characters keeps n - 4 from wrapping.
    if (type != kIdentityCard && type != kMobile && n > 5) return masked(chars, 2, n - 4);
    return cardNo;
}

std::string EncryptString::padRight(int n) { return n > 0 ? std::string(static_cast<size_t>(n), '*') : ""; }
