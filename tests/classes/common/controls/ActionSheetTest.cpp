/*
 * Drives the action sheet through a simulated screen and checks what its delegate hears. A sheet
 * is built with a title and optional cancel and confirm buttons, gets its content views, and is
 * then shown over the root view. A press reports an index to the delegate, preceded by a cancel or
 * destructive notification when both buttons are present, and the sheet then leaves its superview.
 * The index depends on which buttons exist, so confirm is 1 beside cancel but 0 alone.
 */
#include <gtest/gtest.h>

#include "classes/common/controls/ZQActionSheet.h"
#include "platform/ui/PickerView.h"
#include "tests/support/ScreenHost.h"

namespace {

// Keeps all three kinds of call in one list, so the tests can check their order as well as their
// number.
struct Recorder : ZQActionSheetDelegate {
    std::vector<std::string> calls;
    void actionSheet(ZQActionSheet&, int index) override { calls.push_back("index " + std::to_string(index)); }
    void didClickOnDestructiveButton() override { calls.push_back("destructive"); }
    void didClickOnCancelButton() override { calls.push_back("cancel"); }
};

// A delegate that only answers the required operation.
struct IndexOnly : ZQActionSheetDelegate {
    std::vector<int> indexes;
    void actionSheet(ZQActionSheet&, int index) override { indexes.push_back(index); }
};

class ZQActionSheetTest : public ::testing::Test {
protected:
    // Content goes in before showing, and settling lets the opening animation finish, so the
    // returned sheet is at its final place.
    std::shared_ptr<ZQActionSheet> show(const std::string& title, bool cancel, bool confirm,
                                        std::shared_ptr<ZQActionSheetDelegate> delegate) {
        auto sheet = std::make_shared<ZQActionSheet>(title, delegate, cancel, confirm);
        sheet->addContentView(std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, 216)));
        sheet->showInView(nullptr);
        host.driver.settle();
        return sheet;
    }
    // Hiding takes the sheet out of its superview, so a null superview means it is gone even while
    // the test still holds the pointer.
    bool onScreen(const std::shared_ptr<ZQActionSheet>& sheet) { return sheet->superview() != nullptr; }

    // Members are built in this order and destroyed in reverse, so the manual clock is in place
    // for the whole life of the host.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ZQActionSheetTest, BothButtonsReportTheirNotificationThenTheirIndex) {
    auto sheet = show("出发日期", true, true, recorder);
    EXPECT_EQ(sheet->superview(), host.nav->view()) << "over the root screen, bars included";
    // The panel rests on the bottom edge of a screen 568 high. Its 260 are the picker's 216 plus
    // 44 for the header, which puts its top at 308.
    EXPECT_EQ(sheet->backGroundView()->frame(), ui::Rect(0, 568 - 260, 320, 260));
    EXPECT_TRUE(host.driver.find("出发日期"));
    ASSERT_TRUE(host.driver.tap("取消")) << host.driver.lastError();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"cancel", "index 0"}));
    EXPECT_FALSE(onScreen(sheet)) << "hidden and removed after the animation";

    recorder->calls.clear();
    sheet = show("出发日期", true, true, recorder);
    ASSERT_TRUE(host.driver.tap("確定")) << host.driver.lastError();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"destructive", "index 1"}));
    EXPECT_FALSE(onScreen(sheet));
}

TEST_F(ZQActionSheetTest, ConfirmAloneIsIndexZeroWithoutNotifications) {
    auto sheet = show("", false, true, recorder);
    EXPECT_FALSE(sheet->isHadTitle());
    EXPECT_FALSE(sheet->isHadCancelButton());
    ASSERT_TRUE(host.driver.tap("確定")) << host.driver.lastError();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"index 0"}));
}

TEST_F(ZQActionSheetTest, ADelegateWithOnlyTheIndexOperationGetsEveryPress) {
    auto delegate = std::make_shared<IndexOnly>();
    show("", true, true, delegate);
    ASSERT_TRUE(host.driver.tap("確定"));
    show("", true, true, delegate);
    ASSERT_TRUE(host.driver.tap("取消"));
    // Confirm was pressed first and cancel second. The button notifications, which this delegate
    // does not override, leave the index reports unaffected.
    EXPECT_EQ(delegate->indexes, (std::vector<int>{1, 0}));
}

TEST_F(ZQActionSheetTest, TitleOnlySheetClosesOnlyByCode) {
    auto sheet = show("请选择", false, false, recorder);
    ASSERT_TRUE(sheet->headerView());
    EXPECT_FALSE(host.driver.find("取消"));
    EXPECT_FALSE(host.driver.find("確定"));
    // A tap on the dimmed area does nothing.
    ASSERT_TRUE(host.driver.tapAt(host.window, {160, 100})) << host.driver.lastError();
    EXPECT_TRUE(onScreen(sheet));
    EXPECT_TRUE(recorder->calls.empty());
    // Called from code, done reports index 1 although the sheet has no buttons, and sends no
    // destructive notification.
    sheet->done();
    // No tap is involved here, so the closing animation has to be run to its end by hand before
    // the sheet is removed.
    host.driver.settle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"index 1"}));
    EXPECT_FALSE(onScreen(sheet));
}

TEST_F(ZQActionSheetTest, WithoutHeaderTheBodyStartsAtTheTopAndAbsentContentIsIgnored) {
    // A sheet can be built without a delegate, and with neither title nor buttons it has no header
    // and a height of 0.
    ZQActionSheet sheet("", nullptr, false, false);
    EXPECT_FALSE(sheet.headerView());
    EXPECT_EQ(sheet.zqActionSheetHeight(), 0);
    // A null view is skipped and does not even create the body.
    sheet.addContentView(nullptr);
    EXPECT_FALSE(sheet.bodyView());
    sheet.addContentView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 100)));
    // Views keep the frames they came with and the body grows to hold them: the second ends at 100
    // + 50, which gives the height of 150.
    sheet.addContentView(std::make_shared<ui::View>(ui::Rect(0, 100, 320, 50)));
    EXPECT_EQ(sheet.bodyView()->frame(), ui::Rect(0, 0, 320, 150));
    EXPECT_EQ(sheet.zqActionSheetHeight(), 150);
    EXPECT_EQ(sheet.backGroundView()->frame(), ui::Rect(0, 568, 320, 150)) << "below the screen until shown";
}

} // namespace
