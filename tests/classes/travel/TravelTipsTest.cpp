#include <gtest/gtest.h>

#include "classes/travel/TRHintDetailVC.h"
#include "classes/travel/TRHintViewController.h"
#include "classes/travel/TROrderListViewController.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/TravelRoutes.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/classes/shell/home/HomeHost.h"
#include "tests/support/DeepJson.h"
#include "tests/support/ScreenHost.h"

namespace {

using hostsim::TipAnswer;

// The last request the host received on that path.
std::optional<hostsim::Request> lastRequest(const hostsim::FakeHost& host, const std::string& path) {
    std::optional<hostsim::Request> found;
    for (const auto& r : host.requests())
        if (r.path == "/" + path.substr(0, path.size() - 1)) found = r;
    return found;
}

struct TipsHost {
    TipsHost() : h(options(state)) {}
    static hometest::Options options(std::shared_ptr<hostsim::TravelTipsState>& state) {
        hometest::Options o;
        o.beforeLoad = [&state](hostsim::FakeHost& host) {
            state = hostsim::installTravelTips(host, {{"1", "行李整理", "衣物按天数打包。"},
                                                      {"2", "安检须知", nullptr},
                                                      {"3", "空白", "  "},
                                                      {"4", "大写", "NULL"}});
        };
        return o;
    }
    // From the home screen's entry to the tips list, waiting for its answer.
    std::shared_ptr<TRHintViewController> open() {
        if (!h.driver.tap("旅行清单")) return nullptr;
        if (!std::dynamic_pointer_cast<TROrderListViewController>(h.top())) return nullptr;
        if (!h.driver.tap("旅行贴示")) return nullptr;
        auto tips = std::dynamic_pointer_cast<TRHintViewController>(h.top());
        if (tips) lanyu::testing::waitUntilIdle(h.driver);
        return tips;
    }
    std::shared_ptr<hostsim::TravelTipsState> state;
    hometest::HomeHost h;
};

TEST(TravelTips, ListAndPages) {
    TipsHost t;
    auto tips = t.open();
    ASSERT_TRUE(tips) << t.h.driver.lastError();
    EXPECT_EQ(tips->title(), "旅行贴士");
    ASSERT_EQ(tips->arrayData().size(), 4u);
    EXPECT_FALSE(tips->customTableView->isHidden());
    auto request = lastRequest(t.h.host, hostsim::kTipListPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->field("destCity"), "");
    EXPECT_EQ(request->field("etag"), "10");
    EXPECT_EQ(request->field("userId"), "") << "user-less base fields";
    EXPECT_EQ(request->field("lang"), "zh_CN");
    // A touched row, odd or even, lights up grey.
    for (int row : {0, 1}) {
        auto cell = tips->customTableView->cellForRow({0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::Gray);
    }

    ASSERT_TRUE(t.h.driver.selectRow("行李整理")) << t.h.driver.lastError();
    lanyu::testing::waitUntilIdle(t.h.driver);
    auto page = std::dynamic_pointer_cast<TRHintDetailVC>(t.h.top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "旅行贴士详情");
    EXPECT_TRUE(t.h.driver.find("    衣物按天数打包。"));

    // A tip without content, with blank content or reading "null" shows that it has none.
    for (const char* name : {"安检须知", "空白", "大写"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(t.h.driver.back());
        ASSERT_TRUE(t.h.driver.selectRow(name)) << t.h.driver.lastError();
        lanyu::testing::waitUntilIdle(t.h.driver);
        ASSERT_TRUE(std::dynamic_pointer_cast<TRHintDetailVC>(t.h.top()));
        EXPECT_TRUE(t.h.driver.find("暂无旅行贴示内容"));
    }
}

// Each failure of the list shows its text in place of the list; of a tip, in an alert.
TEST(TravelTips, Failures) {
    struct Case {
        TipAnswer answer;
        std::string text;
    };
    const std::vector<Case> cases = {
        {TipAnswer::EmptyBody, "返回数据格式错误"}, // a body of length zero is no JSON
        {TipAnswer::NonJson, "返回数据格式错误"},
        {TipAnswer::EmptyObject, "返回数据格式错误"},
        {TipAnswer::RefusedWithDescription, "旅行贴士暂不可用"},
        {TipAnswer::Refused, "数据格式有误"},
        {TipAnswer::ListAsObject, "数据格式有误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TipsHost t;
        t.state->listAnswer = c.answer;
        auto tips = t.open();
        ASSERT_TRUE(tips) << t.h.driver.lastError();
        EXPECT_TRUE(tips->customTableView->isHidden());
        ASSERT_TRUE(tips->tipLable);
        EXPECT_EQ(tips->tipLable->text(), c.text);

        t.state->listAnswer = TipAnswer::Normal;
        t.state->showAnswer = c.answer;
        t.h.driver.back();
        tips = t.open();
        ASSERT_TRUE(tips);
        ASSERT_TRUE(t.h.driver.selectRow("行李整理"));
        lanyu::testing::waitUntilIdle(t.h.driver);
        EXPECT_EQ(t.h.alertMessage(), c.text);
        EXPECT_EQ(t.h.top(), tips);
    }
}

// A reply nested far too deep reads as one that is not JSON: the list shows the format text in
// its place, a tip shows it in an alert.
TEST(TravelTips, RepliesNestedTooDeepAreUnreadable) {
    const auto deep = [](const char* key) {
        return [key](const hostsim::Request&) {
            return hostsim::Reply::bytes(lanyu::testing::deepUnder(key, R"("ifSuccess":"Y")"), "application/json");
        };
    };
    {
        TipsHost t;
        t.h.host.route(hostsim::kTipListPath, deep("tipScheduleResponseBean"));
        auto tips = t.open();
        ASSERT_TRUE(tips) << t.h.driver.lastError();
        EXPECT_TRUE(tips->customTableView->isHidden());
        ASSERT_TRUE(tips->tipLable);
        EXPECT_EQ(tips->tipLable->text(), "返回数据格式错误");
    }
    TipsHost t;
    t.h.host.route(hostsim::kTipShowPath, deep("tipScheduleShowResponseBean"));
    auto tips = t.open();
    ASSERT_TRUE(tips) << t.h.driver.lastError();
    ASSERT_TRUE(t.h.driver.selectRow("行李整理"));
    lanyu::testing::waitUntilIdle(t.h.driver);
    EXPECT_EQ(t.h.alertMessage(), "返回数据格式错误");
    EXPECT_EQ(t.h.top(), tips);
}

// A tip that answers after another screen came on top pushes nothing.
TEST(TravelTips, LateTipPushesNothing) {
    TipsHost t;
    auto tips = t.open();
    ASSERT_TRUE(tips);
    t.state->showDelay = 0.3;
    ASSERT_TRUE(t.h.driver.selectRow("行李整理"));
    auto cover = std::make_shared<MyNavigationViewController>();
    t.h.nav().push(cover, false);
    ASSERT_TRUE(t.h.driver.waitUntil([&] { return lastRequest(t.h.host, hostsim::kTipShowPath).has_value(); }));
    lanyu::testing::waitUntilIdle(t.h.driver, 5);
    EXPECT_EQ(t.h.top(), cover);
}

} // namespace
