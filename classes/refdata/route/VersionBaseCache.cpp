/*
 * Runs the skip check, then reads both versions, and updates unless the service announces no
 * version or one equal to a non-empty local version.
 */
#include "classes/refdata/route/VersionBaseCache.h"

#include "classes/common/StringUtil.h"

bool VersionBaseCache::isNoVersion(const std::string& version) {
    return version.empty() || version == "<null>" || StringUtil::isEmpty(version);
}

bool VersionBaseCache::synCache() {
    if (backDoorForSyn()) return true;
    const std::string local = getLocalResourceVersion();
    const std::string server = getServerResourceVersion();
    if (isNoVersion(server)) return true;
    if (!local.empty() && local == server) return true;
    return updateLocalResourceOperate();
}
