#include "classes/common/controls/RemoteImageView.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "classes/common/BoundedFolder.h"
#include "classes/common/MyMD5.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLConnection.h"

namespace {
namespace fs = std::filesystem;
using foundation::Value;

constexpr double kSpinnerSide = 25;
constexpr std::size_t kInitialCapacity = 2048;

fs::path indexPath() { return foundation::Sandbox::caches() / RemoteImageView::kIndexFileName; }

// The index and the folder of pictures, shared by every view. The index is read once (per
// sandbox root, and again after a restart) and kept in memory; what it names and what the
// folder holds are made to agree then: an entry whose file is gone is dropped, a file no entry
// names (a damaged index, a crash between the picture and the index) goes, and so does an entry
// of an older version outside the folder. Each picture kept or put out rewrites the index from
// memory, on the main loop: it is bounded by the folder's count of files.
class PictureStore {
public:
    static PictureStore& shared() {
        static PictureStore* store = new PictureStore; // views may outlive static destruction
        return *store;
    }

    Value::Dictionary index() {
        std::lock_guard lock(mutex_);
        return loadedIndex();
    }

    std::optional<std::string> find(const std::string& url) {
        std::lock_guard lock(mutex_);
        const auto& index = loadedIndex();
        auto it = index.find(url);
        if (it == index.end()) return std::nullopt;
        const std::string name = MyMD5::getMd5_32Bit_String(url);
        auto bytes = foundation::AtomicFile::read(folder_.folder() / name, RemoteImageView::kReplyLimit);
        if (!bytes || !folder_.used(name)) {
            forget(name);
            writeIndex();
            return std::nullopt;
        }
        return bytes;
    }

    // False when the picture is not kept: too large, under too long an address, or refused by
    // the disk.
    bool keep(const std::string& url, const std::string& bytes) {
        std::lock_guard lock(mutex_);
        if (url.size() > RemoteImageView::kMostAddressBytes || !folder_.fits(bytes.size())) return false;
        loadedIndex();
        const std::string name = MyMD5::getMd5_32Bit_String(url);
        std::error_code ec;
        fs::create_directories(folder_.folder(), ec);
        if (!foundation::AtomicFile::write(folder_.folder() / name, bytes)) return false;
        forget(name); // an address that shares the file name (the digest stops at a zero byte)
        const auto removed = folder_.kept(name);
        for (const auto& gone : removed) forget(gone);
        const bool kept = std::find(removed.begin(), removed.end(), name) == removed.end();
        if (kept) {
            index_[url] = Value(entryFor(name));
            urlOf_[name] = url;
        }
        return writeIndex() && kept;
    }

    // Writes the index as given; the next use reads it again.
    bool replaceIndex(const Value::Dictionary& index) {
        std::lock_guard lock(mutex_);
        *loaded_ = false;
        return foundation::PropertyList::write(indexPath(), Value(index));
    }

    bool clear() {
        std::lock_guard lock(mutex_);
        const bool emptied = folder_.clear();
        std::error_code ec;
        fs::remove(indexPath(), ec);
        *loaded_ = false;
        return emptied && !ec;
    }

private:
    PictureStore()
        : folder_([] { return foundation::Sandbox::caches() / RemoteImageView::kCacheFolder; },
                  {RemoteImageView::kCacheBytes, RemoteImageView::kCacheFiles}) {
        foundation::Sandbox::onRestart([loaded = loaded_] { *loaded = false; });
    }

    static std::string entryFor(const std::string& name) { return std::string(RemoteImageView::kCacheFolder) + "/" + name; }

    const Value::Dictionary& loadedIndex() {
        fs::path root = foundation::Sandbox::root();
        if (*loaded_ && root.native() == root_.native()) return index_;
        root_ = std::move(root);
        *loaded_ = true;
        index_.clear();
        urlOf_.clear();
        std::vector<std::string> names = folder_.names();
        std::sort(names.begin(), names.end());
        bool changed = false;
        if (auto stored = foundation::PropertyList::read(indexPath()); stored && stored->dictionary()) {
            for (const auto& [url, entry] : *stored->dictionary()) {
                const std::string name = MyMD5::getMd5_32Bit_String(url);
                const std::string* text = entry.text();
                if (text && *text == entryFor(name) && std::binary_search(names.begin(), names.end(), name) &&
                    !urlOf_.count(name)) {
                    index_.emplace(url, entry);
                    urlOf_.emplace(name, url);
                    continue;
                }
                changed = true;
                if (text) dropOlderEntry(*text);
            }
        }
        for (const auto& name : names)
            if (!urlOf_.count(name)) folder_.remove(name);
        if (changed) writeIndex();
        return index_;
    }

    // Earlier versions kept each picture straight in the caches folder, named by the 32 digits
    // of its address's digest: such a file goes with its entry. Nothing else is touched.
    static void dropOlderEntry(const std::string& entry) {
        const bool digest = entry.size() == 32 && std::all_of(entry.begin(), entry.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
        if (!digest) return;
        std::error_code ec;
        fs::remove(foundation::Sandbox::caches() / entry, ec);
    }

    void forget(const std::string& name) {
        auto it = urlOf_.find(name);
        if (it == urlOf_.end()) return;
        index_.erase(it->second);
        urlOf_.erase(it);
    }

    bool writeIndex() { return foundation::PropertyList::write(indexPath(), Value(index_)); }

    std::mutex mutex_;
    BoundedFolder folder_;
    std::shared_ptr<std::atomic<bool>> loaded_ = std::make_shared<std::atomic<bool>>(false);
    fs::path root_;
    Value::Dictionary index_;
    std::map<std::string, std::string> urlOf_; // file name -> its address in the index
};
} // namespace

RemoteImageView::RemoteImageView(ui::Rect frame) : ui::ImageView(frame) {}

RemoteImageView::~RemoteImageView() { cancelConnection(); }

void RemoteImageView::setUp(const ui::Image& placeholder) {
    setBackgroundColor(ui::Color::white());
    setImage(placeholder);
    addSpinner();
    isImage_ = false;
}

void RemoteImageView::addSpinner() {
    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray);
    const ui::Size s = bounds().size;
    spinner_->setFrame({(s.width - kSpinnerSide) / 2, (s.height - kSpinnerSide) / 2, kSpinnerSide, kSpinnerSide});
    addSubview(spinner_);
}

void RemoteImageView::removeSpinner() {
    if (!spinner_) return;
    spinner_->stopAnimating();
    spinner_->removeFromSuperview();
    spinner_.reset();
}

void RemoteImageView::cancelConnection() {
    if (connection_) connection_->cancel();
    connection_.reset();
}

void RemoteImageView::getImageFromURL(const std::string& url) {
    // A load replaces any earlier one at once, so late bytes of the old picture can neither
    // mix into the new one nor be stored under the new URL.
    cancelConnection();
    data_.clear();
    isImage_ = false;
    if (!spinner_) addSpinner();
    spinner_->startAnimating();
    url_ = url;
    if (isHaveImage()) return;

    net::URLRequest request(url_, net::CachePolicy::UseProtocolCachePolicy, kTimeout);
    request.setReplyLimit(kReplyLimit);
    connection_ = net::URLConnection::create(std::move(request), selfAs<RemoteImageView>());
}

bool RemoteImageView::isHaveImage() {
    auto bytes = PictureStore::shared().find(url_);
    if (!bytes) return false;
    auto picture = ui::decodeToShow(*bytes, bounds().size);
    if (!picture) return false;
    setImage(*picture);
    data_.clear();
    removeSpinner();
    didShowCachedImage();
    notifyFinishedLoading(url_);
    return true;
}

std::string RemoteImageView::generatImageName() const {
    // One name per URL: pictures saved within the same second never overwrite each other.
    return MyMD5::getMd5_32Bit_String(url_);
}

std::optional<foundation::Value::Dictionary> RemoteImageView::getSaveDictionary() {
    return PictureStore::shared().index();
}

bool RemoteImageView::saveDictionary(const foundation::Value::Dictionary& index) {
    return PictureStore::shared().replaceIndex(index);
}

bool RemoteImageView::clearCache() { return PictureStore::shared().clear(); }

void RemoteImageView::saveImage() {
    PictureStore::shared().keep(url_, data_);
    notifyFinishedLoading(url_);
}

void RemoteImageView::didReceiveResponse(net::URLConnection& c, const net::URLResponse& response) {
    if (&c != connection_.get()) return;
    const std::string mime = response.mimeType();
    if (mime.size() > 5) isImage_ = mime.compare(0, 5, "image") == 0;
}

void RemoteImageView::didReceiveData(net::URLConnection& c, std::string_view bytes) {
    if (&c != connection_.get() || !isImage_) return;
    if (data_.capacity() < kInitialCapacity) data_.reserve(kInitialCapacity);
    data_.append(bytes);
}

void RemoteImageView::didFailWithError(net::URLConnection& c, const net::NetError&) {
    if (&c != connection_.get()) return;
    connection_.reset();
    removeSpinner();
}

void RemoteImageView::didFinishLoading(net::URLConnection& c) {
    if (&c != connection_.get()) return;
    auto keep = selfAs<RemoteImageView>(); // the delegate may drop this view
    connection_.reset();
    if (isImage_) {
        if (auto picture = ui::decodeToShow(data_, bounds().size)) {
            setImage(*picture);
            // The picture's own size, not the one it was reduced to for this view.
            const auto size = foundation::Image::encodedSize(data_).value_or(picture->size());
            notifyImageSize(size.width, size.height);
        }
        saveImage();
        data_.clear();
    }
    removeSpinner();
}
