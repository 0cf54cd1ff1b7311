#include "classes/ads/banner/Activity.h"

#include "classes/common/CacheUtil.h"
#include "classes/common/MyMD5.h"

std::string Activity::imageCacheName(const std::string& adName) { return MyMD5::getMd5_32Bit_String(adName); }

std::optional<foundation::Image> Activity::cachedImage(const std::string& adName) {
    auto cached = CacheUtil::selectData(imageCacheName(adName), CacheUtil::kImage, true);
    if (!cached || !cached->image() || cached->image()->isEmpty()) return std::nullopt;
    return *cached->image();
}

bool Activity::storeImage(const std::string& adName, const foundation::Image& image) {
    return CacheUtil::saveData(CacheObject(image), imageCacheName(adName), CacheUtil::kImage, true);
}
