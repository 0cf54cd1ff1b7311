#include "classes/common/BaseEngine.h"

#include <ifaddrs.h>
#include <mutex>
#include <netinet/in.h>
#include <arpa/inet.h>

#include "classes/account/User.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Bundle.h"

namespace {
std::mutex gAddressMutex;
std::optional<std::string> gAddress;
std::string gInterface = "en0";

BaseEngine::Params userLessParams() {
    const std::string device = DeviceInfo::getCurrentDeviceUUID();
    auto bundle = foundation::Bundle::main();
    return {
        {"deviceSN", device},
        {"vendorId", device},
        {"terminalType", "i"},
        {"subTerminalType", "i"},
        {"versionNo", bundle ? bundle->shortVersion() : std::string()},
        {"deviceSNPlus", DeviceInfo::getSecuretCurrentDeviceUUID()},
        {"lang", InternationalUtil::userLanguageforHttp()},
        {"channelId", "-2"},
        {"remoteIP", BaseEngine::getIPAddress().value_or("127.0.0.1")},
        {"moneyClassId", MoneySymbol().getNowMoney()},
    };
}
} // namespace

BaseEngine::Params BaseEngine::addBaseParams() {
    Params p = userLessParams();
    auto user = User::sharedInstance();
    const std::string userId = StringUtil::convertEmpty(user->userId());
    p["userId"] = userId;
    p["loginId"] = StringUtil::convertEmpty(user->loginId());
    p["usersIdFk"] = userId;
    return p;
}

BaseEngine::Params BaseEngine::addClearBaseParams() { return userLessParams(); }

BaseEngine::Params BaseEngine::addBaseParamsWithDict(const Params& dict) {
    Params p = addBaseParams();
    for (const auto& [k, v] : dict) p[k] = v;
    return p;
}

void BaseEngine::setAddressInterface(const std::string& name) {
    std::lock_guard lock(gAddressMutex);
    gInterface = name;
    gAddress.reset();
}

std::optional<std::string> BaseEngine::getIPAddress() {
    std::lock_guard lock(gAddressMutex);
    if (gAddress) return gAddress;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::optional<std::string> found;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name) continue;
        if (a->ifa_name != gInterface) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found = text;
    }
    freeifaddrs(list);
    gAddress = found;
    return found;
}
