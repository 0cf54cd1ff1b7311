#pragma once
// One advertisement of the home carousel: its title, picture, page address and the page flags
// read from that address. The picture lies in the documents folder "BannerImages" per language,
// under a file name made from the advertisement's name (never the name itself, which comes from
// the host and could carry "/" or ".."): saving and reading go through the same two operations
// below. The folder is bounded (kImageFolderBytes, kImageFolderFiles): the pictures least
// recently shown go first, and the settings' cache clearing empties it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Image.h"

class Activity {
public:
    static constexpr const char* kImageFolder = "BannerImages";
    // Two languages' listings of pictures at the page's size.
    static constexpr std::uintmax_t kImageFolderBytes = std::uintmax_t{8} << 20;
    static constexpr std::size_t kImageFolderFiles = 40;

    std::string actStr;      // "adName": the title, and the key of the cached picture
    std::string actImageStr; // "adImg": the picture's address
    std::optional<foundation::Image> actImage; // when the cache holds it
    std::string actUrl;      // "adUrl": the page address
    bool isAct = false;
    bool isShare = false;
    std::optional<std::string> adTime;       // the 14 digits after "actTime="
    std::optional<std::string> shareContent; // still percent-encoded

    // The cache's file name for an advertisement name: 32 lower-case hex digits.
    static std::string imageCacheName(const std::string& adName);
    // The picture stored under the advertisement name in the current language, if any.
    static std::optional<foundation::Image> cachedImage(const std::string& adName);
    // Stores the picture under the advertisement name in the current language; false when it
    // is not kept.
    static bool storeImage(const std::string& adName, const foundation::Image& image);
    // Removes every stored picture.
    // False when a picture could not be removed.
    static bool clearImages();
};
