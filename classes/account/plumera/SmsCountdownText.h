#pragma once
// The disabled SMS button's title while its countdown runs: "59 s" in English, "59 秒" otherwise.
#include <string>

#include "classes/common/InternationalUtil.h"

inline std::string smsCountdownText(int seconds) {
    if (InternationalUtil::userLanguage() == "en") return std::to_string(seconds) + " s";
    return std::to_string(seconds) + " " + localized("trip_custCenter_password_01042", "秒");
}
