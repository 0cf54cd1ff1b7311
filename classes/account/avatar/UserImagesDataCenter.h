#pragma once
// The avatar feature below the screens: the catalogue with the pictures the device lacks
// downloaded (concurrently, each address once; the success handler runs once, when the last
// download is settled), one picture fetched into the device cache, and the saved choice. Pictures are kept in the
// documents folder "HeadImg" as "UserImg_<name>", outside the language prefix and outside what
// "clear cache" removes, decoded to cover an avatar's place; the folder is bounded
// (kFolderBytes, kFolderFiles), the pictures least recently shown going first. A name from the
// host is only ever a file name inside that folder: a name that would reach out of it (a
// separator, "..", a NUL) is neither read nor written.
// Pictures go to the first kPicturedItems items of the catalogue, as many as the picker can show;
// the items past them are never on screen and carry none, so a long catalogue costs a text per
// item and no more.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "classes/account/avatar/UserImagesEngine.h"

class UserImagesDataCenter {
public:
    using TextHandler = UserImagesEngine::TextHandler;
    using List = UserImagesEngine::List;
    static constexpr const char* kFolder = "HeadImg";
    // A catalogue of avatars several times over, each covering kShownSide points square: under
    // about twice that along one side, and longer along the other for a picture far from square
    // (up to foundation::Image::kMostDecodedPixels).
    static constexpr std::uintmax_t kFolderBytes = std::uintmax_t{8} << 20;
    static constexpr std::size_t kFolderFiles = 64;
    static constexpr double kShownSide = 100;
    // Five rows of four: the picker's grid ends within the fifth.
    static constexpr std::size_t kPicturedItems = 20;

    static std::shared_ptr<UserImagesDataCenter> sharedInstance();

    std::shared_ptr<UserImagesEngine> currentEngine() const;

    static void queryUserImages_DataCenter(std::function<void(List)> success, TextHandler error);
    // The picture made from the downloaded bytes (nothing when they are no picture), kept in the
    // cache under the save name first.
    static void downloadOneImage(const std::string& url, const std::string& saveName,
                                 std::function<void(std::optional<foundation::Image>)> success, TextHandler error);
    static void saveUserImg_DataCenter(const std::string& imageName, std::function<void()> success,
                                       TextHandler error);

    // "UserImg_<name>", nothing for a name that is no plain file name.
    static std::optional<std::string> cacheName(const std::string& imageName);
    static std::optional<foundation::Image> cachedImage(const std::string& imageName);
    static void keepImage(const std::string& imageName, const foundation::Image& image);

private:
    static std::shared_ptr<UserImagesEngine> newEngine();
    std::shared_ptr<UserImagesEngine> currentEngine_;
};
