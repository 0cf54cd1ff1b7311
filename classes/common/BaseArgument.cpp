/*
 * Copies the base fields into named members once, at construction, so a later login or change of
 * language does not reach an existing record.
 */
#include "classes/common/BaseArgument.h"

#include "classes/common/BaseEngine.h"

BaseArgument::BaseArgument() {
    const Params p = addBaseParams();
    // The map's at() throws for a missing name, so a field dropped from the base set stops
    // construction instead of leaving a member empty.
    const auto at = [&](const char* k) { return p.at(k); };
    userId = at("userId");
    usersIdFk = at("usersIdFk");
    loginId = at("loginId");
    deviceSN = at("deviceSN");
    vendorId = at("vendorId");
    terminalType = at("terminalType");
    subTerminalType = at("subTerminalType");
    remoteIP = at("remoteIP");
    versionNo = at("versionNo");
    lang = at("lang");
    channelId = at("channelId");
    moneyClassId = at("moneyClassId");
}

BaseArgument::Params BaseArgument::addBaseParams() {
    Params p = BaseEngine::addBaseParams();
    p.erase("deviceSNPlus");
    return p;
}
