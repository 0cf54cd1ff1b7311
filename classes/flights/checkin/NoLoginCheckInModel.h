#pragma once
// The fields of a check-in without login, each enciphered under the request text of a fresh
// key pair. An empty value still enciphers to one padded block, so all four always travel.
#include <map>
#include <string>

#include "classes/flights/checkin/CheckPersonData.h"

class NoLoginCheckInModel {
public:
    static std::map<std::string, std::string> noLoginCheckInWithDic(const CheckPersonData& data, const std::string& key);
};
