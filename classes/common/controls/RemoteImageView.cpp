#include "classes/common/controls/RemoteImageView.h"

#include "classes/common/MyMD5.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLConnection.h"

namespace {
constexpr double kSpinnerSide = 25;
constexpr std::size_t kInitialCapacity = 2048;

std::filesystem::path indexPath() { return foundation::Sandbox::caches() / RemoteImageView::kIndexFileName; }

// Entries written by this client are relative to the caches folder, so they survive a moved
// application root; an absolute entry is taken as it is.
std::filesystem::path resolve(const std::string& entry) {
    std::filesystem::path p(entry);
    return p.is_absolute() ? p : foundation::Sandbox::caches() / p;
}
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
    request.setReplyLimit(net::URLRequest::kPageReplyLimit);
    connection_ = net::URLConnection::create(std::move(request), selfAs<RemoteImageView>());
}

bool RemoteImageView::isHaveImage() {
    auto index = getSaveDictionary();
    if (!index) return false;
    auto it = index->find(url_);
    if (it == index->end() || !it->second.text()) return false;
    auto bytes = foundation::AtomicFile::read(resolve(*it->second.text()));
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
    auto value = foundation::PropertyList::read(indexPath());
    if (!value || !value->dictionary()) return std::nullopt;
    return *value->dictionary();
}

bool RemoteImageView::saveDictionary(const foundation::Value::Dictionary& index) {
    return foundation::PropertyList::write(indexPath(), foundation::Value(index));
}

void RemoteImageView::saveImage() {
    const std::string name = generatImageName();
    foundation::AtomicFile::write(foundation::Sandbox::caches() / name, data_);
    auto index = getSaveDictionary().value_or(foundation::Value::Dictionary{});
    index[url_] = foundation::Value(name);
    saveDictionary(index);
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
