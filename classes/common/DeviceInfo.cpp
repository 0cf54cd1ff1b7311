/*
 * Supplies the device identifier and a hash derived from it. The identifier is looked for in
 * memory, then in the keychain, then in the user defaults, and is created if none has it; what the
 * later places yield is written back to the keychain. Both results are kept in process-wide
 * strings under one lock until a restart of the sandbox clears them.
 */
#include "classes/common/DeviceInfo.h"

#include <mutex>

#include "classes/common/DeploymentConfig.h"
#include "classes/common/MyMD5.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Uuid.h"

namespace {
constexpr const char* kUUID = "UUID";

// Recursive because getSecuretCurrentDeviceUUID holds it while getSecuretUUID calls
// getCurrentDeviceUUID, which locks it again on the same thread.
std::recursive_mutex gLock;
std::string gUUID;
std::string gSecuretUUID;

void joinRestart() {
    static std::once_flag joined;
    // Registers the restart handler once per process, however often the getters run.
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { DeviceInfo::reset(); }); });
}


// The identifier's item: a generic password described "UUID" with the generic attribute
// "UUID", in the configured access group.
foundation::KeychainItem itemMatch() {
    foundation::KeychainItem m;
    m.service = kUUID;
    // With no configured group the match carries an empty one.
    m.accessGroup = DeviceInfo::getKeyChainUDIDAccessGroup().value_or("");
    return m;
}

std::optional<foundation::KeychainItem> findItem() {
    for (auto& item : foundation::Keychain::queryAll(itemMatch())) {
        const auto& generic = item.attributes.find("generic");
        // The query matches service and group only; the generic attribute is compared here,
        // ignoring case.
        if (generic != item.attributes.end() && generic->is_string() &&
            StringUtil::lowercase(generic->get<std::string>()) == StringUtil::lowercase(kUUID))
            return item;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }
} // namespace

std::string DeviceInfo::getCurrentDeviceUUID() {
    std::lock_guard lock(gLock);
    joinRestart();
    if (!gUUID.empty()) return gUUID;
    if (auto stored = getUUIDFromKeyChain(); stored && !stored->empty()) {
        gUUID = *stored;
        return gUUID;
    }
    const std::string uuid = getUUID();
    // The result is not needed to go on: if the keychain refuses the item, the identifier still
    // stands in the user defaults, where getUUID finds it in the next process.
    setUUIDToKeyChain(uuid);
    gUUID = uuid;
    return gUUID;
}

std::string DeviceInfo::getSecuretCurrentDeviceUUID() {
    std::lock_guard lock(gLock);
    joinRestart();
    if (gSecuretUUID.empty()) gSecuretUUID = getSecuretUUID();
    return gSecuretUUID;
}

std::string DeviceInfo::getUUID() {
    auto& defaults = foundation::UserDefaults::standard();
    std::string uuid = defaults.stringForKey("uuid");
    if (uuid.empty()) {
        uuid = foundation::uuidString();
        defaults.setString(uuid, "uuid");
        // Written out at once, so that a new identifier is not lost if the process ends soon
        // after.
        defaults.synchronize();
    }
    return uuid;
}

std::string DeviceInfo::getSecuretUUID() {
    std::string text =
        DeploymentConfig::text(DeploymentConfig::kDeviceHashPrefix) + getCurrentDeviceUUID();
    // Each round hashes the text of the round before. The number of rounds and the prefix are part
    // of the result: changing either gives every device a different hash.
    for (int i = 0; i < 3; ++i) text = MyMD5::getMd5_32Bit_String(text);
    return text;
}

std::optional<std::string> DeviceInfo::getKeyChainUDIDAccessGroup() {
    auto bundle = foundation::Bundle::main();
    if (!bundle) return std::nullopt;
    const std::string path = bundle->pathForResource("KeychainAccessGroups", "plist");
    if (path.empty()) return std::nullopt;
    const auto plist = foundation::PropertyList::read(path);
    if (!plist) return std::nullopt;
    const auto* groups = (*plist)["keychain-access-groups"].array();
    // Only the first group of the list is used, and it must be a text.
    if (!groups || groups->empty() || !groups->front().text()) return std::nullopt;
    return *groups->front().text();
}

std::optional<std::string> DeviceInfo::getUUIDFromKeyChain() {
    auto item = findItem();
    if (!item) return std::nullopt;
    return std::string(item->data.begin(), item->data.end());
}

bool DeviceInfo::setUUIDToKeyChain(const std::string& uuid) {
    // An existing item is updated rather than added a second time. This branch returns true
    // whatever the update reports; only the adding branch passes on the keychain's status.
    if (getUUIDFromKeyChain()) {
        updateUUIDInKeyChain(uuid);
        return true;
    }
    foundation::KeychainItem item = itemMatch();
    item.account = "";
    item.attributes = {{"description", kUUID}, {"generic", kUUID}, {"label", ""}};
    item.data = bytesOf(uuid);
    return foundation::Keychain::add(item) == foundation::KeychainStatus::Success;
}

bool DeviceInfo::updateUUIDInKeyChain(const std::string& uuid) {
    // Without an item carrying the right generic attribute, nothing is updated.
    if (!findItem()) return false;
    return foundation::Keychain::update(itemMatch(), {{"description", kUUID}, {"generic", kUUID}},
                                        bytesOf(uuid)) == foundation::KeychainStatus::Success;
}

bool DeviceInfo::removeUUIDFromKeyChain() {
    // Matches by service alone, where itemMatch also names the access group.
    foundation::KeychainItem match;
    match.service = kUUID;
    return foundation::Keychain::remove(match) == foundation::KeychainStatus::Success;
}

void DeviceInfo::reset() {
    std::lock_guard lock(gLock);
    // Clears the copies in memory only; the keychain and the user defaults keep theirs, so the
    // next call reads the identifier from there. The hash goes too, as it is derived from the
    // identifier.
    gUUID.clear();
    gSecuretUUID.clear();
}
