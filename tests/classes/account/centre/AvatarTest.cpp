// Preset avatars: the catalogue with its downloads, the picker, the saved choice on the account
// screen, and the drawer's avatar fetched when the device lacks it.
#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>

#include "classes/account/MyAcountViewController.h"
#include "classes/account/avatar/HeadPortraitView.h"
#include "classes/account/avatar/UserImagesDataCenter.h"
#include "classes/shell/AppDelegate.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "hostsim/Request.h"
#include "hostsim/sample/Images.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "tests/classes/account/centre/AccountScreensFixture.h"
#include "tests/support/SharedState.h"

namespace {
using hostsim::AccountCentreHost;
using hostsim::Reply;
using nlohmann::json;

// Checks preset avatars from the catalogue reply, through downloads and the device's folder, to
// the picker, the saved choice and the drawer. UserImagesDataCenter joins these steps: it fetches
// the list, fills in pictures and keeps them by name, and the screens read from it. Replies are
// queued on the fake host before the action that asks for them. Since the data centre is shared,
// it is dropped before each test, and the long-catalogue test also empties its folder between
// passes.
class AvatarTest : public centretest::AccountScreensFixture {
protected:
    // The base fixture comes first, as it builds the host and the screen; dropping the shared data
    // centre then makes the test start with a new one.
    void SetUp() override {
        AccountScreensFixture::SetUp();
        lanyu::testing::dropShared<UserImagesDataCenter>();
    }
    std::string picture(const std::string& name) const {
        return url(std::string(AccountCentreHost::kAvatarImagePrefix) + name);
    }
    // Makes n catalogue entries named i0.png, i1.png and so on, with no address and no picture,
    // enough for laying out the grid without any download.
    static std::vector<std::shared_ptr<UserImg>> items(std::size_t n) {
        std::vector<std::shared_ptr<UserImg>> list;
        for (std::size_t i = 0; i < n; ++i)
            list.push_back(std::make_shared<UserImg>(UserImg{"", "i" + std::to_string(i) + ".png", std::nullopt}));
        return list;
    }
};

TEST_F(AvatarTest, TheCatalogueSettlesOnceAfterEveryDownload) {
    // Keeps a.png on the device beforehand, so its entry needs no request. The buffer is 4 x 4
    // pixels of 4 bytes, 64 in all.
    UserImagesDataCenter::keepImage("a.png", foundation::Image(4, 4, std::vector<std::uint8_t>(64, 255), "a"));
    centre->failNext(AccountCentreHost::kAvatarListPath,
                     Reply::json({{"statusCode", "Y"},
                                  {"userImgList",
                                   {{{"imgName", "a.png"}, {"userImgUrl", picture("head_1.png")}},
                                    {{"imgName", "b.png"}, {"userImgUrl", picture("head_2.png")}},
                                    {{"imgName", "c.png"}, {"userImgUrl", url(hostsim::kImagesMissingPath)}},
                                    {{"imgName", "../../x.png"}, {"userImgUrl", picture("head_3.png")}}}}}));
    // Both callbacks raise the same counter, so a second answer of either kind, or a failure after
    // a success, would show as 2.
    int calls = 0;
    UserImagesDataCenter::List got;
    UserImagesDataCenter::queryUserImages_DataCenter(
        [&](UserImagesDataCenter::List list) {
            ++calls;
            got = std::move(list);
        },
        [&](const std::string&) { ++calls; });
    waitFor([&] { return calls > 0; });
    // The wait ends at the first callback. Running the loop until idle gives a wrongly repeated
    // one the chance to arrive before the count is checked.
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(got[0]->imageData) << "from the device";
    EXPECT_TRUE(got[1]->imageData);
    EXPECT_FALSE(got[2]->imageData) << "a failed download leaves the item without a picture";
    EXPECT_TRUE(host.requestsTo(std::string(AccountCentreHost::kAvatarImagePrefix) + "head_1.png").empty());
    EXPECT_TRUE(UserImagesDataCenter::cachedImage("b.png")) << "kept for the next time";
    EXPECT_TRUE(got[3]->imageData) << "shown";
    EXPECT_FALSE(UserImagesDataCenter::cacheName("../../x.png")) << "but a name that leaves the folder is never a file";
    EXPECT_FALSE(std::filesystem::exists(foundation::Sandbox::documents() / "x.png"));
}

TEST_F(AvatarTest, TheLaunchTimeCatalogueRequestAsksAndIgnoresItsAnswer) {
    auto delegate = std::make_shared<AppDelegate>();
    delegate->getHeadImageList();
    // The call hands back no result, so the host is watched instead: a request for a picture shows
    // that the list was received and its downloads were started.
    waitFor([&] { return host.requestsTo(std::string(AccountCentreHost::kAvatarImagePrefix) + "head_13.png").size() == 1; });
    EXPECT_EQ(host.requestsTo(AccountCentreHost::kAvatarListPath).size(), 1u);
}

TEST_F(AvatarTest, CatalogueFailuresAllReadAsTheNetworkText) {
    struct Case {
        const char* name;
        Reply reply;
        std::size_t items;
    } cases[] = {{"refused", Reply::json({{"statusCode", "N"}, {"statusDescription", "服务维护中"}}), 0},
                 {"not JSON", Reply::nonJson(), 0},
                 {"empty list", Reply::json({{"statusCode", "Y"}, {"userImgList", json::array()}}), 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->failNext(AccountCentreHost::kAvatarListPath, c.reply);
        // Two optionals tell which callback ran: an empty but valid list counts as a success with
        // 0 items, while a refusal and an unreadable reply end in the error callback.
        std::optional<std::string> error;
        std::optional<std::size_t> listed;
        UserImagesDataCenter::queryUserImages_DataCenter([&](UserImagesDataCenter::List l) { listed = l.size(); },
                                                          [&](const std::string& t) { error = t; });
        waitFor([&] { return error || listed; });
        if (std::string(c.name) == "empty list") {
            EXPECT_EQ(listed, 0u);
        } else {
            // The host's own refusal text is not passed on; the caller gets the network text for
            // it too.
            EXPECT_EQ(error, centretest::kNetworkText);
        }
    }
}

TEST_F(AvatarTest, TheGridScrollsBeyondTwelveAndPlacesByColumnAndRow) {
    // The two sides of the limit: 12 items fit without scrolling, 13 turn it on.
    for (std::size_t n : {12u, 13u}) {
        SCOPED_TRACE(n);
        auto picker = std::make_shared<HeadPortraitView>(ui::Rect(0, 0, 320, 504));
        app->nav->topViewController()->view()->addSubview(picker);
        picker->setImageArr(items(n));
        // Reloading after the list is set lays out the grid that is examined below.
        picker->reloadData();
        EXPECT_EQ(picker->scroll()->isScrollEnabled(), n > 12);
        auto fifth = picker->scroll()->viewWithTag(5);
        ASSERT_TRUE(fifth);
        // One exact frame away from the grid's edge pins both the column and the row step, as a
        // swapped or shifted index would move x or y.
        EXPECT_EQ(fifth->frame(), ui::Rect(100, 80, 50, 50));
        // Taken off the shared top view so that the second pass does not leave two pickers on it.
        picker->removeFromSuperview();
    }
}

// The grid ends within its fifth row whatever the catalogue holds: a long catalogue costs the
// pictures and buttons of what can be seen, each address fetched once.
TEST_F(AvatarTest, ALongCatalogueFetchesAndDrawsOnlyWhatThePickerCanShow) {
    // The two limits have to stay equal. If the data centre pictured fewer items than the picker
    // can reach, some buttons would have no picture; if more, downloads would be spent on items
    // out of reach.
    EXPECT_EQ(HeadPortraitView::reachableItems(), UserImagesDataCenter::kPicturedItems);
    const std::size_t addresses = 13; // the host's head_1.png .. head_13.png
    for (std::size_t n : {40u, 4000u}) {
        SCOPED_TRACE(n);
        // Both passes use the same names, n0.png onwards. Without a new data centre and an empty
        // folder, the second would find the first one's pictures and fetch nothing.
        lanyu::testing::dropShared<UserImagesDataCenter>();
        std::filesystem::remove_all(foundation::Sandbox::documents() / UserImagesDataCenter::kFolder);
        json list = json::array();
        std::vector<std::string> names;
        for (std::size_t i = 0; i < n; ++i) {
            names.push_back("n" + std::to_string(i) + ".png");
            // The addresses repeat after 13 items: item 0 and item 13 both point at head_1.png,
            // and item 14 at head_2.png. Different names thus share one download.
            list.push_back({{"imgName", names.back()},
                            {"userImgUrl", picture("head_" + std::to_string(1 + i % addresses) + ".png")}});
        }
        centre->setAvatars(names); // what the host takes as a choice
        centre->failNext(AccountCentreHost::kAvatarListPath, Reply::json({{"statusCode", "Y"}, {"userImgList", list}}));
        host.clearRequests();
        auto account = open(std::make_shared<MyAcountViewController>("MyAcountViewController"));
        auto picker = account->headPortraitView();
        // The list itself is not shortened. The limit applies to pictures and buttons, so all n
        // entries are still there.
        ASSERT_EQ(picker->ImageArr().size(), n);
        std::size_t fetched = 0;
        for (const auto& r : host.requests())
            if (r.path.find(AccountCentreHost::kAvatarImagePrefix) != std::string::npos) ++fetched;
        EXPECT_EQ(fetched, addresses) << "each address once";
        const auto& items = picker->ImageArr();
        // The last item within the limit has its picture and the one just after it has none, which
        // fixes the boundary exactly.
        EXPECT_TRUE(items[UserImagesDataCenter::kPicturedItems - 1]->imageData);
        EXPECT_FALSE(items[UserImagesDataCenter::kPicturedItems]->imageData) << "never on screen";

        ASSERT_TRUE(d().selectRow(account->myTableView(), 0, 0)) << d().lastError();
        d().settle();
        std::size_t buttons = 0;
        // Counts the buttons directly inside the scroll view; each successful cast adds 1 and
        // other views add 0.
        for (const auto& v : picker->scroll()->subviews()) buttons += std::dynamic_pointer_cast<ui::Button>(v) != nullptr;
        EXPECT_EQ(buttons, HeadPortraitView::reachableItems());
        d().scroll(picker->scroll(), 1000); // to the grid's end: the fourth row shows whole
        d().settle();
        // Chooses an item from below the first rows, so the limited grid is shown to be usable
        // after scrolling, not merely short.
        ASSERT_TRUE(d().tap("n14.png")) << d().lastError();
        ASSERT_TRUE(d().tap("确 定")) << d().lastError();
        idle();
        EXPECT_EQ(takeAlert(), "头像保存成功！");
        EXPECT_EQ(User::sharedInstance()->headImgName(), "n14.png");
        app->nav->pop(false);
        d().settle();
    }
}

TEST_F(AvatarTest, ChoosingAndSavingOnTheAccountScreen) {
    centre->setAvatars({"a.png", "head_2.png", "head_3.png"});
    // The current avatar is a name outside the three in the catalogue, so the picker opens with
    // nothing chosen and its button offers to cancel.
    User::sharedInstance()->setHeadImgName("none.png");
    auto account = open(std::make_shared<MyAcountViewController>("MyAcountViewController"));
    auto picker = account->headPortraitView();
    ASSERT_EQ(picker->ImageArr().size(), 3u);
    ASSERT_TRUE(d().selectRow(account->myTableView(), 0, 0)) << d().lastError();
    d().settle();
    EXPECT_FALSE(picker->isHidden());
    // The bottom button's look follows the choice: a grey pattern to close, a green one to save.
    auto patternOf = [&](const std::string& title) {
        // The search gives the label, while the pattern belongs to the button around it, so the
        // loop climbs through the superviews. It yields "(none)" when no button or no pattern is
        // found.
        auto button = d().find(title); // the title's label, inside the button
        while (button && !std::dynamic_pointer_cast<ui::Button>(button)) button = button->superview();
        return button && button->backgroundPattern() ? button->backgroundPattern()->name() : std::string("(none)");
    };
    EXPECT_EQ(patternOf("取 消"), "btnGrayBg.png") << "nothing chosen yet" << d().dump();
    ASSERT_TRUE(d().tap("a.png")) << d().lastError();
    d().settle();
    // The choice is held as an index into the catalogue, counted from 0, so a.png is 0.
    EXPECT_EQ(picker->ifSelected(), 0);
    EXPECT_EQ(patternOf("确 定"), "btnGreenBg.png");
    ASSERT_TRUE(d().tap("确 定")) << d().lastError() << d().dump();
    idle();
    EXPECT_EQ(takeAlert(), "头像保存成功！");
    // The request carries the avatar's name in imgUrl, not a full address.
    EXPECT_EQ(host.requestsTo(AccountCentreHost::kAvatarSavePath).back().field("imgUrl"), "a.png");
    EXPECT_EQ(User::sharedInstance()->headImgName(), "a.png");
    EXPECT_TRUE(picker->isHidden());

    // A refusal leaves the avatar and the picker open.
    ASSERT_TRUE(d().selectRow(account->myTableView(), 0, 0)) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().tap("head_2.png")) << d().lastError();
    d().settle();
    // Queued after the successful save, so that the refusal meets the second save request and not
    // the first.
    centre->failNext(AccountCentreHost::kAvatarSavePath,
                     Reply::json({{"ifSuccess", "N"}, {"statusDescription", hostsim::kAccountCentreUnknownAvatarText}}));
    ASSERT_TRUE(d().tap("确 定")) << d().lastError();
    idle();
    EXPECT_EQ(takeAlert(), hostsim::kAccountCentreUnknownAvatarText);
    // head_2.png was chosen but refused, so the user still has the name from the earlier save; the
    // new name is taken over after the host agrees.
    EXPECT_EQ(User::sharedInstance()->headImgName(), "a.png");
    EXPECT_FALSE(picker->isHidden());
}

TEST_F(AvatarTest, TheDrawerFetchesAnAvatarTheDeviceLacks) {
    auto user = User::sharedInstance();
    user->setHeadImgName("head_4.png");
    user->setHeadImgUrl(picture("head_4.png"));
    auto drawer = std::make_shared<UserCenterViewController>();
    // Asking for the view loads the drawer, which starts the fetch for the name and address set
    // above.
    drawer->view();
    // The width tells the pictures apart: the button's image is 52 wide once the fetched avatar is
    // in place, and another width for the default picture checked at the end.
    ASSERT_TRUE(d().waitUntil([&] { return drawer->imageBtn()->backgroundImageForState(ui::StateNormal)->width() == 52; }));
    EXPECT_FALSE(drawer->headBgImage()->isHidden());
    EXPECT_TRUE(UserImagesDataCenter::cachedImage("head_4.png"));

    // Kept: the next showing reads the device, nothing is fetched.
    const std::size_t fetched = host.requestsTo(std::string(AccountCentreHost::kAvatarImagePrefix) + "head_4.png").size();
    drawer->viewAppear();
    d().runUntilIdle();
    EXPECT_EQ(host.requestsTo(std::string(AccountCentreHost::kAvatarImagePrefix) + "head_4.png").size(), fetched);

    // A name the device lacks with an address that gives no picture: the previous avatar has to
    // give way to the default one instead of staying under the new name.
    user->setHeadImgName("head_5.png");
    user->setHeadImgUrl(url(hostsim::kImagesMissingPath));
    drawer->viewAppear();
    ASSERT_TRUE(d().waitUntil([&] { return drawer->imageBtn()->backgroundImageForState(ui::StateNormal)->width() != 52; }));
    EXPECT_EQ(drawer->imageBtn()->backgroundImageForState(ui::StateNormal)->name(), "home_left_head");
}

// A huge avatar is kept and shown no larger than an avatar shows.
TEST_F(AvatarTest, AHugeAvatarIsShownAndKeptAtAnAvatarsSize) {
    // Twice as wide as high, so that a wrong shape after shrinking would be noticed; 2000 x 1000
    // pixels of 4 bytes make 8,000,000 bytes.
    const foundation::Image huge(2000, 1000, std::vector<std::uint8_t>(std::size_t{2000} * 1000 * 4, 140));
    const auto png = huge.encodePNG();
    host.route("GET", "images/huge-avatar.png", Reply::bytes(std::string(png.begin(), png.end()), "image/png"));
    auto user = User::sharedInstance();
    user->setHeadImgName("huge.png");
    user->setHeadImgUrl(url("images/huge-avatar.png"));
    auto drawer = std::make_shared<UserCenterViewController>();
    drawer->view();
    // The kept file is the sign that the download has been decoded and shrunk, so the sizes are
    // read after it appears.
    ASSERT_TRUE(d().waitUntil([&] { return UserImagesDataCenter::cachedImage("huge.png").has_value(); }));
    const double most = 2 * UserImagesDataCenter::kShownSide * ui::Screen::scale();
    // Both sides shrink by the same factor of 5: 2000 becomes 400 and 1000 becomes 200.
    EXPECT_EQ(UserImagesDataCenter::cachedImage("huge.png")->size(), (foundation::Size{400, 200}));
    const auto shown = drawer->imageBtn()->backgroundImageForState(ui::StateNormal);
    ASSERT_TRUE(shown);
    EXPECT_LT(shown->width(), 2 * most) << "at most the drawer's cut of the kept picture";
    EXPECT_LT(shown->height(), 2 * most);
}

// One picture per avatar name the host ever gave: past the folder's count the least recently
// shown goes, across a restart.
TEST_F(AvatarTest, PastItsBoundTheAvatarFolderLetsTheLeastRecentlyShownGo) {
    // Hides the fixture's picture() inside this test: here the name means one small image that is
    // kept under many names.
    const foundation::Image picture(4, 4, std::vector<std::uint8_t>(64, 255));
    auto name = [](std::size_t i) { return "head_" + std::to_string(i) + ".png"; };
    const std::size_t n = UserImagesDataCenter::kFolderFiles;
    // Fills the folder exactly to its bound, so nothing has to go yet and head_0.png is the
    // oldest.
    for (std::size_t i = 0; i < n; ++i) UserImagesDataCenter::keepImage(name(i), picture);
    // Reading a kept picture counts as showing it. head_0.png moves to the recent end and
    // head_1.png becomes the next to go.
    ASSERT_TRUE(UserImagesDataCenter::cachedImage(name(0))) << "shown again: now the most recent";
    // The restart comes between the reading and the extra picture, so the order of use must have
    // been stored and not just held in memory.
    foundation::Sandbox::simulateRestart();
    UserImagesDataCenter::keepImage(name(n), picture);
    EXPECT_TRUE(UserImagesDataCenter::cachedImage(name(0)));
    EXPECT_FALSE(UserImagesDataCenter::cachedImage(name(1)));
    EXPECT_TRUE(UserImagesDataCenter::cachedImage(name(2)));
    EXPECT_TRUE(UserImagesDataCenter::cachedImage(name(n)));
    const auto folder = foundation::Sandbox::documents() / UserImagesDataCenter::kFolder;
    // Counts the files on disk: one was added and one removed, so the number is still n. The
    // dropped picture is really deleted, and nothing else lies in the folder.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                     std::filesystem::directory_iterator())),
              n);
}

} // namespace
