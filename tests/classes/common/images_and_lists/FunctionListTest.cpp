/*
 * Checks a pick list screen and the pinyin grouping of names that it uses in country mode. The
 * push() helper fills the controller's fields, puts it on the navigation stack, lets the
 * transition settle and lays out the table; the tests then read cells, headers and index titles.
 * The grouping callback passes the names to NewPassengerModel, and a chosen row comes back through
 * the recording delegate. The last test calls the model directly.
 */
#include <gtest/gtest.h>

#include "classes/screens/FunctionListController.h"
#include "classes/passengers/NewPassengerModel.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "tests/support/ScreenHost.h"

namespace {

// Keeps every report in order, so a test can check how many came as well as what they held.
struct Picked : FunctionListDelegate {
    std::vector<std::pair<std::string, int>> got;
    void textFromeIndex(const std::string& text, int index) override { got.emplace_back(text, index); }
};

class FunctionListTest : public ::testing::Test {
protected:
    std::shared_ptr<FunctionListController> push(std::vector<std::string> items, std::string current = {},
                                                 bool country = false) {
        auto list = std::make_shared<FunctionListController>();
        // The fields are set before the push so that they are in place when the view loads and
        // works out its table height and rows.
        list->listArray = std::move(items);
        list->nameStr = std::move(current);
        list->isCountry = country;
        list->grouping = [](const std::vector<std::string>& names) {
            return NewPassengerModel().returnPassengerCityListFromDic(names);
        };
        // A recognisable value that must come back unchanged as the delegate's index.
        list->tableIndex = 7;
        list->delegate = picked;
        host.nav->push(list, true);
        host.driver.settle();
        list->tableView()->layoutIfNeeded();
        return list;
    }
    // The tagged view is used without a null check, so a cell must contain its marks and lines
    // even when they are hidden.
    static bool shown(const std::shared_ptr<ui::TableViewCell>& cell, int tag) {
        return !cell->viewWithTag(tag)->isHidden();
    }
    static std::string text(const std::shared_ptr<ui::TableViewCell>& cell) {
        return ui::viewAs<ui::Label>(cell->viewWithTag(16))->text();
    }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<Picked> picked = std::make_shared<Picked>();
};

TEST_F(FunctionListTest, TableHeightFollowsTheItemCountAndSystemVersion) {
    struct Case {
        std::size_t items;
        const char* version;
        double lessThanView; // < 0: exactly 45 per item
    };
    // Up to seven items the table is as tall as its rows: 3 * 45 = 135 and 7 * 45 = 315. With
    // eight it takes the screen height less 65, or less 45 on system 6.1.
    for (const Case& c : {Case{3, "8.0", -1}, Case{7, "8.0", -1}, Case{8, "8.0", 65}, Case{8, "6.1", 45}}) {
        ui::Device::setSystemVersion(c.version);
        auto list = push(std::vector<std::string>(c.items, "x"));
        // A view loads at the full screen's height, before the navigation stack sizes it.
        const double expected = c.lessThanView < 0 ? 45.0 * static_cast<double>(c.items)
                                                   : ui::Screen::bounds().height() - c.lessThanView;
        EXPECT_EQ(list->tableView()->frame(), ui::Rect(0, 0, 320, expected)) << c.items << " items on " << c.version;
        EXPECT_EQ(list->view()->backgroundColor(), ui::Color::white());
        // Each case pushes its own list, so the stack goes back to the root first.
        host.nav->popToRoot(false);
        host.driver.settle();
    }
    // The system version is set outside the fixture, so it would otherwise carry over into later
    // tests.
    ui::Device::reset();
}

TEST_F(FunctionListTest, PlainListMarksTheCurrentValueAndClosesTheLastRow) {
    auto list = push({"身份证", "护照", "其他"}, "护照");
    auto table = list->tableView();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_TRUE(table->sectionIndexTitles().empty());
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
    // Row 1 holds the current value and gets the check mark. Row 2 is the last, so the full line
    // replaces the inset one there.
    for (int row = 0; row < 3; ++row) {
        auto cell = table->cellForRow(ui::IndexPath{0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(shown(cell, 19), row == 1) << row;        // check mark
        EXPECT_FALSE(shown(cell, 11));                      // top line
        EXPECT_EQ(shown(cell, 15), row == 2) << row;        // full bottom line
        EXPECT_EQ(shown(cell, 12), row != 2) << row;        // inset bottom line
    }
    EXPECT_EQ(text(table->cellForRow(ui::IndexPath{0, 0})), "身份证");
}

TEST_F(FunctionListTest, NoCurrentValueMarksNothing) {
    auto list = push({"A", "B"});
    for (int row = 0; row < 2; ++row) EXPECT_FALSE(shown(list->tableView()->cellForRow(ui::IndexPath{0, row}), 19));
}

TEST_F(FunctionListTest, CountryModeGroupsByPinyinLetterWithAnIndex) {
    auto list = push({"北京", "上海", "重庆", "长沙", "成都", "厦门", "深圳", "北京"}, "成都", true);
    auto table = list->tableView();
    // Only letters that have names get a section. 重庆, 长沙 and 成都 share C, 上海 and 深圳 share S, and
    // 北京, given twice, is the single row under B.
    const std::vector<std::string> letters{"B", "C", "S", "X"};
    EXPECT_EQ(list->keyHeads(), letters);
    EXPECT_EQ(table->sectionIndexTitles(), letters);
    ASSERT_EQ(table->numberOfSections(), 4);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1) << "duplicates are dropped";
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 25);
    auto header = table->headerViewForSection(1);
    ASSERT_TRUE(header);
    EXPECT_EQ(ui::viewAs<ui::Label>(header->subviews().at(0))->text(), "C");

    // Brings the C section on screen so that cells exist for its rows.
    table->scrollToRow(ui::IndexPath{1, 0}, ui::TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
        auto cell = table->cellForRow(ui::IndexPath{1, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(shown(cell, 15), row == 2) << "last row of the section has the full line";
        // Compares by text, so the check doesn't depend on the order of names inside the section.
        EXPECT_EQ(shown(cell, 19), text(cell) == "成都");
    }
}

TEST_F(FunctionListTest, ChoosingARowReportsTheTextAndFieldAndPops) {
    auto list = push({"北京", "上海", "深圳"}, {}, true);
    // The sections are B and S, so section 1, row 1 is the second name under S.
    ASSERT_TRUE(host.driver.selectRow(list->tableView(), 1, 1)); // S: 上海, 深圳
    host.driver.settle();
    ASSERT_EQ(picked->got.size(), 1u);
    EXPECT_EQ(picked->got[0], (std::pair<std::string, int>{"深圳", 7}));
    EXPECT_NE(host.nav->topViewController(), list);
}

TEST_F(FunctionListTest, MemoryWarningDropsTheSectionsOnlyOffScreen) {
    auto list = push({"北京", "上海"}, {}, true);
    // While the list is on screen its table still needs the sections, so the warning must leave
    // them. After the pop, the local pointer keeps the controller alive for the second warning.
    list->didReceiveMemoryWarning();
    EXPECT_EQ(list->keyHeads().size(), 2u);
    host.nav->popToRoot(false);
    host.driver.settle();
    list->didReceiveMemoryWarning();
    EXPECT_TRUE(list->keyHeads().empty());
    EXPECT_TRUE(list->countryArray().empty());
}

TEST(NewPassengerModelTest, GroupsNamesUnderTheirPinyinLetters) {
    NewPassengerModel model;
    auto empty = model.returnPassengerCityListFromDic({});
    // With no names the three keys are still there as empty arrays, so a caller can read them
    // without checking first.
    for (const char* key : {"keyArray", "nameArray", "oriCityEName"}) EXPECT_EQ(empty[key], nlohmann::json::array());

    struct Case {
        const char* name;
        const char* key;
    };
    // Keys differ in length: 北京 gives its initials BJ, Paris is upper-cased whole, and 长春, 重庆 and
    // 厦门 give one letter. The characters 长, 重 and 厦 have more than one reading, and the key must
    // follow the one used in the city's name.
    for (const Case& c : {Case{"长春", "C"}, Case{"重庆", "C"}, Case{"厦门", "X"}, Case{"北京", "BJ"},
                          Case{"Paris", "PARIS"}, Case{"上海", "SH"}})
        EXPECT_EQ(NewPassengerModel::pinyinKey(c.name), c.key) << c.name;

    // The empty name and the second 上海 are dropped, which leaves three names under one letter. The
    // full key SH puts 上海 first, although the section heading is only S.
    auto grouped = model.returnPassengerCityListFromDic({"沈阳", "上海", "三亚", "", "上海"});
    EXPECT_EQ(grouped["keyArray"], nlohmann::json({"S"}));
    EXPECT_EQ(grouped["nameArray"], nlohmann::json({{"上海", "三亚", "沈阳"}})) << "by key, then by name";
    EXPECT_EQ(grouped["oriCityEName"].size(), grouped["nameArray"].size());
}

} // namespace
