/*
 * Checks two bottom sheets by showing them in a host screen and touching them through the driver.
 * PassActionSheet offers rows or a date wheel and sends the chosen text to its data delegate,
 * together with an index the caller gave it. DivizActionSheet offers a bar with two buttons and an
 * area for the caller's own content, and reports clicks through the platform's action sheet
 * delegate. Small recorders collect both kinds of call, so the tests can check what was sent, in
 * which order, and whether the sheet closed.
 */
#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/controls/DivizActionSheet.h"
#include "classes/common/controls/PassActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "tests/support/ScreenHost.h"

namespace {

// The number recorded here is the one given to setIndex, not the picked row: choosing row 0 on a
// sheet with index 7 records 7.
struct Values : PassActionSheetDelegate {
    std::vector<std::pair<std::string, int>> got;
    void delectedtitle(const std::string& title, int index) override { got.emplace_back(title, index); }
};

struct Clicks : ui::ActionSheetDelegate {
    std::vector<int> clicked;
    void clickedButtonAtIndex(ui::ActionSheet&, int index) override { clicked.push_back(index); }
};

class PickerSheetTest : public ::testing::Test {
protected:
    template <class Sheet>
    void show(const std::shared_ptr<Sheet>& sheet) {
        sheet->showInView(host.nav->view());
        host.driver.settle();
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(sheet->isVisible());
    }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<Values> values = std::make_shared<Values>();
};

TEST_F(PickerSheetTest, GenderSheetReportsEachRowAndConfirmSendsNothingMore) {
    // The text passed in chooses the starting row, and the sheet does not have to be shown for
    // that.
    auto male = std::make_shared<PassActionSheet>(PassActionSheet::GenderModel, "男");
    EXPECT_EQ(male->picker()->selectedRowInComponent(0), 0);
    auto sheet = std::make_shared<PassActionSheet>(PassActionSheet::GenderModel, "女");
    sheet->setIndex(7);
    sheet->setDataDelegate(values);
    show(sheet);
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 1);
    EXPECT_EQ(sheet->picker()->titleForRow(0, 0), "男");
    // The row is reported as soon as it is picked. Confirm then only closes the sheet, which is
    // why the count stays at one below.
    ASSERT_TRUE(host.driver.pickRow(sheet->picker(), 0, 0)) << host.driver.lastError();
    EXPECT_EQ(values->got, (std::vector<std::pair<std::string, int>>{{"男", 7}}));
    ASSERT_TRUE(host.driver.tap("确定")) << host.driver.lastError();
    host.driver.settle();
    EXPECT_EQ(values->got.size(), 1u);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PickerSheetTest, PassengerTypeConfirmSendsTheChosenTypeNeverAnEmptyText) {
    auto sheet = std::make_shared<PassActionSheet>(PassActionSheet::PassengerTypeModel, "");
    sheet->setIndex(2);
    sheet->setDataDelegate(values);
    show(sheet);
    // An empty text starts the picker on row 1, so confirming without touching the wheel sends
    // that row's title.
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 1);
    ASSERT_TRUE(host.driver.tap("确定")) << host.driver.lastError();
    EXPECT_EQ(values->got, (std::vector<std::pair<std::string, int>>{{"儿童", 2}}));

    auto again = std::make_shared<PassActionSheet>(PassActionSheet::PassengerTypeModel, "");
    again->setDataDelegate(values);
    show(again);
    ASSERT_TRUE(host.driver.pickRow("婴儿")) << host.driver.lastError();
    ASSERT_TRUE(host.driver.tap("确定"));
    // No setIndex was called on this sheet, so the index sent is 0.
    EXPECT_EQ(values->got.back(), (std::pair<std::string, int>{"婴儿", 0}));
    for (const auto& [text, index] : values->got) EXPECT_FALSE(text.empty());
}

TEST_F(PickerSheetTest, DateSheetSendsEachChangeAndTheDateAgainOnConfirm) {
    auto sheet = std::make_shared<PassActionSheet>(PassActionSheet::DateModel, "");
    sheet->setDataDelegate(values);
    show(sheet);
    ASSERT_TRUE(sheet->datePicker());
    EXPECT_EQ(sheet->datePicker()->frame(), ui::Rect(0, 50, 320, 262));
    ASSERT_TRUE(host.driver.pickDate(sheet->datePicker(), DeviceCalendar::make(1990, 5, 17))) << host.driver.lastError();
    // Turning several wheels can send dates in between, so only the last value is compared.
    ASSERT_FALSE(values->got.empty());
    EXPECT_EQ(values->got.back(), (std::pair<std::string, int>{"1990-05-17", 0})) << "each turn of a wheel is sent";
    // Cleared so that the next check sees only what Confirm itself sends.
    values->got.clear();
    ASSERT_TRUE(host.driver.tap("确定"));
    EXPECT_EQ(values->got, (std::vector<std::pair<std::string, int>>{{"1990-05-17", 0}}));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PickerSheetTest, CancelClosesWithoutAValue) {
    auto sheet = std::make_shared<PassActionSheet>(PassActionSheet::DateModel, "");
    sheet->setDataDelegate(values);
    show(sheet);
    ASSERT_TRUE(host.driver.tap("取消")) << host.driver.lastError();
    host.driver.settle();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(values->got.empty());
}

TEST(DivizSheetSteps, HeightStepsOf50) {
    // The results follow content + 94, raised to the next step of 84, 134 and so on up to 484. For
    // 41 that is 135, raised to 184; 340 gives exactly 434, while 341 gives 435 and moves on to
    // 484. Values below or above the range are held at 84 and 484.
    const std::pair<double, double> cases[] = {{0, 134}, {-94, 84}, {-200, 84}, {-10, 84},
                                               {340, 434}, {341, 484}, {1000, 484}, {41, 184}};
    for (auto [content, step] : cases) EXPECT_EQ(DivizActionSheet::getDivizActionSheetLine(content), step) << content;
}

TEST_F(PickerSheetTest, DivizConfirmAndCancelTellThePlatformDelegate) {
    auto sheet = std::make_shared<DivizActionSheet>(200, "选择座位");
    auto clicks = std::make_shared<Clicks>();
    sheet->setDelegate(clicks);
    // Whole-number division: 177 / 44 gives 4 blank buttons, whose number sets the height of the
    // platform sheet.
    EXPECT_EQ(sheet->numberOfButtons(), (200 - 23) / 44);
    EXPECT_EQ(sheet->view()->tag(), DivizActionSheet::kContentTag);
    EXPECT_EQ(sheet->view()->frame(), ui::Rect(0, 30, 320, 156));
    // Index 0 is cancel, 1 is confirm and 2 is the title in the bar. Any other index gives null.
    EXPECT_EQ(sheet->getButtonAdIndex(2)->currentTitle(), "选择座位");
    EXPECT_EQ(sheet->getButtonAdIndex(0)->currentTitle(), "取消");
    EXPECT_EQ(sheet->getButtonAdIndex(1)->currentTitle(), "確定");
    EXPECT_FALSE(sheet->getButtonAdIndex(3));
    EXPECT_FALSE(sheet->getButtonAdIndex(-1));
    // The base view is null until the caller adds content, then it is that content.
    EXPECT_FALSE(sheet->getDivizActionBaseView());
    auto content = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 100));
    sheet->view()->addSubview(content);
    EXPECT_EQ(sheet->getDivizActionBaseView(), content);

    // With false, confirm still reports its click but leaves the sheet open, so closing it is up
    // to the caller.
    sheet->setRightButtonClickHidden(false);
    show(sheet);
    ASSERT_TRUE(host.driver.tap("確定")) << host.driver.lastError();
    host.driver.settle();
    EXPECT_TRUE(sheet->isVisible()) << "the caller keeps it open";
    ASSERT_TRUE(host.driver.tap("取消")) << host.driver.lastError();
    host.driver.settle();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(clicks->clicked, (std::vector<int>{1, 0}));

    // Without that setting, confirm closes the sheet.
    auto closing = std::make_shared<DivizActionSheet>(100, "");
    closing->setDelegate(clicks);
    show(closing);
    ASSERT_TRUE(host.driver.tap("確定")) << host.driver.lastError();
    host.driver.settle();
    EXPECT_FALSE(closing->isVisible());
}

TEST_F(PickerSheetTest, DivizBlankButtonsByVersionAndNoneForALowSheet) {
    // 10 - 23 is below zero, and the count has to be 0, not a negative number.
    EXPECT_EQ(DivizActionSheet(10, "").numberOfButtons(), 0);
    // The version is read when a sheet is built, so it has to be set before the constructor.
    // Below, 156 / 53 gives 2 buttons where the newer layout has 4.
    ui::Device::setSystemVersion("6.1");
    DivizActionSheet old(200, "");
    EXPECT_EQ(old.numberOfButtons(), (200 - 44) / 53);
    EXPECT_EQ(old.view()->frame(), ui::Rect(0, 38, 320, 162));
    EXPECT_EQ(DivizActionSheet(20, "").numberOfButtons(), 0);
    // The version is shared by the whole process, so it is set again before other tests build
    // their sheets.
    ui::Device::setSystemVersion("8.0");
}

TEST_F(PickerSheetTest, DivizHiddenOtherUIKeepsOnlyTheBarAndContent) {
    auto sheet = std::make_shared<DivizActionSheet>(200, "");
    auto extra = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
    // Added straight to the sheet and not to its content view, so it counts as other UI and must
    // be hidden.
    sheet->addSubview(extra);
    sheet->hiddenOtherUI();
    EXPECT_TRUE(extra->isHidden());
    EXPECT_EQ(sheet->toolBar()->superview(), sheet);
    EXPECT_FALSE(sheet->toolBar()->isHidden());
    EXPECT_EQ(sheet->view()->backgroundColor(), ui::Color::clear());
    // The two flags are for the left and the right button, which are the indexes 0 and 1 below.
    sheet->showBarLeftButton(false, true);
    EXPECT_TRUE(sheet->getButtonAdIndex(0)->isHidden());
    EXPECT_FALSE(sheet->getButtonAdIndex(1)->isHidden());
}

} // namespace
