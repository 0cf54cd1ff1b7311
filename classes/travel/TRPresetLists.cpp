/*
 * Keeps the texts of both presets in memory, four lists for each, and hands one out by preset and
 * task number.
 */
#include "classes/travel/TRPresetLists.h"

namespace trpresets {

namespace {
// The departure day: each preset has its own list; the outbound one adds the plug adapter.
const std::vector<std::string> kDayDomestic = {
    "锁好贵重物品", "关水电煤", "关好门窗", "倒掉垃圾", "带好家里的钥匙", "带好现金", "带好双币信用卡",
    "带好出行证件", "手机别忘了", "各种数码设备的充电器", "别忘了充电宝", "相机或者DV记得带",
    // Named by kind rather than by any maker's product.
    "平板电脑也带上吧", "设备防水袋"};
const std::vector<std::string> kDayOutbound = {
    "锁好贵重物品", "关水电煤", "关好门窗", "倒掉垃圾", "带好家里的钥匙", "带好现金", "带好双币信用卡",
    "带好出行证件", "手机别忘了", "记得带插头转换器", "各种数码设备的充电器", "别忘了充电宝",
    "相机或者DV记得带", "平板电脑也带上吧", "设备防水袋"};

// Entry k belongs to kTasks[k]. The last one copies kDayDomestic while the program starts, so that
// list must stay defined above this one.
const std::vector<std::string> kInner[4] = {
    {"找旅行社咨询一下", "购买机票", "预定酒店", "购买景区景点门票", "租一辆代步汽车", "提前问好要买的特产",
     "做好出行预算", "确定好游玩线路"},
    {"结算必要的账单", "把行程表给家人/朋友", "提前准备目的地地图", "多用途军刀带一把（记得托运）",
     "记得检查手机数据漫游状态", "开通长途漫游业务", "购买火车票"},
    {"给电子设备充电", "设置电子邮件自动回复", "妥善安置宠物和植物", "整理好需要携带的衣物", "带好泳装", "带好墨镜",
     "带好洗漱用品", "带好防晒霜", "带好眼药水", "带好止痛药", "带好感冒药", "带好止泻药", "带好晕车/晕船/晕机药",
     "带好创可贴", "带好花露水", "准备好路上的零食"},
    kDayDomestic,
};

const std::vector<std::string> kOutter[4] = {
    {"购买机票", "预定酒店", "购买旅行保险", "办理签证", "提前找个当地向导", "提前安装翻译应用", "提前问好要买的特产"},
    {"提前换好当地货币", "结算必要的账单", "把行程表给家人/朋友", "提前准备目的地地图", "多用途军刀带一把（记得托运）",
     "记得检查手机数据漫游状态", "开通全球漫游业务", "提前买好当地的电话卡"},
    {"给电子设备充电", "确认护照尾页签名", "设置电子邮件自动回复", "手机设定目的地时区", "妥善安置宠物和植物",
     "整理好需要携带的衣物", "带好泳装", "带好墨镜", "带好洗漱用品", "带好防晒霜", "带好眼药水", "带好止痛药",
     "带好止泻药", "带好晕车/晕船/晕机药", "带好创可贴", "带好花露水"},
    kDayOutbound,
};
} // namespace

// Returns a reference to a list that lives as long as the program. The task number is used as the
// index without a check, so it must be 0 to 3.
const std::vector<std::string>& things(bool inner, int task) { return inner ? kInner[task] : kOutter[task]; }

} // namespace trpresets
