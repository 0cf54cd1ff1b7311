#include "classes/account/avatar/UserImagesDataCenter.h"

#include <algorithm>

#include "classes/common/BoundedFolder.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/SharedInstance.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/ImageView.h"

namespace {
SharedInstance<UserImagesDataCenter> userImagesHolder;

BoundedFolder& pictures() {
    static BoundedFolder* folder =
        new BoundedFolder([] { return foundation::Sandbox::documents() / UserImagesDataCenter::kFolder; },
                          {UserImagesDataCenter::kFolderBytes, UserImagesDataCenter::kFolderFiles});
    return *folder;
}

// Downloaded bytes as a picture no larger than an avatar is shown.
std::optional<foundation::Image> avatarOf(const std::string& bytes) {
    return ui::decodeToShow(bytes, {UserImagesDataCenter::kShownSide, UserImagesDataCenter::kShownSide});
}
} // namespace

std::shared_ptr<UserImagesDataCenter> UserImagesDataCenter::sharedInstance() { return userImagesHolder.get(); }

std::shared_ptr<UserImagesEngine> UserImagesDataCenter::currentEngine() const { return currentEngine_; }

std::shared_ptr<UserImagesEngine> UserImagesDataCenter::newEngine() {
    auto engine = std::make_shared<UserImagesEngine>();
    sharedInstance()->currentEngine_ = engine;
    return engine;
}

std::optional<std::string> UserImagesDataCenter::cacheName(const std::string& imageName) {
    if (imageName.find('/') != std::string::npos || imageName.find('\\') != std::string::npos ||
        imageName.find("..") != std::string::npos || imageName.find('\0') != std::string::npos)
        return std::nullopt;
    return "UserImg_" + imageName;
}

std::optional<foundation::Image> UserImagesDataCenter::cachedImage(const std::string& imageName) {
    const auto name = cacheName(imageName);
    if (!name) return std::nullopt;
    auto cached = CacheUtil::selectData(*name, CacheUtil::kImage, false, kFolder);
    if (!cached || !cached->image()) return std::nullopt;
    pictures().used(*name);
    return *cached->image();
}

void UserImagesDataCenter::keepImage(const std::string& imageName, const foundation::Image& image) {
    const auto name = cacheName(imageName);
    if (name && CacheUtil::saveData(CacheObject(image), *name, CacheUtil::kImage, false, kFolder, false))
        pictures().kept(*name);
}

void UserImagesDataCenter::queryUserImages_DataCenter(std::function<void(List)> success, TextHandler error) {
    newEngine()->queryUserImages_Engine(
        [success](List list) {
            if (list.empty()) {
                if (success) success(list);
                return;
            }
            // Each item settles once, from the cache or from its download's end.
            auto settled = std::make_shared<std::size_t>(0);
            auto settle = [settled, list, success] {
                if (++*settled == list.size() && success) success(list);
            };
            for (const auto& item : list) {
                if (item->imageData || item->imageUrl.empty()) {
                    settle();
                    continue;
                }
                auto engine = sharedInstance()->currentEngine();
                engine->downLoadUserImageByURL(
                    item->imageUrl,
                    [item, settle](const std::string& bytes) {
                        item->imageData = avatarOf(bytes);
                        if (item->imageData) keepImage(item->imageName, *item->imageData);
                        settle();
                    },
                    [settle](const std::string&) { settle(); });
            }
        },
        std::move(error));
}

void UserImagesDataCenter::downloadOneImage(const std::string& url, const std::string& saveName,
                                            std::function<void(std::optional<foundation::Image>)> success,
                                            TextHandler error) {
    newEngine()->downLoadUserImageByURL(
        url,
        [saveName, success](const std::string& bytes) {
            auto image = avatarOf(bytes);
            if (image) keepImage(saveName, *image);
            if (success) success(std::move(image));
        },
        std::move(error));
}

void UserImagesDataCenter::saveUserImg_DataCenter(const std::string& imageName, std::function<void()> success,
                                                  TextHandler error) {
    newEngine()->saveUserImg(imageName, std::move(success), std::move(error));
}
