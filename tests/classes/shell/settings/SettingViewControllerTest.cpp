#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <tuple>

#include "classes/ads/banner/Activity.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/controls/RemoteImageView.h"
#include "classes/common/MoneySymbol.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/shell/settings/MoneySymbolViewController.h"
#include "classes/shell/settings/SettingViewController.h"
#include "classes/shell/settings/SettingViewCell.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/CurrencyList.h"
#include "platform/device/MailComposer.h"
#include "platform/device/SmsComposer.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/classes/shell/settings/SettingsHost.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ImmutableFile.h"

namespace {

using hometest::HomeHost;
using settingstest::openSettings;
using settingstest::options;
using settingstest::PostCounter;

// Gives "<no cell>" when the row has no cell or one of another class, so a missing row cannot pass
// for an empty value, which one test below expects.
std::string valueOf(SettingViewController& s, int section, int row) {
    auto cell = std::dynamic_pointer_cast<SettingViewCell>(s.myTable()->cellForRow({section, row}));
    return cell ? cell->valueLab()->text() : "<no cell>";
}

// Searches the whole tree below the view, depth first, and stops at the first match. The view
// passed in is not itself tested.
bool hasSpinner(const ui::View& v) {
    for (auto& child : v.subviews())
        if (child->className() == "ActivityIndicatorView" || hasSpinner(*child)) return true;
    return false;
}

// Takes the first label among the header's direct subviews. A missing header and one without a
// label both give an empty string, which matches none of the expected titles.
std::string headerOf(SettingViewController& s, int section) {
    auto header = s.myTable()->headerViewForSection(section);
    if (!header) return {};
    for (auto& v : header->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) return label->text();
    return {};
}

// Three sections in simplified Chinese, two in the other languages, with their headers.
TEST(Settings, SectionsFollowTheLanguage) {
    // `rows` and `headers` run in parallel, one entry for each section. English has {2, 6} with
    // "System" and "About": without the voice section the about section moves from index 2 to
    // index 1, which tests selecting rows by section have to allow for.
    struct Case {
        std::string language;
        std::vector<int> rows;
        std::vector<std::string> headers;
        std::string title, languageName;
    };
    const std::vector<Case> cases = {
        {"zh-Hans", {2, 4, 6}, {"系统设置", "语音助手", "关于客户端"}, "设置", "简体中文"},
        {"en", {2, 6}, {"System", "About"}, "Settings", "English"},
        {"zh-Hant", {2, 6}, {"系統設定", "關於客戶端"}, "設定", "繁體中文"},
        {"ja", {2, 6}, {"システム設定", "このアプリについて"}, "設定", "日本語"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        HomeHost h(options(c.language));
        auto s = openSettings(h);
        ASSERT_TRUE(s) << h.driver.lastError();
        EXPECT_EQ(s->title(), c.title);
        ASSERT_EQ(s->myTable()->numberOfSections(), static_cast<int>(c.rows.size()));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(s->myTable()->numberOfRowsInSection(static_cast<int>(i)), c.rows[i]);
            EXPECT_EQ(headerOf(*s, static_cast<int>(i)), c.headers[i]);
        }
        EXPECT_EQ(valueOf(*s, 0, 0), c.languageName);
    }
}

// A currency list that has not answered yet: a spinner, and the row ignores taps.
TEST(Settings, CurrencyRowWaitsForTheHostList) {
    // The promise holds the host's answer back until the test releases it. The future is shared
    // because it is copied into the nested lambdas and each request for the list waits on it.
    auto gate = std::make_shared<std::promise<void>>();
    auto opened = gate->get_future().share();
    auto o = options("zh-Hans", "21");
    o.beforeLoad = [opened](hostsim::FakeHost& host) {
        hostsim::installCurrencyList(host);
        host.route(hostsim::kCurrencyListPath, [opened](const hostsim::Request&) {
            // The limit matters when an assertion ends the test before set_value: `gate` is
            // declared before the host and so destroyed after it, too late to release a handler
            // still waiting while the host is torn down.
            opened.wait_for(std::chrono::seconds(10));
            return hostsim::Reply::json({{"statusCode", "Y"},
                                         {"moneyClassIdBeans", {{{"moneyClassid", "0"}, {"moneyClassName", "人民币"}, {"symbol", "￥"}},
                                                                {{"moneyClassid", "21"}, {"moneyClassName", "美元"}, {"symbol", "$"}}}}});
        });
    };
    HomeHost h(o);
    // With false the screen is handed over while the list is still outstanding, as the next checks
    // confirm.
    auto s = openSettings(h, false);
    ASSERT_TRUE(s) << h.driver.lastError();
    EXPECT_FALSE(s->ifMoneyOK());
    auto cell = s->myTable()->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(hasSpinner(*cell));
    std::shared_ptr<ui::ActivityIndicatorView> spinner;
    // Unlike hasSpinner, this looks only at the content view's direct children, because the frame
    // checked below is relative to that view.
    for (auto& v : cell->contentView()->subviews())
        if (auto a = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(v)) spinner = a;
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->frame(), ui::Rect(250, 15, 20, 20));
    EXPECT_EQ(spinner->color(), std::optional<ui::Color>(ui::Color::black()));
    EXPECT_TRUE(spinner->isAnimating());
    // The tap counts as made although nothing opens, so its result proves little; the settings
    // still being on top is the real check.
    ASSERT_TRUE(h.driver.selectRow("支付币种")) << h.driver.lastError();
    EXPECT_EQ(h.top(), s);

    gate->set_value();
    ASSERT_TRUE(h.driver.waitUntil([&] { return s->ifMoneyOK(); }));
    EXPECT_EQ(valueOf(*s, 0, 1), "美元");
    // The table is asked for the cell again, since the one fetched earlier may no longer be the
    // row's cell once the list has arrived.
    EXPECT_FALSE(hasSpinner(*s->myTable()->cellForRow({0, 1})));
    ASSERT_TRUE(h.driver.selectRow("支付币种"));
    auto picker = std::dynamic_pointer_cast<MoneySymbolViewController>(h.top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "支付币种");
    EXPECT_EQ(picker->moneyArr().size(), 2u);
    // The stored 21 is the second of the two currencies in this reply, hence index 1.
    EXPECT_EQ(picker->nowMoney(), 1);
}

// A failed currency list keeps a stored built-in currency; any other falls back to the yuan
// and is announced. The picker then offers the built-in currencies, marked on the kept one.
TEST(Settings, FailedCurrencyListKeepsABuiltInChoice) {
    // `stored` is the currency before the settings open and `storedAfter` the one left behind;
    // `posts` counts announcements and `marked` is the picker's index. For 999, which is not built
    // in, the yuan's "0" is stored instead, one post goes out and index 0 is marked.
    struct Case {
        std::string stored, shown, storedAfter;
        int posts, marked;
    };
    const std::vector<Case> cases = {
        {"21", "美元", "21", 0, 2},
        {"0", "人民币", "0", 0, 0},
        {"999", "人民币", "0", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        HomeHost h(options("zh-Hans", c.stored, true));
        // Has to be in place before the settings open, because the fallback to the yuan is
        // announced while they open, before any tap.
        PostCounter posts("MoneySymbolChange");
        auto s = openSettings(h);
        ASSERT_TRUE(s) << h.driver.lastError();
        EXPECT_FALSE(s->ifMoneyRequestOK());
        EXPECT_EQ(valueOf(*s, 0, 1), c.shown);
        EXPECT_EQ(MoneySymbol().getNowMoney(), c.storedAfter);
        EXPECT_EQ(posts.count(), c.posts);

        ASSERT_TRUE(h.driver.selectRow("支付币种"));
        auto picker = std::dynamic_pointer_cast<MoneySymbolViewController>(h.top());
        ASSERT_TRUE(picker);
        ASSERT_EQ(picker->myTable()->numberOfRowsInSection(0), 4);
        // Indexes the four built-in currencies, so 21 is at 2 here although it is at 1 in the
        // shorter host list of the test above.
        EXPECT_EQ(picker->nowMoney(), c.marked);
        ASSERT_TRUE(h.driver.tap("确  定")) << h.driver.lastError();
        EXPECT_EQ(h.top(), s);
        // Confirming the marked row is no change. For 999 the yuan has already been stored by now,
        // so the count stays at one.
        EXPECT_EQ(posts.count(), c.posts);
    }
}

// A failed currency list with a currency the device cannot name, on a disk that refuses the
// yuan in its place: the requests go on with the stored currency, so the row does not claim the
// yuan; the traveller is told, and the picker ticks nothing, so that choosing the yuan stores it.
TEST(Settings, AYuanTheDiskRefusesIsToldAndTheRowClaimsNoCurrencyTheRequestsDoNotSend) {
    HomeHost h(options("zh-Hans", "999", true));
    // Filled only after the host is built, so that the files it sets up are already written. Being
    // declared later, it is also destroyed before the host.
    lanyu::testing::FullDisk disk;
    // Stops here if the disk could not be filled; otherwise the yuan would be stored and the
    // failures below would point at the screen.
    ASSERT_TRUE(disk.held());
    std::shared_ptr<SettingViewController> s;
    // The second opening's request shows what the requests send after the refusal.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // No screen is open in the first round; in the second the old one is left first, so that
        // the settings are opened afresh from the home screen.
        if (s) {
            ASSERT_TRUE(h.driver.back());
        }
        // Leaves only this opening's request to be counted, so the 999 found below was sent in
        // this round.
        h.host.clearRequests();
        s = openSettings(h);
        ASSERT_TRUE(s) << h.driver.lastError();
        EXPECT_EQ(h.alertMessage(), "未能保存，请检查存储空间后重试");
        // Closed in each round, so the alert found in the second round is a new one and not left
        // over from the first.
        ASSERT_TRUE(h.driver.tapAlertButton(0));
        // Empty, not "<no cell>": the row is there but names no currency.
        EXPECT_EQ(valueOf(*s, 0, 1), "");
        const auto sent = h.host.requestsTo(hostsim::kCurrencyListPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].field("moneyClassId"), "999");
    }
    EXPECT_EQ(MoneySymbol().getNowMoney(), "999");

    ASSERT_TRUE(h.driver.selectRow("支付币种"));
    auto picker = std::dynamic_pointer_cast<MoneySymbolViewController>(h.top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->nowMoney(), -1);
    // Room is given back before the confirm tap, so the same yuan that was refused twice can now
    // be stored.
    disk.end();
    ASSERT_TRUE(h.driver.selectRow("人民币")) << h.driver.lastError();
    ASSERT_TRUE(h.driver.tap("确  定"));
    ASSERT_EQ(h.top(), s);
    EXPECT_EQ(valueOf(*s, 0, 1), "人民币");
    EXPECT_EQ(MoneySymbol().getNowMoney(), "0");
}

// The two voice sheets: what is shown for what is stored, and what confirming writes.
TEST(Settings, VoiceSheetsShowAndStoreTheChoice) {
    auto& defaults = foundation::UserDefaults::standard();
    HomeHost h(options());
    // A stored play type that the screen does not know is shown as the standard female voice, and
    // the untouched confirm below replaces it with that voice's own key.
    defaults.setString("something-else", SettingViewController::kPlayTypeKey);
    defaults.setString("VoiceAssistantPlayTypeLongClick", SettingViewController::kClickTypeKey);
    auto s = openSettings(h);
    ASSERT_TRUE(s);
    EXPECT_EQ(valueOf(*s, 1, 0), "标准普通话女声");
    EXPECT_EQ(valueOf(*s, 1, 1), "按住说话");

    // Confirming without moving the picker writes the preselected row.
    ASSERT_TRUE(h.driver.selectRow("朗读人声"));
    ASSERT_TRUE(h.driver.find("请选择阅读人声"));
    // The sheet's button reads 確定, not the 确  定 with two spaces that the language and currency
    // pickers use.
    ASSERT_TRUE(h.driver.tap("確定")) << h.driver.lastError();
    EXPECT_EQ(defaults.stringForKey(SettingViewController::kPlayTypeKey), "syn_chnsnt_anonyf");

    ASSERT_TRUE(h.driver.selectRow("朗读人声"));
    ASSERT_TRUE(h.driver.pickRow("女神音")) << h.driver.lastError();
    ASSERT_TRUE(h.driver.tap("確定"));
    EXPECT_EQ(defaults.stringForKey(SettingViewController::kPlayTypeKey), "syn_chnsnt_zhilingf");
    EXPECT_EQ(valueOf(*s, 1, 0), "女神音");

    ASSERT_TRUE(h.driver.selectRow("语音录入方式"));
    ASSERT_TRUE(h.driver.find("请选择语音录入方式"));
    ASSERT_TRUE(h.driver.pickRow("点击说话")) << h.driver.lastError();
    ASSERT_TRUE(h.driver.tap("確定"));
    EXPECT_EQ(defaults.stringForKey(SettingViewController::kClickTypeKey), "VoiceAssistantPlayTypeClick");
    EXPECT_EQ(valueOf(*s, 1, 1), "点击说话");
}

TEST(Settings, NicknameWeightIsTheNonZeroBytesOfUtf16) {
    // Each UTF-16 unit has two bytes and only those other than zero count. "a" is 0061, so 1; "中"
    // is 4E2D, so 2; "一" is 4E00, so only 1. "😀" is the pair D83D DE00, three bytes that are not
    // zero. Nine letters and "中" make 9 + 2 = 11.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0}, {"a", 1}, {"中", 2}, {"一", 1}, {"abcdefghi中", 11}, {"五个中文字", 10}, {"😀", 3},
    };
    for (const auto& [text, weight] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SettingViewController::calc_charsetNum(text), weight);
    }
}

// Typing stops once the nickname weighs ten; the last accepted character may pass ten;
// deleting is always allowed; return saves it.
TEST(Settings, NicknameRefusesTypingPastItsWeight) {
    HomeHost h(options());
    auto s = openSettings(h);
    ASSERT_TRUE(s);
    auto field = h.driver.first<ui::TextField>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field, s->cellTextField());
    EXPECT_EQ(field->placeholder(), "请输入称呼你的昵称");

    // Ten letters weigh 10, so the eleventh, "k", is refused.
    ASSERT_TRUE(h.driver.type(field, "abcdefghijk")) << h.driver.lastError();
    EXPECT_EQ(field->text(), "abcdefghij");
    ASSERT_TRUE(h.driver.clearText(field));
    // The weight already in the field decides, not the weight it would reach: nine letters weigh
    // 9, so "中" still goes in and makes 11, after which "x" is refused.
    ASSERT_TRUE(h.driver.type(field, "abcdefghi中x"));
    EXPECT_EQ(field->text(), "abcdefghi中");
    ASSERT_TRUE(h.driver.pressReturn());
    // The nickname of weight 11 is stored whole; saving does not cut it back to ten.
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(SettingViewController::kNicknameKey), "abcdefghi中");
}

// Runs the four channels twice, first with no app installed and no way to send, then with
// everything available. btnClick is called with each channel's tag directly, without opening the
// share panel.
TEST(Settings, SharingByChannelSaysWhatIsMissingAndHowTheComposerEnded) {
    HomeHost h(options());
    auto s = openSettings(h);
    ASSERT_TRUE(s);
    struct Reset {
        ~Reset() {
            sdk::Weibo::reset(), sdk::WeChat::reset();
            device::SmsComposer::reset(), device::MailComposer::reset();
        }
    } reset;
    // Both apps are registered from the start, so the missing installation alone accounts for the
    // alerts of the first round.
    sdk::Weibo::registerApp("1234567"), sdk::WeChat::registerApp("wx1234567");
    sdk::Weibo::setInstalled(false), sdk::WeChat::setInstalled(false);
    device::SmsComposer::setCanSendText(false), device::MailComposer::setCanSendMail(false);
    struct Missing {
        int tag;
        const char* alert;
    } missing[] = {{SettingViewController::kShareWeiboTag, "您还未安装新浪微博"},
                   {SettingViewController::kShareWeChatTag, "您还未安装微信客户端！"},
                   {SettingViewController::kShareSmsTag, "设备不支持短信功能"},
                   {SettingViewController::kShareMailTag, "设备不支持邮件功能或者邮件未配置"}};
    for (const auto& c : missing) {
        SCOPED_TRACE(c.tag);
        s->btnClick(c.tag);
        EXPECT_EQ(h.alertMessage(), c.alert);
        // Closed before the next channel, so each alert read above belongs to the channel just
        // tried.
        ASSERT_TRUE(h.driver.tapAlertButton(0)) << h.driver.lastError();
    }
    sdk::Weibo::setInstalled(true), sdk::WeChat::setInstalled(true);
    s->btnClick(SettingViewController::kShareWeiboTag);
    s->btnClick(SettingViewController::kShareWeChatTag);
    // An empty list must end the test here, since back() on an empty container is undefined.
    ASSERT_FALSE(sdk::Weibo::sentRequests().empty());
    EXPECT_EQ(sdk::Weibo::sentRequests().back().text, SettingViewController::recommendationText());
    ASSERT_FALSE(sdk::WeChat::sentRequests().empty());
    EXPECT_EQ(sdk::WeChat::sentRequests().back().text, SettingViewController::recommendationText());

    // The composers carry the text; the person's ending is told, and the composer goes.
    device::SmsComposer::setCanSendText(true), device::MailComposer::setCanSendMail(true);
    // Each composer is ended in a different way, the message by sending and the mail by
    // cancelling, so both a completed and an abandoned ending are covered.
    struct Composed {
        int tag;
        const char* screen;
        const char* button;
        const char* alert;
    } composed[] = {{SettingViewController::kShareSmsTag, "SmsComposer", "发送", "已发送"},
                    {SettingViewController::kShareMailTag, "MailComposer", "取消", "用户取消发送"}};
    for (const auto& c : composed) {
        SCOPED_TRACE(c.screen);
        s->btnClick(c.tag);
        h.driver.settle();
        auto top = h.driver.topViewController();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->className(), c.screen);
        ASSERT_TRUE(h.driver.tap(c.button)) << h.driver.lastError() << h.driver.dump();
        EXPECT_EQ(h.alertMessage(), c.alert);
        ASSERT_TRUE(h.driver.tapAlertButton(0)) << h.driver.lastError();
        // The composer has to be gone before the top screen is compared, so its closing is allowed
        // to finish first.
        h.driver.settle();
        EXPECT_EQ(h.driver.topViewController(), s);
    }

    // hideView is expected to take away the views tagged 99 and 100 only; 101 is there to show
    // that a neighbouring tag is left alone.
    for (int tag : {99, 100, 101}) {
        auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
        v->setTag(tag);
        s->view()->addSubview(v);
    }
    s->hideView();
    EXPECT_FALSE(s->view()->viewWithTag(99));
    EXPECT_FALSE(s->view()->viewWithTag(100));
    EXPECT_TRUE(s->view()->viewWithTag(101));
}

TEST(Settings, ClearingTheCacheSaysSo) {
    // The about section is index 2 in simplified Chinese but 1 in English, which has no voice
    // section. Row 5 is the last of its six rows in both.
    for (const auto& [language, section, message] : std::vector<std::tuple<std::string, int, std::string>>{
             {"zh-Hans", 2, "缓存清除成功"}, {"en", 1, "Cache cleared"}}) {
        SCOPED_TRACE(language);
        HomeHost h(options(language));
        ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(std::string("x"))), "ClearableFile", CacheUtil::kText, false));
        // The picture folders too: a banner's and a remote picture's.
        ASSERT_TRUE(Activity::storeImage("春季", foundation::Image(2, 2, std::vector<std::uint8_t>(16, 200))));
        const auto pictures = foundation::Sandbox::caches() / RemoteImageView::kCacheFolder;
        // Made by hand, since the picture is written here directly and not fetched through a
        // RemoteImageView.
        std::filesystem::create_directories(pictures);
        ASSERT_TRUE(foundation::AtomicFile::write(pictures / "picture", "bytes"));
        // The saved dictionary gets an entry as well, because clearing has to empty it together
        // with the folder; an entry left behind would name a picture that is gone.
        ASSERT_TRUE(RemoteImageView::saveDictionary({{"http://a.example/p.png", foundation::Value("ImageCache/picture")}}));
        auto s = openSettings(h);
        ASSERT_TRUE(s);
        // The last row of the about section, scrolled to as a person would.
        ASSERT_TRUE(h.driver.selectRow(s->myTable(), section, 5)) << h.driver.lastError();
        EXPECT_EQ(h.alertMessage(), message);
        EXPECT_FALSE(CacheUtil::selectData("ClearableFile", CacheUtil::kText, false));
        EXPECT_FALSE(Activity::cachedImage("春季"));
        // The folder itself has to go, not just the picture in it.
        EXPECT_FALSE(std::filesystem::exists(pictures));
        EXPECT_TRUE(RemoteImageView::getSaveDictionary()->empty());
    }
}

// A file the disk will not remove is said, not shown as cleared; cleared again once it can go.
TEST(Settings, ACacheThatCannotBeRemovedIsSaid) {
    HomeHost h(options());
    ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(std::string("x"))), "ClearableFile", CacheUtil::kText, false));
    const auto pictures = foundation::Sandbox::caches() / RemoteImageView::kCacheFolder;
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(foundation::AtomicFile::write(pictures / "picture", "bytes"));
    // One file lies in the documents and one in the picture folder, so a refusal in either place
    // has to reach the traveller.
    const struct {
        const char* name;
        std::filesystem::path held;
    } cases[] = {{"a clearable file", foundation::Sandbox::documents() / "ClearableFile"}, {"a picture", pictures / "picture"}};
    auto s = openSettings(h);
    ASSERT_TRUE(s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lanyu::testing::ImmutableFile held(c.held);
        // Without the flag the file would simply be removed and the refusal never happen. The skip
        // returns from the whole test, not just from this case.
        if (!held.held()) GTEST_SKIP() << "this file system keeps no immutable flag";
        ASSERT_TRUE(h.driver.selectRow(s->myTable(), 2, 5)) << h.driver.lastError();
        EXPECT_EQ(h.alertMessage(), "缓存未能全部清除，请重试");
        ASSERT_TRUE(h.driver.tapAlertButton(0));
        EXPECT_TRUE(std::filesystem::exists(c.held));
        // The file is released before the second attempt, so the same row can now clear what it
        // had to leave.
        held.end();
        ASSERT_TRUE(h.driver.selectRow(s->myTable(), 2, 5)) << h.driver.lastError();
        EXPECT_EQ(h.alertMessage(), "缓存清除成功");
        ASSERT_TRUE(h.driver.tapAlertButton(0));
        EXPECT_FALSE(std::filesystem::exists(c.held));
        // The next case's file again.
        ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(std::string("x"))), "ClearableFile", CacheUtil::kText, false));
        // The successful clearing took the folder along with the picture, so it has to be made
        // again before the file can be written.
        std::filesystem::create_directories(pictures);
        ASSERT_TRUE(foundation::AtomicFile::write(pictures / "picture", "bytes"));
    }
}

TEST(Settings, BoardSwitchShowsAndHidesTheBoard) {
    HomeHost h(options());
    auto s = openSettings(h);
    ASSERT_TRUE(s);
    auto toggle = h.driver.first<ui::Switch>();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle, s->cellSwitch());
    // Both checks are relative to the state found, so the test does not depend on the default.
    // From on, the first tap stores "CircleViewHid" and the second "CircleViewShow"; from off it
    // is the other way round.
    const bool wasOn = toggle->isOn();
    ASSERT_TRUE(h.driver.tap(toggle)) << h.driver.lastError();
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(SettingViewController::kCircleKey),
              wasOn ? "CircleViewHid" : "CircleViewShow");
    ASSERT_TRUE(h.driver.tap(toggle));
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(SettingViewController::kCircleKey),
              wasOn ? "CircleViewShow" : "CircleViewHid");
}

TEST(Settings, AboutRowsOpenTheirScreens) {
    HomeHost h(options());
    auto s = openSettings(h);
    ASSERT_TRUE(s);
    // The store is always there on the phone.
    ui::Application::shared().setInstalledSchemes({"itms-apps"});
    ASSERT_TRUE(h.driver.selectRow("去评分"));
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    // rfind limited to position 0 can match only at the very start, so a result of 0 means that
    // the address begins with the store's scheme.
    EXPECT_EQ(ui::Application::shared().openedURLs().back().rfind("itms-apps://", 0), 0u);
    EXPECT_NE(ui::Application::shared().openedURLs().back().find("/app/id"), std::string::npos);

    // The last rows lie below the screen's edge until the list is moved up.
    EXPECT_FALSE(h.driver.selectRow("意见反馈"));
    ASSERT_TRUE(h.driver.scroll(h.driver.first<ui::TableView>(), 1000)) << h.driver.lastError();
    ASSERT_TRUE(h.driver.selectRow("意见反馈")) << h.driver.lastError();
    EXPECT_EQ(h.top()->className(), "FeedbackViewController");
    EXPECT_EQ(h.top()->title(), "意见反馈");
    ASSERT_TRUE(h.driver.back());

    // Chosen by position: row 3 of the about section opens the share panel over the settings.
    ASSERT_TRUE(h.driver.selectRow(s->myTable(), 2, 3)) << h.driver.lastError();
    auto panels = h.driver.findAllByClass("COShareView");
    ASSERT_FALSE(panels.empty());
    // A tap on the backdrop above the sheet closes the panel.
    ASSERT_TRUE(h.driver.tapAt(panels.front(), {160, 20})) << h.driver.lastError();

    ASSERT_TRUE(h.driver.selectRow("官方微博"));
    EXPECT_EQ(h.top()->className(), "CommonWebViewController");
    EXPECT_EQ(h.top()->title(), "官方微博");
}

// Outside simplified Chinese the nickname is neither shown nor saved on leaving.
TEST(Settings, NoNicknameOutsideSimplifiedChinese) {
    HomeHost h(options("ja"));
    auto s = openSettings(h);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->cellTextField());
    ASSERT_TRUE(h.driver.back());
    // Asks for the object rather than the string, so that null shows the key was not written at
    // all; an empty nickname saved on leaving would fail here.
    EXPECT_TRUE(foundation::UserDefaults::standard().objectForKey(SettingViewController::kNicknameKey).is_null());
}

} // namespace
