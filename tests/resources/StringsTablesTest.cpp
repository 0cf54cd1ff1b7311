// Every text key the client looks up (a localized("key", ...) call under classes/) has its entry
// in each of the four strings tables, as the tables are parsed at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/foundation/Bundle.h"

namespace {

namespace fs = std::filesystem;

// Keys that stay out of the tables on purpose: "DemoTitle" titles two screens that each fall
// back to their own default; the price prefix has no text until a deployment gives one; the
// identity-number refusal reads differently in booking's rules and in the passenger editor, so the
// simplified table leaves it to each call site's own text.
const std::set<std::string> kStringsTablesAbsentOnPurpose = {
    "DemoTitle",
    "trip_flights_controller_normal_order_WrongString_010021",
    "trip_flights_controller_normal_order_OrderDisplayVC_01002",
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Key -> one file that uses it. A key built at run time ("prefix" + n) is not a literal
// followed by a comma and is not collected.
std::map<std::string, std::string> usedKeys() {
    static const std::regex call(R"re(localized\(\s*"([^"]+)"\s*,)re");
    std::map<std::string, std::string> keys;
    const fs::path classes = fs::path(LANYU_SOURCE_ROOT) / "classes";
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = readAll(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            keys.emplace((*it)[1].str(), fs::relative(entry.path(), LANYU_SOURCE_ROOT).string());
    }
    return keys;
}

TEST(StringsTables, EveryKeyUsedInTheCodeIsInEveryTable) {
    const auto keys = usedKeys();
    ASSERT_GT(keys.size(), 100u) << "the scan found the code";
    for (const std::string language : {"zh-Hans", "zh-Hant", "en", "ja"}) {
        SCOPED_TRACE(language);
        const fs::path table = fs::path(LANYU_SOURCE_ROOT) / "resources" / (language + ".lproj") / "International.strings";
        const auto entries = foundation::Bundle::parseStrings(readAll(table));
        ASSERT_FALSE(entries.empty()) << table;
        for (const auto& [key, file] : keys) {
            if (kStringsTablesAbsentOnPurpose.count(key)) continue;
            EXPECT_TRUE(entries.count(key)) << "\"" << key << "\" (used in " << file << ") is missing from " << language;
        }
    }
}

} // namespace
