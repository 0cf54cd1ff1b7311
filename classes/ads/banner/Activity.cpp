/*
 * Saves and finds carousel pictures through CacheUtil, and tells a BoundedFolder over the same
 * folder of each successful save and read, so that it can choose what to remove.
 */
#include "classes/ads/banner/Activity.h"

#include <algorithm>

#include "classes/common/BoundedFolder.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/MyMD5.h"
#include "platform/foundation/Sandbox.h"

namespace {
// Made at first use and never deleted, so it stays usable while other statics are destroyed at
// exit.
BoundedFolder& pictures() {
    static BoundedFolder* folder = new BoundedFolder(
        [] { return foundation::Sandbox::documents() / Activity::kImageFolder; },
        {Activity::kImageFolderBytes, Activity::kImageFolderFiles});
    return *folder;
}
} // namespace

std::string Activity::imageCacheName(const std::string& adName) { return MyMD5::getMd5_32Bit_String(adName); }

std::optional<foundation::Image> Activity::cachedImage(const std::string& adName) {
    const std::string name = imageCacheName(adName);
    auto cached = CacheUtil::selectData(name, CacheUtil::kImage, true, kImageFolder);
    if (!cached || !cached->image() || cached->image()->isEmpty()) return std::nullopt;
    // The folder is given the file name with the language added, the same form storeImage passes
    // to kept.
    pictures().used(CacheUtil::addSysLanguage(name));
    return *cached->image();
}

bool Activity::storeImage(const std::string& adName, const foundation::Image& image) {
    const std::string name = imageCacheName(adName);
    if (!CacheUtil::saveData(CacheObject(image), name, CacheUtil::kImage, true, kImageFolder, false)) return false;
    const std::string file = CacheUtil::addSysLanguage(name);
    const auto removed = pictures().kept(file);
    // The new picture can itself be among the removed files; the answer is then false although
    // saving succeeded.
    return std::find(removed.begin(), removed.end(), file) == removed.end();
}

bool Activity::clearImages() { return pictures().clear(); }
