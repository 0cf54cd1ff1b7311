#pragma once
// The base fields as a record, for the photo-upload submissions: the full set without
// "deviceSNPlus", filled when created.
#include <map>
#include <string>

class BaseArgument {
public:
    using Params = std::map<std::string, std::string>;

    BaseArgument();
    // A new set of the twelve fields.
    static Params addBaseParams();

    std::string userId, usersIdFk, loginId, deviceSN, vendorId, terminalType, subTerminalType,
        remoteIP, versionNo, lang, channelId, moneyClassId;
};
