#include <filesystem>

#include <gtest/gtest.h>

#include "classes/common/controls/CacheImageView.h"
#include "classes/common/controls/LogoImageView.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/Images.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLConnection.h"

namespace {

struct Calls : CacheImageViewDelegate, LogoImageViewDelegate {
    std::vector<std::string> log;
    void cacheImageViewDidFinishLoading(const std::string& url) override { log.push_back("finished " + url); }
    void reloadImageWithSize(double w, double h) override {
        log.push_back("size " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
};

class CacheImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.start();
        hostsim::installImages(host);
        host.route("GET", "images/dropped.png", hostsim::Reply::closeWithoutReply());
    }
    std::string url(const std::string& path) const { return host.baseUrl() + path; }
    std::shared_ptr<CacheImageView> makeView() {
        auto v = CacheImageView::initWithImage(ui::Image::named("bannerDefault"), {0, 0, 320, 60});
        v->setDelegate(calls);
        return v;
    }
    // Runs the loop until the view's download has ended.
    void finish(const std::shared_ptr<RemoteImageView>& v) {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !v->connection(); }, 10));
    }
    static std::string indexEntry(const std::string& u) {
        auto index = RemoteImageView::getSaveDictionary();
        if (!index || !index->count(u)) return {};
        const auto* t = index->at(u).text();
        return t ? *t : std::string();
    }

    foundation::ScopedManualClock clock;
    hostsim::FakeHost host;
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

TEST_F(CacheImageViewTest, ASecondLoadComesFromTheCacheForEitherKindOfView) {
    auto view = makeView();
    ASSERT_TRUE(view->spinner());
    EXPECT_FALSE(view->spinner()->isAnimating());
    EXPECT_EQ(view->spinner()->frame(), ui::Rect(147.5, 17.5, 25, 25));
    EXPECT_EQ(view->imageName(), "bannerDefault");

    const std::string u = url(hostsim::kImagesBanner1Path);
    view->getImageFromURL(u);
    ASSERT_TRUE(view->spinner());
    EXPECT_TRUE(view->spinner()->isAnimating());
    finish(view);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (foundation::Size{64, 24}));
    EXPECT_FALSE(view->spinner());
    EXPECT_EQ(calls->log, (std::vector<std::string>{"size 64x24", "finished " + u}));
    const std::string entry = indexEntry(u);
    ASSERT_FALSE(entry.empty());
    EXPECT_TRUE(std::filesystem::path(entry).is_relative()) << entry;
    EXPECT_TRUE(std::filesystem::exists(foundation::Sandbox::caches() / entry));

    calls->log.clear();
    auto logo = LogoImageView::initWithImage(ui::Image::named("bannerDefault"), {0, 0, 40, 40});
    logo->setDelegate(calls);
    logo->getImageFromURL(u);
    EXPECT_FALSE(logo->connection()) << "served from the cache at once";
    ASSERT_TRUE(logo->image());
    EXPECT_EQ(logo->image()->size(), (foundation::Size{64, 24}));
    EXPECT_FALSE(logo->spinner());
    EXPECT_EQ(calls->log, (std::vector<std::string>{"finished " + u}));
    EXPECT_EQ(host.requestsTo(hostsim::kImagesBanner1Path).size(), 1u);
}

// A picture far larger than the view is decoded reduced, and the delegate still hears the size
// the picture has.
TEST_F(CacheImageViewTest, AReducedPictureReportsItsOwnSize) {
    const foundation::Image big(1400, 300, std::vector<std::uint8_t>(std::size_t{1400} * 300 * 4, 90));
    const auto png = big.encodePNG();
    const auto jpeg = big.encodeJPEG(0.8);
    for (const auto& [path, bytes, type] :
         {std::tuple{"images/big.png", std::string(png.begin(), png.end()), "image/png"},
          std::tuple{"images/big.jpg", std::string(jpeg.begin(), jpeg.end()), "image/jpeg"}}) {
        SCOPED_TRACE(path);
        calls->log.clear();
        host.route("GET", path, hostsim::Reply::bytes(bytes, type));
        auto view = makeView(); // 320 x 60 points, 640 x 120 pixels
        view->getImageFromURL(url(path));
        finish(view);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size(), (foundation::Size{700, 150}));
        EXPECT_EQ(calls->log, (std::vector<std::string>{"size 1400x300", "finished " + url(path)}));
    }
}

TEST_F(CacheImageViewTest, DifferentURLsNeverShareAFile) {
    auto a = makeView(), b = makeView();
    a->getImageFromURL(url(hostsim::kImagesBanner1Path));
    b->getImageFromURL(url(hostsim::kImagesBanner2Path));
    finish(a);
    finish(b);
    const std::string ea = indexEntry(url(hostsim::kImagesBanner1Path));
    const std::string eb = indexEntry(url(hostsim::kImagesBanner2Path));
    ASSERT_FALSE(ea.empty());
    EXPECT_NE(ea, eb) << "both saved within the same second";
    auto again = makeView();
    again->getImageFromURL(url(hostsim::kImagesBanner1Path));
    EXPECT_EQ(again->image()->size(), (foundation::Size{64, 24}));
}

TEST_F(CacheImageViewTest, AFailedOrNonPictureReplyKeepsThePlaceholderAndStoresNothing) {
    for (const char* path : {hostsim::kImagesHtmlPath, hostsim::kImagesMissingPath, "images/dropped.png"}) {
        SCOPED_TRACE(path);
        auto view = makeView();
        view->getImageFromURL(url(path));
        finish(view);
        EXPECT_EQ(view->imageName(), "bannerDefault");
        EXPECT_FALSE(view->isImage());
        EXPECT_FALSE(view->spinner());
        EXPECT_TRUE(indexEntry(url(path)).empty());
        EXPECT_TRUE(calls->log.empty());
    }
}

TEST_F(CacheImageViewTest, AStaleIndexEntryLeadsToAFreshDownload) {
    const std::string u = url(hostsim::kImagesBanner3Path);
    struct Case {
        const char* what;
        bool writeFile;
    };
    for (const Case& c : {Case{"missing file", false}, Case{"bytes that do not decode", true}}) {
        SCOPED_TRACE(c.what);
        host.clearRequests();
        std::filesystem::remove(foundation::Sandbox::caches() / "old");
        if (c.writeFile) foundation::AtomicFile::write(foundation::Sandbox::caches() / "old", "not a picture");
        ASSERT_TRUE(RemoteImageView::saveDictionary({{u, foundation::Value("old")}}));
        auto view = makeView();
        view->getImageFromURL(u);
        ASSERT_TRUE(view->connection());
        finish(view);
        EXPECT_EQ(host.requestsTo(hostsim::kImagesBanner3Path).size(), 1u);
        EXPECT_EQ(view->image()->size(), (foundation::Size{16, 16}));
        EXPECT_NE(indexEntry(u), "old");
        EXPECT_TRUE(std::filesystem::exists(foundation::Sandbox::caches() / indexEntry(u)));
    }
}

TEST_F(CacheImageViewTest, ANewLoadCancelsTheEarlierDownload) {
    auto view = makeView();
    view->getImageFromURL(url(hostsim::kImagesSlowPath));
    auto slow = view->connection();
    ASSERT_TRUE(slow);
    view->getImageFromURL(url(hostsim::kImagesBanner1Path));
    EXPECT_TRUE(slow->isCancelled());
    EXPECT_FALSE(view->isImage()) << "the flag starts afresh with each load";
    finish(view);
    EXPECT_EQ(view->image()->size(), (foundation::Size{64, 24}));

    // Calls from a connection the view no longer runs change nothing.
    auto stale = net::URLConnection::create(net::URLRequest(url(hostsim::kImagesBanner2Path)), view, false);
    net::URLResponse response;
    response.headers.set("Content-Type", "image/png");
    view->didReceiveResponse(*stale, response);
    view->didReceiveData(*stale, "junk");
    view->didFinishLoading(*stale);
    EXPECT_TRUE(view->data().empty());
    EXPECT_TRUE(indexEntry(url(hostsim::kImagesSlowPath)).empty());
    EXPECT_EQ(view->image()->size(), (foundation::Size{64, 24}));
}

TEST_F(CacheImageViewTest, AMovedApplicationRootStillFindsItsPictures) {
    const std::string u = url(hostsim::kImagesBanner1Path);
    auto view = makeView();
    view->getImageFromURL(u);
    finish(view);

    const auto oldRoot = foundation::Sandbox::root();
    const auto newRoot = oldRoot.parent_path() / "moved-home";
    std::filesystem::remove_all(newRoot);
    std::filesystem::copy(oldRoot, newRoot, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(oldRoot);
    foundation::Sandbox::setRoot(newRoot);
    host.stop();

    auto again = makeView();
    again->getImageFromURL(u);
    EXPECT_FALSE(again->connection());
    ASSERT_TRUE(again->image());
    EXPECT_EQ(again->image()->size(), (foundation::Size{64, 24}));
}

} // namespace
