/*
 * Checks how marked-up text becomes styled text, along with some small colour and separator
 * helpers. Square brackets, or the text of a link, are first turned into font tags; the label then
 * reads the markup into runs, each with its text, font, colour and link. The markup is compared as
 * a string, the result through the runs and the visible text. A further test feeds the label very
 * large markup and limits both what the runs hold and how the reading time grows.
 */
#include <functional>

#include <gtest/gtest.h>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/common/controls/UIColorConvert.h"
#include "classes/common/controls/UIViewFixedForLine.h"
#include "tests/support/Growth.h"

namespace {

const ui::Font kArial14 = ui::Font::named("Arial", 14);
const ui::Color kRed = ui::Color::red();

// Spells out the expected tag for kArial14 and kRed, so it fits only tests that pass that font and
// colour.
std::string tag(const std::string& passage) {
    return "<font face='Arial' size=14 color='#ff0000'>" + passage + "</font>";
}

TEST(RichTextMarkup, BracketedPassagesBecomeFontTags) {
    struct Case {
        std::string text, markup;
    };
    const Case cases[] = {
        {"a[b]c", "a" + tag("b") + "c"},
        {"a[bc", "abc"},                         // an unmatched "[" is dropped, the rest stays
        {"x[1]y[2]z", "x" + tag("1") + "y" + tag("2") + "z"},
        {"[lead]tail", tag("lead") + "tail"},
        {"no marks", "no marks"},
        {"a]b", "a]b"},                          // a closing bracket alone is plain text
        {"", ""},
        {"[请阅读《保险条款》]", tag("请阅读《保险条款》")},
    };
    for (const auto& c : cases) EXPECT_EQ(RichTextLabel::getFont(c.text, kArial14, kRed), c.markup) << c.text;
}

TEST(RichTextMarkup, FontSizeIsRoundedToAWholeNumber) {
    // 13.6 is rounded to 14, and each colour part becomes two hex digits: 0, 108 and 216 give 00,
    // 6c and d8.
    EXPECT_EQ(RichTextLabel::getFont("[p]", ui::Font::named("Arial", 13.6), ui::Color::rgb(0, 108, 216)),
              "<font face='Arial' size=14 color='#006cd8'>p</font>");
}

TEST(RichTextMarkup, TheFirstLinkTextIsMarkedInsideTheLink) {
    struct Case {
        std::string text, markup;
    };
    // Only the text between the link's own tags is wrapped, so the link stays outside the font tag
    // and keeps its target.
    const Case cases[] = {
        {"见<a href='http://x/t'>条款</a>说明", "见<a href='http://x/t'>" + tag("条款") + "</a>说明"},
        {"no link here", "no link here"},
        {"<a href='u'>open", "<a href='u'>"}, // no "</a>": the output ends after the ">"
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichTextLabel::getFromHttpFont(c.text, kArial14, kRed), c.markup) << c.text;
}

TEST(RichTextLabelRendering, RendersMarkedPassagesAndUnderlinesLinksOnlyWhenAsked) {
    auto label = std::make_shared<RichTextLabel>(ui::Rect(0, 0, 300, 20));
    // Set beforehand to show that new content clears a highlighted link left from the old one.
    label->setHighlightedLink("old");
    label->setContent("买[保险]吧", kArial14, ui::Color::black(), kRed, false);
    EXPECT_FALSE(label->highlightedLink());
    EXPECT_EQ(label->visibleText(), "买保险吧");
    auto runs = label->runs();
    // The brackets split the text into three runs: before, marked and after.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "保险");
    EXPECT_EQ(runs[1].color, kRed);
    EXPECT_EQ(runs[0].color, ui::Color::black());

    label->setFromHttpContent("<a href='http://x'>条款</a>", kArial14, ui::Color::black(), kRed, true);
    EXPECT_TRUE(label->isHasDownline());
    runs = label->runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].link, "http://x") << "the link tag still wraps the marked passage";
    EXPECT_TRUE(runs[0].underline);
    label->setIsHasDownline(false);
    // The runs are fetched again, because switching the underline off has to affect content that
    // was already set.
    EXPECT_FALSE(label->runs()[0].underline);
}

// Markup from a host costs time and memory in proportion to its size, whatever its shape: deep
// nesting then many closing tags, and a long link around many alternating passages.
TEST(RichTextLabelRendering, HostileMarkupIsReadInBoundedTimeAndMemory) {
    auto label = std::make_shared<RichTextLabel>(ui::Rect(0, 0, 300, 20));
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<b>";
    deep += "x";
    // None of these closes the open bold tags. Searching all 100000 open tags for each of the
    // 100000 closing ones would take 10 billion steps.
    for (int i = 0; i < 100000; ++i) deep += "</i>";
    label->setText(deep);
    EXPECT_EQ(label->visibleText(), "x");
    EXPECT_TRUE(label->runs()[0].font.bold);

    // A long text in one tag around many passages, each in a tag of its own: no passage or tag
    // inside holds or copies it, so the reading grows with the markup when the text and the
    // passages grow together.
    auto markup = [](const std::function<std::string(std::size_t)>& open, std::size_t length, std::size_t passages) {
        std::string s = open(length);
        for (std::size_t i = 0; i < passages; ++i) s += "a<b>b</b>";
        // The end is the same for every outer tag, so it matches only the link; the font and the
        // long tag name stay open to the end.
        return s + "</a>";
    };
    const struct {
        const char* name;
        std::function<std::string(std::size_t)> open;
    } outer[] = {
        {"link", [](std::size_t n) { return "<a href='" + std::string(n, 'h') + "'>"; }},
        {"face", [](std::size_t n) { return "<font face='" + std::string(n, 'f') + "'>"; }},
        {"tag name", [](std::size_t n) { return "<" + std::string(n, 't') + ">"; }},
    };
    for (const auto& o : outer) {
        SCOPED_TRACE(o.name);
        label->setText(markup(o.open, 500000, 50000));
        const auto runs = label->runs();
        std::size_t held = 0, text = 0;
        // Adds up everything the runs carry, links and font names included, so a long value copied
        // into many runs would show.
        for (const auto& r : runs) held += r.link.size() + r.font.name.size() + r.text.size(), text += r.text.size();
        // Each of the 50000 passages shows two letters, one plain and one bold, which makes
        // 100000.
        EXPECT_EQ(text, 100000u) << "every passage's text is kept";
        // Keeping a run for each change of style would give 100000 runs. The limit demands that
        // runs are joined, while the check above demands that no text is lost.
        EXPECT_LE(runs.size(), 1024u);
        // The text alone takes 100000, so a single copy of the 500000-letter attribute would
        // already break this limit.
        EXPECT_LE(held, 200000u);

        // Attribute length and passage count grow together. Copying the attribute for each passage
        // would then cost 16 times as much for 4 times the size, which the linear limit rejects.
        const double growth = lanyu::testing::growthFromNTo4N(1000, [&](std::size_t passages) {
            auto read = std::make_shared<RichTextLabel>(ui::Rect(0, 0, 300, 20));
            read->setText(markup(o.open, 64 * passages, passages));
            // The returned function holds the label, so it stays alive until the runs have been
            // read.
            return [read] { EXPECT_FALSE(read->runs().empty()); };
        });
        EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
    }

    // Ordinary nesting and links read as before.
    label->setText("<a href='http://x'><b>粗</b>细</a>");
    ASSERT_EQ(label->runs().size(), 2u);
    EXPECT_EQ(label->runs()[0].link, "http://x");
    EXPECT_TRUE(label->runs()[0].font.bold);
    EXPECT_FALSE(label->runs()[1].font.bold);
}

TEST(ColorConvert, HexTextsBothWays) {
    EXPECT_EQ(UIColorConvert::hexFromUIColor(ui::Color::white()), "ffffff");
    EXPECT_EQ(UIColorConvert::hexFromUIColor(std::nullopt), "000000");
    EXPECT_EQ(UIColorConvert::hexFromUIColor(ui::Color::rgb(200, 199, 204)), "c8c7cc");
    // Half of 255 is 127.5, which is cut to 127, or 7f, and not rounded up to 80.
    EXPECT_EQ(UIColorConvert::hexFromUIColor(ui::Color::white(0.5)), "7f7f7f");
    ui::Color c = UIColorConvert::colorWithHex(0x0A5FFF, 0.5);
    // The bytes 0A, 5F and FF are 10, 95 and 255. The alpha is passed separately and is lost on
    // the way back to text.
    EXPECT_EQ(c, ui::Color::rgb(10, 95, 255, 0.5));
    EXPECT_EQ(UIColorConvert::hexFromUIColor(c), "0a5fff");
}

TEST(SeparatorHelpers, LineAndArrow) {
    auto line = TableViewSeparatorColorView::setTableViewSeparatorColor({0, 43, 320, 1});
    EXPECT_EQ(line->frame(), ui::Rect(0, 43, 320, 1));
    EXPECT_EQ(line->backgroundColor(), ui::Color::rgb(200, 199, 204));
    // A y of 0 stands for the default of 15; any other value, such as 22 below, is used as the top
    // of the arrow.
    EXPECT_EQ(TableViewSeparatorColorView::setTableViewRightArrow(0)->frame(), ui::Rect(296, 15, 9, 14));
    auto arrow = TableViewSeparatorColorView::setTableViewRightArrow(22);
    EXPECT_EQ(arrow->frame(), ui::Rect(296, 22, 9, 14));
    EXPECT_EQ(arrow->imageName(), "arrow_common.png");

    ui::View v(ui::Rect(10, 10, 300, 1));
    UIViewFixedForLine::fixedForHorizontalLine(v);
    // The helper changes only how the line looks. Its place and its height of 1 must stay as they
    // were.
    EXPECT_EQ(v.frame(), ui::Rect(10, 10, 300, 1));
    EXPECT_EQ(v.backgroundColor(), ui::Color::rgb(200, 199, 204));
    EXPECT_EQ(v.layer().shadowOpacity(), 1);
    EXPECT_TRUE(v.clipsToBounds());
}

} // namespace
