/*
 * Starts a client through HomeHost and checks what the home screen lays out: the banner strip, the
 * button grid, the title bar and the pictures in them. Small helpers find a button by its tag, and
 * the tests read frames, fonts, images and offsets from it. Screen height and system version are
 * static settings, so a test sets them before it builds its HomeHost, whose start loads the
 * screens, and resets them afterwards. Tests that look at the moment before the listing is
 * answered switch off waitForBanners and wait through the driver themselves.
 */
#include <gtest/gtest.h>

#include "classes/ads/banner/Activity.h"
#include "classes/ads/banner/QueryActivityImagesEngine.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "hostsim/sample/Banners.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "tests/classes/shell/home/HomeHost.h"

namespace {

using hometest::banner;
using hometest::HomeHost;
using hometest::Options;

// Adds the index to the tag base, so index 0 is the first page. The result is null when no view
// carries the tag or when the view is not a button, which lets a test also assert that a page is
// absent.
std::shared_ptr<ui::Button> bannerButton(HomeHost& h, int index) {
    return std::dynamic_pointer_cast<ui::Button>(
        h.home().scrollView()->viewWithTag(HomeViewController::kBannerTagBase + index));
}

// A missing button and a button without a picture both give "", so a comparison with a picture
// name fails as an ordinary expectation instead of dereferencing null.
std::string bannerImage(HomeHost& h, int index) {
    auto b = bannerButton(h, index);
    auto image = b ? b->imageForState(ui::StateNormal) : std::nullopt;
    return image ? image->name() : "";
}

// The tag is the cell's number counted row by row in a grid of three columns: 8 = 2 * 3 + 2 is the
// last column of the last row.
std::shared_ptr<ui::Button> gridButton(HomeHost& h, int no) {
    // Compares direct children alone, so a view nested inside a button cannot be taken for a cell
    // even if it has the same tag.
    for (auto& v : h.home().viewBlack()->subviews())
        if (v->tag() == no) return std::dynamic_pointer_cast<ui::Button>(v);
    return nullptr;
}

// Returns the first label found in the cell's button, or null when the cell or the label is
// missing. Callers dereference the result at once, so they must name a cell that has a title.
std::shared_ptr<ui::Label> gridLabel(HomeHost& h, int no) {
    auto b = gridButton(h, no);
    // Both arms of the conditional must be vectors, hence the spelled-out empty one. The result is
    // a temporary that the range-for keeps alive until the loop ends.
    for (auto& v : b ? b->subviews() : std::vector<std::shared_ptr<ui::View>>{})
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) return l;
    return nullptr;
}

// Three pages are the fewest here that show a middle page as well as the wrap from the last page
// to the first.
nlohmann::json threeBanners() {
    return nlohmann::json::array({banner("春季", "http://a.example/1"), banner("夏季", "http://a.example/2"),
                                  banner("秋季", "http://a.example/3")});
}

// Two kinds of answer lead to the same survey page: an empty listing, and null, which HomeHost
// turns into an HTTP 500. The language picks the picture.
TEST(HomeLayout, PlaceholderUntilTheListingAnswersThenSurveyWhenEmpty) {
    struct Case {
        std::string language;
        nlohmann::json banners;
        std::string surveyImage;
    };
    for (const auto& c : {Case{"zh-Hans", nlohmann::json::array(), "noList.jpg"},
                          Case{"en", nullptr, "noListForeign.jpg"}}) {
        SCOPED_TRACE(c.language);
        Options o;
        o.language = c.language;
        o.banners = c.banners;
        // With the default of true the placeholder checked below could already have been replaced
        // when the constructor returns.
        o.waitForBanners = false;
        HomeHost h(o);
        EXPECT_FALSE(h.home().ifHasImgArr());
        // The placeholder counts as one shown activity, so the strip has a page even before an
        // answer. This asserts rather than expects because the page is read next.
        ASSERT_EQ(h.home().shownActivities().size(), 1u);
        EXPECT_EQ(bannerImage(h, 0), "NoContent.jpg");
        EXPECT_TRUE(h.home().pageControl()->isHidden());

        // The flag also turns true after the HTTP 500 of the second case, so it means that the
        // request has ended, not that the host sent banners.
        ASSERT_TRUE(h.driver.waitUntil([&] { return h.home().ifHasImgArr(); }));
        ASSERT_EQ(h.home().shownActivities().size(), 1u);
        EXPECT_EQ(bannerImage(h, 0), c.surveyImage);
        EXPECT_TRUE(h.home().pageControl()->isHidden());
        const auto& survey = *h.home().shownActivities()[0];
        EXPECT_NE(survey.actUrl.find("/static/m_tovanequalitysurvey?lang="), std::string::npos);
        // The survey page is listed among the shown activities but not among the activity images,
        // which stay empty when the host sent nothing usable.
        EXPECT_TRUE(h.home().activityImages().empty());
    }
}

TEST(HomeLayout, CarouselTurnsEveryTwelveSecondsAndWrapsToTheFirstPage) {
    Options o;
    o.banners = threeBanners();
    HomeHost h(o);
    auto strip = h.home().scrollView();
    // The strip starts at 64, right below the title bar, and its content is three pages of 320
    // points: 3 * 320 = 960.
    EXPECT_EQ(strip->frame(), ui::Rect(0, 64, 320, 150));
    EXPECT_EQ(strip->contentSize(), ui::Size(960, 150));
    EXPECT_EQ(h.home().pageControl()->numberOfPages(), 3);
    EXPECT_FALSE(h.home().pageControl()->isHidden());

    std::vector<double> offsets;
    // Four turns are needed to see the wrap and the step after it: from page 0 the offsets run
    // 320, 640, back to 0, then 320 again.
    for (int i = 0; i < 4; ++i) {
        h.driver.advance(HomeViewController::kCarouselInterval);
        // Lets the turn finish before the offset is read; a slide still under way could give a
        // value between two pages.
        h.driver.settle();
        offsets.push_back(strip->contentOffset().x);
    }
    EXPECT_EQ(offsets, (std::vector<double>{320, 640, 0, 320}));
    // The dots follow the strip: the last offset of 320 divided by the page width of 320 is page
    // 1.
    EXPECT_EQ(h.home().pageControl()->currentPage(), 1);
}

// The drawer opens by two gestures: a right swipe on the lone banner's button, and a drag of the
// strip to before its first page when there are several.
TEST(HomeLayout, SingleBannerNeverMovesAndPullingPastTheFirstPageOpensTheUserCentre) {
    Options o;
    o.banners = nlohmann::json::array({banner("春季", "http://a.example/1")});
    HomeHost h(o);
    h.driver.advance(HomeViewController::kCarouselInterval);
    EXPECT_EQ(h.home().scrollView()->contentOffset().x, 0);
    EXPECT_TRUE(h.home().pageControl()->isHidden());

    ASSERT_TRUE(h.driver.swipe(bannerButton(h, 0), ui::SwipeRight));
    EXPECT_TRUE(h.root->isUserCenterOpen());
    // Closes at once, without the slide, before the second client is started in the same test.
    h.root->closeUserCenterWithAnimated(false);

    Options three;
    three.banners = threeBanners();
    HomeHost h3(three);
    // Starting from offset 0, a scroll of -80 asks for a position before the first page, which is
    // what opens the drawer.
    ASSERT_TRUE(h3.driver.scroll(h3.home().scrollView(), -80, 0)) << h3.driver.lastError();
    EXPECT_TRUE(h3.root->isUserCenterOpen());
    // The strip must come back to 0 and not rest at -80 behind the open drawer.
    EXPECT_EQ(h3.home().scrollView()->contentOffset().x, 0);
}

TEST(HomeLayout, GridFollowsLanguageAndScreen) {
    struct Case {
        std::string language;
        double screenHeight;
        std::string specialImage;
        double titleY;
        double checkInFont;
        double hotelFont;
        bool voiceShown;
    };
    // Crosses two languages with two heights, since each decides something of its own: the
    // language sets fonts and the voice button, the height sets the titles' position, and the
    // picture's name depends on both.
    for (const auto& c : {Case{"zh-Hans", 568, "hometejia.png", 20, 18, 18, true},
                          Case{"en", 568, "hometejia_EN.png", 20, 11, 14, false},
                          Case{"zh-Hans", 480, "hometejia_4.png", 5, 18, 18, true},
                          Case{"en", 480, "hometejia_EN_4.png", 5, 11, 14, false}}) {
        SCOPED_TRACE(c.language + " " + std::to_string(c.screenHeight));
        // The host's constructor loads the screens, so a height set after it would come too late
        // for the frames checked here.
        ui::Screen::setHeight(c.screenHeight);
        Options o;
        o.language = c.language;
        HomeHost h(o);
        // Three rows of three make nine cells, and the flight button takes two of them, which
        // leaves eight buttons.
        ASSERT_EQ(h.home().viewBlack()->subviews().size(), 8u);
        auto special = gridButton(h, 6);
        ASSERT_TRUE(special);
        EXPECT_EQ(special->backgroundImageForState(ui::StateNormal)->name(), c.specialImage);
        EXPECT_EQ(gridLabel(h, 4)->frame().minY(), c.titleY);
        EXPECT_EQ(gridLabel(h, 4)->font().size, c.checkInFont);
        EXPECT_EQ(gridLabel(h, 2)->font().size, c.hotelFont);
        EXPECT_EQ(gridLabel(h, 0)->font().size, c.language == "en" ? 25 : 28);
        EXPECT_EQ(h.home().recoderBtn()->isHidden(), !c.voiceShown);
        // Three rows of 107-point columns; the flight button is two cells wide.
        const double cell = (c.screenHeight - 215 - 2) / 3;
        // On a 568-point screen a cell is (568 - 215 - 2) / 3 = 117 points high, the 2 being the
        // one-point gaps between three rows. The 215 matches title bar, strip and one more point:
        // 64 + 150 + 1. The width 213 is two cells of 106 and the gap between them.
        EXPECT_EQ(gridButton(h, 0)->frame(), ui::Rect(0, 0, 213, cell));
        // The last cell starts at 2 * 107 = 214 and is 106 wide, so it ends exactly at the
        // screen's 320.
        EXPECT_EQ(gridButton(h, 8)->frame(), ui::Rect(214, 2 * (cell + 1), 106, cell));
        ui::Screen::reset();
    }
}

TEST(HomeLayout, JapaneseTitlesAreSmallAndLeftAligned) {
    Options o;
    o.language = "ja";
    HomeHost h(o);
    EXPECT_EQ(gridLabel(h, 3)->font().size, 12);
    EXPECT_EQ(gridLabel(h, 3)->textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(h.home().userCenterLab()->font().size, 10);
}

// The picture arrives in two steps, first the listing and then the download its address starts,
// and the test looks at the page after each.
TEST(HomeLayout, BannerPictureIsDownloadedIntoThePageAndTheCache) {
    // Two by two pixels at four bytes each make the 16 bytes.
    const foundation::Image picture(2, 2, std::vector<std::uint8_t>(16, 200));
    const auto png = picture.encodePNG();
    Options o;
    o.waitForBanners = false;
    // The listing is routed here and not through Options::banners because the picture's address
    // contains the host's base URL, which is at hand once the host serves. The handlers keep their
    // own copies of the bytes and the URL, as they run after this function has returned.
    o.beforeLoad = [png](hostsim::FakeHost& host) {
        host.route("advertisement/img/home1.png", [png](const hostsim::Request&) {
            return hostsim::Reply::bytes(std::string(png.begin(), png.end()), "image/png");
        });
        host.route(hostsim::kHomeBannersPath, [url = host.baseUrl()](const hostsim::Request&) {
            return hostsim::Reply::json(
                {{"statusCode", "Y"},
                 {"advertisementDtos", {banner("春季", "http://a.example/1", url + "advertisement/img/home1.png")}}});
        });
    };
    HomeHost h(o);
    ASSERT_TRUE(h.driver.waitUntil([&] { return h.home().ifHasImgArr(); }));
    // The listing has been answered but the picture has not been put in place yet, so the banner's
    // page still shows the placeholder.
    EXPECT_EQ(bannerImage(h, 0), "NoContent.jpg");
    // The cache is asked by the banner's name, not by the address of its picture.
    ASSERT_TRUE(h.driver.waitUntil([&] { return Activity::cachedImage("春季").has_value(); }));
    auto image = bannerButton(h, 0)->imageForState(ui::StateNormal);
    ASSERT_TRUE(image);
    // A picture smaller than the page keeps its own size and is not scaled up to fill it.
    EXPECT_EQ(image->width(), 2);
}

// A listing longer than the strip shows is cut to its pages.
TEST(HomeLayout, TheStripKeepsNoMoreBannersThanItShows) {
    Options o;
    for (int i = 0; i < 500; ++i)
        o.banners.push_back(banner("活动" + std::to_string(i), "http://a.example/" + std::to_string(i)));
    HomeHost h(o);
    EXPECT_EQ(h.home().shownActivities().size(), QueryActivityImagesEngine::kMostBanners);
    EXPECT_EQ(h.home().pageControl()->numberOfPages(), static_cast<int>(QueryActivityImagesEngine::kMostBanners));
    // Pages are numbered from 0, so the index kMostBanners is the first one past the last page and
    // must have no button.
    EXPECT_FALSE(bannerButton(h, static_cast<int>(QueryActivityImagesEngine::kMostBanners)));
}

// A banner picture far larger than its page is decoded no larger than the page shows (in the
// screen's pixels), and kept so.
TEST(HomeLayout, AHugeBannerPictureIsKeptAtThePagesSize) {
    // At four bytes a pixel the full picture takes 18,000,000 bytes, which is what the size limits
    // below keep out of memory.
    const foundation::Image huge(3000, 1500, std::vector<std::uint8_t>(std::size_t{3000} * 1500 * 4, 180));
    const auto png = huge.encodePNG();
    const auto jpeg = huge.encodeJPEG(0.8);
    // Both formats are tried because each must respect the limit when decoded.
    for (const auto& [what, bytes, type] : {std::tuple{"PNG", std::string(png.begin(), png.end()), "image/png"},
                                            std::tuple{"JPEG", std::string(jpeg.begin(), jpeg.end()), "image/jpeg"}}) {
        SCOPED_TRACE(what);
        Options o;
        o.waitForBanners = false;
        const std::string name = std::string("巨幅") + what; // a cached picture of its own
        o.beforeLoad = [bytes, type, name](hostsim::FakeHost& host) {
            host.route("", "advertisement/img/huge", hostsim::Reply::bytes(bytes, type));
            host.route(hostsim::kHomeBannersPath, [url = host.baseUrl(), name](const hostsim::Request&) {
                return hostsim::Reply::json(
                    {{"statusCode", "Y"},
                     {"advertisementDtos", {banner(name, "http://a.example/1", url + "advertisement/img/huge")}}});
            });
        };
        HomeHost h(o);
        // Each format uses a banner name of its own; with a shared name the second pass would find
        // the first pass's picture and stop waiting at once.
        ASSERT_TRUE(h.driver.waitUntil([&] { return Activity::cachedImage(name).has_value(); }));
        const double pageWidth = bannerButton(h, 0)->bounds().width() * ui::Screen::scale();
        const double pageHeight = HomeViewController::kBannerHeight * ui::Screen::scale();
        // The button's copy and the cached copy must each cover the page yet stay under twice its
        // size. At a scale of 2, for example, a page of 320 by 150 points is 640 by 300 pixels: a
        // copy of 750 by 375 would pass, the full 3000 by 1500 would not.
        for (const auto& image : {*bannerButton(h, 0)->imageForState(ui::StateNormal), *Activity::cachedImage(name)}) {
            EXPECT_GE(image.width(), pageWidth);
            EXPECT_LT(image.width(), 2 * pageWidth);
            EXPECT_GE(image.height(), pageHeight);
            EXPECT_LT(image.height(), 2 * pageHeight);
        }
    }
}

// Calls the static crop directly, so no client is started; the screen height and the system
// version are its only surroundings that vary.
TEST(HomeLayout, SubImageCropsToTheScreen) {
    struct Case {
        double screenHeight;
        std::string version;
        int width, height, firstRow;
    };
    // Pixel rows are filled with their own index, so the first row shows where the crop began.
    std::vector<std::uint8_t> rgba(640 * 1136 * 4);
    // A row is 640 * 4 bytes. The values repeat after 256 rows, which still tells the expected
    // starts 0, 80 and 120 apart.
    for (int y = 0; y < 1136; ++y)
        std::fill(rgba.begin() + y * 640 * 4, rgba.begin() + (y + 1) * 640 * 4, static_cast<std::uint8_t>(y % 256));
    const foundation::Image image(640, 1136, rgba);
    // The tall screen keeps the whole picture and the short one keeps 300 rows. The earlier system
    // starts 40 rows further down, which is 20 points at two pixels a point (640 pixels across 320
    // points).
    for (const auto& c : {Case{568, "8.0", 640, 1136, 0}, Case{480, "8.0", 640, 300, 80}, Case{480, "6.1", 640, 300, 120}}) {
        SCOPED_TRACE(std::to_string(c.screenHeight) + " " + c.version);
        ui::Screen::setHeight(c.screenHeight);
        ui::Device::setSystemVersion(c.version);
        const auto crop = HomeViewController::getSubImage(image);
        EXPECT_EQ(crop.width(), c.width);
        EXPECT_EQ(crop.height(), c.height);
        // The first byte belongs to the crop's first pixel and therefore holds the number of the
        // source row where the crop began.
        EXPECT_EQ(crop.pixels().at(0), c.firstRow);
        ui::Screen::reset();
        ui::Device::reset();
    }
}

// The title bar, a screen wider than the screen, repeats its background picture across it;
// no picture is stretched over it. Earlier systems make it 20 points lower for the status bar.
TEST(HomeLayout, TheTitleBarRepeatsItsBackground) {
    for (const auto& [version, height] : {std::pair{"8.0", 64.0}, std::pair{"6.1", 44.0}}) {
        SCOPED_TRACE(version);
        ui::Device::setSystemVersion(version);
        HomeHost h;
        const auto bar = h.home().titleView();
        EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 640, height));
        // Asserted first because the name is read through it on the next line.
        ASSERT_TRUE(bar->backgroundPattern());
        EXPECT_EQ(bar->backgroundPattern()->name(), "titleBg.png");
        for (const auto& v : bar->subviews()) {
            if (const auto* image = dynamic_cast<ui::ImageView*>(v.get())) {
                EXPECT_NE(image->imageName(), "titleBg.png");
            }
        }
        ui::Device::reset();
    }
}

// Everything moves up by the 20 points the title bar loses. The strip starts at 44, the grid at 44
// + 150 + 1 = 195, and the grid keeps its height of 353, so it ends at 548 instead of 568.
TEST(HomeLayout, EarlierSystemsShiftTheLayoutUp) {
    ui::Device::setSystemVersion("6.1");
    HomeHost h;
    EXPECT_EQ(h.home().scrollView()->frame(), ui::Rect(0, 44, 320, 150));
    EXPECT_EQ(h.home().viewBlack()->frame(), ui::Rect(0, 195, 320, 568 - 215));
    EXPECT_EQ(h.home().pageControl()->frame().minY(), 174);
    ui::Device::reset();
}

} // namespace
