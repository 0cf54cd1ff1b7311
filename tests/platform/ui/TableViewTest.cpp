/*
 * Checks a table view against data sources that record what they are asked: the order of questions
 * at reload and layout, how cells are reused, how selection and deletion pass through the
 * delegate, and where rows, headers and footers lie. The geometry tests work out each rect
 * independently by adding up heights, then compare it with the table at many scroll offsets and
 * hit points, after a reload and after changes. The last test compares the work of scrolling and
 * hit testing over n and 4n rows, which should hardly differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/Growth.h"

using namespace ui;

namespace {

// Serves as data source and delegate at once, so one log shows the questions and the selection
// calls in their true order.
struct Source : TableViewDataSource, TableViewDelegate {
    // The second section has no rows but does have a title, which lets a test tell header space
    // from row space.
    std::vector<std::vector<std::string>> rows{{"a0", "a1"}, {}};
    std::vector<std::string> log;
    int created = 0;
    int numberOfSections(TableView&) override {
        log.push_back("sections");
        return static_cast<int>(rows.size());
    }
    int numberOfRows(TableView&, int s) override {
        log.push_back("rows " + std::to_string(s));
        return static_cast<int>(rows[static_cast<std::size_t>(s)].size());
    }
    double heightForRow(TableView&, IndexPath ip) override {
        log.push_back("height " + std::to_string(ip.section) + "/" + std::to_string(ip.row));
        return 50;
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) override {
        log.push_back("cell " + std::to_string(ip.section) + "/" + std::to_string(ip.row));
        // Asks the queue first and makes a cell only when that is empty, so created counts the
        // cells that reuse could not supply.
        auto c = t.dequeueReusableCell("c");
        if (!c) {
            c = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "c");
            ++created;
        }
        // Set on reused cells too, since such a cell still carries the text of the row it showed
        // before.
        c->textLabel()->setText(rows[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]);
        return c;
    }
    // Neither this nor the index titles are logged, so the exact logs compared in the tests leave
    // them out.
    std::string titleForHeader(TableView&, int s) override { return s == 1 ? "B" : ""; }
    std::vector<std::string> sectionIndexTitles(TableView&) override { return {"A", "B"}; }
    std::optional<IndexPath> willSelectRow(TableView&, IndexPath ip) override {
        log.push_back("willSelect " + std::to_string(ip.row));
        if (ip.row == 1 && ip.section == 0) return std::nullopt; // refused
        return ip;
    }
    void didSelectRow(TableView&, IndexPath ip) override { log.push_back("didSelect " + std::to_string(ip.row)); }
    void didDeselectRow(TableView&, IndexPath ip) override { log.push_back("didDeselect " + std::to_string(ip.row)); }
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle, IndexPath ip) override {
        auto& r = rows[static_cast<std::size_t>(ip.section)];
        // The data shrinks before the table is told, so that the row count it reads from here
        // already fits the deletion.
        r.erase(r.begin() + ip.row);
        t.deleteRows({ip});
    }
};

TEST(TableViewTest, AsksTheDataSourceAsThePlatformDoes) {
    auto src = std::make_shared<Source>();
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
    table->setDataSource(src);
    table->setDelegate(src);
    EXPECT_TRUE(src->log.empty()); // nothing until reload or layout
    table->reloadData();
    // A reload asks for counts and heights only; cells wait for layout. Section 1 has no rows, so
    // no height is asked there.
    EXPECT_EQ(src->log, (std::vector<std::string>{"sections", "rows 0", "height 0/0", "height 0/1", "rows 1"}));
    src->log.clear();
    table->layoutIfNeeded();
    EXPECT_EQ(src->log, (std::vector<std::string>{"cell 0/0", "cell 0/1"}));
    // Header of the titled section only; the index titles as given.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 22);
    EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"A", "B"}));
    // Two rows of 50 and one header of 22 make 122.
    EXPECT_EQ(table->contentSize().height, 122);
}

TEST(TableViewTest, CellsOnlyForVisibleRowsAndReusedWhenScrolling) {
    auto src = std::make_shared<Source>();
    src->rows = {{}};
    for (int i = 0; i < 100; ++i) src->rows[0].push_back("row " + std::to_string(i));
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
    table->setDataSource(src);
    table->setDelegate(src);
    // Nobody called reloadData or layout, so asking for the visible cells has to load the table
    // itself. Rows 0 to 3 fill the 200 points exactly; row 4 starts at 200 and is not counted.
    EXPECT_EQ(table->visibleCells().size(), 4u); // 200 / 50
    EXPECT_EQ(src->created, 4);
    // None of the first four rows is still visible after this jump, so their cells must be back in
    // the queue before the new rows ask, or created would rise above 4.
    table->scrollToRow({0, 50}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 50}));
    EXPECT_EQ(table->cellForRow({0, 50})->textLabel()->text(), "row 50");
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    EXPECT_EQ(src->created, 4); // the cells that left were reused
    // A reload returns the cells on screen for reuse as well, so laying out again makes none.
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(src->created, 4);
}

// A list whose rows each name their own cell (as some screens' lists do) keeps what a screenful
// can take again, not one cell per row scrolled past; a row scrolled back still finds its cell.
TEST(TableViewTest, CellsNamedPerRowAreNotKeptForEveryRowScrolledPast) {
    // With one identifier per row, a queued cell can serve only the row it was made for. The weak
    // pointers count how many cells live on without keeping them alive.
    struct PerRow : Source {
        std::vector<std::weak_ptr<TableViewCell>> made;
        std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) override {
            const std::string id = "row" + std::to_string(ip.row);
            auto c = t.dequeueReusableCell(id);
            if (!c) {
                c = std::make_shared<TableViewCell>(TableViewCellStyle::Default, id);
                made.push_back(c);
            }
            return c;
        }
    };
    for (int n : {1000, 4000}) {
        SCOPED_TRACE(n);
        auto src = std::make_shared<PerRow>();
        src->rows = {std::vector<std::string>(static_cast<std::size_t>(n), "r")};
        auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
        table->setDataSource(src);
        table->setDelegate(src);
        // Steps of two rows under a window of four show every row, so n cells are made; that there
        // are no more than n means rows shared by neighbouring steps keep theirs.
        for (int row = 0; row < n; row += 2) table->scrollToRow({0, row}, TableViewScrollPosition::Top, false);
        const auto alive = std::count_if(src->made.begin(), src->made.end(), [](auto& w) { return !w.expired(); });
        EXPECT_EQ(src->made.size(), static_cast<std::size_t>(n));
        // The limit is the same for 1000 and 4000 rows, so what is kept must not grow with the
        // length of the list.
        EXPECT_LE(alive, 80); // 64 queued past the 4 or 5 on screen
        // A row that just left is taken again, not made anew.
        const auto before = src->made.size();
        // Rows from n - 10 on went off screen only a few steps before the end, so their cells are
        // still queued.
        table->scrollToRow({0, n - 10}, TableViewScrollPosition::Top, false);
        EXPECT_EQ(src->made.size(), before);
    }
}

TEST(TableViewTest, SelectionAndDeletionGoThroughTheDelegate) {
    auto src = std::make_shared<Source>();
    src->rows = {{"a0", "a1", "a2"}};
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 400));
    table->setDataSource(src);
    table->setDelegate(src);
    table->layoutIfNeeded();
    src->log.clear();
    table->userSelectRow({0, 0});
    table->userSelectRow({0, 1}); // refused by willSelect
    table->userSelectRow({0, 2});
    // The old row is deselected only once the new one has been accepted. The refused row 1
    // therefore leaves row 0 selected, and "didDeselect 0" comes after "willSelect 2".
    EXPECT_EQ(src->log, (std::vector<std::string>{"willSelect 0", "didSelect 0", "willSelect 1", "willSelect 2",
                                                  "didDeselect 0", "didSelect 2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
    // Selection by code tells nobody.
    src->log.clear();
    table->selectRow(IndexPath{0, 0}, false, TableViewScrollPosition::None);
    EXPECT_TRUE(src->log.empty());

    // Ends in the source's commitEditingStyle, which erases "a1" and deletes the row, so "a2"
    // moves up to row 1.
    ASSERT_TRUE(table->userDeleteRow({0, 1}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel()->text(), "a2");
}

TEST(TableViewTest, ATapOnARowSelectsIt) {
    auto src = std::make_shared<Source>();
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 400));
    table->setDataSource(src);
    table->setDelegate(src);
    auto w = std::make_shared<Window>();
    w->addSubview(table);
    w->makeKeyAndVisible();
    w->layoutIfNeeded();
    // Drops what the first layout asked, leaving only the calls made by the taps.
    src->log.clear();
    // Rows are 50 high, so y = 75 lies in row 1, which willSelectRow refuses: no didSelect
    // follows. The tap at y = 25 lies in row 0 and goes through.
    w->tap({100, 75}); // the second row
    EXPECT_EQ(src->log, (std::vector<std::string>{"willSelect 1"}));
    w->tap({100, 25});
    EXPECT_EQ(src->log.back(), "didSelect 0");
}

} // namespace

namespace {

// A table laid out from a plain description, and the same geometry worked out here by adding
// up the heights above each row: the table must place, show and hit the same rows.
struct SectionShape {
    std::string header, footer;
    // Zero is a height in its own right, which is why a negative number marks the default.
    double headerHeight = -1, footerHeight = -1; // negative: the table's own
    std::vector<double> rows;                    // negative: the table's own row height
};

struct Shape {
    std::vector<SectionShape> sections;
    double tableHeader = -1, tableFooter = -1; // negative: no such view
};

// Passes the shape's numbers on as they are, negatives included, so replacing those with its own
// heights is left to the table. A test may swap the shape at any time but must then make the table
// read it again.
struct ShapedSource : TableViewDataSource, TableViewDelegate {
    Shape shape;
    std::vector<IndexPath> asked;
    const SectionShape& at(int s) const { return shape.sections[static_cast<std::size_t>(s)]; }
    int numberOfSections(TableView&) override { return static_cast<int>(shape.sections.size()); }
    int numberOfRows(TableView&, int s) override { return static_cast<int>(at(s).rows.size()); }
    double heightForRow(TableView&, IndexPath ip) override { return at(ip.section).rows[static_cast<std::size_t>(ip.row)]; }
    double heightForHeader(TableView&, int s) override { return at(s).headerHeight; }
    double heightForFooter(TableView&, int s) override { return at(s).footerHeight; }
    std::string titleForHeader(TableView&, int s) override { return at(s).header; }
    std::string titleForFooter(TableView&, int s) override { return at(s).footer; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) override {
        // Records each request in order, whether or not a reused cell answers it.
        asked.push_back(ip);
        auto c = t.dequeueReusableCell("c");
        return c ? c : std::make_shared<TableViewCell>(TableViewCellStyle::Default, "c");
    }
};

// Rects indexed by section and then row, like the table's index paths. A section without rows
// still has an empty entry, so the three vectors stay equally long.
struct Expected {
    std::vector<Rect> headers, footers;
    std::vector<std::vector<Rect>> rows;
};

Expected summed(const Shape& shape, const TableView& t) {
    const double w = t.bounds().width();
    const bool grouped = t.style() == TableViewStyle::Grouped;
    Expected e;
    // Sections start below the table's header view. Its footer view comes after them all and moves
    // none of them, so it is not added here.
    double y = shape.tableHeader >= 0 ? shape.tableHeader : 0;
    for (const auto& s : shape.sections) {
        // A given height wins, even zero. Otherwise the table's own height applies if there is a
        // title or the style is grouped, and a bare section of a plain table gets 0. Section "C"
        // with 40 and 0 thus has a header of 40 and no footer space, whatever the defaults are.
        double hh = s.headerHeight >= 0 ? s.headerHeight : (!s.header.empty() || grouped ? t.sectionHeaderHeight() : 0);
        double fh = s.footerHeight >= 0 ? s.footerHeight : (!s.footer.empty() || grouped ? t.sectionFooterHeight() : 0);
        e.headers.push_back({0, y, w, hh});
        y += hh;
        e.rows.emplace_back();
        for (double h : s.rows) {
            // The table's own height may itself be negative. With -25, a row of 40 starting at y =
            // 100 is followed by one that takes y from 140 back to 115, so the next row overlaps
            // the first.
            if (h < 0) h = t.rowHeight();
            e.rows.back().push_back({0, y, w, h});
            y += h;
        }
        e.footers.push_back({0, y, w, fh});
        y += fh;
    }
    return e;
}

// Tests every row in section and row order. The result is compared with the table's list as a
// whole, so the order counts as much as the rows.
std::vector<IndexPath> meeting(const Expected& e, const Rect& r) {
    std::vector<IndexPath> out;
    for (std::size_t s = 0; s < e.rows.size(); ++s)
        for (std::size_t i = 0; i < e.rows[s].size(); ++i)
            if (e.rows[s][i].intersects(r)) out.push_back({static_cast<int>(s), static_cast<int>(i)});
    return out;
}

// Where rows overlap, the first one in table order wins, and the table is held to the same choice.
std::optional<IndexPath> holding(const Expected& e, Point p) {
    for (std::size_t s = 0; s < e.rows.size(); ++s)
        for (std::size_t i = 0; i < e.rows[s].size(); ++i)
            if (e.rows[s][i].contains(p)) return IndexPath{static_cast<int>(s), static_cast<int>(i)};
    return std::nullopt;
}

std::string where(const IndexPath& ip) { return std::to_string(ip.section) + "/" + std::to_string(ip.row); }

// Every rect, the rows shown (and the cells asked) at offsets all down the content, and hits
// at every row's edges and across the table.
void expectSameGeometry(TableView& t, ShapedSource& src, const std::string& name) {
    SCOPED_TRACE(name);
    // Worked out from the source's present shape, so the caller must already have made the table
    // take that shape over.
    const Expected e = summed(src.shape, t);
    for (std::size_t s = 0; s < e.rows.size(); ++s) {
        const int section = static_cast<int>(s);
        EXPECT_EQ(t.rectForHeaderInSection(section), e.headers[s]) << "header " << s;
        EXPECT_EQ(t.rectForFooterInSection(section), e.footers[s]) << "footer " << s;
        // A section reaches from the top of its header to the bottom of its footer, rows included.
        EXPECT_EQ(t.rectForSection(section),
                  Rect(0, e.headers[s].y(), t.bounds().width(), e.footers[s].maxY() - e.headers[s].y()));
        for (std::size_t i = 0; i < e.rows[s].size(); ++i)
            EXPECT_EQ(t.rectForRow({section, static_cast<int>(i)}), e.rows[s][i]) << "row " << s << "/" << i;
    }
    const double content = t.contentSize().height;
    // Rows already on screen have their cells, so the first step must not ask for them again.
    std::vector<IndexPath> before = t.indexPathsForVisibleRows();
    // Starts above the content and ends beyond it, so scrolling past both ends is covered; the
    // half point in the step puts offsets between whole points too.
    for (double o = -60; o < content + 60; o += 23.5) {
        src.asked.clear();
        t.setContentOffset({0, o});
        t.layoutIfNeeded();
        // The bounds move with the content offset, so they are the visible window in the same
        // coordinates as the expected rects.
        const std::vector<IndexPath> shown = meeting(e, t.bounds());
        ASSERT_EQ(t.indexPathsForVisibleRows(), shown) << "at " << o;
        std::vector<IndexPath> fresh;
        for (const auto& ip : shown)
            if (std::find(before.begin(), before.end(), ip) == before.end()) fresh.push_back(ip);
        // Only rows that have just come into view may be asked for, in table order. A row that
        // stays on screen and is asked for again fails here.
        EXPECT_EQ(src.asked, fresh) << "cells asked at " << o;
        std::size_t titles = 0;
        // Looks two sections past the end, because the shape before may have had more: going from
        // four sections to two, indexes 2 and 3 must no longer have title views.
        for (std::size_t s = 0; s < e.rows.size() + 2; ++s) {
            const bool gone = s >= e.rows.size();
            const auto shows = [&](const std::string& title, const Rect& r) {
                return !gone && !title.empty() && r.height() > 0 && r.intersects(t.bounds());
            };
            const bool header = shows(gone ? "" : src.shape.sections[s].header, gone ? Rect() : e.headers[s]);
            const bool footer = shows(gone ? "" : src.shape.sections[s].footer, gone ? Rect() : e.footers[s]);
            EXPECT_EQ(t.headerViewForSection(static_cast<int>(s)) != nullptr, header) << "header " << s << " at " << o;
            EXPECT_EQ(t.footerViewForSection(static_cast<int>(s)) != nullptr, footer) << "footer " << s << " at " << o;
            titles += header + footer;
        }
        const auto& subviews = t.subviews();
        // Counts the labels lying directly on the table. A title left behind by a section further
        // past the end than the loop looks would still show up here as one too many.
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(subviews.begin(), subviews.end(),
                                                         [](const auto& v) { return std::dynamic_pointer_cast<Label>(v) != nullptr; })),
                  titles)
            << "titles on the table at " << o;
        before = shown;
    }
    // Points above, at and below the content. Each row then adds its two edges, a point just
    // inside each and its middle; on an edge shared by two rows, the table has to pick the same
    // row as holding does.
    std::vector<double> ys{-1, content, content + 1};
    for (const auto& rows : e.rows)
        for (const auto& r : rows)
            for (double y : {r.y() - 0.25, r.y(), r.midY(), r.maxY() - 0.25, r.maxY()}) ys.push_back(y);
    // Across, the points run from left of the table through its left edge and middle to just
    // inside the right edge and onto it.
    for (double y : ys)
        for (double x : {-1.0, 0.0, 160.0, t.bounds().width() - 0.5, t.bounds().width()}) {
            auto got = t.indexPathForRowAtPoint({x, y}), want = holding(e, {x, y});
            EXPECT_EQ(got.has_value(), want.has_value()) << "hit at " << x << "," << y;
            // The paths are compared only when both exist; a hit on one side alone has already
            // failed above.
            if (got && want) {
                EXPECT_EQ(where(*got), where(*want)) << "hit at " << x << "," << y;
            }
        }
}

TEST(TableViewTest, RunningSumsPlaceShowAndHitRowsAsAddingUpTheHeightsDoes) {
    // Thirds and tenths have no exact binary form, so their rounding adds up on the way down the
    // table.
    const double third = 1.0 / 3;
    // The table is checked with the first shape, changed to the second, and then changed back.
    struct Case {
        const char* name;
        TableViewStyle style;
        double rowHeight; // the table's own
        Shape first, then;
    };
    // A section reads as header title, footer title, header height, footer height and row heights.
    // Numbers after the list of sections are the table's header and footer views: 57.5 and 33.3 in
    // the grouped case, then -1 and 12, which is no header and a footer of 12.
    const Case cases[] = {
        {"plain, mixed heights, titled and bare sections, an empty one",
         TableViewStyle::Plain,
         44,
         {{{"A", "", -1, -1, {50, 44, -1, 90, 0, 0, 12}},
           {"", "", -1, -1, {}},
           {"", "end of B", -1, -1, {30, 30, 0.5, 200}},
           {"C", "", 40, 0, {44, 44, 44, 44, 44, 44, 44, 44}}}},
         {{{"A", "", -1, -1, {20, 20}}, {"B", "note", 15, 35, {100, 0, 7.25, 60, 60, 60, 60}}}}},
        {"grouped, heights that do not add up exactly, table header and footer",
         TableViewStyle::Grouped,
         44,
         {{{"", "", -1, -1, {third, 0.1, 0.2, 44.7, third, 0.3, 99.9}},
           {"X", "y", 0.1, third, {third, third, third, 1e-3, 58.05}},
           {"", "", 0, 0, {0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 300}}},
          57.5,
          33.3},
         {{{"", "", -1, -1, {}}, {"", "", -1, -1, {10.1, 20.2, 30.3}}}, -1, 12}},
        {"rows of no height at the edges of sections, and many sections of one row",
         TableViewStyle::Plain,
         44,
         {{{"", "", 0, 0, {0, 0, 0, 44, 0}},
           {"T", "", -1, -1, {0}},
           {"", "", -1, -1, {61}},
           {"", "", -1, -1, {61}},
           {"U", "V", -1, -1, {61}},
           {"", "", -1, -1, {61}},
           {"", "", -1, -1, {0, 61, 0}},
           {"W", "", -1, -1, {61}}}},
         {{{"", "", -1, -1, {500}}, {"", "", -1, -1, {500}}}}},
        {"a negative row height of the table's own",
         TableViewStyle::Plain,
         -25,
         {{{"A", "", -1, -1, {40, -1, 40, 40, 40}}, {"B", "", -1, -1, {40, 40, -1, 40}}}},
         {{{"A", "", -1, -1, {40, 40}}}}},
    };
    for (const auto& c : cases) {
        auto src = std::make_shared<ShapedSource>();
        src->shape = c.first;
        // At 150 points high the window is shorter than the content of these shapes, so rows come
        // and go while scrolling.
        auto table = std::make_shared<TableView>(Rect(0, 0, 320, 150), c.style);
        table->setRowHeight(c.rowHeight);
        // These views are set on the table and not asked of the source, so they have to be changed
        // along with the shape. Passing null takes away a view the new shape lacks.
        auto setTableViews = [&](const Shape& s) {
            table->setTableHeaderView(s.tableHeader >= 0 ? std::make_shared<View>(Rect(0, 0, 320, s.tableHeader)) : nullptr);
            table->setTableFooterView(s.tableFooter >= 0 ? std::make_shared<View>(Rect(0, 0, 320, s.tableFooter)) : nullptr);
        };
        setTableViews(src->shape);
        table->setDataSource(src);
        table->setDelegate(src);
        table->reloadData();
        expectSameGeometry(*table, *src, std::string(c.name) + ", at reload");

        // Whatever way the heights change, the sums follow them (and the headers and footers
        // of sections gone leave the screen).
        table->setContentOffset({0, table->rectForSection(static_cast<int>(c.first.sections.size()) - 1).y()});
        // Lays out the last section of the first shape, so that its rows and titles are on screen
        // when the next shape may drop it.
        table->layoutIfNeeded();
        src->shape = c.then;
        setTableViews(src->shape);
        // Only one row is named, though heights, titles and the number of sections may all have
        // changed; the table must measure everything again.
        table->reloadRows({{0, 0}});
        expectSameGeometry(*table, *src, std::string(c.name) + ", after reloading a row");
        src->shape = c.first;
        table->beginUpdates();
        // The deletion names one row while the source goes back to the whole first shape. After
        // endUpdates the geometry must follow the source, not the old rows less one.
        table->deleteRows({{0, 0}});
        setTableViews(src->shape);
        table->endUpdates();
        expectSameGeometry(*table, *src, std::string(c.name) + ", after updates");
    }
}

// The same steps over n rows and over 4n: each step lays out what shows and hits a row on
// screen and the last row of the table. Looking at every row would grow them about four times,
// adding up the heights above every row about sixteen.
TEST(TableViewTest, AScrollStepAndAHitTestCostTheSameOverFourTimesTheRows) {
    // Equal work gives a growth near 1 and looking at every row near 4, so 2 tells them apart with
    // room for noise.
    constexpr double kSameWork = 2.0;
    // The table is built and first laid out here, outside the returned function, which holds
    // nothing but the steps.
    const double growth = lanyu::testing::growthFromNTo4N(1000, [](std::size_t n) {
        auto src = std::make_shared<ShapedSource>();
        SectionShape many{"A", "", -1, -1, {}};
        // Heights cycle through 30, 37.5, 45 and 52.5, or 165 for four rows, so 1000 rows come to
        // 41250 points. The last step scrolls to 299 * 97 = 29003, which keeps each step among
        // rows even in the smaller table.
        for (std::size_t i = 0; i < n; ++i) many.rows.push_back(30 + static_cast<double>(i % 4) * 7.5);
        // The single row of this second section lies below all n others, so hitting it shows what
        // their number costs.
        src->shape.sections = {many, {"B", "", -1, -1, {44}}};
        auto table = std::make_shared<TableView>(Rect(0, 0, 320, 480));
        table->setDataSource(src);
        table->setDelegate(src);
        table->layoutIfNeeded();
        const Point last = table->rectForRow({1, 0}).center();
        // The shared pointers are captured by value, so source and table live for as long as the
        // function is held.
        return std::function<void()>([src, table, last] {
            for (int step = 0; step < 300; ++step) {
                const double y = step * 97.0;
                table->setContentOffset({0, y});
                table->layoutIfNeeded();
                // The first point is the middle of the 480 point window, in content coordinates;
                // the second is far below it. A miss ends the run, since steps that find nothing
                // would not be the work meant.
                if (!table->indexPathForRowAtPoint({160, y + 240}) || !table->indexPathForRowAtPoint(last)) {
                    ADD_FAILURE() << "no row hit at step " << step;
                    return;
                }
            }
            // Back to the top, so that a repeated run starts from the same place.
            table->setContentOffset({0, 0});
            table->layoutIfNeeded();
        });
    });
    RecordProperty("growth", std::to_string(growth));
    EXPECT_LT(growth, kSameWork);
}

} // namespace
