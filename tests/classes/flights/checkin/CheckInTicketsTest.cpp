// The signed-in traveller's tickets: paging, the empty list, a failing page asked again, the
// login from the tickets tab, and checking a listed ticket in.
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/flights/checkin/CheckInListCell.h"
#include "classes/flights/checkin/CheckInRequest.h"
#include "classes/flights/checkin/CheckinHistory.h"
#include "classes/web/CommonWebViewController.h"
#include "hostsim/Reply.h"
#include "platform/ui/RefreshView.h"
#include "tests/classes/flights/checkin/CheckInFixture.h"

namespace {
using hostsim::CheckInHost;
using hostsim::Reply;
using Edge = ui::testing::Driver::Edge;

// Runs the signed-in side of the check-in screen against the simulated host, following the ticket
// list from the first page through paging, failure, login and check-in. The tests act through the
// driver, wait with waitRows() until the list has its size and both refresh views are at rest,
// then compare the screen with the requests the host recorded. That wait belongs between a load
// and the next pull or tap. Failures are queued with failNext() just before the action that should
// meet them.
class CheckInTicketsTest : public checkintest::CheckInFixture {
protected:
    // The row count alone is not enough: after a reload it can be the same as before, and for zero
    // rows it may hold before the reply has come. The refresh views tell that the load has ended.
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void waitRows(std::size_t rows) {
        ASSERT_TRUE(d().waitUntil([&] {
            return screen->orderListArray().size() == rows && !screen->myheaders()->isRefreshing() &&
                   !screen->myfooters()->isRefreshing();
        })) << screen->orderListArray().size() << "\n" << d().dump();
        idle();
    }
    // Returns the result so that the caller can assert it and stop, instead of waiting for a page
    // that was never asked for.
    bool pullUp() {
        const bool ok = d().pull(screen->myTableView(), Edge::Bottom, 80);
        EXPECT_TRUE(ok) << d().lastError();
        d().settle();
        return ok;
    }
    // Takes the latest list request. There must have been at least one, since back() on an empty
    // list is undefined.
    std::string lastPageAsked() const { return host.requestsTo(CheckInHost::kListPath).back().field("pageNo"); }
};

TEST_F(CheckInTicketsTest, SixTicketsComeAsFiveThenOne) {
    signIn();
    open();
    EXPECT_EQ(screen->index(), 0);
    waitRows(5);
    EXPECT_FALSE(screen->headingView()->isHidden());
    EXPECT_TRUE(screen->emptyLabel()->isHidden());
    EXPECT_TRUE(d().find("请选择为哪一张机票办理在线值机")) << d().dump();
    const auto sent = host.requestsTo(CheckInHost::kListPath).back();
    EXPECT_EQ(sent.field("userId"), checkintest::kUser);
    // With six tickets and five to a page, page 1 is full and page 2 brings the one that is left.
    EXPECT_EQ(sent.field("pageRange"), "5");
    EXPECT_EQ(sent.field("pageNo"), "1");
    for (const char* user : {"loginId", "usersIdFk"}) EXPECT_EQ(sent.form.count(user), 0u) << user;
    // The document number deciphered under the pair's reply text, then masked by its type.
    EXPECT_TRUE(d().find("证件号码 110101********0024")) << d().dump();
    EXPECT_TRUE(d().find("上海-北京"));

    // A copy, not a reference, so the first page can be compared after the second has been added
    // to the screen's array.
    const auto firstFive = screen->orderListArray();
    ASSERT_TRUE(pullUp());
    waitRows(6);
    EXPECT_EQ(lastPageAsked(), "2");
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(screen->orderListArray()[i].orderHeadId, firstFive[i].orderHeadId);
    EXPECT_EQ(screen->orderListArray()[5].airNumber, "LY1506");
    // Each page's numbers were enciphered under its own pair: every row still reads right.
    const char* shown[] = {"110101********0024", "110101********0024", "E1*****78",
                           "110101********0024", "310101********0046", "110101********0024"};
    // Row 5 comes from the second page, the others from the first. Identity numbers show six
    // digits, eight stars and four digits; the other document in row 2 keeps two characters at
    // each end, "E1*****78".
    for (int row = 0; row < 6; ++row) {
        auto cell = std::dynamic_pointer_cast<CheckInListCell>(screen->cellForRow(*screen->myTableView(), {0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->cardLab->text(), std::string("证件号码 ") + shown[row]) << row;
    }
}

TEST_F(CheckInTicketsTest, AFailingPageIsAskedAgainByTheNextPull) {
    signIn();
    open();
    waitRows(5);
    // Queued only after page 1 has arrived, so the failure hits the request for page 2.
    checkIn->failNext(CheckInHost::kListPath, Reply::nonJson());
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(takeAlert(), "网络连接异常,请稍后再试!");
    idle();
    EXPECT_EQ(screen->orderListArray().size(), 5u) << "the pages shown stay";
    // The page number moves on only with a page that arrived. It stays 1 here, and the next pull
    // asks for 1 + 1 = 2 again.
    EXPECT_EQ(screen->pageNumber(), 1);
    // After a failure the footer keeps turning until this delay has passed, and it has to be at
    // rest before the next pull.
    d().advance(CheckInOnlineVC::kRefreshEndDelay);
    EXPECT_FALSE(screen->myfooters()->isRefreshing());
    ASSERT_TRUE(pullUp());
    waitRows(6);
    EXPECT_EQ(lastPageAsked(), "2") << "the failed page, not the one after it";
}

TEST_F(CheckInTicketsTest, NoTicketSaysSoWithoutTheHeading) {
    auto user = User::sharedInstance();
    // Signs in by setting the user directly, as this test needs an account for which the host has
    // no tickets.
    user->setUserId("U7777");
    user->setIsLoggedIn(true);
    open();
    waitRows(0);
    EXPECT_FALSE(screen->emptyLabel()->isHidden());
    EXPECT_TRUE(d().find("您目前暂无可以办理值机的机票")) << d().dump();
    EXPECT_TRUE(screen->headingView()->isHidden());
}

TEST_F(CheckInTicketsTest, SignedOutTheTicketsTabAsksNothingAndTheLoginBringsTheListBack) {
    open();
    checkInByDocument();
    ASSERT_TRUE(waitForTop("CommonWebViewController"));
    ASSERT_TRUE(d().back());
    d().settle();
    ASSERT_TRUE(d().tap("我的机票")) << d().lastError();
    d().settle();
    // Pending work is finished before the count, so a request sent late would still be noticed.
    idle();
    EXPECT_EQ(requestsTo(CheckInRequest::kListPath), 0u) << "no list for a traveller who is not signed in";
    ASSERT_TRUE(d().tap("您目前尚未登录,请先登录")) << d().lastError() << d().dump();
    ASSERT_TRUE(waitForTop("LoginViewController"));
    auto login = std::dynamic_pointer_cast<LoginViewController>(top());
    EXPECT_EQ(login->title(), "登 录");
    const auto& account = hostsim::sampleAccounts().front();
    ASSERT_TRUE(d().clearText("手机号/电子邮箱")) << d().lastError();
    ASSERT_TRUE(d().type("手机号/电子邮箱", account.loginId)) << d().lastError();
    ASSERT_TRUE(d().type("登录密码", account.password)) << d().lastError();
    ASSERT_TRUE(d().tap(login->loginBtn())) << d().lastError();
    ASSERT_TRUE(waitForTop("CheckInOnlineVC")) << d().dump();
    // The login returns to the same check-in screen with the tickets tab chosen, and the list
    // loads from page 1 without another tap.
    EXPECT_EQ(screen->index(), 0);
    waitRows(5);
    EXPECT_EQ(lastPageAsked(), "1");
}

TEST_F(CheckInTicketsTest, TappingATicketChecksItInAndTheListReloads) {
    signIn();
    open();
    waitRows(5);
    // Counted before the tap. The list has five rows before and after, so only a higher number of
    // requests can prove that it was loaded again.
    const std::size_t lists = requestsTo(CheckInRequest::kListPath);
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 2)) << d().lastError();
    ASSERT_TRUE(waitForTop("CommonWebViewController")) << d().dump();
    auto page = std::dynamic_pointer_cast<CommonWebViewController>(top());
    EXPECT_EQ(page->urlString(), host.baseUrl() + CheckInHost::kBoardingPassPath + "?no=880103");
    // The host's record holds the deciphered fields, while the raw request further down must not
    // show the order id in plain text.
    const auto opened = checkIn->lastOpened(CheckInHost::kLoginCheckInPath);
    EXPECT_EQ(opened.value("orderHeadId", ""), "880103");
    EXPECT_EQ(opened.value("orderNo", ""), "LY6000880103");
    EXPECT_NE(host.requestsTo(CheckInHost::kLoginCheckInPath).back().field("orderHeadId"), "880103") << "enciphered";
    // The pass is already in the history file while its page is still open, not only once the
    // traveller goes back.
    const auto kept = CheckinHistory::load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].familyName, "李云飞");
    ASSERT_TRUE(d().back());
    d().settle();
    waitRows(5);
    EXPECT_GT(requestsTo(CheckInRequest::kListPath), lists) << "the list came again from page 1";

    // A refused check-in is told, the tint goes, nothing is kept.
    checkIn->failNext(CheckInHost::kLoginCheckInPath, Reply::json({{"ifSuccess", "N"}, {"description", "已过值机时间"}}));
    ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0));
    EXPECT_EQ(takeAlert(), "已过值机时间");
    idle();
    // No page opens after a refusal. The history count at the end is still the 1 left by the
    // successful check-in above.
    EXPECT_EQ(top(), screen);
    auto cell = std::dynamic_pointer_cast<CheckInListCell>(screen->myTableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->panel->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(CheckinHistory::load().size(), 1u);
}

} // namespace
