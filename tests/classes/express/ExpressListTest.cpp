/*
 * Exercises the list of a traveller's parcels and the waybill screen behind each row. A test
 * reaches the list through the form's button, pulls at its top or bottom edge to reload or fetch a
 * further page, and compares the rows with the fake host's applications and request counts. The
 * helpers act on the `list` member, so it has to be set, normally by openList, before the others
 * are called. Failures are injected at the host for a single request, which lets the same test go
 * on with a normal answer.
 */
#include <gtest/gtest.h>

#include "classes/express/ExpressCell.h"
#include "classes/express/ExpressesDetailViewController.h"
#include "hostsim/Request.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshView.h"
#include "tests/classes/express/ExpressScreensFixture.h"
#include "tests/support/Growth.h"

namespace {
using hostsim::ExpressHost;
using Edge = ui::testing::Driver::Edge;

class ExpressListTest : public expresstest::ExpressScreensFixture {
protected:
    // `rows` is the number of entries expected after the first page: 5 for a full page, 0 when
    // that page fails. The result is null when another screen is on top.
    std::shared_ptr<MyExpressesViewController> openList(std::size_t rows) {
        openForm();
        EXPECT_TRUE(d().tap("我的快件")) << d().lastError();
        d().settle();
        list = std::dynamic_pointer_cast<MyExpressesViewController>(top());
        EXPECT_TRUE(list) << d().dump();
        if (list) waitRows(rows);
        return list;
    }
    // The row count alone is not enough: when a page is fetched again the count is 8 before and
    // after, and only the finished download and the two resting refresh views show that the answer
    // is in. An ASSERT here ends this helper, not the calling test.
    void waitRows(std::size_t rows) {
        ASSERT_TRUE(d().waitUntil([&] {
            return list->isFinishDownload() && list->expressListArray().size() == rows && !list->myheaders()->isRefreshing() &&
                   !list->myfooters()->isRefreshing();
        })) << list->expressListArray().size() << "\n" << d().dump();
        idle();
    }
    std::size_t listRequests() const { return host.requestsTo(ExpressHost::kListPath).size(); }
    // Records the driver's error itself and also returns the outcome, so a caller can stop with
    // ASSERT_TRUE.
    bool pullUp() {
        const bool ok = d().pull(list->activeTableView(), Edge::Bottom, 80);
        EXPECT_TRUE(ok) << d().lastError();
        d().settle();
        return ok;
    }
    // Copies the numbers out, so a snapshot taken before a reload stays comparable when the
    // entries are replaced.
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (const auto& e : list->expressListArray()) out.push_back(e->expressNo);
        return out;
    }
    // Searches the loaded entries and uses the index as the row in section 0. An unknown number
    // selects nothing, and the wait for the waybill screen then fails; the cast gives null.
    std::shared_ptr<ExpressesDetailViewController> openWaybill(const std::string& no) {
        for (std::size_t i = 0; i < list->expressListArray().size(); ++i)
            if (list->expressListArray()[i]->expressNo == no) {
                EXPECT_TRUE(d().selectRow(list->activeTableView(), 0, static_cast<int>(i))) << d().lastError();
                break;
            }
        EXPECT_TRUE(d().waitUntil([&] { return top()->className() == "ExpressesDetailViewController"; })) << d().dump();
        d().settle();
        return std::dynamic_pointer_cast<ExpressesDetailViewController>(top());
    }

    std::shared_ptr<MyExpressesViewController> list;
};

TEST_F(ExpressListTest, TwelveApplicationsComeAsFiveFiveAndTwoThenNoMore) {
    openList(5);
    EXPECT_EQ(list->title(), "我的快件");
    EXPECT_EQ(list->expressListArray().front()->expressNo, waybillNo(0)) << "newest first";
    EXPECT_TRUE(list->myfooters()->hasMore());
    ASSERT_TRUE(pullUp());
    waitRows(10);
    ASSERT_TRUE(pullUp());
    waitRows(12);
    EXPECT_EQ(numbers().back(), waybillNo(11));
    EXPECT_FALSE(list->myfooters()->hasMore());
    EXPECT_EQ(list->myfooters()->label()->text(), "没有更多内容了...");
    // Remembered so that the pull at the end of the list can be shown to send nothing, and the
    // reload from the top exactly one request.
    const std::size_t asked = listRequests();
    ASSERT_TRUE(d().pull(list->activeTableView(), Edge::Bottom, 80)) << d().lastError();
    d().settle();
    EXPECT_EQ(listRequests(), asked) << "no more pages: nothing is asked";

    // Pulling down reloads: only the first page shows again.
    ASSERT_TRUE(d().pull(list->activeTableView(), Edge::Top, 80)) << d().lastError();
    d().settle();
    waitRows(5);
    EXPECT_EQ(listRequests(), asked + 1);
    EXPECT_TRUE(list->myfooters()->hasMore());
}

TEST_F(ExpressListTest, AShortLastPageIsAskedAgainAndReplacedNotAppended) {
    signIn(expresstest::kShortUser);
    openList(5);
    ASSERT_TRUE(pullUp());
    waitRows(8);
    // The pages bring 5 and 3 entries while the host's count says 9, so the footer goes on
    // offering more. The next pull asks for page 2 again, and appending its 3 entries would give
    // 11 rows instead of 8.
    EXPECT_TRUE(list->myfooters()->hasMore()) << "2 pages hold 8 of the 9 the host counts";
    const auto before = numbers();
    ASSERT_TRUE(pullUp());
    waitRows(8);
    EXPECT_EQ(express->lastOpened(ExpressHost::kListPath).value("pageIndex", ""), "2") << "the last page again";
    EXPECT_EQ(numbers(), before);
    // Compares the pointers, not the contents: equal numbers alone could not tell fresh entries
    // from the old ones.
    EXPECT_EQ(list->expressListArray().back(), list->curExpressPage()->detailList.back()) << "the new entries replaced the old";
}

// A page fetched again replaces its entries at what the list's length costs, however long the
// page the host sends: a list of n entries after the first page, its page of n fetched again; then
// 4n.
TEST_F(ExpressListTest, APageFetchedAgainGrowsWithTheList) {
    // Builds a second page of n entries whose total is n + 5, the 5 being the rows that the first
    // page brought from the host.
    auto page = [](std::size_t n) {
        ExpressPage p{"2", std::to_string(n), "2", std::to_string(n + 5), {}};
        for (std::size_t i = 0; i < n; ++i)
            p.detailList.push_back(std::make_shared<Express>(Express{"W" + std::to_string(i), "1", "2027-03-01", "书", "张晓岚"}));
        return p;
    };
    const double growth = lanyu::testing::growthFromNTo4N(2000, [&](std::size_t n) {
        // Each size gets a new controller, and the five rows must be in before the large page is
        // handed over directly, without a request.
        list = std::make_shared<MyExpressesViewController>();
        app->nav->push(list, false);
        d().settle();
        waitRows(5);
        list->handlePageData(page(n));
        // The returned closure repeats the page, apart from the setup above. It holds its own
        // reference to the controller, since `list` is reassigned for the next size, and its page
        // consists of new objects, so the pointer check proves the replacement.
        return [c = list, again = page(n), n] {
            c->handlePageData(again);
            // For n = 2000 this is 2005; appending the repeated page would give 4005.
            ASSERT_EQ(c->expressListArray().size(), n + 5);
            EXPECT_EQ(c->expressListArray().back(), again.detailList.back());
        };
    });
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
}

TEST_F(ExpressListTest, AFailingFirstPageShowsTheEmptyTextWithoutAnAlert) {
    ASSERT_EQ(DeliveryDataCenter::sharedInstance()->passwordArray(), std::nullopt);
    // The reply has status 200 but a body that cannot be read, so the failure shows only when the
    // content is processed.
    express->failNext(ExpressHost::kListPath, hostsim::Reply::text(200, "garbled"));
    openList(0);
    EXPECT_TRUE(d().find("您目前暂无订单信息")) << d().dump();
    // Read at once instead of through takeAlert, which would wait for an alert that is not
    // expected; openList has already waited for quiet.
    EXPECT_EQ(alertMessage(), "");
    // With no entries the table still has a row 0, which carries the empty text and has a height
    // of its own.
    EXPECT_DOUBLE_EQ(list->activeTableView()->rectForRow({0, 0}).height(), MyExpressesViewController::kEmptyRowHeight);
    // A later page failing is told.
    ASSERT_TRUE(d().pull(list->activeTableView(), Edge::Top, 80)) << d().lastError();
    waitRows(5);
    express->answerNext(ExpressHost::kListPath, {{"ifSuccess", "N"}, {"description", "系统繁忙"}});
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(takeAlert(), "系统繁忙");
    EXPECT_EQ(list->expressListArray().size(), 5u) << "the pages shown stay";
    EXPECT_FALSE(list->myfooters()->isRefreshing());
}

TEST_F(ExpressListTest, RowsGrowWithTheStatusText) {
    Express plain{"E1", "", "", "", ""};
    EXPECT_DOUBLE_EQ(ExpressCell::heightFor(plain), 154);
    Express wrapped = plain;
    // Sixty wide letters do not fit on one line, so the row must exceed the 154 points of an empty
    // status.
    wrapped.status = std::string(60, 'W');
    EXPECT_GT(ExpressCell::heightFor(wrapped), 154);
}

TEST_F(ExpressListTest, AWaybillShowsItsHistoryAndTheFailedStatussReason) {
    openList(5);
    auto waybill = openWaybill(waybillNo(0));
    ASSERT_TRUE(waybill);
    EXPECT_EQ(waybill->title(), "运单详情");
    auto table = waybill->activeTableView();
    ASSERT_EQ(waybill->keysArray().size(), 4u);
    EXPECT_EQ(waybill->rowsOf("运单信息").size(), 6u);
    // Three rows more than the six entries of rowsOf: the table has rows in this section that are
    // not fields, so a row index is not an index into rowsOf.
    EXPECT_EQ(table->numberOfRowsInSection(0), 9);
    EXPECT_EQ(waybill->rowsOf("运单信息")[2].at("FieldValue"), "张晓岚") << "the signed-in traveller applied";
    EXPECT_EQ(waybill->rowsOf("物品信息")[1].at("FieldValue"), "2 公斤");
    EXPECT_EQ(waybill->rowsOf("收件人信息")[1].at("FieldValue"), "护照") << "the document type by name, not its code";
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 2}).height(), 28) << "a one-line row";
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 0}).height(), 46);
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 1}).height(), 8);
    EXPECT_EQ(d().findAllByClass("ExpressFailCell").size(), 1u);
    EXPECT_EQ(d().findAllByClass("ExpressStatusCell").size(), 2u);
    ASSERT_TRUE(d().tap("查看原因")) << d().lastError() << d().dump();
    auto alert = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    // Closes the alert as well, which the scroll and taps below depend on.
    EXPECT_EQ(takeAlert(), "所寄物品含锂电池，不符合航空运输规定");

    // Asks for far more than the content's height in order to reach the button at the end.
    d().scroll(table, 2000);
    std::shared_ptr<ui::Button> back;
    // Finding by text may give the label inside the button, so the loop climbs the superviews to
    // the first Button, or to the root, where it ends with null.
    for (auto v = d().find("返 回"); v && !back; v = v->superview()) back = std::dynamic_pointer_cast<ui::Button>(v);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->backgroundImageForState(ui::StateNormal));
    EXPECT_EQ(back->backgroundImageForState(ui::StateNormal)->name(), "btnGreenBg");
    ASSERT_TRUE(d().tap("返 回")) << d().lastError() << d().dump();
    d().settle();
    EXPECT_EQ(top(), list);
    auto noReason = openWaybill(waybillNo(1));
    ASSERT_TRUE(noReason);
    EXPECT_TRUE(d().findAllByClass("ExpressFailCell").empty()) << "a failed status without a reason has no button";
    EXPECT_EQ(d().findAllByClass("ExpressStatusCell").size(), 2u);
}

TEST_F(ExpressListTest, AFailingWaybillIsToldAndOpensNothing) {
    openList(5);
    express->answerNext(ExpressHost::kDetailPath, {{"ifSuccess", "N"}, {"description", "该运单不存在"}});
    ASSERT_TRUE(d().selectRow(list->activeTableView(), 0, 0));
    // takeAlert waits for the alert and closes it, so the check that follows sees the screen as it
    // stands after the failed request.
    EXPECT_EQ(takeAlert(), "该运单不存在");
    EXPECT_EQ(top(), list);
}

} // namespace
