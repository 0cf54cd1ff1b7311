#include "hostsim/sample/SampleLocale.h"

#include <cmath>

#include "hostsim/Request.h"

namespace hostsim {

std::size_t sampleLanguageIndex(const std::string& lang) {
    if (lang == "zh_HK") return 1;
    if (lang == "en_US") return 2;
    if (lang == "ja_JP") return 3;
    return 0;
}

std::string hostText(const Request& r, const HostText& text) { return text[sampleLanguageIndex(r.field("lang"))]; }

namespace {
// The refusals a traveller can meet on the main road.
const HostText kTexts[] = {
    {"请先登录", "請先登錄", "Please sign in first", "ログインしてください"},
    {"订单不存在", "訂單不存在", "The order does not exist", "注文が見つかりません"},
    {"该订单不可取消", "該訂單不可取消", "This order cannot be cancelled", "この注文はキャンセルできません"},
    {"所选机票不可退票", "所選機票不可退票", "The chosen tickets cannot be refunded", "選択した航空券は払い戻しできません"},
    {"航班信息已变更，请重新查询", "航班信息已變更，請重新查詢", "The flight has changed, please search again",
     "便の情報が変更されました。もう一度検索してください"},
    {"返程航班信息已变更，请重新查询", "返程航班信息已變更，請重新查詢",
     "The return flight has changed, please search again", "復路便の情報が変更されました。もう一度検索してください"},
    {"航班信息不完整", "航班信息不完整", "The flight details are incomplete", "便の情報が不足しています"},
    {"订单数据无法识别", "訂單數據無法識別", "The order could not be read", "注文データを読み取れません"},
    {"订单数据不完整", "訂單數據不完整", "The order is incomplete", "注文データが不足しています"},
    {"订单信息不完整", "訂單信息不完整", "The order details are incomplete", "注文情報が不足しています"},
    {"请先完成短信验证", "請先完成短信驗證", "Please complete the SMS check first", "SMS認証を完了してください"},
    {"您已有相同行程的未支付订单，请前往订单列表处理", "您已有相同行程的未支付訂單，請前往訂單列表處理",
     "You already have an unpaid order for this trip; please see your order list",
     "同じ旅程の未払いの注文があります。注文一覧をご確認ください"},
    {"查询参数无法识别", "查詢參數無法識別", "The search could not be read", "検索条件を読み取れません"},
    {"该特价航班已售完", "該特價航班已售完", "This special fare is sold out", "この特価便は売り切れです"},
};
} // namespace

std::string hostText(const std::string& lang, const std::string& simplified) {
    for (const auto& t : kTexts)
        if (simplified == t[0]) return t[sampleLanguageIndex(lang)];
    return simplified;
}

std::string hostText(const Request& r, const std::string& simplified) { return hostText(r.field("lang"), simplified); }

const std::array<SampleMoney, 4>& sampleMonies() {
    static const std::array<SampleMoney, 4> monies = {{
        {"0", "CNY", "￥", 1.0, {"人民币", "人民幣", "RMB", "人民元"}},
        {"141", "TWD", "NT$", 4.5, {"新台币", "新臺幣", "NT Dollar", "台湾ドル"}},
        {"21", "USD", "$", 0.14, {"美元", "美元", "US Dollar", "米ドル"}},
        {"1", "JPY", "円", 21.0, {"日元", "日圓", "Japanese Yen", "日本円"}},
    }};
    return monies;
}

const SampleMoney& sampleMoney(const std::string& id) {
    for (const auto& m : sampleMonies())
        if (id == m.id) return m;
    return sampleMonies()[0];
}

const SampleMoney& sampleMoney(const Request& r) { return sampleMoney(r.field("moneyClassId")); }

double sampleConvert(double yuan, const SampleMoney& money) { return std::round(yuan * money.perYuan); }

std::string sampleAmount(double yuan, const SampleMoney& money) {
    return std::to_string(static_cast<long long>(sampleConvert(yuan, money)));
}

std::string sampleSigned(double yuan, const SampleMoney& money) { return money.symbol + sampleAmount(yuan, money); }

} // namespace hostsim
