#pragma once
// The route network kept on the device per interface language and refreshed when the service
// announces another version. The version of a language is stored only once that language's
// archive has been written, so a failed download is retried at the next synchronisation and
// a version seen in one language never vouches for another language's archive. Blocking: run
// on a background queue.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "classes/common/Result.h"
#include "classes/refdata/route/VersionBaseCache.h"

class VersionBaseAirlinesCache : public VersionBaseCache {
public:
    static std::shared_ptr<VersionBaseAirlinesCache> initSingletonInstance();

    bool synCache() override;
    // Deletes the archive and the version of the current language.
    bool clearCache() override;
    // YES when the network of the current language is already in memory.
    bool backDoorForSyn() override;
    std::string getLocalResourceVersion() override;
    // Raises the network failure, or CacheException "航线文件同步失败！" for a reply without
    // the version markers.
    std::string getServerResourceVersion() override;
    // Downloads and writes the archive; CacheException "航线资源更新失败!" when it cannot be
    // written (archive and version are then cleared).
    bool updateLocalResourceOperate() override;

    // YES when the archive of the current language is missing, unreadable, or holds no city or
    // no route.
    bool isLocalAirlineCacheEmpty();
    // Writes the archive of the reply; false (and nothing written) for an empty path or body or
    // a reply that is not a list of two non-empty objects. Fails with the update text when a
    // part of the reply has the wrong type or the archive cannot be written.
    Result<bool> parseDataAndSaveInLocalFile(const std::filesystem::path& path, const std::string& body);

    // The archive file and the user-defaults version key of the current language.
    static std::filesystem::path archivePath();
    static std::string versionKey();
    // The version between "\"version\":\"" and the first "\"}"; nothing when the markers are
    // missing or out of order.
    static std::optional<std::string> versionFromReply(const std::string& text);

private:
    // updateLocalResourceOperate() answering whether an archive was written.
    bool downloadAndWrite();
};
