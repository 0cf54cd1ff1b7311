/*
 * Checks the strings-table parser on text held in memory, then bundle lookups over a small
 * resource tree, and last the resources the project itself carries. The fixture writes its tree
 * under the sandbox's temporary folder before each of its tests and points Bundle at it with
 * setResourcesRoot; Bundle::main() and the paths it gives to atPath then answer from those files.
 * That root is static state: the last test stands outside the fixture and needs the project's
 * root, since the fixture's tree has no ja or zh-Hans folder.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/DeepJson.h"

using foundation::Bundle;
namespace fs = std::filesystem;

TEST(StringsFile, ParsesEntriesCommentsAndEscapes) {
    const std::string text = "\xEF\xBB\xBF/* header comment with \"quotes\" and ; */\n"
                             "\"plain\" = \"网络连接异常,请稍后再试!\";\n"
                             "// a line comment \"x\" = \"y\";\n"
                             "\"esc\"=\"say \\\"hi\\\"\\nnext\\tTab \\\\ back\";\n"
                             "  \"spaced\"   =   /* inline */ \"v\" ;\n"
                             "\"uni\" = \"\\U00e9\\U4e2d \\UD83D\\UDE00\";\n"
                             "\"dup\" = \"first\";\n\"dup\" = \"second\";\n"
                             "\"empty\" = \"\";\n";
    auto t = Bundle::parseStrings(text);
    EXPECT_EQ(t["plain"], "网络连接异常,请稍后再试!");
    EXPECT_EQ(t["esc"], "say \"hi\"\nnext\tTab \\ back");
    EXPECT_EQ(t["spaced"], "v");
    // The escapes are UTF-16 units in hex, and a surrogate pair must join into one character
    // before it is written as UTF-8: D83D and DE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600,
    // four bytes.
    EXPECT_EQ(t["uni"], "\xC3\xA9\xE4\xB8\xAD \xF0\x9F\x98\x80");
    EXPECT_EQ(t["dup"], "second");
    // Asked by count because comparing the value with "" could not tell an empty entry from an
    // absent one.
    EXPECT_EQ(t.count("empty"), 1u);
    EXPECT_EQ(t.count("x"), 0u);
    EXPECT_EQ(t.size(), 6u);
}

TEST(StringsFile, MalformedInputKeepsWhatCameBefore) {
    // Parsing stops at the first error: in the first case b lacks its semicolon, and c, though
    // well formed, is not picked up either.
    struct Case {
        const char* text;
        std::size_t entries;
    } cases[] = {
        {"\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", 1}, // missing semicolon
        {"\"a\" = \"1\";\n\"b\" = \"unterminated", 1},
        {"\"a\" = \"1\";\n/* never closed", 1},
        {"\"a\" \"1\";", 0},
        {"\"a\" = \"bad \\U12\";", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Bundle::parseStrings(c.text).size(), c.entries) << c.text;
}

class BundleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = foundation::Sandbox::tmp() / "bundle";
        fs::create_directories(root_ / "en.lproj");
        fs::create_directories(root_ / "zh-Hant.lproj");
        // Each stream is a temporary closed at the end of its statement, so the files are complete
        // before the root is set.
        std::ofstream(root_ / "Info.json")
            << R"({"CFBundleName":"Lanyu","CFBundleVersion":"3.2.1","CFBundleShortVersionString":"3.2"})";
        std::ofstream(root_ / "en.lproj" / "International.strings") << "\"k1\" = \"Hello\";\n";
        std::ofstream(root_ / "zh-Hant.lproj" / "International.strings") << "\"k1\" = \"您好\";\n";
        std::ofstream(root_ / "logo.png") << "x";
        Bundle::setResourcesRoot(root_);
    }
    fs::path root_;
};

TEST_F(BundleFixture, InformationAndResources) {
    auto b = Bundle::main();
    EXPECT_EQ(b->bundleName(), "Lanyu");
    EXPECT_EQ(b->version(), "3.2.1");
    EXPECT_EQ(b->shortVersion(), "3.2");
    EXPECT_TRUE(b->infoValue("missing").is_null());
    EXPECT_EQ(b->pathForResource("logo", "png"), (root_ / "logo.png").string());
    EXPECT_EQ(b->pathForResource("logo.png", ""), (root_ / "logo.png").string());
    EXPECT_EQ(b->pathForResource("absent", "png"), "");
    EXPECT_EQ(b->pathForLocalization("en"), (root_ / "en.lproj").string());
    EXPECT_EQ(b->pathForLocalization("fr"), "");
}

// An information file nested far too deep reads as none at all.
TEST_F(BundleFixture, AnInformationFileNestedTooDeepIsUnread) {
    std::ofstream(root_ / "Info.json", std::ios::trunc)
        << lanyu::testing::deepUnder("CFBundleName", R"("CFBundleVersion":"3.2.1")");
    // Set again now that the file differs, so that values from the fixture's Info.json cannot
    // answer.
    Bundle::setResourcesRoot(root_);
    EXPECT_EQ(Bundle::main()->bundleName(), "");
    EXPECT_EQ(Bundle::main()->version(), "");
}

TEST_F(BundleFixture, LookupByLanguageFolderFallsBackToTheDefault) {
    auto en = Bundle::atPath(Bundle::main()->pathForLocalization("en"));
    ASSERT_TRUE(en);
    EXPECT_EQ(en->localizedString("k1", "你好"), "Hello");
    EXPECT_EQ(en->localizedString("missing", "默认"), "默认");
    // The lookups above name no table and find International.strings; a table with no file gives
    // the caller's default, as a missing key does.
    EXPECT_EQ(en->localizedString("k1", "你好", "OtherTable"), "你好");
    EXPECT_EQ(Bundle::atPath(root_ / "fr.lproj"), nullptr);
    EXPECT_EQ(Bundle::atPath(""), nullptr);

    // The main bundle reads the first preferred language that has the table.
    foundation::Locale::setPreferredLanguages({"fr", "zh-Hant", "en"});
    EXPECT_EQ(Bundle::main()->localizedString("k1", "你好"), "您好");
}

TEST(Bundle, ProjectResourcesCarryTheInformationAndFourTables) {
    auto b = Bundle::main();
    EXPECT_EQ(b->bundleName(), "Lanyu");
    EXPECT_FALSE(b->version().empty());
    EXPECT_FALSE(b->shortVersion().empty());
    for (const char* lang : {"zh-Hans", "zh-Hant", "en", "ja"}) {
        auto lproj = Bundle::atPath(b->pathForLocalization(lang));
        ASSERT_TRUE(lproj) << lang;
        EXPECT_FALSE(lproj->pathForResource("International", "strings").empty()) << lang;
    }
}
