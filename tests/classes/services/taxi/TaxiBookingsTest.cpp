// The traveller's bookings, eight a page, and a booking's detail with its cancel.
#include "classes/services/taxi/MyBookTaxiVC.h"
#include "classes/services/taxi/OrderDetailsVC.h"
#include "tests/classes/services/taxi/TaxiFixture.h"
#include "tests/support/HeapAsked.h"

namespace taxitest {
namespace {

// Walks through the list of bookings and into a booking's detail, and holds the screens against
// the requests and records kept by the fake host. Tests fill the host's bookings before openList,
// since showing the list is what loads them. openList and pullUp also move the manual clock on
// after idle, because the pull view closes by time and would otherwise stay open. openBooking
// looks up a row by its status and hands back the detail now on top, so it must be called with the
// list showing.
class TaxiBookingsTest : public TaxiFixture {
protected:
    std::shared_ptr<MyBookTaxiVC> openList() {
        list = push(std::make_shared<MyBookTaxiVC>());
        idle();
        d().advance(1.5); // the pull view closes a second after the page
        return list;
    }
    void pullUp() {
        ASSERT_TRUE(d().pull(list->uiTableView(), ui::testing::Driver::Edge::Bottom, 120)) << d().lastError();
        idle();
        d().advance(1.5);
    }
    std::size_t rows() { return list->orderArray().size(); }
    std::size_t listRequests() { return host.requestsTo(hostsim::TaxiHost::kListPath).size(); }
    std::shared_ptr<OrderDetailsVC> openBooking(const std::string& flag) {
        idle(); // the list reloads each time it shows again
        for (std::size_t i = 0; i < rows(); ++i)
            if (list->orderArray()[i]->flag == flag) {
                // EXPECT is used because gtest's ASSERT macros return without a value and do not
                // compile in a function that returns one; callers assert on the returned pointer
                // instead.
                EXPECT_TRUE(d().selectRow(list->uiTableView(), 0, static_cast<int>(i))) << d().lastError();
                d().settle();
                return std::dynamic_pointer_cast<OrderDetailsVC>(top());
            }
        ADD_FAILURE() << "no booking of status " << flag;
        return nullptr;
    }

    std::shared_ptr<MyBookTaxiVC> list;
};

TEST_F(TaxiBookingsTest, NineBookingsComeAsEightThenOneThenNoMore) {
    taxi->fillSample(kUser);
    openList();
    EXPECT_EQ(list->title(), "我的预约");
    EXPECT_EQ(rows(), 8u);
    EXPECT_TRUE(list->ltip()->isHidden());
    ASSERT_TRUE(d().find("预约号" + taxi->bookings(kUser)[0]["orderNo"].get<std::string>())) << d().dump();
    pullUp();
    EXPECT_EQ(rows(), 9u);
    EXPECT_EQ(listRequests(), 2u);
    pullUp();
    // The count stays at 2: with all nine bookings loaded, a further pull sends no request.
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_FALSE(list->myfooters()->hasMore());

    // Pulled down after two pages: page 1 alone, no repeated rows.
    ASSERT_TRUE(d().pull(list->uiTableView(), ui::testing::Driver::Edge::Top, 120));
    idle();
    // Page 1 replaces the nine rows; had it been appended, there would be 17.
    EXPECT_EQ(rows(), 8u);
}

TEST_F(TaxiBookingsTest, AFailedPageIsAskedAgainAndNoBookingsSaySo) {
    taxi->fillSample(kUser);
    openList();
    taxi->failNext(hostsim::TaxiHost::kListPath, hostsim::Reply::status(500));
    pullUp();
    EXPECT_NE(takeAlert(), "");
    EXPECT_EQ(rows(), 8u);
    pullUp();
    EXPECT_EQ(rows(), 9u);
    // The failed request did not move the list on: the next pull asks for page 2 again, not page
    // 3.
    EXPECT_EQ(host.requestsTo(hostsim::TaxiHost::kListPath).back().field("pageIndex"), "2");

    ASSERT_TRUE(d().back());
    list.reset();
    push(std::make_shared<ui::ViewController>());
    User::sharedInstance()->setUserId("U-none");
    openList();
    EXPECT_EQ(rows(), 0u);
    EXPECT_FALSE(list->ltip()->isHidden());
    EXPECT_TRUE(d().find("您目前还没有预约记录"));
    EXPECT_FALSE(list->uiTableView()->isScrollEnabled());
}

TEST_F(TaxiBookingsTest, ACancelledBookingOffersNoCancel) {
    taxi->fillSample(kUser);
    openList();
    for (const char* flag : {"4", "2"}) {
        SCOPED_TRACE(flag);
        auto detail = openBooking(flag);
        ASSERT_TRUE(detail);
        // One comparison checks both directions: the button is hidden for status 4 and visible for
        // status 2.
        EXPECT_EQ(detail->cancelBtn()->isHidden(), std::string(flag) == "4");
        ASSERT_TRUE(d().back());
    }
}

TEST_F(TaxiBookingsTest, CancellingAsksThenReturnsToAReloadedList) {
    taxi->fillSample(kUser);
    openList();
    auto detail = openBooking("0");
    ASSERT_TRUE(detail);
    // The id is copied before the cancel, so the booking can still be found among the host's
    // records after the list has reloaded.
    const std::string id = *BookTaxiModel::shareInstance()->taxiOrderModel->taxiOrderID;
    ASSERT_TRUE(d().tap("取消预约"));
    EXPECT_EQ(ui::Application::shared().visibleAlert()->message(), "是否确定取消预约");
    ASSERT_TRUE(d().tapAlertButton("点错了"));
    EXPECT_TRUE(host.requestsTo(hostsim::TaxiHost::kCancelPath).empty());

    // Counted only now, because returning to or opening the list also sends requests; growth after
    // this point comes from the cancel.
    const std::size_t before = listRequests();
    ASSERT_TRUE(d().tap("取消预约"));
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(takeAlert(), "取消预约成功");
    idle();
    EXPECT_EQ(top(), list);
    EXPECT_GT(listRequests(), before);
    EXPECT_EQ(host.requestsTo(hostsim::TaxiHost::kListPath).back().field("pageIndex"), "1");
    for (const auto& b : taxi->bookings(kUser)) {
        if (b["id"] != id) continue;
        EXPECT_EQ(b["flag"], "4");
    }
}

TEST_F(TaxiBookingsTest, RefusalsSayWhy) {
    taxi->fillSample(kUser);
    openList();
    struct Case {
        const char* flag;
        // Without a reply of its own, a case lets the fake host answer by its own rules; otherwise
        // the given reply is served for the next cancel.
        std::optional<hostsim::Reply> reply;
        const char* text;
    };
    const Case cases[] = {
        {"2", std::nullopt, "只有当状态为受理中和派单中才可以取消"},
        {"1", hostsim::Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR996-1008"}}), "取消预约失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        ASSERT_TRUE(openBooking(c.flag));
        if (c.reply) taxi->failNext(hostsim::TaxiHost::kCancelPath, *c.reply);
        ASSERT_TRUE(d().tap("取消预约"));
        ASSERT_TRUE(d().tapAlertButton("确定"));
        EXPECT_EQ(takeAlert(), c.text);
        idle();
        // A refusal also returns to the list, which is why the loop needs no step back before
        // openBooking looks for the next status.
        EXPECT_EQ(top(), list);
    }
}

// A large page reaches the list without a copy of its reply on the way (handed to a later turn
// of the loop, kept beside the model): the bytes the list asks stay within twice a bare parse.
TEST_F(TaxiBookingsTest, ALargePageIsReadWithoutCopyingItsReply) {
    // The total equals the eight rows sent, so the list has no second page to ask for and one
    // reply is all that is measured.
    nlohmann::json page = {{"totalRecord", "8"}, {"detaliList", nlohmann::json::array()}};
    for (int i = 0; i < 8; ++i) {
        nlohmann::json marks = nlohmann::json::array();
        // Eight bookings with 2,500 marks each make 20,000 small objects, so the parsed reply
        // outweighs what the screen itself allocates.
        for (int k = 0; k < 2500; ++k) marks.push_back({{"at", "M" + std::to_string(k)}, {"x", k * 0.5}});
        page["detaliList"].push_back({{"orderNo", "T" + std::to_string(i)}, {"flag", "2"}, {"marks", std::move(marks)}});
    }
    host.route("POST", hostsim::TaxiHost::kListPath, hostsim::Reply::json(page));
    const std::string body = page.dump();
    // The yardstick is a parse of the same body measured in the same run, so the limit does not
    // depend on the platform's allocation sizes.
    const double parse = static_cast<double>(lanyu::testing::heapAskedBy([&] { EXPECT_TRUE(nlohmann::json::parse(body).is_object()); }));
    const double asked = static_cast<double>(lanyu::testing::heapAskedBy([&] { openList(); }));
    EXPECT_EQ(rows(), 8u);
    // Reading the reply costs about one parse and a deep copy of the tree would add roughly
    // another, which together with the screen's own allocations would pass the limit of two.
    EXPECT_LT(asked, 2 * parse) << asked << " bytes asked, a parse asks " << parse;
}

} // namespace
} // namespace taxitest
