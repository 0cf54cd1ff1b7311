/*
 * Checks how the interface language is chosen, stored, loaded and announced. The choice lives in
 * the user defaults under "userLanguage", while the loaded text bundle lives in memory and has to
 * be set up again by initUserLanguage after a restart. From the stored name come the code sent to
 * the host, the locale and the .lproj folder that localized reads. Texts fall back to the default
 * passed by the caller when no bundle is loaded or the key is unknown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The Japanese, English and traditional Chinese texts of this key all differ from the default 新台币,
// so the returned text tells which table answered.
const char* kKey = "trip_Setting_application_00002";

TEST(LanguageTest, FirstRunTakesSupportedPreferredLanguageElseSimplifiedChinese) {
    // The first preferred language must match a supported name exactly. "en-US" is not "en", and
    // the "ja" after it is not tried, so that row ends at zh-Hans.
    const struct {
        std::vector<std::string> preferred;
        std::string stored, http, locale;
    } cases[] = {
        {{"ja", "en"}, "ja", "ja_JP", "ja_JP"},
        {{"zh-Hant"}, "zh-Hant", "zh_HK", "zh_Hant_TW"},
        {{"en"}, "en", "en_US", "en_US"},
        {{"en-US", "ja"}, "zh-Hans", "zh_CN", "zh_CN"},
        {{"en-GB"}, "zh-Hans", "zh_CN", "zh_CN"},
        {{"fr"}, "zh-Hans", "zh_CN", "zh_CN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferred.front());
        // Makes each row a first run, since a stored choice from the row before would be kept.
        foundation::UserDefaults::standard().removeObject("userLanguage");
        foundation::Locale::setPreferredLanguages(c.preferred);
        EXPECT_EQ(InternationalUtil::userLanguage(), "");
        InternationalUtil::initUserLanguage();
        EXPECT_EQ(InternationalUtil::userLanguage(), c.stored);
        EXPECT_EQ(InternationalUtil::userLanguageforHttp(), c.http);
        EXPECT_EQ(InternationalUtil::getCurrLocale(), c.locale);
        ASSERT_TRUE(InternationalUtil::bundle());
        EXPECT_TRUE(InternationalUtil::getFilePath().ends_with(c.stored + ".lproj"));
    }
    // The Japanese table is the one in use after a first run in Japanese.
    foundation::UserDefaults::standard().removeObject("userLanguage");
    foundation::Locale::setPreferredLanguages({"ja"});
    InternationalUtil::initUserLanguage();
    EXPECT_EQ(localized(kKey, "新台币"), "新台湾ドル");
}

TEST(LanguageTest, StoredChoiceSurvivesRestartAndIsNotChosenAgain) {
    foundation::Locale::setPreferredLanguages({"en"});
    InternationalUtil::initUserLanguage();
    foundation::Locale::setPreferredLanguages({"ja"});
    // The restart drops the loaded bundle but keeps the stored "en". The preferred language is
    // already "ja" here, so choosing again would show up as Japanese.
    foundation::Sandbox::simulateRestart();
    EXPECT_FALSE(InternationalUtil::bundle());
    InternationalUtil::initUserLanguage();
    EXPECT_EQ(InternationalUtil::userLanguage(), "en");
    EXPECT_EQ(localized(kKey, "新台币"), "NT Dollar");
}

TEST(LanguageTest, UnknownStoredLanguageStillGivesCodes) {
    // The two codes have different fallbacks for an unsupported name: zh_CN for the host, en_US
    // for the locale.
    foundation::UserDefaults::standard().setString("fr", "userLanguage");
    EXPECT_EQ(InternationalUtil::userLanguageforHttp(), "zh_CN");
    EXPECT_EQ(InternationalUtil::getCurrLocale(), "en_US");
    // The folder is missing: no bundle, and texts fall back to their defaults.
    InternationalUtil::initUserLanguage();
    EXPECT_FALSE(InternationalUtil::bundle());
    EXPECT_EQ(localized(kKey, "新台币"), "新台币");
}

TEST(LanguageTest, SwitchStoresLoadsAndPostsOnce) {
    InternationalUtil::initUserLanguage();
    int posts = 0;
    // The checks in the observer run during setUserlanguage, so they fail if the notification is
    // posted before the new language is stored.
    foundation::NotificationCenter::defaultCenter().addObserver(
        &posts, "changeLanguage", [&](const foundation::Notification& n) {
            ++posts;
            EXPECT_EQ(n.object, nullptr);
            // Observers already see the new language.
            EXPECT_EQ(InternationalUtil::userLanguageforHttp(), "zh_HK");
        });
    InternationalUtil::setUserlanguage("zh-Hant");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("userLanguage"), "zh-Hant");
    EXPECT_EQ(localized(kKey, "新台币"), "新臺幣");
    EXPECT_EQ(InternationalUtil::userLanguageforHttp(), "zh_HK");
}

TEST(LanguageTest, LookupFallsBackToTheDefault) {
    // Before the language is loaded.
    EXPECT_EQ(localized(kKey, "新台币"), "新台币");
    InternationalUtil::setUserlanguage("en");
    // A table is loaded this time, so the default comes back because the key is missing.
    EXPECT_EQ(localized("no_such_key_anywhere", "默认文字"), "默认文字");
}

TEST(LanguageTest, SupportedLanguagesInListOrder) {
    const auto list = InternationalUtil::supportLanguages();
    // Has to stop the test on a wrong size, because the lines below index the list without a
    // check.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], (Language{"简体中文", "zh-Hans", "zh_CN"}));
    EXPECT_EQ(list[1], (Language{"繁體中文", "zh-Hant", "zh_HK"}));
    EXPECT_EQ(list[2], (Language{"English", "en", "en_US"}));
    EXPECT_EQ(list[3], (Language{"日本語", "ja", "ja_JP"}));
}

} // namespace
