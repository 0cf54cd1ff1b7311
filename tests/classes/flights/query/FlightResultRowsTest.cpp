/*
 * Checks the geometry FlightCabinCell computes for a fare's tags, the row height that follows from
 * it, and the two looks of a strip day's cell. No screen or host is involved: fares are filled in
 * by hand and the cells are created directly. The tag layout depends on the language set through
 * InternationalUtil, so the tests that lay out tags set it first.
 */
#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/flights/search/FlightResultCells.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace {

// A text of the given width in the tags' font (Arial 14): narrow characters.
std::string textOfWidth(double width) {
    // Stops before the letter that would pass the width, so the text can be a little narrower than
    // asked; a caller that needs the exact width measures the result again.
    std::string s;
    while (ui::TextMetrics::measure(s + "a", ui::Font::named("Arial", 14)).width <= width) s += "a";
    return s;
}

TEST(FlightResultRows, ChineseTagsFlowInRowsAndActivitiesStartANewRow) {
    InternationalUtil::setUserlanguage("zh-Hans");
    MoreCabin fare;
    const std::string w = textOfWidth(50);
    const double width = ui::TextMetrics::measure(w, ui::Font::named("Arial", 14)).width;
    fare.charactersArray = {w, w, "", w, w};
    fare.activityArray = {"满减"};
    const auto tags = FlightCabinCell::layoutTags(fare);
    ASSERT_EQ(tags.size(), 5u) << "empty entries are skipped";
    EXPECT_EQ(tags[0].frame.origin, (ui::Point{10, 35}));
    EXPECT_EQ(tags[1].frame.origin, (ui::Point{10 + width + 15, 35}));
    EXPECT_EQ(tags[2].frame.origin, (ui::Point{10 + 2 * (width + 15), 35}));
    // The fourth text moves to the next row only if it would pass x = 200. With a width near 50 it
    // would end at 10 + 3 * 65 + 50 = 255, so it drops to 35 + 20 + 3 = 58.
    if (10 + 3 * (width + 15) + width > 200) {
        EXPECT_EQ(tags[3].frame.origin, (ui::Point{10, 58}));
    }
    EXPECT_TRUE(tags[4].activity);
    EXPECT_EQ(tags[4].frame.origin.x, 10);
    EXPECT_EQ(tags[4].frame.origin.y, tags[3].frame.origin.y + 20 + 3);
    EXPECT_EQ(FlightCabinCell::heightFor(&fare), tags[4].frame.origin.y + tags[4].frame.height() + 13);
}

TEST(FlightResultRows, OtherLanguagesPutOneTagPerLineAndLongTextsWrap) {
    InternationalUtil::setUserlanguage("en");
    MoreCabin fare;
    fare.charactersArray = {"Refundable", std::string(60, 'x')};
    const auto tags = FlightCabinCell::layoutTags(fare);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].frame.origin, (ui::Point{10, 35}));
    EXPECT_EQ(tags[1].frame.origin, (ui::Point{10, 58}));
    EXPECT_EQ(tags[1].frame.width(), 190) << "a wide text wraps inside 190 points";
    EXPECT_GT(tags[1].frame.height(), 20);
    // A row ends 13 below its last tag but is at least 80 high: a single line of tags would end at
    // 35 + 20 + 13 = 68 and still gets 80.
    EXPECT_EQ(FlightCabinCell::heightFor(&fare), std::max(80.0, 58 + tags[1].frame.height() + 13));

    MoreCabin bare;
    EXPECT_EQ(FlightCabinCell::heightFor(&bare), 80) << "a fare without tags";
    auto cell = FlightCabinCell::create();
    cell->show(&bare);
    EXPECT_EQ(cell->cabinTitleLabel->font().name, "Arial-ItalicMT");
    EXPECT_TRUE(cell->discountLabel->isHidden()) << "no discount outside simplified Chinese";
    EXPECT_EQ(cell->priceLabel->frame().origin.y, 25);
}

TEST(FlightResultRows, StripDayShowsItsSelection) {
    auto cell = MinPriceCell::create();
    EXPECT_EQ(cell->verticalLine->backgroundColor(), ui::Color::darkGray());
    cell->setSelected(true);
    EXPECT_FALSE(cell->selectedLine->isHidden());
    EXPECT_EQ(cell->dateLabel->textColor(), FlightRowColors::selected());
    cell->setSelected(false);
    EXPECT_TRUE(cell->selectedLine->isHidden());
    EXPECT_EQ(cell->priceLabel->textColor(), FlightRowColors::grey());
}

} // namespace
