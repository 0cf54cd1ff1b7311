/*
 * Fetches the avatar catalogue, downloads the pictures it lacks and keeps them in a bounded cache
 * folder. The three network calls each start a new engine, which becomes the current one; the
 * catalogue's picture downloads then run on whichever engine is current when the list arrives.
 * Downloaded bytes are decoded to display size before being cached or handed on, so the cache
 * holds the reduced picture.
 */
#include "classes/account/avatar/UserImagesDataCenter.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "classes/common/BoundedFolder.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/SharedInstance.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/ImageView.h"

namespace {
SharedInstance<UserImagesDataCenter> userImagesHolder;

BoundedFolder& pictures() {
    // Allocated once and not destroyed, so it stays usable for callbacks that run while the
    // process is ending.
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
    // The name becomes a file name inside the folder, so anything that could point elsewhere is
    // refused: "a.png" gives "UserImg_a.png", "a/b.png" gives nothing. A refused name is neither
    // looked up nor stored.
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
    // The folder is told of the file only after the save has succeeded.
    if (name && CacheUtil::saveData(CacheObject(image), *name, CacheUtil::kImage, false, kFolder, false))
        pictures().kept(*name);
}

void UserImagesDataCenter::queryUserImages_DataCenter(std::function<void(List)> success, TextHandler error) {
    newEngine()->queryUserImages_Engine(
        [success](List list) {
            // The items still without a picture among those shown, by address: one download each.
            std::map<std::string, std::vector<std::shared_ptr<UserImg>>> wanted;
            // Items past this limit are still handed on in the list, only without a download.
            const std::size_t pictured = std::min(list.size(), kPicturedItems);
            for (std::size_t i = 0; i < pictured; ++i)
                if (!list[i]->imageData && !list[i]->imageUrl.empty()) wanted[list[i]->imageUrl].push_back(list[i]);
            // With nothing to download no settle would ever run, so the list has to be handed on
            // here.
            if (wanted.empty()) {
                if (success) success(list);
                return;
            }
            // Each address settles once, from its download's end; the last one hands the list on.
            auto left = std::make_shared<std::size_t>(wanted.size());
            auto settle = [left, list, success] {
                if (--*left == 0 && success) success(list);
            };
            for (auto& [url, items] : wanted) {
                auto engine = sharedInstance()->currentEngine();
                engine->downLoadUserImageByURL(
                    url,
                    [items = std::move(items), settle](const std::string& bytes) {
                        const auto image = avatarOf(bytes);
                        std::set<std::string> kept;
                        for (const auto& item : items) {
                            // Bytes that cannot be decoded leave the item without a picture, and
                            // the address settles all the same. Items sharing both address and
                            // name are written to the cache once.
                            item->imageData = image;
                            if (image && kept.insert(item->imageName).second) keepImage(item->imageName, *image);
                        }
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
            // Undecodable bytes still reach success, as an empty optional, and nothing is cached;
            // error is left to the engine's own failures.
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
