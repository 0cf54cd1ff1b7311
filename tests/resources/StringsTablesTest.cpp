// Every text key the client looks up (a localized("key", ...) call under classes/, a key literal
// written in a table of rows, a key built by a wrapper from its prefix and its caller's text, or a
// numbered key) has its entry in each of the four strings tables, as the tables are parsed at run
// time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Bundle.h"

namespace {

namespace fs = std::filesystem;

// Keys that stay out of the tables on purpose: "DemoTitle" titles two screens that each fall
// back to their own default; the price prefix has no text until a deployment gives one.
const std::set<std::string> kStringsTablesAbsentOnPurpose = {
    "DemoTitle",
    "trip_flights_controller_normal_order_OrderDisplayVC_01002",
};
// Keys the simplified table leaves to each call site's own text, as the call sites say different
// things (the identity-number refusal of booking's rules and of the passenger editor; the adult
// age of the domestic and the international rules); the other tables give the text that fits both.
const std::set<std::string> kStringsAbsentFromSimplified = {
    "trip_flights_controller_normal_order_WrongString_010021",
    "trip_flights_controller_normal_order_WrongString_010022",
};
// Keys numbered at run time, with the file that numbers them.
const std::vector<std::pair<std::string, std::vector<std::string>>> kStringsNumberedKeys = {
    {"classes/common/DateUtil.cpp",
     {"common_components_calendar_020001", "common_components_calendar_020002", "common_components_calendar_020003",
      "common_components_calendar_020004", "common_components_calendar_020005", "common_components_calendar_020006",
      "common_components_calendar_020007"}},
    {"classes/refdata/calendar/ZQCalendarView.cpp",
     {"trip_flights_controller_03002", "trip_flights_controller_03003", "trip_flights_controller_03004",
      "trip_flights_controller_03005", "trip_flights_controller_03006", "trip_flights_controller_03007",
      "trip_flights_controller_03008"}},
};

// Files whose number builder (`std::string key(int n)`, printing its prefix and n in a fixed
// width) is also called with a number the scan cannot read (a loop, a list), with those numbers.
// A call with a literal number is read by the scan itself.
const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> kStringsNumberedRanges = {
    {"classes/refdata/calendar/Lunar.cpp", {{1040, 1049}, {1055, 1092}}},
    // The month names are printed from the same prefix by hand, 1 to 12.
    {"classes/refdata/calendar/LunarHelper.cpp", {{1001, 1012}, {1016, 1037}}},
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SourceFile {
    std::string path; // from the source root
    std::string folder;
    std::string text;
};

std::vector<SourceFile> classSources() {
    std::vector<SourceFile> files;
    const fs::path classes = fs::path(LANYU_SOURCE_ROOT) / "classes";
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        files.push_back({fs::relative(entry.path(), LANYU_SOURCE_ROOT).string(),
                         fs::relative(entry.path().parent_path(), LANYU_SOURCE_ROOT).string(), readAll(entry.path())});
    }
    return files;
}

// Key -> one file that uses it: literal keys (a localized("key", ...) call, or a literal that
// reads like a whole key wherever it stands), keys a wrapper builds from its prefix and the text its
// callers name (wrapper("02000", ...), looked for in the wrapper's folder), keys a builder makes of
// its prefix and a number or a text (key(1039), key("010032"), in the builder's file), and the
// numbered keys. Failures: run-time keys the scan cannot follow.
std::map<std::string, std::string> usedKeys(std::vector<std::string>& unfollowed) {
    // A literal first argument: a key when localized() takes it, or when it reads like one.
    static const std::regex firstArgument(R"re((localized)?\(\s*"([^"]+)"\s*,)re");
    static const std::regex keyLike(R"re((?:trip|common|classes)_[A-Za-z0-9_]+)re");
    // A literal that reads like a key and is no prefix (no "_" at its end, nothing added to it).
    static const std::regex keyLiteral(R"re("((?:trip|common|classes)_[A-Za-z0-9_]*[A-Za-z0-9])"(?!\s*\)?\s*\+))re");
    static const std::regex numberBuilder(R"re(std::string (\w+)\(int \w+\)\s*\{[^{}]*?"([A-Za-z0-9_]+)%0(\d)d")re");
    static const std::regex textBuilder(
        R"re(std::string (\w+)\(const (?:std::string&|char\s*\*)\s*(\w+)\)\s*\{\s*return std::string\("([^"]+)"\)\s*\+\s*\2;)re");
    static const std::regex builtByCall(R"re(localized\(\s*(\w+)\((?!\)))re");
    static const std::regex built(R"re(localized\(\s*(?:std::string\()?(?:"[^"]*"|\w+)\)?\s*\+)re");
    static const std::regex wrapper(
        R"re((\w+)\(\s*const (?:std::string&|char\s*\*)\s*(\w+)\s*,[^)]*\)\s*\{\s*return localized\(\s*(?:std::string\()?(?:"([^"]*)"|(\w+))\)?\s*\+\s*\2\s*,)re");
    const auto files = classSources();
    auto constant = [&](const std::string& name) {
        const std::regex definition(R"re(\b)re" + name + R"re( = "([^"]+)";)re");
        std::smatch m;
        for (const auto& f : files)
            if (f.text.find(name + " = \"") != std::string::npos && std::regex_search(f.text, m, definition)) return m[1].str();
        return std::string();
    };

    std::map<std::string, std::string> keys;
    struct Wrapper {
        std::string name, prefix, folder;
    };
    std::vector<Wrapper> wrappers;
    auto numbered = [](const std::string& prefix, int width, int n) {
        std::string digits = std::to_string(n);
        if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        return prefix + digits;
    };
    for (const auto& f : files) {
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), firstArgument), end; it != end; ++it)
            if ((*it)[1].matched || std::regex_match((*it)[2].str(), keyLike)) keys.emplace((*it)[2].str(), f.path);
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), keyLiteral), end; it != end; ++it)
            keys.emplace((*it)[1].str(), f.path);
        // Builders of one file: each call with a literal is a key; any other call needs the
        // file's numbers listed.
        std::set<std::string> builders;
        const bool buildsNumbers = f.text.find("%0") != std::string::npos;
        for (std::sregex_iterator it(buildsNumbers ? f.text.begin() : f.text.end(), f.text.end(), numberBuilder), end; it != end;
             ++it) {
            const std::string name = (*it)[1].str(), prefix = (*it)[2].str();
            const int width = std::stoi((*it)[3].str());
            builders.insert(name);
            const std::regex literalCall(R"re(\b)re" + name + R"re(\((\d+)\))re");
            for (std::sregex_iterator c(f.text.begin(), f.text.end(), literalCall); c != end; ++c)
                keys.emplace(numbered(prefix, width, std::stoi((*c)[1].str())), f.path);
            const auto listed = std::find_if(kStringsNumberedRanges.begin(), kStringsNumberedRanges.end(),
                                             [&](const auto& r) { return r.first == f.path; });
            if (listed != kStringsNumberedRanges.end()) {
                for (const auto& [from, to] : listed->second)
                    for (int n = from; n <= to; ++n) keys.emplace(numbered(prefix, width, n), f.path);
            } else if (std::regex_search(f.text, std::regex(R"re(\b)re" + name + R"re(\((?!\d+\)|int\b))re"))) {
                unfollowed.push_back(f.path);
            }
        }
        const bool buildsTexts = f.text.find("return std::string(\"") != std::string::npos;
        for (std::sregex_iterator it(buildsTexts ? f.text.begin() : f.text.end(), f.text.end(), textBuilder), end; it != end;
             ++it) {
            builders.insert((*it)[1].str());
            const std::regex call(R"re(\b)re" + (*it)[1].str() + R"re(\(\s*"([^"]+)"\s*\))re");
            for (std::sregex_iterator c(f.text.begin(), f.text.end(), call); c != end; ++c)
                keys.emplace((*it)[3].str() + (*c)[1].str(), f.path);
        }
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), builtByCall), end; it != end; ++it)
            if (!builders.count((*it)[1].str())) {
                unfollowed.push_back(f.path);
                break;
            }
        // Only the few files that build keys are searched for wrappers.
        std::size_t builtHere = 0;
        for (auto at = f.text.find("localized("); at != std::string::npos; at = f.text.find("localized(", at + 1)) {
            const std::string window = f.text.substr(at, 120);
            if (std::regex_search(window, built, std::regex_constants::match_continuous)) ++builtHere;
        }
        std::size_t defined = 0;
        if (builtHere > 0)
            for (std::sregex_iterator it(f.text.begin(), f.text.end(), wrapper), end; it != end; ++it, ++defined) {
                const std::string prefix = (*it)[3].matched ? (*it)[3].str() : constant((*it)[4].str());
                wrappers.push_back({(*it)[1].str(), prefix, f.folder});
            }
        const bool listed = std::any_of(kStringsNumberedKeys.begin(), kStringsNumberedKeys.end(),
                                        [&](const auto& n) { return n.first == f.path; });
        if (builtHere > defined && !listed) unfollowed.push_back(f.path);
    }
    // A function that hands its first parameter to a wrapper builds keys the same way.
    for (std::size_t i = 0; i < wrappers.size(); ++i) {
        const std::regex forwarding(R"re((\w+)\(\s*const (?:std::string&|char\s*\*)\s*(\w+)\s*,[^)]*\)\s*\{[^{}]*\b)re" +
                                    wrappers[i].name + R"re(\(\s*\2\s*,)re");
        for (const auto& f : files)
            if (f.folder == wrappers[i].folder && f.text.find(wrappers[i].name + "(") != std::string::npos)
                for (std::sregex_iterator it(f.text.begin(), f.text.end(), forwarding), end; it != end; ++it)
                    if (std::none_of(wrappers.begin(), wrappers.end(), [&](const Wrapper& w) { return w.name == (*it)[1].str(); }))
                        wrappers.push_back({(*it)[1].str(), wrappers[i].prefix, wrappers[i].folder});
    }
    for (const auto& w : wrappers) {
        const std::regex use(R"re(\b)re" + w.name + R"re(\(\s*"([^"]+)"\s*,)re");
        for (const auto& f : files)
            if (f.folder == w.folder && f.text.find(w.name + "(") != std::string::npos)
                for (std::sregex_iterator it(f.text.begin(), f.text.end(), use), end; it != end; ++it)
                    keys.emplace(w.prefix + (*it)[1].str(), f.path);
    }
    for (const auto& [file, numbered] : kStringsNumberedKeys)
        for (const auto& key : numbered) keys.emplace(key, file);
    return keys;
}

TEST(StringsTables, EveryKeyUsedInTheCodeIsInEveryTable) {
    std::vector<std::string> unfollowed;
    const auto keys = usedKeys(unfollowed);
    ASSERT_GT(keys.size(), 100u) << "the scan found the code";
    EXPECT_TRUE(unfollowed.empty()) << "a key is built at run time in " << unfollowed.front()
                                    << ": use a wrapper of prefix and text, or list the keys it numbers";
    for (const char* wrapped : {"trip_flights_controller_normal_order_WrongString_010022",
                                "trip_flights_controller_normal_order_02000", "trip_payment_controller_0100"})
        EXPECT_TRUE(keys.count(wrapped)) << wrapped << " is built by a wrapper the scan follows";
    // A key in a table of rows, keys numbered by a builder (a literal number, a listed one, the
    // month names printed by hand) and one a builder makes of a text.
    for (const char* found : {"trip_custCenter_password_01011", "common_components_calendar_01038",
                              "common_components_calendar_01055", "common_components_calendar_01012",
                              "trip_VoiceAssistant_Controller_VAHomeViewController_010032"})
        EXPECT_TRUE(keys.count(found)) << found << " is found by the scan";
    for (const char* prefix : {"trip_flights_controller_normal_order_WrongString_", "common_components_calendar_0100"})
        EXPECT_FALSE(keys.count(prefix)) << prefix << " is a prefix, no key";
    for (const std::string language : {"zh-Hans", "zh-Hant", "en", "ja"}) {
        SCOPED_TRACE(language);
        const fs::path table = fs::path(LANYU_SOURCE_ROOT) / "resources" / (language + ".lproj") / "International.strings";
        const auto entries = foundation::Bundle::parseStrings(readAll(table));
        ASSERT_FALSE(entries.empty()) << table;
        for (const auto& [key, file] : keys) {
            if (kStringsTablesAbsentOnPurpose.count(key)) continue;
            if (language == "zh-Hans" && kStringsAbsentFromSimplified.count(key)) {
                EXPECT_FALSE(entries.count(key)) << "\"" << key << "\" is left to its call sites";
                continue;
            }
            EXPECT_TRUE(entries.count(key)) << "\"" << key << "\" (used in " << file << ") is missing from " << language;
        }
    }
}

// Screens a traveller passes one after the other are told apart by their titles in every language.
TEST(StringsTables, NeighbouringScreensHaveTheirOwnTitles) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"trip_flights_controller_normal_order_OrderInfoVC_01000", "trip_flights_controller_normal_order_02000"},
    };
    for (const std::string language : {"zh-Hans", "zh-Hant", "en", "ja"}) {
        const fs::path table = fs::path(LANYU_SOURCE_ROOT) / "resources" / (language + ".lproj") / "International.strings";
        const auto entries = foundation::Bundle::parseStrings(readAll(table));
        for (const auto& [a, b] : pairs) {
            ASSERT_TRUE(entries.count(a) && entries.count(b)) << language;
            EXPECT_NE(entries.at(a), entries.at(b)) << language << ": " << a << " and " << b;
        }
    }
}

// The airline and its loyalty programme go by one name in each language: no table mixes in the
// form of another script or an older spelling.
TEST(StringsTables, TheAirlineAndItsProgrammeHaveOneNamePerLanguage) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> foreignForms = {
        {"zh-Hans", {"嵐羽", "璞羅", "Plumera", "Puluo"}},
        {"zh-Hant", {"岚羽", "璞罗", "Plumera", "Puluo"}},
        {"en", {"Puluo", "岚羽", "嵐羽"}},
        {"ja", {"岚羽", "璞羅", "プルメラ", "Puluo"}},
    };
    for (const auto& [language, forms] : foreignForms) {
        SCOPED_TRACE(language);
        const fs::path table = fs::path(LANYU_SOURCE_ROOT) / "resources" / (language + ".lproj") / "International.strings";
        for (const auto& [key, text] : foundation::Bundle::parseStrings(readAll(table)))
            for (const auto& form : forms) EXPECT_EQ(text.find(form), std::string::npos) << key << ": " << text;
    }
}

} // namespace
