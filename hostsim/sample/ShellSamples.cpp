/*
 * Installs the demo content of the host's news, update command, feedback and travel tips. The news
 * is dated relative to sampleToday when the call runs; the rest is fixed.
 */
#include "hostsim/sample/ShellSamples.h"

#include "hostsim/FakeHost.h"
#include "hostsim/protocol/ShellRoutes.h"
#include "hostsim/protocol/TravelRoutes.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

void installShellSamples(FakeHost& host) {
    // The announcements of the last days on the host's clock.
    const std::string today = sampleToday();
    // The leading space in the time texts separates them from the day. One id is text, the other a
    // number, so newsItem must take both.
    installLatestNews(host, nlohmann::json::array({
                                newsItem("1", "岚羽航空春季航班计划调整公告", sampleAddDays(today, -3) + " 09:30:00",
                                         "自3月29日起，岚羽航空执行春季航班计划，部分航班时刻有所调整，请旅客留意。"),
                                newsItem(2, "手机客户端新增在线值机服务", sampleAddDays(today, -8) + " 18:00:00",
                                         "旅客可在航班起飞前24小时至45分钟通过手机客户端办理值机并选择座位。"),
                            }));
    // The flags are the text "false", not JSON booleans.
    installCloudCommand(host, {{"needUpdate", "false"}, {"isforce", "false"}});
    installFeedback(host);
    installTravelTips(host, {{"1", "出行前的行李整理", "衣物按天数打包，证件与充电器放在随身包里，液体分装后放入透明袋。"},
                             {"2", "机场安检须知", "请提前两小时到达机场，充电宝须随身携带，不可托运。"}});
}

} // namespace hostsim
