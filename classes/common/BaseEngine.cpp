/*
 * Builds the base fields of a request and keeps the device's address between requests.
 * userLessParams makes the ten fields that need no user, addBaseParams adds the three user fields,
 * and addBaseParamsWithDict lays the caller's values over them. The address, the interface name
 * and the time of reading are shared state under one mutex.
 */
#include "classes/common/BaseEngine.h"

#include <mutex>

#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/SignedInUser.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/net/InterfaceAddress.h"

namespace {
// Every request carries the address: listing the interfaces each time costs more than the
// request's own work, and an address seldom changes within seconds.
constexpr double kAddressLifetime = 5.0;
std::mutex gAddressMutex;
std::optional<std::string> gAddress;
std::string gInterface = "en0";
// Kept apart from gAddress, because an empty gAddress can itself be an answer: the lookup ran and
// found none.
std::optional<foundation::TimePoint> gAddressRead;

BaseEngine::Params userLessParams() {
    std::string device = DeviceInfo::getCurrentDeviceUUID();
    auto bundle = foundation::Bundle::main();
    // Built in place, each text moved in: every request takes a fresh set.
    BaseEngine::Params p;
    // Copied here and moved on the next line, so these two must stay in this order.
    p.emplace("deviceSN", device);
    p.emplace("vendorId", std::move(device));
    p.emplace("terminalType", "i");
    p.emplace("subTerminalType", "i");
    p.emplace("versionNo", bundle ? bundle->shortVersion() : std::string());
    p.emplace("deviceSNPlus", DeviceInfo::getSecuretCurrentDeviceUUID());
    p.emplace("lang", InternationalUtil::userLanguageforHttp());
    p.emplace("channelId", "-2");
    p.emplace("remoteIP", BaseEngine::getIPAddress().value_or("127.0.0.1"));
    p.emplace("moneyClassId", MoneySymbol().getNowMoney());
    return p;
}
} // namespace

BaseEngine::Params BaseEngine::addBaseParams() {
    Params p = userLessParams();
    const SignedInIds user = SignedInUser::current();
    std::string userId = StringUtil::convertEmpty(user.userId);
    p.emplace("userId", userId);
    p.emplace("loginId", StringUtil::convertEmpty(user.loginId));
    p.emplace("usersIdFk", std::move(userId));
    return p;
}

BaseEngine::Params BaseEngine::addClearBaseParams() { return userLessParams(); }

BaseEngine::Params BaseEngine::addBaseParamsWithDict(const Params& dict) {
    Params p = addBaseParams();
    // A plain insert would keep the base value when both sets hold the name.
    for (const auto& [k, v] : dict) p.insert_or_assign(k, v);
    return p;
}

void BaseEngine::setAddressInterface(const std::string& name) {
    std::lock_guard lock(gAddressMutex);
    gInterface = name;
    gAddress.reset();
    gAddressRead.reset();
}

std::optional<std::string> BaseEngine::getIPAddress() {
    std::lock_guard lock(gAddressMutex);
    const auto now = foundation::Clock::current().now();
    // An answer is fresh from age 0 up to, but not including, 5 seconds: at 4.9 it is returned, at
    // 5.0 the interfaces are listed again. A clock set back before the reading fails the first
    // comparison, which forces a new lookup instead of keeping the answer until the clock catches
    // up.
    if (gAddressRead && now >= *gAddressRead && now - *gAddressRead < foundation::seconds(kAddressLifetime))
        return gAddress;
    std::string found = net::interfaceAddress(gInterface);
    // Finding no address is remembered too, so a device without one does not repeat the lookup at
    // every request.
    gAddress = found.empty() ? std::nullopt : std::optional<std::string>(std::move(found));
    gAddressRead = now;
    return gAddress;
}
