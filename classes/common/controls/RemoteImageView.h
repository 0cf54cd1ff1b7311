#pragma once
// An image view that shows a placeholder, downloads a picture by URL under a small spinner and
// keeps it in a disk cache shared by every such view: the index "CacheImageDic.plist" in the
// caches folder maps each URL to its file in the folder "ImageCache" beside it, so a URL once
// loaded is shown again without any network traffic. The folder is bounded (kCacheBytes,
// kCacheFiles): the least recently shown pictures go first. A picture costs at most
// kReplyLimit bytes to download and is decoded to cover the view: reduced while it still covers
// it, so to under about twice the view along one side, and longer along the other when its shape
// is not the view's (never beyond foundation::Image::kMostDecodedPixels). CacheImageView and LogoImageView are the two kinds;
// they differ only in the delegate they report to.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/URLConnectionDelegate.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"

namespace net {
class URLConnection;
}

class RemoteImageView : public ui::ImageView, public net::URLConnectionDelegate {
public:
    static constexpr const char* kIndexFileName = "CacheImageDic.plist";
    static constexpr const char* kCacheFolder = "ImageCache";
    // A shop list's page of pictures many times over, in a sliver of a phone's storage.
    static constexpr std::uintmax_t kCacheBytes = std::uintmax_t{64} << 20;
    static constexpr std::size_t kCacheFiles = 512;
    // A picture's reply beyond this fails as too long: a phone's picture is far smaller.
    static constexpr std::size_t kReplyLimit = std::size_t{8} << 20;
    // A picture under a longer address is shown but not kept, so the index stays small.
    static constexpr std::size_t kMostAddressBytes = 4096;
    static constexpr double kTimeout = 60.0;

    ~RemoteImageView() override;

    // Shows the cached picture for the URL, or starts downloading it.
    void getImageFromURL(const std::string& url);

    // Cache steps. The index maps a URL to a file name relative to the caches folder.
    bool isHaveImage();
    void saveImage();
    // The index as held in memory (read from its file on first use).
    static std::optional<foundation::Value::Dictionary> getSaveDictionary();
    // Writes the index file as given; the next use reads it again.
    static bool saveDictionary(const foundation::Value::Dictionary& index);
    // Removes every kept picture and the index (the settings' cache clearing); false when
    // something could not be removed.
    static bool clearCache();
    std::string generatImageName() const;

    const std::string& url() const { return url_; }
    const std::string& data() const { return data_; }
    bool isImage() const { return isImage_; }
    std::shared_ptr<net::URLConnection> connection() const { return connection_; }
    std::shared_ptr<ui::ActivityIndicatorView> spinner() const { return spinner_; }

    // Download callbacks (main thread). Calls from a connection this view no longer runs are
    // ignored.
    void didReceiveResponse(net::URLConnection& c, const net::URLResponse& response) override;
    void didReceiveData(net::URLConnection& c, std::string_view bytes) override;
    void didFailWithError(net::URLConnection& c, const net::NetError& error) override;
    void didFinishLoading(net::URLConnection& c) override;

protected:
    explicit RemoteImageView(ui::Rect frame);
    // The rest of the set-up, once the view is owned by a shared pointer.
    void setUp(const ui::Image& placeholder);

    virtual void notifyFinishedLoading(const std::string& url) = 0;
    virtual void notifyImageSize(double width, double height) = 0;
    virtual void didShowCachedImage() {}

private:
    void addSpinner();
    void removeSpinner();
    void cancelConnection();

    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::string url_;
    std::string data_;
    std::shared_ptr<net::URLConnection> connection_;
    bool isImage_ = false;
};
