/*
 * These tests pin down how values are written into page scripts and how the hotel records are
 * shared. The first checks single literals, then the growth of the escaping work with the text's
 * size, then whole calls built from such literals. The second covers the shared result objects and
 * the labels of a booking cell.
 */
#include <string>

#include <gtest/gtest.h>

#include "classes/services/hotel/HotelListResult.h"
#include "classes/services/hotel/HotelScript.h"
#include "classes/services/hotel/MyHotelOrderBookingCell.h"
#include "classes/services/hotel/hotleYhqRes.h"
#include "tests/support/Growth.h"
#include "tests/support/SharedState.h"

namespace {

TEST(HotelScript, ValuesBecomeLiteralsThatCannotEndTheStatement) {
    struct Case {
        std::string text, literal;
    };
    // U+2028 and U+2029 end a line in older JavaScript, so they are escaped, and "<\/" keeps an
    // HTML parser from ending the script element. Other valid UTF-8 passes unchanged; a lone lead
    // byte such as C3 becomes U+FFFD.
    const Case cases[] = {
        {"U2001", R"("U2001")"},
        {"O'Brien", R"("O'Brien")"},
        {R"(a"b\c)", R"("a\"b\\c")"},
        {"line\nnext\ttab", R"("line\nnext\ttab")"},
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
        {"</script><b>", R"("<\/script><b>")"},
        {"张晓岚", "\"张晓岚\""},
        {"bad\xC3", "\"bad\xEF\xBF\xBD\""},
        {"", R"("")"},
    };
    for (const auto& c : cases) EXPECT_EQ(HotelScript::literal(c.text), c.literal) << c.text;
    // Text that is all escapes is escaped in one pass (in place, each escape moved the rest of
    // the text: minutes at megabytes, and work growing with the square of the size).
    const auto escapes = [](std::size_t pieces) {
        std::string text;
        for (std::size_t i = 0; i < pieces; ++i) text += "</\xE2\x80\xA8";
        return text;
    };
    const std::string many = escapes(20000);
    const std::string escaped = HotelScript::literal(many);
    EXPECT_EQ(escaped.size(), many.size() + 20000 * 4 + 2);
    // The opening quote and two escaped pieces: 1 + 9 + 9 = 19 characters.
    EXPECT_EQ(escaped.substr(0, 19), R"("<\/\u2028<\/\u2028)");
    EXPECT_LT(lanyu::testing::growthFromNTo4N(5000,
                                              [&](std::size_t pieces) {
                                                  // The text is built in the capture, so the returned
                                                  // work is the escaping alone.
                                                  return [text = escapes(pieces)] { HotelScript::literal(text); };
                                              }),
              lanyu::testing::kLinearGrowth);
    // The last argument adds the closing semicolon; the call below leaves it out and gets none.
    EXPECT_EQ(HotelScript::call("getSignMap", {"116.5", "40.0", "x'y"}, true), R"(getSignMap("116.5","40.0","x'y");)");
    EXPECT_EQ(HotelScript::call("setUserIdQueryForm", {"1);evil("}), R"(setUserIdQueryForm("1);evil("))");
}

TEST(HotelRecords, SharedResultsAreOnePerProcessAndTheBookingCellHasItsLabels) {
    EXPECT_EQ(HotelListResult::getInstance(), HotelListResult::getInstance());
    HotelListResult::getInstance()->totalRecord = "6";
    // After the drop the next getInstance makes a new object, so the "6" written above is gone.
    lanyu::testing::dropShared<HotelListResult>();
    EXPECT_EQ(HotelListResult::getInstance()->totalRecord, "");
    EXPECT_EQ(hotleYhqRes::getInstance(), hotleYhqRes::getInstance());
    EXPECT_TRUE(hotleYhqRes::getInstance()->detaliList.is_array());
    auto cell = MyHotelOrderBookingCell::create("row");
    for (const auto& label : {cell->orderNoLab, cell->flagLab, cell->addressFromLab, cell->addressToLab}) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->superview(), cell->contentView());
    }
}

} // namespace
