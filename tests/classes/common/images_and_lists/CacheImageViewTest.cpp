/*
 * Checks how remote picture views download, decode, cache and evict pictures, against a local fake
 * host. A load first looks for the address in a saved index that leads to a file in the caches
 * folder. A hit shows the picture with no connection; a miss starts a download that, if it yields
 * a picture within the bounds, is shown, reported to the delegate and recorded. The tests follow
 * that path by three traces: the delegate's log, the index entry and the number of requests the
 * host received. Index and files are shared between views, so one view can find what another
 * saved.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "classes/common/MyMD5.h"
#include "classes/common/controls/CacheImageView.h"
#include "classes/common/controls/LogoImageView.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/Images.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLConnection.h"

namespace {

// One log serves both delegate interfaces, so the order of the callbacks can be compared as well
// as their content. Sizes are cut to whole numbers for the text.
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
        // A connection closed with no reply, for the failure that has neither status nor body.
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
        // A view without a connection ends the wait at once. A failed assertion here leaves just
        // this helper, and the calling test goes on.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !v->connection(); }, 10));
    }
    // Gives an empty string alike for a missing index, an address it does not hold and an entry
    // that is not text, so the tests read "empty" as "not kept".
    static std::string indexEntry(const std::string& u) {
        auto index = RemoteImageView::getSaveDictionary();
        if (!index || !index->count(u)) return {};
        const auto* t = index->at(u).text();
        return t ? *t : std::string();
    }

    // Time stands still unless a test moves it, so saves made one after the other fall on the same
    // instant.
    foundation::ScopedManualClock clock;
    hostsim::FakeHost host;
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

TEST_F(CacheImageViewTest, ASecondLoadComesFromTheCacheForEitherKindOfView) {
    auto view = makeView();
    ASSERT_TRUE(view->spinner());
    EXPECT_FALSE(view->spinner()->isAnimating());
    // The spinner is centred in the 320 x 60 view: (320 - 25) / 2 = 147.5 and (60 - 25) / 2 =
    // 17.5.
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
    // A download reports the picture's size first and the finish after it.
    EXPECT_EQ(calls->log, (std::vector<std::string>{"size 64x24", "finished " + u}));
    const std::string entry = indexEntry(u);
    ASSERT_FALSE(entry.empty());
    // The entry is relative to the caches folder, so it still holds when the application root
    // moves.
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
    // A picture served from the cache is reported as finished without a size, unlike the download
    // above.
    EXPECT_EQ(calls->log, (std::vector<std::string>{"finished " + u}));
    EXPECT_EQ(host.requestsTo(hostsim::kImagesBanner1Path).size(), 1u);
}

// A picture far larger than the view is decoded reduced, and the delegate still hears the size
// the picture has.
TEST_F(CacheImageViewTest, AReducedPictureReportsItsOwnSize) {
    // The view covers 640 x 120 pixels. Halving 1400 x 300 once gives 700 x 150, which still fills
    // it; a second halving to 350 x 75 would not, so the reduction stops at 700 x 150.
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
        // The size told to the delegate is the full 1400 x 300, although the image the view holds
        // is 700 x 150.
        EXPECT_EQ(calls->log, (std::vector<std::string>{"size 1400x300", "finished " + url(path)}));
    }
}

// The clock does not move between the two saves, so names drawn from the time would collide. The
// entries must differ by address.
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

// Three ways to get no picture: a reply that is a page, a missing path and a dropped connection.
// In each the spinner goes, the placeholder stays and the delegate hears nothing.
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
    // A sound entry is the cache folder's name and the MD5 of the address. The test builds it by
    // hand to compare with what a fresh download records.
    const std::string entry = std::string(RemoteImageView::kCacheFolder) + "/" + MyMD5::getMd5_32Bit_String(u);
    const auto file = foundation::Sandbox::caches() / entry;
    struct Case {
        const char* what;
        std::string entry;
        bool writeFile;
    };
    for (const Case& c : {Case{"missing file", entry, false}, Case{"bytes that do not decode", entry, true},
                          Case{"an entry outside the folder", "old", true}}) {
        SCOPED_TRACE(c.what);
        host.clearRequests();
        std::filesystem::create_directories(file.parent_path());
        // The round before has saved a good picture under this name. Left in place, it would be
        // served from the cache and the stale entry would not be tested.
        std::filesystem::remove(file);
        // In the third case the bytes go to "old", straight in the caches folder, so the proper
        // file is missing there too.
        if (c.writeFile) foundation::AtomicFile::write(foundation::Sandbox::caches() / c.entry, "not a picture");
        ASSERT_TRUE(RemoteImageView::saveDictionary({{u, foundation::Value(c.entry)}}));
        auto view = makeView();
        view->getImageFromURL(u);
        // The connection is there as soon as the call returns: the stale entry was turned down
        // before anything was shown from it.
        ASSERT_TRUE(view->connection());
        finish(view);
        EXPECT_EQ(host.requestsTo(hostsim::kImagesBanner3Path).size(), 1u);
        EXPECT_EQ(view->image()->size(), (foundation::Size{16, 16}));
        // The download also mends the index: in the third case "old" has given way to the proper
        // entry.
        EXPECT_EQ(indexEntry(u), entry);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

// The folder keeps the pictures most recently shown within its bound, across a restart.
// Pictures of 7.5 MiB (a small picture with trailing bytes, as a camera's may carry): eight fit
// the 64 MiB, a ninth puts out the least recently shown.
TEST_F(CacheImageViewTest, PastItsBoundTheFolderLetsTheLeastRecentlyShownPictureGo) {
    const foundation::Image small(4, 4, std::vector<std::uint8_t>(64, 120));
    const auto png = small.encodePNG();
    // The nine route handlers share this one buffer, so the test does not hold a copy of 7.5 MiB
    // for each.
    auto bytes = std::make_shared<std::string>(png.begin(), png.end());
    // 15 << 19 is 7,864,320 bytes. Eight of them make 60 MiB and nine 67.5 MiB, on either side of
    // the bound. The zeros follow the end of the PNG, so the picture still decodes as 4 x 4.
    bytes->resize(std::size_t{15} << 19, '\0');
    ASSERT_LT(bytes->size(), RemoteImageView::kReplyLimit);
    ASSERT_GT(9 * bytes->size(), RemoteImageView::kCacheBytes);
    ASSERT_LE(8 * bytes->size(), RemoteImageView::kCacheBytes);
    auto path = [](int i) { return "images/large" + std::to_string(i) + ".png"; };
    for (int i = 0; i < 9; ++i)
        host.route("GET", path(i), [bytes](const hostsim::Request&) { return hostsim::Reply::bytes(*bytes, "image/png"); });
    auto show = [&](int i) {
        auto view = makeView();
        view->getImageFromURL(url(path(i)));
        // A picture from the cache has no connection, and the wait is needed for a download alone.
        if (view->connection()) finish(view);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size(), (foundation::Size{4, 4}));
    };
    for (int i = 0; i < 8; ++i) show(i);
    show(0); // from the cache: now the most recently shown
    EXPECT_EQ(host.requestsTo(path(0)).size(), 1u);
    show(8);

    const auto folder = foundation::Sandbox::caches() / RemoteImageView::kCacheFolder;
    auto kept = [&](int i) { return !indexEntry(url(path(i))).empty(); };
    // Before picture 8 arrives the order from least to most recently shown is 1, 2, ... 7, 0, so 1
    // has to go. Without the second showing of 0 it would have been 0.
    EXPECT_FALSE(kept(1));
    EXPECT_FALSE(std::filesystem::exists(folder / MyMD5::getMd5_32Bit_String(url(path(1)))));
    for (int i : {0, 2, 7, 8}) EXPECT_TRUE(kept(i)) << i;
    std::uintmax_t total = 0;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) total += e.file_size(), ++files;
    // The files are measured on disk as well as looked up in the index, so a file left behind
    // without an entry would show here.
    EXPECT_LE(total, RemoteImageView::kCacheBytes);
    EXPECT_EQ(files, 8u);

    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(RemoteImageView::getSaveDictionary()->size(), 8u);
    show(8);
    show(0);
    EXPECT_EQ(host.requestsTo(path(8)).size(), 1u) << "kept pictures are shown after a restart";
    EXPECT_EQ(host.requestsTo(path(0)).size(), 1u);
    // Showing 8 and then 0 has left the order 2, 3, ... 7, 8, 0. Picture 1 is fetched a second
    // time, and its return puts out 2.
    show(1);
    EXPECT_EQ(host.requestsTo(path(1)).size(), 2u);
    EXPECT_FALSE(kept(2)) << "now the least recently shown";
}

// An index that cannot be read reads as empty, and the pictures it named go with it; so does
// an older version's picture kept straight in the caches folder.
TEST_F(CacheImageViewTest, ADamagedIndexLeavesAnEmptyFolder) {
    const std::string u = url(hostsim::kImagesBanner1Path);
    auto view = makeView();
    view->getImageFromURL(u);
    finish(view);
    const auto folder = foundation::Sandbox::caches() / RemoteImageView::kCacheFolder;
    ASSERT_FALSE(std::filesystem::is_empty(folder));

    const auto index = foundation::Sandbox::caches() / RemoteImageView::kIndexFileName;
    ASSERT_TRUE(foundation::AtomicFile::write(index, "{\"not\": [an index"));
    // The restart comes before the index is read, so that the damaged file is what gets read and
    // not an index still held in memory.
    foundation::Sandbox::simulateRestart();
    EXPECT_TRUE(RemoteImageView::getSaveDictionary()->empty());
    // Checked after the call above, since reading the index is the step that clears out pictures
    // no entry leads to.
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // The name is the MD5 alone, without the folder in front, and that is what marks the entry as
    // one to drop.
    const std::string older = MyMD5::getMd5_32Bit_String(u);
    ASSERT_TRUE(foundation::AtomicFile::write(foundation::Sandbox::caches() / older, "picture bytes"));
    ASSERT_TRUE(RemoteImageView::saveDictionary({{u, foundation::Value(older)}}));
    EXPECT_TRUE(RemoteImageView::getSaveDictionary()->empty());
    EXPECT_FALSE(std::filesystem::exists(foundation::Sandbox::caches() / older));
    // Reads the index file itself: the entry must be gone from disk and not just left out of the
    // answer.
    EXPECT_TRUE(foundation::PropertyList::read(index)->dictionary()->empty()) << "written without the entry";

    auto again = makeView();
    again->getImageFromURL(u);
    ASSERT_TRUE(again->connection());
    finish(again);
    EXPECT_EQ(host.requestsTo(hostsim::kImagesBanner1Path).size(), 2u);
}

// A picture of many pixels in few bytes, in a view it cannot be halved for, is shown within the
// bound of a decoded picture and kept; one whose reply passes the bound of a picture's download
// is neither shown nor kept.
TEST_F(CacheImageViewTest, APictureIsShownWithinTheBoundsOfItsDownloadAndItsPixels) {
    // 20000 x 250 is 5,000,000 pixels. The view is 400 pixels high, more than the picture's 250,
    // so its size gives no cause to halve. The pixel bound does, and one halving gives 10000 x
    // 125, or 1,250,000 pixels.
    const foundation::Image wide(20000, 250, std::vector<std::uint8_t>(std::size_t{20000} * 250 * 4, 77));
    const auto png = wide.encodePNG();
    // Keeps the file small, so that the download limit plays no part in the first half of the
    // test.
    ASSERT_LT(png.size(), std::size_t{1} << 20);
    host.route("GET", "images/wide.png", hostsim::Reply::bytes(std::string(png.begin(), png.end()), "image/png"));
    auto view = CacheImageView::initWithImage(ui::Image::named("bannerDefault"), {0, 0, 320, 200});
    view->setDelegate(calls);
    view->getImageFromURL(url("images/wide.png"));
    finish(view);
    ASSERT_TRUE(view->image());
    // Four bytes make a pixel, so the byte count is divided by 4 before it is held against the
    // bound.
    EXPECT_LE(view->image()->pixels().size() / 4, foundation::Image::kMostDecodedPixels);
    EXPECT_EQ(view->image()->size(), (foundation::Size{10000, 125}));
    EXPECT_EQ(calls->log, (std::vector<std::string>{"size 20000x250", "finished " + url("images/wide.png")}));
    EXPECT_FALSE(indexEntry(url("images/wide.png")).empty());

    std::string tooLong(png.begin(), png.end());
    // One byte over the limit, with the same valid picture in front, so its length is what gets it
    // refused.
    tooLong.resize(RemoteImageView::kReplyLimit + 1, '\0');
    host.route("GET", "images/too-long.png", hostsim::Reply::bytes(tooLong, "image/png"));
    calls->log.clear();
    auto other = makeView();
    other->getImageFromURL(url("images/too-long.png"));
    finish(other);
    EXPECT_EQ(other->imageName(), "bannerDefault");
    EXPECT_TRUE(calls->log.empty());
    EXPECT_TRUE(indexEntry(url("images/too-long.png")).empty());
}

TEST_F(CacheImageViewTest, ANewLoadCancelsTheEarlierDownload) {
    auto view = makeView();
    view->getImageFromURL(url(hostsim::kImagesSlowPath));
    // Held on to here because the view lets go of this connection at the next load, and its state
    // is read after that.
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
    // The cancelled download has left no entry, so a later load of that address would not find
    // half a picture.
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
    // The target has a fixed name, so a folder left by an earlier run is removed before the copy.
    std::filesystem::remove_all(newRoot);
    std::filesystem::copy(oldRoot, newRoot, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(oldRoot);
    foundation::Sandbox::setRoot(newRoot);
    // With the host stopped a download could not succeed, so the picture below can come from the
    // moved folder alone.
    host.stop();

    auto again = makeView();
    again->getImageFromURL(u);
    EXPECT_FALSE(again->connection());
    ASSERT_TRUE(again->image());
    EXPECT_EQ(again->image()->size(), (foundation::Size{64, 24}));
}

} // namespace
