/*
 * Drives the language and currency pickers from a row on the settings screen through the confirm
 * button, then checks what is stored, announced and shown on the settings row, the home screen and
 * the drawer. Each test builds a HomeHost and opens the settings through it; where announcements
 * matter, a PostCounter is set up before the confirm tap. A choice takes effect at that button, so
 * selecting a row and going back changes nothing. The last test makes the storage unwritable once
 * the settings are open, and checks both the alert and the value left in force.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/search/FlightResultCells.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "classes/shell/settings/MoneySymbolViewController.h"
#include "classes/shell/settings/SettingLanguageViewController.h"
#include "classes/shell/settings/SettingViewController.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/CurrencyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "tests/classes/shell/settings/SettingsHost.h"

namespace {

using hometest::HomeHost;
using settingstest::openSettings;
using settingstest::options;
using settingstest::PostCounter;

// Reads the rows from the drawer's data rather than from its cells, so a test can compare the list
// without opening the drawer.
std::vector<std::string> drawerTitles(HomeHost& h) {
    std::vector<std::string> out;
    for (const auto& row : h.root->userCenterViewController()->tableDataArray()) out.push_back(row.at("name"));
    return out;
}

// A new language: announced once, the dial covers the screen until the banners answer, then
// the home screen and the drawer come back in it, with the settings screen gone.
TEST(SettingPickers, LanguageChangeRebuildsHomeAndDrawer) {
    HomeHost h(options());
    auto settings = openSettings(h);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(h.driver.selectRow("语言"));
    auto picker = std::dynamic_pointer_cast<SettingLanguageViewController>(h.top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "语言");
    EXPECT_EQ(picker->myTable()->cellForRow({0, 0})->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);

    // Counting starts once the home and settings screens are up, so posts made while they load
    // stay out of the count.
    PostCounter posts("changeLanguage");
    ASSERT_TRUE(h.driver.selectRow("English"));
    EXPECT_EQ(picker->newLanguage(), 2);
    EXPECT_EQ(posts.count(), 0) << "nothing is applied before the confirm button";
    // Settling is held back so that the state right after the tap can be read: one post, the new
    // language in force and the dial at full alpha. It goes back on before the wait for the home
    // screen.
    h.driver.setAutoSettle(false);
    ASSERT_TRUE(h.driver.tap("确  定")) << h.driver.lastError();
    EXPECT_EQ(posts.count(), 1);
    EXPECT_EQ(InternationalUtil::userLanguage(), "en");
    EXPECT_EQ(WaitHUD::shared()->alpha(), 1);
    h.driver.setAutoSettle(true);
    ASSERT_TRUE(h.driver.waitUntil([&] { return h.top().get() == &h.home(); }));
    h.driver.settle();
    // A depth of one shows that the settings and the picker were taken off the stack, not merely
    // covered by the home screen.
    EXPECT_EQ(h.nav().viewControllers().size(), 1u);
    // Counted again after everything has settled, because rebuilding the home screen and the
    // drawer must not announce the language a second time.
    EXPECT_EQ(posts.count(), 1);
    EXPECT_TRUE(h.driver.find("Flights"));
    EXPECT_EQ(drawerTitles(h), (std::vector<std::string>{"Flight orders", "My Account", "Flight reminders", "Scan",
                                                         "Settings"}));
}

// Two ways of leaving things as they are: confirming the row already in force, and selecting the
// dollar but going back without confirming. The second visit to the currency picker confirms
// without selecting anything; it would post and store the dollar if the abandoned choice had
// outlived its picker.
TEST(SettingPickers, UnchangedChoicesPostNothing) {
    HomeHost h(options());
    auto settings = openSettings(h);
    ASSERT_TRUE(settings);
    PostCounter language("changeLanguage");
    PostCounter money("MoneySymbolChange");
    ASSERT_TRUE(h.driver.selectRow("语言"));
    ASSERT_TRUE(h.driver.tap("确  定"));
    EXPECT_EQ(h.top(), settings);
    ASSERT_TRUE(h.driver.selectRow("支付币种"));
    ASSERT_TRUE(h.driver.selectRow("美元"));
    ASSERT_TRUE(h.driver.back());
    ASSERT_TRUE(h.driver.selectRow("支付币种"));
    ASSERT_TRUE(h.driver.tap("确  定"));
    EXPECT_EQ(h.top(), settings);
    EXPECT_EQ(language.count(), 0);
    EXPECT_EQ(money.count(), 0);
    EXPECT_EQ(MoneySymbol().getNowMoney(), "0");
}

// A new currency: announced once, shown on the settings row, and the drawer rebuilt (the hotel
// orders row comes with the yuan).
TEST(SettingPickers, CurrencyChangeIsAnnouncedOnceAndRebuildsTheDrawer) {
    HomeHost h(options("zh-Hans", "141"));
    EXPECT_EQ(drawerTitles(h).size(), 7u);
    auto settings = openSettings(h);
    ASSERT_TRUE(settings);
    PostCounter money("MoneySymbolChange");
    ASSERT_TRUE(h.driver.selectRow("支付币种"));
    auto picker = std::dynamic_pointer_cast<MoneySymbolViewController>(h.top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->myTable()->cellForRow({0, 1})->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    ASSERT_TRUE(h.driver.selectRow("人民币"));
    ASSERT_TRUE(h.driver.tap("确  定"));
    EXPECT_EQ(h.top(), settings);
    EXPECT_EQ(money.count(), 1);
    EXPECT_EQ(MoneySymbol().getNowMoney(), "0");
    EXPECT_EQ(settings->moneyTypeStr(), "人民币");
    // Seven rows under currency 141 become eight under the yuan, with the hotel orders as the
    // second row, index 1.
    EXPECT_EQ(drawerTitles(h).size(), 8u);
    EXPECT_EQ(drawerTitles(h).at(1), "酒店订单");
}

// A currency only the host's list offers: chosen, sent with the next request, shown on the
// settings row and ticked in the picker, as a built-in one would be.
TEST(SettingPickers, AHostOnlyCurrencyIsKeptSentShownAndTicked) {
    auto o = options();
    // The route goes in through the options because HomeHost is built from them below, so the host
    // already offers this list when the settings ask for it.
    o.beforeLoad = [](hostsim::FakeHost& host) {
        host.route(hostsim::kCurrencyListPath, [](const hostsim::Request&) {
            return hostsim::Reply::json({{"statusCode", "Y"},
                                         {"moneyClassIdBeans", {{{"moneyClassid", "0"}, {"moneyClassName", "人民币"}, {"symbol", "￥"}},
                                                                {{"moneyClassid", "21"}, {"moneyClassName", "美元"}, {"symbol", "$"}},
                                                                {{"moneyClassid", "88"}, {"moneyClassName", "港币"}, {"symbol", "HK$"}}}}});
        });
    };
    HomeHost h(o);
    auto settings = openSettings(h);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(h.driver.selectRow("支付币种"));
    ASSERT_TRUE(h.driver.selectRow("港币")) << h.driver.lastError();
    ASSERT_TRUE(h.driver.tap("确  定"));
    ASSERT_EQ(h.top(), settings);
    EXPECT_EQ(settings->moneyTypeStr(), "港币");
    EXPECT_FALSE(isYuanInChinese()) << "prices are not given the yuan's form";

    // Open the settings again: its own request carries the choice.
    ASSERT_TRUE(h.driver.back());
    // The requests of the first opening are dropped, so the one counted below belongs to the
    // second opening and has to carry 88, not the currency in force before the choice.
    h.host.clearRequests();
    settings = openSettings(h);
    ASSERT_TRUE(settings);
    const auto sent = h.host.requestsTo(hostsim::kCurrencyListPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("moneyClassId"), "88");
    EXPECT_EQ(settings->moneyTypeStr(), "港币");
    ASSERT_TRUE(h.driver.selectRow("支付币种"));
    auto picker = std::dynamic_pointer_cast<MoneySymbolViewController>(h.top());
    ASSERT_TRUE(picker);
    // A position in the host's list, not a currency id: the list runs 0, 21, 88, so 88 is at index
    // 2, and the tick is expected on that same row.
    EXPECT_EQ(picker->nowMoney(), 2);
    EXPECT_EQ(picker->myTable()->cellForRow({0, 2})->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(picker->myTable()->cellForRow({0, 0})->accessoryType(), ui::TableViewCellAccessoryType::None);
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A change the device cannot write is told to the traveller; a currency that could not be stored
// is not taken, so that the one in force stays the stored one.
TEST(SettingPickers, AChangeThatCannotBeKeptIsTold) {
    // One way of losing a change: `block` spoils the storage, `change` works the screens, `check`
    // looks at the value in force. `told` comes last and has a default, so the two cases that stay
    // in Chinese leave it out; the language case gives the English text, as its alert appears
    // after the switch.
    struct Case {
        const char* what;
        std::function<void()> block; // makes the change's file unwritable
        std::function<void(HomeHost&)> change;
        std::function<void(HomeHost&, SettingViewController&)> check;
        std::string told = "设置未能保存，下次启动时将恢复原设置";
    };
    // The settings folder as a file: no preference can be written.
    const auto blockPreferences = [] {
        // The folder has to go first, since a file cannot take a name that a folder holds. With a
        // plain file at that path, nothing can be created beneath it.
        const fs::path folder = foundation::Sandbox::preferences();
        fs::remove_all(folder);
        std::ofstream(folder) << "a file where the folder should be";
    };
    const Case cases[] = {
        {"currency",
         // A folder with content where the choice's file goes cannot be replaced by a file.
         [] {
             // The stored choice is removed before a folder takes its name; create_directories
             // could not pass through a regular file. remove() does not mind when no choice was
             // stored.
             const fs::path file = foundation::Sandbox::documents() / "MoneySymbol";
             fs::remove(file);
             fs::create_directories(file / "blocked");
         },
         [](HomeHost& h) {
             // A failed ASSERT inside these lambdas returns from the lambda only, so the loop
             // below still goes on to the alert and the checks of the same case.
             ASSERT_TRUE(h.driver.selectRow("支付币种"));
             auto picker = std::dynamic_pointer_cast<MoneySymbolViewController>(h.top());
             ASSERT_TRUE(picker);
             ASSERT_TRUE(h.driver.selectRow(picker->myTable(), 0, 1)) << h.driver.lastError();
             ASSERT_TRUE(h.driver.tap("确  定"));
         },
         [](HomeHost&, SettingViewController& s) {
             EXPECT_EQ(s.moneyTypeStr(), "人民币") << "the row keeps the choice in force";
         }},
        {"nickname", blockPreferences,
         [](HomeHost& h) {
             ASSERT_TRUE(h.driver.type(h.driver.first<ui::TextField>(), "小岚")) << h.driver.lastError();
             ASSERT_TRUE(h.driver.pressReturn());
         },
         [](HomeHost&, SettingViewController&) {
             EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(SettingViewController::kNicknameKey), "小岚")
                 << "in force until the next start";
         }},
        {"language", blockPreferences,
         [](HomeHost& h) {
             ASSERT_TRUE(h.driver.selectRow("语言"));
             ASSERT_TRUE(h.driver.selectRow("English"));
             ASSERT_TRUE(h.driver.tap("确  定")) << h.driver.lastError();
             // The alert is read only after the switch is over and the home screen is back on top,
             // so the refusal has to stay visible through the rebuild.
             ASSERT_TRUE(h.driver.waitUntil([&] { return h.top().get() == &h.home(); }));
         },
         [](HomeHost&, SettingViewController&) { EXPECT_EQ(InternationalUtil::userLanguage(), "en"); },
         "The setting could not be saved on this device; it will be as before at the next start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeHost h(options());
        auto settings = openSettings(h);
        ASSERT_TRUE(settings);
        PostCounter money("MoneySymbolChange");
        // Blocked only now, so that building the host and opening the settings still find working
        // storage and the change is the first thing to be refused.
        c.block();
        c.change(h);
        EXPECT_EQ(h.alertMessage(), c.told);
        // A currency that was not stored must not be announced either, or its listeners would
        // follow a choice that is not in force. The other two cases do not touch the currency.
        EXPECT_EQ(money.count(), 0);
        // The language case has already replaced the settings screen by now; the shared pointer
        // held here keeps the old one alive for the call.
        c.check(h, *settings);
    }
}

} // namespace
