#include <gtest/gtest.h>

#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

struct Source : TableViewDataSource, TableViewDelegate {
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
        auto c = t.dequeueReusableCell("c");
        if (!c) {
            c = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "c");
            ++created;
        }
        c->textLabel()->setText(rows[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]);
        return c;
    }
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
    EXPECT_EQ(src->log, (std::vector<std::string>{"sections", "rows 0", "height 0/0", "height 0/1", "rows 1"}));
    src->log.clear();
    table->layoutIfNeeded();
    EXPECT_EQ(src->log, (std::vector<std::string>{"cell 0/0", "cell 0/1"}));
    // Header of the titled section only; the index titles as given.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 22);
    EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(table->contentSize().height, 122);
}

TEST(TableViewTest, CellsOnlyForVisibleRowsAndReusedWhenScrolling) {
    auto src = std::make_shared<Source>();
    src->rows = {{}};
    for (int i = 0; i < 100; ++i) src->rows[0].push_back("row " + std::to_string(i));
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
    table->setDataSource(src);
    table->setDelegate(src);
    EXPECT_EQ(table->visibleCells().size(), 4u); // 200 / 50
    EXPECT_EQ(src->created, 4);
    table->scrollToRow({0, 50}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 50}));
    EXPECT_EQ(table->cellForRow({0, 50})->textLabel()->text(), "row 50");
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    EXPECT_EQ(src->created, 4); // the cells that left were reused
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(src->created, 4);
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
    EXPECT_EQ(src->log, (std::vector<std::string>{"willSelect 0", "didSelect 0", "willSelect 1", "willSelect 2",
                                                  "didDeselect 0", "didSelect 2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
    // Selection by code tells nobody.
    src->log.clear();
    table->selectRow(IndexPath{0, 0}, false, TableViewScrollPosition::None);
    EXPECT_TRUE(src->log.empty());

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
    src->log.clear();
    w->tap({100, 75}); // the second row
    EXPECT_EQ(src->log, (std::vector<std::string>{"willSelect 1"}));
    w->tap({100, 25});
    EXPECT_EQ(src->log.back(), "didSelect 0");
}

} // namespace
