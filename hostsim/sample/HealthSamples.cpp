/*
 * Fills the sample host with health content. installHealthSamples hands three dated tips to
 * installHealthTips, has installDeclarationPages register one finished HTML page per language,
 * then sets up the special traveler module with its keys. The tip dates and pages are worked out
 * at installation, not per request.
 */
#include "hostsim/sample/HealthSamples.h"

#include "hostsim/FakeHost.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/HealthTipRoutes.h"
#include "hostsim/protocol/SpecialTravelerRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

void installDeclarationPages(FakeHost& host) {
    const HostText title = {"特殊旅客声明", "特殊旅客宣告", "Special Passenger Declaration", "特別旅客声明"};
    const HostText text = {
        "70岁以上的旅客乘坐岚羽航空航班，须填写特殊旅客申请单，并确认本人身体状况适宜乘机。",
        "70歲以上的旅客乘坐嵐羽航空航班，須填寫特殊旅客申請單，並確認本人身體狀況適宜乘機。",
        "Passengers aged 70 or over flying with Lanyu Airlines fill in the special passenger form and confirm that "
        "their health allows them to fly.",
        "70歳以上のお客様が嵐羽航空の便にご搭乗の際は、特別旅客申請書にご記入のうえ、ご自身の健康状態が搭乗に適していることをご確認ください。"};
    // The page languages come in the order of the host's texts.
    for (std::size_t n = 0; n < title.size(); ++n) {
        // The index ties a language code to its title and text: index 2 puts the English page
        // under "en_us". The loop counts titles, so the language list needs at least as many
        // entries.
        host.route("GET", declarationPagePath(kDeclarationPageLanguages[n]),
                   Reply::text(200,
                               std::string("<html><head><title>") + title[n] + "</title></head><body><h3>" + title[n] +
                                   "</h3><p>" + text[n] + "</p></body></html>",
                               {{"Content-Type", "text/html; charset=utf-8"}}));
    }
}

void installHealthSamples(FakeHost& host) {
    // Tips of the last weeks on the host's clock.
    const std::string today = sampleToday();
    // The offsets count back from one reading of today, which keeps the tips the same distance
    // apart: if today is 20 March, HT001 is dated 15 March and HT002 1 March.
    installHealthTips(
        host,
        nlohmann::json::array(
            {healthTip("HT001", "乘机前的健康准备", "出行前一晚保证充足睡眠，慢性病旅客随身携带常用药品。", sampleAddDays(today, -5),
                       "岚羽航空医疗中心",
                       "长途飞行前一晚请保证充足睡眠，避免饮酒。患有高血压、糖尿病等慢性病的旅客，请将常用药品放在随身行李中，"
                       "并按时服用。如近期做过手术或身体不适，请在购票前咨询医生。"),
             healthTip("HT002", "机舱内如何预防耳痛", "起飞和下降时做吞咽动作，可缓解耳部压力。", sampleAddDays(today, -19),
                       "青禾健康教育研究院",
                       "飞机起飞和下降时，机舱气压变化较快，容易引起耳部不适。可以通过咀嚼口香糖、做吞咽动作或捏鼻鼓气来平衡耳内压力。"
                       "感冒鼻塞时症状会更明显，可提前使用通鼻药物。"),
             healthTip("HT003", "老年旅客出行提示", "70岁以上旅客乘机前请准备健康证明。", sampleAddDays(today, -32), "岚羽航空医疗中心",
                       "70岁以上的旅客乘机，需提交健康证明或近六个月内的乘机记录。飞行途中请多饮水，每隔一两个小时在座位上活动四肢，"
                       "预防下肢静脉血栓。")}));
    installDeclarationPages(host);
    installSpecialTraveler(host, bundleCipherKeys(), sampleKeyPair());
}

} // namespace hostsim
