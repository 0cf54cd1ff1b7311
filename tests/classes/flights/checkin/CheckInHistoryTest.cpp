// The history of boarding passes: empty, newest first, reopened as the boarding-pass page, the
// routes of records stored by earlier versions, and a history file that refuses a pass.
#include <gtest/gtest.h>

#include "classes/flights/checkin/CheckBoardingCell.h"
#include "classes/flights/checkin/CheckBoardingVC.h"
#include "classes/flights/checkin/CheckinHistory.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "tests/classes/flights/checkin/CheckInFixture.h"

namespace {
using hostsim::CheckInHost;

// Drives the check-in screen like a traveller, checks passes in against the simulated host, and
// compares what the history screen lists with what the history file holds. openHistory() starts
// from the check-in screen and returns the history screen, whose table shownNames() turns into
// plain text. The helpers that block and free the file work on one path, the one CheckinHistory
// reads and writes, so a blocked file stays blocked until it is freed. restart() separates what
// was only held in memory from what was stored. The last two tests store their records directly,
// without a check-in.
class CheckInHistoryTest : public checkintest::CheckInFixture {
protected:
    // The rows are read only after kReloadDelay of simulated time, because the screen fills its
    // table with that delay. Returns null when another screen is on top, so callers assert the
    // result before using it; a fatal assertion cannot stand in here, as gtest allows it only in
    // functions returning void.
    std::shared_ptr<CheckBoardingVC> openHistory() {
        EXPECT_TRUE(d().tap("值机记录")) << d().lastError() << d().dump();
        EXPECT_TRUE(waitForTop("CheckBoardingVC"));
        auto history = std::dynamic_pointer_cast<CheckBoardingVC>(top());
        d().advance(CheckBoardingVC::kReloadDelay);
        d().settle();
        return history;
    }
    // One string per row, name and caption joined by a space, for example "林海 查看电子登机牌". A cell of
    // another type is skipped, so it shows up as a shorter list in the comparison and not as a
    // crash.
    std::vector<std::string> shownNames(const std::shared_ptr<CheckBoardingVC>& history) {
        std::vector<std::string> out;
        auto table = history->customTableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
            if (auto cell = std::dynamic_pointer_cast<CheckBoardingCell>(table->cellForRow({0, row})))
                out.push_back(cell->luserName->text() + " " + cell->lcaption->text());
        return out;
    }
    // A folder with content in the history file's place: its writes fail, also for root.
    static void refuseHistoryWrites() {
        // The inner folder keeps the outer one from being empty, so it can be neither overwritten
        // by a file nor removed by a plain delete. Call this before a history file exists:
        // create_directories throws when a regular file already has that name.
        std::filesystem::create_directories(foundation::Sandbox::documents() / CheckinHistory::kName / "held");
    }
    // Needs remove_all because the folder has content. Afterwards nothing is at the path, and the
    // next save creates the file there.
    static void freeHistory() { std::filesystem::remove_all(foundation::Sandbox::documents() / CheckinHistory::kName); }
    // Gives the host one more ticket on flight LY1234 for today, which a later check-in by name
    // and document number can find. The order head id is derived from the card, so "G20000001"
    // gets "99G20000001" and two tickets with different cards never share an id.
    void addTicket(const std::string& name, const std::string& card) {
        checkIn->addTicket("", {{"familyName", name}, {"flightNo", "LY1234"}, {"flightDate", hostsim::sampleToday()},
                                {"oriCityName", "上海"}, {"destCityName", "广州"}, {"cardNo", card},
                                {"orderHeadId", "99" + card}, {"orderNo", "LY99"}, {"seatNo", "1A"}});
    }
    // The program starts again and the traveller opens the check-in screen anew.
    void restart() {
        // The old screens leave the stack before the restart is simulated, and open() comes last,
        // so the screen shown belongs to the new run. A history screen fetched earlier is of the
        // old run; call openHistory() again.
        idle();
        app->nav->popToRoot(false);
        d().settle();
        foundation::Sandbox::simulateRestart();
        open();
    }
};

TEST_F(CheckInHistoryTest, NoHistorySaysSo) {
    open();
    auto history = openHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->title(), "值机记录");
    EXPECT_FALSE(history->ltip()->isHidden());
    EXPECT_TRUE(d().find("您暂时还没有值机记录")) << d().dump();
    EXPECT_EQ(history->customTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(CheckInHistoryTest, PassesShowNewestFirstAndReopenTheirPage) {
    const std::string today = hostsim::sampleToday();
    // Both tickets are known to the host before the screen opens. They differ in destination, so
    // that the route check further down can tell one record's row from another's.
    for (const auto& [name, card, to] : {std::tuple{"陈晨", "G20000001", "广州"}, std::tuple{"赵敏", "G20000002", "成都"}})
        checkIn->addTicket("", {{"familyName", name}, {"flightNo", "LY1234"}, {"flightDate", today},
                                {"oriCityName", "上海"}, {"destCityName", to}, {"cardNo", card},
                                {"orderHeadId", std::string("99") + card}, {"orderNo", "LY99"}, {"seatNo", "1A"}});
    open();
    checkInByDocument("LY1234", "林海", "G12345678");
    ASSERT_TRUE(waitForTop("CommonWebViewController"));
    // Each round returns to the form and types only the name (row 2) and the document number (row
    // 3) again; the flight number entered for the first check-in serves all three passes.
    for (const auto& [name, card] : {std::pair{"陈晨", "G20000001"}, std::pair{"赵敏", "G20000002"}}) {
        ASSERT_TRUE(d().back());
        d().settle();
        typeRow(2, name);
        typeRow(3, card);
        ASSERT_TRUE(d().tap("下一步"));
        ASSERT_TRUE(waitForTop("CommonWebViewController")) << d().dump();
    }
    ASSERT_TRUE(d().back());
    d().settle();
    auto history = openHistory();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->ltip()->isHidden());
    // The check-ins ran in the order 林海, 陈晨, 赵敏, so newest first is exactly the reverse.
    EXPECT_EQ(shownNames(history), (std::vector<std::string>{"赵敏 查看电子登机牌", "陈晨 查看电子登机牌", "林海 查看电子登机牌"}));
    auto first = std::dynamic_pointer_cast<CheckBoardingCell>(history->customTableView()->cellForRow({0, 0}));
    EXPECT_EQ(first->laddress->text(), "上海  →  成都") << "from departure to arrival";
    EXPECT_EQ(first->lstartDate->text(), today);

    // Row 2 is the oldest pass. Choosing it and not the newest proves that the page comes from the
    // row's own record and not from the last pass opened.
    ASSERT_TRUE(d().selectRow(history->customTableView(), 0, 2)) << d().lastError();
    // The tint is read right after the tap, before the wait for the page, because it marks the
    // chosen row while the page is on its way.
    EXPECT_EQ(std::dynamic_pointer_cast<CheckBoardingCell>(history->customTableView()->cellForRow({0, 2}))->dashBG->backgroundColor(),
              ui::Color::rgb(209, 209, 209));
    ASSERT_TRUE(waitForTop("CommonWebViewController"));
    auto page = std::dynamic_pointer_cast<CommonWebViewController>(top());
    EXPECT_EQ(page->title(), "电子登机牌");
    EXPECT_EQ(page->from(), "checkIn");
    EXPECT_EQ(page->urlString(), host.baseUrl() + CheckInHost::kBoardingPassPath + "?no=880200");
    // The shared text is the words and the short link on two lines, the form a pass gets when it
    // is built from the check-in reply.
    EXPECT_EQ(page->meg(), "我已通过岚羽航空手机客户端办理值机，这是我的电子登机牌\n" + host.baseUrl() + "bp/880200");

    // Back: the list is drawn again, without the tint.
    ASSERT_TRUE(d().back());
    d().settle();
    // The redraw waits for the same delay as the first opening. The cell is then fetched anew,
    // since one taken before the redraw may no longer be the one shown.
    d().advance(CheckBoardingVC::kReloadDelay);
    d().settle();
    EXPECT_EQ(std::dynamic_pointer_cast<CheckBoardingCell>(history->customTableView()->cellForRow({0, 2}))->dashBG->backgroundColor(),
              ui::Color::white());
}

// A pass the history file refuses still opens, and the traveller is told. For the rest of the
// run the history lists it, marked as not saved (for a traveller without account it is the way
// back to the pass); after a restart the history shows what the file has.
TEST_F(CheckInHistoryTest, APassTheHistoryRefusesOpensIsToldAndStaysForThisRunOnly) {
    // The path is blocked before the first check-in, so this pass never reaches the disk.
    refuseHistoryWrites();
    open();
    checkInByDocument("LY1234", "林海", "G12345678");
    EXPECT_EQ(takeAlert(), "未能保存，请检查存储空间后重试");
    ASSERT_TRUE(waitForTop("CommonWebViewController")) << d().dump();
    const std::string passPage = host.baseUrl() + CheckInHost::kBoardingPassPath + "?no=880200";
    EXPECT_EQ(std::dynamic_pointer_cast<CommonWebViewController>(top())->urlString(), passPage);

    ASSERT_TRUE(d().back());
    d().settle();
    auto history = openHistory();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->ltip()->isHidden());
    // The caption is the only sign that sets an unsaved pass apart; the row itself is listed like
    // a stored one, and the empty-list label stays hidden.
    EXPECT_EQ(shownNames(history), (std::vector<std::string>{"林海 未保存·查看登机牌"}));
    // Opening the row leads to the same address as the check-in did, so the record kept in memory
    // is complete and not just a name.
    ASSERT_TRUE(d().selectRow(history->customTableView(), 0, 0)) << d().lastError();
    ASSERT_TRUE(waitForTop("CommonWebViewController"));
    EXPECT_EQ(std::dynamic_pointer_cast<CommonWebViewController>(top())->urlString(), passPage);

    // The folder is still in the file's place here. The restart drops the pass held in memory, and
    // a folder where the file belongs reads as an empty history.
    restart();
    history = openHistory();
    ASSERT_TRUE(history);
    EXPECT_TRUE(d().find("您暂时还没有值机记录")) << d().dump();
    EXPECT_TRUE(shownNames(history).empty());
}

// Once the file takes writes again, the next pass it keeps takes the refused one along.
TEST_F(CheckInHistoryTest, TheNextPassKeptTakesARefusedOneAlong) {
    addTicket("陈晨", "G20000001");
    refuseHistoryWrites();
    open();
    checkInByDocument("LY1234", "林海", "G12345678");
    EXPECT_EQ(takeAlert(), "未能保存，请检查存储空间后重试");
    ASSERT_TRUE(waitForTop("CommonWebViewController"));
    ASSERT_TRUE(d().back());
    d().settle();

    // Until this point 林海's pass exists in memory only. The path is freed before the second
    // check-in, whose save then has to write both records.
    freeHistory();
    typeRow(2, "陈晨");
    typeRow(3, "G20000001");
    ASSERT_TRUE(d().tap("下一步"));
    ASSERT_TRUE(waitForTop("CommonWebViewController")) << d().dump();
    // No alert means that the save went through. The message after << is evaluated only on
    // failure, so a missing alert is not dereferenced.
    EXPECT_FALSE(alert()) << alert()->message();
    ASSERT_TRUE(d().back());
    d().settle();

    // Without the restart both rows could still come from memory. After it they can only come from
    // the file, and neither carries the unsaved caption.
    restart();
    auto history = openHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(shownNames(history), (std::vector<std::string>{"陈晨 查看电子登机牌", "林海 查看电子登机牌"}));
}

TEST_F(CheckInHistoryTest, RecordsOfEarlierVersionsShowTheirRouteFromTheStoredText) {
    BoardSubmitArg older;
    // Only the joined route text is set, not the two city fields, as in a record from before the
    // cities were stored.
    older.familyName = "周杰";
    older.originDate = "2026-10-01";
    older.destTotoCity = "北京 → 深圳";
    BoardSubmitArg odd = older;
    odd.familyName = "王小雨";
    odd.destTotoCity = "北京";
    ASSERT_TRUE(CheckinHistory::save({older, odd}));
    open();
    auto history = openHistory();
    ASSERT_TRUE(history);
    auto table = history->customTableView();
    // The stored text has one space on each side of the arrow, the drawn route has two.
    EXPECT_EQ(std::dynamic_pointer_cast<CheckBoardingCell>(table->cellForRow({0, 0}))->laddress->text(), "北京  →  深圳")
        << "the halves keep their spaces, as the route was always drawn";
    // "北京" has no arrow and so does not split into two cities. The text must be set to empty and
    // not left alone, because table cells can be reused.
    EXPECT_EQ(std::dynamic_pointer_cast<CheckBoardingCell>(table->cellForRow({0, 1}))->laddress->text(), "")
        << "a route that is not two cities shows none, whatever the row showed before";
}

// A history grown without bound (tens of thousands of passes, megabytes) opens with its newest
// passes only, and the next save keeps no more than those.
TEST_F(CheckInHistoryTest, AHugeHistoryIsReadAndKeptNewestFirstWithinItsBound) {
    // The array is archived directly, because CheckinHistory::save() would cut it to its bound.
    // Index 0 is the newest pass, as in the real file.
    foundation::Value::Array passes;
    for (int i = 0; i < 40000; ++i) {
        BoardSubmitArg pass;
        pass.familyName = "旅客" + std::to_string(i);
        pass.originDate = "2026-10-01";
        pass.destTotoCity = "上海 → 北京";
        pass.sendMsg = std::string(200, 'x');
        passes.push_back(pass.encodeWithCoder());
    }
    const auto file = foundation::Sandbox::documents() / CheckinHistory::kName;
    ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(foundation::Value(std::move(passes)), file));
    // The padding alone gives 40000 × 200 = 8,000,000 bytes; names, dates, routes and keys carry
    // the file past 10 MiB (10,485,760 bytes).
    ASSERT_GT(std::filesystem::file_size(file), 10u * 1024 * 1024);

    auto history = CheckinHistory::load();
    // The cut is made at the old end: 旅客0 stays first, and the last one kept has the number
    // kMaxRecords - 1.
    ASSERT_EQ(history.size(), CheckinHistory::kMaxRecords);
    EXPECT_EQ(history.front().familyName, "旅客0");
    EXPECT_EQ(history.back().familyName, "旅客" + std::to_string(CheckinHistory::kMaxRecords - 1));

    BoardSubmitArg fresh;
    fresh.familyName = "新旅客";
    // The list now has kMaxRecords + 1 entries. Saving drops the oldest, so the count is unchanged
    // and the new pass stays in front.
    history.insert(history.begin(), fresh);
    ASSERT_TRUE(CheckinHistory::save(history));
    const auto kept = CheckinHistory::load();
    ASSERT_EQ(kept.size(), CheckinHistory::kMaxRecords);
    EXPECT_EQ(kept.front().familyName, "新旅客");
    // The small size shows that the save replaced the whole file and did not add to it.
    EXPECT_LT(std::filesystem::file_size(file), 1024u * 1024);
}

} // namespace
