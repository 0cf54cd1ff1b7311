/*
 * Seeds an express host with parcel applications dated relative to the host's today.
 * installSampleExpresses creates the host and picks two accounts, then fillSampleExpresses adds
 * their applications, each made by addSampleExpress from a sample number n. That number settles
 * the day, waybill number, goods, recipient and weight, so a change to the day rule moves dates
 * and waybill numbers together.
 */
#include "hostsim/sample/SampleExpresses.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

// The two arrays are indexed with n % 12 and n % 6 below, so their lengths and those divisors must
// change together.
const char* const kSampleGoods[] = {"鲜花", "茶叶", "文件", "书籍", "服装", "相机", "手表", "药品", "点心", "瓷器", "眼镜", "玩具"};
const char* const kSampleRecipients[] = {"李云飞", "王小雨", "陈晨", "Lucy", "赵敏", "周杰"};

json sampleStatus(const std::string& date, const std::string& status, const std::string& id, const std::string& reason) {
    return {{"statusDate", date}, {"status", status}, {"statusId", id}, {"reason", reason}};
}

// The day sample n was applied for, counted back from today: the higher n, the later.
std::string sampleExpressDay(int n) { return sampleAddDays(sampleToday(), 3 * n - 36); }

// Where an application stands: each step `days` after the application day, at `time`.
struct SampleStep {
    int days;
    const char* time;
    const char* status;
    const char* id;
    const char* reason;
};

// Files one application as a short list row and a full waybill that share date, goods and
// recipient. The steps become the waybill's status history in the order given, while `status` goes
// on the row alone.
void addSampleExpress(ExpressHost& eh, const std::string& userId, int n, std::initializer_list<SampleStep> steps,
                      const std::string& status) {
    const std::string day = sampleExpressDay(n);
    char time[16];
    // The leading space joins the time to the day: n = 0 gives " 10:10", n = 11 gives " 10:21".
    std::snprintf(time, sizeof time, " 10:%02d", 10 + n);
    const std::string date = day + time;
    json history = json::array();
    for (const auto& s : steps) history.push_back(sampleStatus(sampleAddDays(day, s.days) + " " + s.time, s.status, s.id, s.reason));
    const std::string goods = kSampleGoods[n % 12], recipient = kSampleRecipients[n % 6];
    json waybill = {{"usersId", userId},           {"flightsDate", sampleAddDays(day, 7)}, {"originCode", "SHA"},
                    {"destCode", "PEK"},           {"goodsName", goods},            {"estimateWeight", std::to_string(1 + n % 5)},
                    {"goodsIntroduction", goods + "，小心轻放"},
                    {"recipientName", recipient},  {"recipientCodeType", n % 2 ? "2" : "1"},
                    {"recipientCodeNo", n % 2 ? "E12345678" : "110101198805200024"},
                    {"recipientPhoneNo", "13900139000"}, {"senderName", "张晓岚"},  {"senderPhoneNo", "13800138000"},
                    {"orderExpressDate", date},    {"statusRecordList", std::move(history)}};
    eh.addApplication(userId,
                      {{"expressNo", sampleExpressNo(n)}, {"status", status}, {"orderExpressDate", date}, {"goodsName", goods},
                       {"recipientName", recipient}},
                      std::move(waybill));
}

constexpr SampleStep kApplied = {0, "10:00", "申请已提交，等待审核", "0", ""};
} // namespace

// Built from the sample's day, so the number changes when the host's day does: were that day
// 2025-03-04, n = 2 would give "E202503040102".
std::string sampleExpressNo(int n) {
    // As the host numbers an application: its day, then a serial.
    const std::string day = sampleExpressDay(n);
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04d", 100 + n);
    return "E" + day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + serial;
}

void fillSampleExpresses(ExpressHost& eh, const std::string& userId, const std::string& shortUserId) {
    // Oldest first: the last added is listed first.
    for (int n = 0; n < 10; ++n)
        addSampleExpress(eh, userId, n, {kApplied, {1, "09:30", "审核通过，已安排承运", "1", ""}}, "审核通过");
    addSampleExpress(eh, userId, 10, {kApplied, {1, "11:00", "审核未通过", "2", ""}}, "审核未通过");
    addSampleExpress(eh, userId, 11,
                     {kApplied, {0, "15:00", "正在审核", "1", ""},
                      {1, "09:00", "审核未通过", "2", "所寄物品含锂电池，不符合航空运输规定"}},
                     "审核未通过");
    // These reuse n from 0 to 7, so they carry the same waybill numbers as the first account's;
    // the user id tells them apart.
    for (int n = 0; n < 8; ++n) addSampleExpress(eh, shortUserId, n, {kApplied}, "待审核");
    eh.setReportedTotal(shortUserId, 9);
}

std::shared_ptr<ExpressHost> installSampleExpresses(FakeHost& host) {
    auto eh = installExpress(host, bundleCipherKeys(), sampleKeyPair());
    const auto& accounts = sampleAccounts();
    // An empty account list makes at(0) throw; with a single account the second set is filed under
    // a fixed id.
    fillSampleExpresses(*eh, accounts.at(0).userId, accounts.size() > 1 ? accounts.at(1).userId : "U1002");
    return eh;
}

} // namespace hostsim
