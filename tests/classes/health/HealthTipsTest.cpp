// The health tips through the UI driver against the fake host: the list, a tip's detail and
// its share, and how each screen ends a failed request.
#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/health/HealthyGardenDetailViewController.h"
#include "classes/health/HealthyGardenListCell.h"
#include "classes/health/HealthyGardenListViewController.h"
#include "classes/web/COShareView.h"
#include "hostsim/protocol/HealthTipRoutes.h"
#include "hostsim/sample/Images.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"

namespace {
using hostsim::Reply;
using nlohmann::json;

// The two texts lie on either side of the 25-character limit for sharing. Their characters take
// three bytes each in UTF-8, so cutting after 25 characters means cutting after 25 * 3 = 75 bytes.
const std::string kTipText24 = "飞行途中请多饮水每隔两小时活动四肢预防下肢血栓。"; // 24 characters
const std::string kTipText30 = "飞机起飞和下降时机舱气压变化较快容易引起耳部不适可以咀嚼糖果"; // 30 characters

// Fixture with two tips on the host and an app to show them. Tests that need other replies install
// them over these before opening a screen.
class HealthTipsTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        // The order counts: T1 fills the first row, which gets the marker, and T2 with the longer
        // text fills the second, which the share test opens.
        hostsim::installHealthTips(
            host, json::array({hostsim::healthTip("T1", "乘机前的健康准备", "出行前保证充足睡眠。", "2014-10-12",
                                                  "岚羽航空医疗中心", kTipText24),
                               hostsim::healthTip("T2", "机舱内如何预防耳痛", "做吞咽动作。", "2014-09-28",
                                                  "青禾健康教育研究院", kTipText30)}));
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }

    // Makes a new controller on each call and returns once its request has been dealt with, so
    // replies must be scripted beforehand.
    std::shared_ptr<HealthyGardenListViewController> openList() {
        auto list = std::make_shared<HealthyGardenListViewController>();
        app->nav->push(list, true);
        waitIdle();
        return list;
    }
    void waitIdle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    // Reads the alert but leaves it open, so the caller has to dismiss it. The placeholder keeps a
    // missing alert apart from one with an empty message.
    std::string alertText() {
        auto a = ui::Application::shared().visibleAlert();
        return a ? a->message() : "<no alert>";
    }
    ui::testing::Driver& d() { return app->driver; }

    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

TEST_F(HealthTipsTest, ListOpensATipWhoseShareCutsItsText) {
    auto list = openList();
    EXPECT_TRUE(d().find("健康园地"));
    // Fatal on a wrong count, since the rows are fetched by index further down.
    ASSERT_EQ(list->healthyMessageTableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(list->noDatalable()->isHidden());
    const auto requests = host.requestsTo(hostsim::kHealthTipListPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("tipType"), "all");
    EXPECT_EQ(requests[0].field("userId"), "") << "the list asks without the user";
    // Only the first row carries the marker.
    for (int row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<HealthyGardenListCell>(
            list->healthyMessageTableView()->cellForRow(ui::IndexPath{0, row}));
        ASSERT_TRUE(cell);
        // Expects the logo view visible in row 0 and hidden in row 1.
        EXPECT_EQ(!cell->logoImageView()->isHidden(), row == 0);
        if (row == 0) {
            ASSERT_TRUE(cell->logoImageView()->image());
            EXPECT_EQ(cell->logoImageView()->image()->name(), "new.png");
        }
    }

    ASSERT_TRUE(d().selectRow("机舱内如何预防耳痛")) << d().lastError();
    waitIdle();
    auto detail = std::dynamic_pointer_cast<HealthyGardenDetailViewController>(app->nav->topViewController());
    ASSERT_TRUE(detail) << d().dump();
    EXPECT_EQ(host.requestsTo(hostsim::kHealthTipDetailPath).back().field("tipId"), "T2");
    EXPECT_TRUE(d().find("来源:青禾健康教育研究院")) << d().dump();
    // The detail shows all 30 characters; the cut applies to the shared text alone.
    EXPECT_EQ(detail->messageTextView()->text(), kTipText30);

    ASSERT_TRUE(d().tap("分享")) << d().lastError();
    auto panels = d().findAllByClass("COShareView");
    ASSERT_EQ(panels.size(), 1u) << d().dump();
    const auto shared = std::dynamic_pointer_cast<COShareView>(panels[0])->shareContent();
    // rfind with position 0 returns 0 exactly when the text starts with the given prefix. The
    // 90-byte message is cut to 75 bytes, followed by the dots; what comes after them isn't
    // compared.
    EXPECT_EQ(shared.rfind("机舱内如何预防耳痛:" + kTipText30.substr(0, 25 * 3) + "...", 0), 0u) << shared;

    // Back on the list, the opened card turns white again once the delayed reload ran.
    panels[0]->removeFromSuperview();
    ASSERT_TRUE(d().back());
    // The clock is manual, so the delayed reload runs only when the test moves time on by that
    // delay.
    d().advance(HealthyGardenListViewController::kReloadDelay);
    // Fetched again after the reload instead of reusing an earlier cell, which the table may have
    // replaced.
    auto cell = std::dynamic_pointer_cast<HealthyGardenListCell>(
        list->healthyMessageTableView()->cellForRow(ui::IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->messageView()->backgroundColor(), ui::Color::white());
}

// The list's logo operation: a picture shows in the cell's logo view, anything else hides it.
TEST_F(HealthTipsTest, LogoShowsAPictureAndHidesOtherwise) {
    // The picture is 28 wide so that the width check below can tell it from another image. The
    // second path answers with status 200 but no image data, so the content has to decide.
    host.route("POST", "images/tip-logo.png", Reply::bytes(hostsim::solidPng(28, 16, 200, 30, 30), "image/png"));
    host.route("POST", "images/tip-page.png", Reply::text(200, "<html></html>"));
    auto list = openList();
    for (const auto& [path, shown] : std::vector<std::pair<std::string, bool>>{{"images/tip-logo.png", true},
                                                                              {"images/tip-page.png", false}}) {
        SCOPED_TRACE(path);
        auto cell = HealthyGardenListCell::create();
        // From the state that hides what it should not show: a row after the first for the picture.
        cell->setShowsNewMarker(!shown);
        // Clears the image the marker may have set, as the wait below would otherwise accept it as
        // the loaded picture.
        cell->logoImageView()->setImage(std::nullopt);
        list->getLogo(host.baseUrl() + path, cell);
        // The logo arrives some time after getLogo returns, so the test waits for the image or for
        // the view to be hidden.
        ASSERT_TRUE(d().waitUntil([&] {
            return shown ? cell->logoImageView()->image().has_value() : cell->logoImageView()->isHidden();
        }));
        EXPECT_EQ(!cell->logoImageView()->isHidden(), shown);
        if (shown) {
            EXPECT_EQ(cell->logoImageView()->image()->width(), 28);
        }
    }
}

// Needs neither host nor app, because shareText works from the message alone.
TEST(HealthShareTextTest, TextsOfTwentyFiveCharactersOrMoreAreCut) {
    struct Case {
        std::string message, shared;
    };
    // The 24-character text stays whole, the 30-character one keeps its first 75 bytes, and an
    // empty one stays empty. The dots follow in all three, so the empty message gives "标题:...".
    const Case cases[] = {
        {kTipText24, kTipText24},
        {kTipText30, kTipText30.substr(0, 25 * 3)},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        HealthMessage m;
        m.title = "标题";
        m.message = c.message;
        const auto text = HealthyGardenDetailViewController::shareText(m);
        EXPECT_EQ(text.rfind("标题:" + c.shared + "...", 0), 0u) << text;
        // A longer result than the checked prefix proves that something is appended after the
        // dots.
        EXPECT_GT(text.size(), ("标题:" + c.shared + "...").size()) << "the channel's line follows";
    }
}

// Goes through the replies one after another in a single app. Each screen has to be closed before
// the next reply is tried, because the later checks look at what is left on the navigation stack.
TEST_F(HealthTipsTest, RepliesWithoutTipsAndFailedRequests) {
    // No tips: the notice.
    hostsim::installHealthTips(host, json::array());
    auto empty = openList();
    EXPECT_FALSE(empty->noDatalable()->isHidden());
    EXPECT_TRUE(d().find("暂无最新健康信息"));
    ASSERT_TRUE(d().back());

    // An array where a dictionary belongs: no tip in the list, a format error for the detail.
    host.route("POST", hostsim::kHealthTipListPath, Reply::json(json::array({1, 2})));
    host.route("POST", hostsim::kHealthTipDetailPath, Reply::json(json::array({1, 2})));
    auto list = openList();
    EXPECT_FALSE(list->noDatalable()->isHidden());
    // Pushed directly with a tip made by hand, since the list has no row that could be tapped to
    // open it.
    auto detail = std::make_shared<HealthyGardenDetailViewController>();
    HealthMessage tip;
    tip.tipId = "T1";
    tip.title = "乘机前的健康准备";
    detail->setHealthMessage(tip);
    app->nav->push(detail, true);
    waitIdle();
    EXPECT_EQ(alertText(), "返回数据格式错误");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    // Lets the closing of the screen finish before the top of the stack is checked.
    d().settle();
    EXPECT_EQ(app->nav->topViewController(), list) << "dismissing the alert closes the detail";

    // A refusal closes the list the same way; one without a description leaves it open.
    ASSERT_TRUE(d().back());
    host.route("POST", hostsim::kHealthTipListPath, Reply::json({{"ifSuccess", "N"}, {"description", "健康提示维护中"}}));
    // The returned list is not kept, because dismissing the alert is expected to close it.
    openList();
    EXPECT_EQ(alertText(), "健康提示维护中");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    d().settle();
    // One controller left means that the list was popped and just the root remains.
    EXPECT_EQ(app->nav->viewControllers().size(), 1u);
    host.route("POST", hostsim::kHealthTipListPath, Reply::json({{"ifSuccess", "N"}}));
    // With no description there is no text to show, so no alert appears, and without an alert to
    // dismiss the list stays on top.
    auto silent = openList();
    EXPECT_FALSE(ui::Application::shared().visibleAlert());
    EXPECT_EQ(app->nav->topViewController(), silent);
    ASSERT_TRUE(d().back());

    // An empty body and a broken connection give the network text.
    for (const Reply& reply : {Reply::empty(), Reply::closeWithoutReply()}) {
        host.route("POST", hostsim::kHealthTipListPath, reply);
        openList();
        EXPECT_EQ(alertText(), "网络连接异常,请稍后再试!");
        // Dismissed within the loop so that the second round reads its own alert and not the one
        // from the first.
        ASSERT_TRUE(d().tapAlertButton("确定"));
        d().settle();
    }
}
} // namespace
