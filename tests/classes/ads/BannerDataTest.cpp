/*
 * Checks the banner listing, the cache of banner pictures and the download of single pictures
 * against a fake host on the local machine. The listing goes through one shared data centre, which
 * is dropped before each BannerDataTest so that it starts anew. Its handlers run on a later turn
 * of the main run loop, which the tests have to turn themselves. A picture stored under an
 * advertisement's name and the current language is attached to later listings that carry that
 * name. The language belongs to the process, so the test about languages sets one before it stores
 * and before it lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/ads/banner/Activity.h"
#include "classes/ads/banner/AdItem.h"
#include "classes/ads/banner/QueryActivityImgsDataCenter.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/Banners.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/SharedState.h"

namespace {

constexpr const char* kNetwork = "网络连接异常,请稍后再试!";
using List = QueryActivityImgsDataCenter::ActivityList;

class BannerDataTest : public ::testing::Test {
protected:
    // The host is started first, since its port goes into the roots that the requests use.
    void SetUp() override {
        host.start();
        hostsim::installBanners(host);
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
        lanyu::testing::dropShared<QueryActivityImgsDataCenter>();
    }

    struct Outcome {
        std::optional<List> list;
        std::optional<std::string> error;
        bool done() const { return list || error; }
    };
    Outcome listing() {
        // The handlers share the outcome by pointer, so they stay valid even if they come after
        // the wait below has given up.
        auto out = std::make_shared<Outcome>();
        QueryActivityImgsDataCenter::requestActivityImgsData_DataCenter([out](const List& l) { out->list = l; },
                                                                         [out](const std::string& e) { out->error = e; });
        EXPECT_FALSE(out->done()) << "handlers come on a later turn of the main queue";
        EXPECT_TRUE(foundation::RunLoop::main().runUntil([out] { return out->done(); }));
        return *out;
    }
    void answerListing(hostsim::Reply reply) { host.route("", hostsim::kHomeBannersPath, std::move(reply)); }

    hostsim::FakeHost host;
};

TEST_F(BannerDataTest, ReadsEachAdvertisementWithItsPageFlags) {
    Outcome out = listing();
    ASSERT_TRUE(out.list) << out.error.value_or("");
    ASSERT_EQ(out.list->size(), 3u);
    const Activity& sale = *(*out.list)[0];
    EXPECT_EQ(sale.actStr, "春季特惠");
    EXPECT_EQ(sale.actImageStr, host.baseUrl() + "advertisement/img/home1.png");
    EXPECT_TRUE(sale.isAct);
    EXPECT_TRUE(sale.isShare);
    ASSERT_TRUE(sale.adTime);
    // The year is cut off because it depends on the day the test runs; the rest reads month 12,
    // day 01, 10:00:00.
    EXPECT_EQ(sale.adTime->substr(4), "1201100000") << "the coming 1 December, when its page says the sale opens";
    ASSERT_TRUE(sale.shareContent);
    // Nine characters are one Chinese character: the three UTF-8 bytes E6 98 A5, each written with
    // a percent sign.
    EXPECT_EQ(sale.shareContent->substr(0, 9), "%E6%98%A5") << "kept percent-encoded";
    EXPECT_FALSE(sale.actImage);
    const Activity& route = *(*out.list)[1];
    EXPECT_FALSE(route.isAct || route.isShare || route.adTime || route.shareContent);

    auto requests = host.requestsTo(hostsim::kHomeBannersPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].field("terminalType"), "i") << "the base parameters travel with it";
}

TEST_F(BannerDataTest, EveryUnusableReplyGivesTheNetworkText) {
    using hostsim::Reply;
    auto dtos = [](nlohmann::json list) {
        return Reply::json({{"statusCode", "Y"}, {"advertisementDtos", std::move(list)}});
    };
    struct Case {
        const char* name;
        Reply reply;
    };
    // One unusable element fails the whole listing, and the host's own words in a refusal are not
    // passed on. In the last row the 14 digits of actTime run to the end of the address with no
    // further field after them, which is refused as well.
    const Case cases[] = {
        {"refusal", Reply::json({{"statusCode", "N"}, {"statusDescription", "系统维护"}})},
        {"empty body", Reply::empty()},
        {"not JSON", Reply::nonJson()},
        {"HTTP 500", Reply::status(500)},
        {"element of another kind", dtos({"banner"})},
        {"name of another kind", dtos({{{"adName", 7}, {"adUrl", "http://m.example/a"}}})},
        {"list of another kind", dtos("none")},
        {"actTime that nothing ends", dtos({{{"adName", "a"}, {"adUrl", "http://m.example/a?isAct=true&actTime=20301201100000"}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerListing(c.reply);
        Outcome out = listing();
        EXPECT_FALSE(out.list);
        EXPECT_EQ(out.error, kNetwork);
    }
}

TEST_F(BannerDataTest, AnEmptyListIsASuccess) {
    answerListing(hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", nlohmann::json::array()}}));
    Outcome out = listing();
    ASSERT_TRUE(out.list);
    EXPECT_TRUE(out.list->empty());
}

TEST_F(BannerDataTest, CachedPicturesAreFoundPerLanguageUnderASafeName) {
    const std::string hostile = "../../Library/Preferences/evil";
    answerListing(hostsim::Reply::json(
        {{"statusCode", "Y"},
         {"advertisementDtos",
          {{{"adName", "sale"}, {"adUrl", "http://m.example/a"}},
           {{"adName", "sale"}, {"adUrl", "http://m.example/b"}},
           {{"adName", hostile}, {"adUrl", "http://m.example/c"}}}}}));
    const foundation::Image picture(2, 2, std::vector<std::uint8_t>(16, 200));
    // The language becomes part of the file name, so it is set before storing. Storing comes
    // before the listing, because that is when the pictures are looked up.
    InternationalUtil::setUserlanguage("zh-Hans");
    ASSERT_TRUE(Activity::storeImage("sale", picture));
    ASSERT_TRUE(Activity::storeImage(hostile, picture));

    Outcome out = listing();
    ASSERT_TRUE(out.list && out.list->size() == 3u);
    for (const auto& a : *out.list) {
        SCOPED_TRACE(a->actStr);
        ASSERT_TRUE(a->actImage) << "two advertisements of one name share one picture";
        EXPECT_EQ(a->actImage->size(), picture.size());
    }
    // The host's name never becomes a path: everything stays in the pictures' folder.
    const std::string name = Activity::imageCacheName(hostile);
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Joined to the folder as it stands, the name would climb two levels and end here.
    EXPECT_FALSE(std::filesystem::exists(foundation::Sandbox::preferences() / "evil"));
    EXPECT_TRUE(std::filesystem::exists(foundation::Sandbox::documents() / Activity::kImageFolder / ("zh-Hans_" + name)));

    InternationalUtil::setUserlanguage("en");
    out = listing();
    ASSERT_TRUE(out.list && out.list->size() == 3u);
    EXPECT_FALSE((*out.list)[0]->actImage) << "stored in another language";
}

// One picture per advertisement name the host ever gave: past the folder's count the least
// recently shown goes, across a restart, and clearing empties the folder.
TEST_F(BannerDataTest, PastItsBoundThePicturesFolderLetsTheLeastRecentlyShownGo) {
    const foundation::Image picture(2, 2, std::vector<std::uint8_t>(16, 200));
    auto ad = [](std::size_t i) { return "活动" + std::to_string(i); };
    const std::size_t n = Activity::kImageFolderFiles;
    for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(Activity::storeImage(ad(i), picture)) << i;
    // Pictures 0 to n-1 fill the folder. Looking at 0 makes it the latest, which leaves 1 as the
    // oldest, so storing picture n drops 1 and keeps 0 and 2. The restart in between shows that
    // this order is not held in memory alone.
    ASSERT_TRUE(Activity::cachedImage(ad(0))) << "shown again: now the most recent";
    foundation::Sandbox::simulateRestart();
    ASSERT_TRUE(Activity::storeImage(ad(n), picture));
    EXPECT_TRUE(Activity::cachedImage(ad(0)));
    EXPECT_FALSE(Activity::cachedImage(ad(1)));
    EXPECT_TRUE(Activity::cachedImage(ad(2)));
    EXPECT_TRUE(Activity::cachedImage(ad(n)));
    const auto folder = foundation::Sandbox::documents() / Activity::kImageFolder;
    const auto files = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    // n + 1 were stored and one went, so the count must be n again; it also means no file besides
    // the pictures lies in the folder.
    EXPECT_EQ(static_cast<std::size_t>(files), n);

    Activity::clearImages();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(Activity::cachedImage(ad(n)));
    // The clearing removed the folder itself, so storing has to make it again.
    ASSERT_TRUE(Activity::storeImage(ad(0), picture)) << "stored again after the clearing";
    EXPECT_TRUE(Activity::cachedImage(ad(0)));
}

TEST_F(BannerDataTest, PicturesComeAsTheirBytes) {
    struct Case {
        std::string path;
        bool ok;
    };
    const Case cases[] = {{"advertisement/img/home2.png", true}, {"advertisement/img/none.png", false}};
    host.route("GET", "advertisement/img/empty.png", hostsim::Reply::empty());
    // An answered request with an empty body counts as a failure, with the same text as a picture
    // that is not there.
    for (const auto& c : {cases[0], cases[1], Case{"advertisement/img/empty.png", false}}) {
        SCOPED_TRACE(c.path);
        std::optional<std::string> bytes, error;
        QueryActivityImgsDataCenter::downLoadActivityImageByURL_DataCenter(
            host.baseUrl() + c.path, [&](const std::string& b) { bytes = b; }, [&](const std::string& e) { error = e; });
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return bytes || error; }));
        if (c.ok) {
            ASSERT_TRUE(bytes);
            // What arrives is the encoded file, not pixels, so it is decoded before the width is
            // read.
            auto image = foundation::Image::decode(*bytes);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width(), 64);
        } else {
            EXPECT_EQ(error, kNetwork);
        }
    }
}

TEST(AdItemTest, CopiesTheFiveTexts) {
    // The extra key, a number among texts, is passed over instead of failing the whole item.
    AdItem item = AdItem::fromJson({{"adStart", "2026-01-01"}, {"adEnd", "2026-02-01"}, {"adImg", "i.png"},
                                    {"adName", "n"}, {"adUrl", "http://m.example/u"}, {"other", 1}});
    EXPECT_EQ(item.adStart, "2026-01-01");
    EXPECT_EQ(item.adEnd, "2026-02-01");
    EXPECT_EQ(item.adImg, "i.png");
    EXPECT_EQ(item.adName, "n");
    EXPECT_EQ(item.adUrl, "http://m.example/u");
}

} // namespace
