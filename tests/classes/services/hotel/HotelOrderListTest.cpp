/*
 * Drives the hotel order list on a simulated device, from opening it to refusals, failures and the
 * way into an order's detail. A test pushes the list with openList, waits until the orders are in
 * and both refresh controls rest, then pulls, scrolls or taps through the driver. Outcomes are
 * read from the list itself, from its cells and from the requests the host recorded. openList
 * keeps the list in a member that waitRows and pullUp use, so it has to run before them.
 */
#include <gtest/gtest.h>

#include "classes/flights/orders/AirOrderListCell.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "classes/services/hotel/HotelOrderEngine.h"
#include "hostsim/Request.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "tests/classes/services/hotel/HotelScreensFixture.h"

namespace {
using hostsim::Reply;
using Edge = ui::testing::Driver::Edge;

class HotelOrderListTest : public hoteltest::HotelScreensFixture {
protected:
    // Pushes a new list without animation and waits for its first page. An ASSERT leaves only the
    // function it stands in, so a timeout in waitRows is recorded while control still comes back
    // here and to the test.
    std::shared_ptr<HotelOrderListViewController> openList(std::size_t rows) {
        list = std::make_shared<HotelOrderListViewController>();
        app->nav->push(list, false);
        d().settle();
        waitRows(rows);
        return list;
    }
    void waitRows(std::size_t rows) {
        // The row count alone cannot show that a reply was handled: after a pull that adds nothing
        // or fails, the count is right from the start. Both refresh controls must be at rest as
        // well.
        ASSERT_TRUE(d().waitUntil([&] {
            return list->orderArray().size() == rows && !list->myheaders()->isRefreshing() && !list->myfooters()->isRefreshing();
        })) << list->orderArray().size() << "\n" << d().dump();
        idle();
    }
    void pullUp() {
        ASSERT_TRUE(d().pull(list->uiTableView(), Edge::Bottom, 80)) << d().lastError();
        d().settle();
    }
    // A running count that already includes the first page, so tests take a value beforehand and
    // compare the difference.
    std::size_t listRequests() const { return host.requestsTo(HotelOrderEngine::kListPath).size(); }
    // Searches only the cells present in the view tree and returns null when none shows the
    // reservation. A row that is scrolled away may have no cell, so a caller may need to scroll
    // and ask again.
    std::shared_ptr<AirOrderListCell> cellOf(const std::string& reservationId) {
        for (auto& v : d().findAllByClass("AirOrderListCell")) {
            auto cell = std::dynamic_pointer_cast<AirOrderListCell>(v);
            if (cell && cell->orderNoLab->text() == reservationId) return cell;
        }
        return nullptr;
    }

    std::shared_ptr<HotelOrderListViewController> list;
};

// Another page is asked for while pages read × 5 is below the total. With six orders, 1 × 5 < 6
// asks for page two, and then 2 × 5 = 10 is not below 6, so the second pull sends nothing.
TEST_F(HotelOrderListTest, SixOrdersGiveOneMorePageFiveGiveNone) {
    struct Case {
        const char* user;
        int orders;
        std::size_t afterPull;
    };
    // A user of five orders: 1 × 5 is not below 5.
    for (int i = 1; i <= 5; ++i)
        hotel->addOrder("U5", {{"reservationId", "F" + std::to_string(i)}, {"orderStatus", "已确认"}}, {});
    for (const Case c : {Case{hoteltest::kUser, 6, 6}, Case{"U5", 5, 5}}) {
        SCOPED_TRACE(c.user);
        signIn(c.user);
        openList(5);
        EXPECT_EQ(list->title(), "酒店订单");
        // Taken after the first page has arrived, so the differences below count only what the
        // pulls cause.
        const std::size_t asked = listRequests();
        pullUp();
        waitRows(c.afterPull);
        EXPECT_EQ(listRequests(), asked + (c.orders > 5 ? 1 : 0));
        pullUp();
        waitRows(c.afterPull);
        EXPECT_EQ(listRequests(), asked + (c.orders > 5 ? 1 : 0)) << "no third page";
        EXPECT_FALSE(list->myfooters()->hasMore());
        EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
        // Leaves the list before the next user signs in, so that each round starts with a new list
        // from the root.
        app->nav->popToRoot(false);
        d().settle();
    }
}

// From version 7 on the list starts under an empty header of 0.01 points; before, none.
TEST_F(HotelOrderListTest, TheListHasAThinHeaderFromVersionSeven) {
    signIn(hoteltest::kUser);
    for (const auto& [version, header] : std::vector<std::pair<std::string, bool>>{{"6.1", false}, {"7.0", true}}) {
        SCOPED_TRACE(version);
        // Set before the list is created, since the header depends on the version in force when
        // the list is built.
        ui::Device::setSystemVersion(version);
        openList(5);
        auto shown = list->uiTableView()->tableHeaderView();
        EXPECT_EQ(shown != nullptr, header);
        if (shown) {
            // An exact comparison, which holds while the height is kept as a double; a round trip
            // through float would change 0.01 enough to fail.
            EXPECT_EQ(shown->frame().height(), 0.01);
        }
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(HotelOrderListTest, RowsShowTheReservationAndStyleTheStatus) {
    openList(5);
    struct Case {
        const char* reservationId;
        const char* status;
        ui::Color color;
        double size;
    };
    // Only the unpaid order takes the emphasis colour, and only the long "paid, being confirmed"
    // text is set at 10 instead of 14. The price is expected in the emphasis colour for every row.
    const Case cases[] = {
        {"R1006", "未支付", AirOrderListCell::emphasis(), 14},
        {"R1002", "已支付,确认中", ui::Color::black(), 10},
        {"R1004", "已确认", ui::Color::black(), 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reservationId);
        auto cell = cellOf(c.reservationId);
        // Five rows as high as the first, 120 points, take 600, so a later order may have no cell
        // until the table is scrolled. One scroll has to be enough, as the search is repeated
        // once.
        if (!cell) {
            ASSERT_TRUE(d().scroll(list->uiTableView(), 300)) << d().lastError();
            d().settle();
            cell = cellOf(c.reservationId);
        }
        ASSERT_TRUE(cell) << d().dump();
        EXPECT_EQ(cell->statusLab->text(), c.status);
        EXPECT_EQ(cell->statusLab->textColor(), c.color);
        EXPECT_DOUBLE_EQ(cell->statusLab->font().size, c.size);
        EXPECT_EQ(cell->priceLab->textColor(), AirOrderListCell::emphasis());
        EXPECT_TRUE(cell->changeLab->text().empty());
    }
    EXPECT_EQ(cellOf("R1002")->titleLab->text(), "云端花园酒店");
    EXPECT_DOUBLE_EQ(list->uiTableView()->rectForRow({0, 0}).height(), 120);
}

// The steps build on each other: the list goes from no rows to five, keeps five through two
// failures, then reaches six. Each failNext spends itself on one request, so the pull after it
// gets the host's real reply.
TEST_F(HotelOrderListTest, RefusalsAndFailuresAreToldWhereTheyHappen) {
    // A refused first page: the host's text over the list, no alert.
    hotel->failNext(HotelOrderEngine::kListPath, Reply::json({{"statusCode", "N"}, {"errorDescription", "会员信息有误"}}));
    // The refusal is queued before this call because opening the list already asks for page one.
    openList(0);
    EXPECT_FALSE(list->errLable()->isHidden());
    EXPECT_EQ(list->errLable()->text(), "会员信息有误");
    // alertMessage looks without waiting, which suits a check that nothing is shown; takeAlert
    // would wait for an alert first.
    EXPECT_EQ(alertMessage(), "");

    // A transport failure of the first page is an alert; what is shown stays.
    ASSERT_TRUE(d().pull(list->uiTableView(), Edge::Top, 80)) << d().lastError();
    waitRows(5);
    hotel->failNext(HotelOrderEngine::kListPath, Reply::status(500));
    ASSERT_TRUE(d().pull(list->uiTableView(), Edge::Top, 80)) << d().lastError();
    EXPECT_EQ(takeAlert(), "网络连接异常,请稍后再试!");
    waitRows(5);

    // A refused page 2: an alert titled "提示"; the page is asked again on the next pull.
    hotel->failNext(HotelOrderEngine::kListPath, Reply::json({{"statusCode", "N"}, {"errorDescription", "系统繁忙"}}));
    pullUp();
    d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
    // The title is read before takeAlert, which closes the alert. The wait's own result is not
    // used, as the assertion below covers an alert that never came.
    auto alert = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(takeAlert(), "系统繁忙");
    EXPECT_EQ(list->orderArray().size(), 5u);
    EXPECT_FALSE(list->isLoadingMore());
    EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
    pullUp();
    waitRows(6);
    // Had the refused reply moved the page counter on, this request would carry 3.
    auto sent = host.requestsTo(HotelOrderEngine::kListPath);
    EXPECT_EQ(sent.back().field("pageNo"), "2") << "the failed page, not the one after it";

    // A "Y" reply without its order query ends the refresh with the network text.
    hotel->failNext(HotelOrderEngine::kListPath, Reply::json({{"statusCode", "Y"}}));
    ASSERT_TRUE(d().pull(list->uiTableView(), Edge::Top, 80)) << d().lastError();
    EXPECT_EQ(takeAlert(), "网络连接异常,请稍后再试!");
    EXPECT_FALSE(list->myheaders()->isRefreshing());
}

TEST_F(HotelOrderListTest, ATappedOrderOpensItsDetail) {
    openList(5);
    ASSERT_TRUE(d().selectRow(list->uiTableView(), 0, 1)) << d().lastError();
    d().settle();
    auto detail = std::dynamic_pointer_cast<HotelOrderDetailViewController>(top());
    ASSERT_TRUE(detail) << d().dump();
    EXPECT_EQ(detail->reservationId(), "R1005");
    // The reservation number is known as soon as the detail opens, but the hotel name comes with
    // the reply, hence the wait.
    ASSERT_TRUE(d().waitUntil([&] { return !detail->hotelOrder().hotelName.empty(); })) << d().dump();
    auto sent = host.requestsTo(HotelOrderEngine::kDetailPath);
    // Calling back() on an empty vector is undefined, so the test stops here if no request was
    // sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().field("reservationId"), "R1005");
    EXPECT_EQ(sent.back().field("marketingChannel"), "APP");
}


TEST_F(HotelOrderListTest, BackFromACancelledOrderTheListReadsItsOrdersAgain) {
    openList(5);
    ASSERT_TRUE(d().selectRow(list->uiTableView(), 0, 1)) << d().lastError();
    d().settle();
    auto detail = std::dynamic_pointer_cast<HotelOrderDetailViewController>(top());
    ASSERT_TRUE(detail) << d().dump();
    // Waits for the reply that allows cancelling before looking for the button at the end of the
    // table.
    ASSERT_TRUE(d().waitUntil([&] { return detail->hotelOrder().canCancle == "true"; })) << d().dump();
    idle();
    ASSERT_TRUE(d().scroll(detail->myTableView(), detail->myTableView()->maxContentOffset().y)) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().tap("取  消")) << d().dump();
    d().settle();
    ASSERT_TRUE(d().tapAlertButton("确定")) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return detail->hotelOrder().reservationStatus == "已取消"; })) << d().dump();
    idle();
    // Counted once the cancellation has gone idle, so only a request sent after going back can
    // raise the number.
    const std::size_t before = listRequests();
    ASSERT_TRUE(d().back());
    d().settle();
    // The request is counted before its reply is in, so the wait also needs a resting header and
    // the new status. The size check must stand before the access to index 1, the row that was
    // cancelled.
    ASSERT_TRUE(d().waitUntil([&] {
        return listRequests() > before && !list->myheaders()->isRefreshing() && list->orderArray().size() > 1 &&
               list->orderArray()[1].orderStatus == "已取消";
    })) << d().dump();
}
} // namespace
