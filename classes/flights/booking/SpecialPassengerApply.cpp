/*
 * Turns one declaration record into the JSON object the order carries, with each value written as
 * a string, numbers and flags included.
 */
#include "classes/flights/booking/SpecialPassengerApply.h"

#include "classes/common/StringUtil.h"

namespace {
// The declaration the traveller agrees to, sent as the host expects it, whatever the flag says.
constexpr const char* kSpecialPassengerDeclaration =
    "<b>特殊旅客声明</b><p>岚羽航空股份有限公司：</p><p>我谨声明如下：鉴于旅喜本人的特殊情况，如因身体健康状况原因，"
    "在搭乘贵公司航班运输及接受相关服务过程中遭受任何身体伤害、病情加重甚至死亡引发任何损失，完全由我个人／申请人承担全部责任，"
    "并保证不向贵公司及其工作人员或代理人或合作伙伴要求贝音催或提出诉讼。申请人并且同意：如本人提供的健康情况有误或乘机时身体状况"
    "发生不利变化，贵公司仍有权视情况在现场拒绝载运包括要求下机，并贵公司的责任以退回本人实际支付的机票款为限。</p>"
    "<p class=\"align_r\">特此声明</p>";
} // namespace

nlohmann::json SpecialPassengerApply::toJson() const {
    auto t = [](const std::string& v) { return StringUtil::convertEmpty(v); };
    // nlohmann reads this list as an object only because each element is a pair that starts with a
    // string; one entry of another shape would turn the whole result into an array. The ret* keys
    // are written even when their fields were not filled in, and cardType 1 goes out as "1".
    return {{"userName", t(userName)},
            {"custId", t(custId)},
            {"cardType", std::to_string(cardType)},
            {"workCompany", t(workCompany)},
            {"sex", t(sex)},
            {"cardCode", t(cardCode)},
            {"phoneNum", t(phoneNum)},
            {"userAge", t(userAge)},
            {"homeAddress", t(homeAddress)},
            {"commonLanguage", t(commonLanguage)},
            {"travelerType", "老年"},
            {"startCity", t(startCity)},
            {"endCity", t(endCity)},
            {"flyTime", t(flyTime)},
            {"flyNum", t(flyNum)},
            {"flyType", t(flyType)},
            {"accompanyUser", t(accompanyUser)},
            {"retStartCity", t(retStartCity)},
            {"retEndCity", t(retEndCity)},
            {"retFlyTime", t(retFlyTime)},
            {"retFlyNum", t(retFlyNum)},
            {"retFlyType", t(retFlyType)},
            {"retAccompanyUser", t(retAccompanyUser)},
            {"iagree", kSpecialPassengerDeclaration},
            {"isWF", isWF ? "1" : "0"}};
}
