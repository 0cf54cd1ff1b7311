/*
 * Turns the host's own texts and yuan prices into the language and currency a request names. Texts
 * are looked up by their simplified Chinese form, first in the tables here and then among the
 * route network's city names; sampleLanguageIndex picks the column in those tables. Prices go
 * through sampleConvert, on which the text forms sampleAmount and sampleSigned build. Unknown
 * codes fall back to the first entry in both halves, simplified Chinese and the yuan.
 */
#include "hostsim/sample/SampleLocale.h"

#include <cmath>

#include "hostsim/Request.h"
#include "hostsim/sample/RouteNetwork.h"

namespace hostsim {

// Matches the whole code, case included: "en" or "zh-HK" counts as simplified Chinese. The result
// indexes both HostText and the codes in sampleLangQuery, so the numbers cannot be reordered in
// one place alone.
std::size_t sampleLanguageIndex(const std::string& lang) {
    if (lang == "zh_HK") return 1;
    if (lang == "en_US") return 2;
    if (lang == "ja_JP") return 3;
    return 0;
}

// For a text already held in all four languages, such as the refusals sampleChangeUnpayable
// returns by pointer; no table is searched, so the text need not be in kTexts.
std::string hostText(const Request& r, const HostText& text) { return text[sampleLanguageIndex(r.field("lang"))]; }

namespace {
// The refusals a traveller can meet on the main road, then the names the host gives things.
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
    // What the host names in its replies and pages: cabins, documents, products, payments.
    {"头等舱", "頭等艙", "First", "ファーストクラス"},
    {"公务舱", "公務艙", "Business", "ビジネスクラス"},
    {"经济舱", "經濟艙", "Economy", "エコノミークラス"},
    {"特价舱", "特價艙", "Special fare", "特別運賃"},
    {"身份证", "身份證", "ID card", "身分証明書"},
    {"护照", "護照", "Passport", "パスポート"},
    {"军官证", "軍官證", "Military ID", "軍人証"},
    {"其他", "其他", "Other", "その他"},
    {"港澳通行证", "港澳通行證", "Hong Kong and Macao permit", "香港・マカオ通行証"},
    {"台湾通行证", "台灣通行證", "Taiwan permit", "台湾通行証"},
    {"航空意外险", "航空意外險", "Flight accident insurance", "航空傷害保険"},
    {"境外旅行险", "境外旅行險", "Overseas travel insurance", "海外旅行保険"},
    {"行李服务", "行李服務", "Baggage services", "手荷物サービス"},
    {"航班变更手续费", "航班變更手續費", "Flight change fee", "便変更手数料"},
    {"网上选座", "網上選座", "Seat selection", "座席指定"},
    {"逾重行李", "逾重行李", "Extra baggage", "超過手荷物"},
    {"机上餐食", "機上餐食", "In-flight meal", "機内食"},
    {"贵宾休息室", "貴賓休息室", "VIP lounge", "ラウンジ"},
    {"编号行李", "編號行李", "Numbered bag", "番号付き手荷物"},
    {"编号行李牌", "編號行李牌", "Numbered bag tag", "番号付き手荷物タグ"},
    {"网上值机", "網上值機", "Online check-in", "オンラインチェックイン"},
    {"网上值机（返程）", "網上值機（返程）", "Online check-in (return)", "オンラインチェックイン（復路）"},
    {"条款", "條款", "Terms", "約款"},
    {"保险条款", "保險條款", "Insurance terms", "保険約款"},
    {"说明", "說明", "About", "説明"},
    {"保额80万元", "保額80萬元", "cover of 800,000 yuan", "補償額80万元"},
    {"提前选定心仪座位", "提前選定心儀座位", "Choose your seat in advance", "お好みの座席を事前に指定"},
    {"预付逾重行李更优惠", "預付逾重行李更優惠", "Extra baggage costs less paid in advance", "超過手荷物は事前払いがお得"},
    {"预订机上热餐", "預訂機上熱餐", "Order a hot meal on board", "機内の温かい食事を予約"},
    {"贵宾休息室，候机更舒适", "貴賓休息室，候機更舒適", "Wait for your flight in comfort", "ラウンジで快適にお待ちください"},
    {"贵宾休息室仅在出发机场开放，请提前两小时到达", "貴賓休息室僅在出發機場開放，請提前兩小時到達",
     "The lounge is at the departure airport only; please arrive two hours early",
     "ラウンジは出発空港のみです。2時間前にお越しください"},
    {"选择座位", "選擇座位", "Choose a seat", "座席を選択"},
    {"请选择", "請選擇", "Choose", "選択してください"},
    {"选择餐食", "選擇餐食", "Choose a meal", "食事を選択"},
    {"选择休息室", "選擇休息室", "Choose a lounge", "ラウンジを選択"},
    {"座位", "座位", "Seat", "座席"},
    {"座位图", "座位圖", "Seat map", "座席表"},
    {"免费", "免費", "free", "無料"},
    {"已占用", "已佔用", "taken", "使用中"},
    {"您的座位", "您的座位", "your seat:", "お客様の座席："},
    {"该座位已被占用，请选择其他座位", "該座位已被佔用，請選擇其他座位", "This seat is taken; please choose another",
     "この座席は使用中です。別の座席をお選びください"},
    {"该座位已是您的座位，无需重复购买", "該座位已是您的座位，無需重複購買", "This seat is already yours; there is no need to buy it again",
     "この座席はすでにお客様の座席です。再度購入する必要はありません"},
    {"该座位已被占用", "該座位已被佔用", "This seat is taken", "この座席は使用中です"},
    {"取消选座", "取消選座", "No seat", "座席指定を取り消す"},
    {"牛肉饭", "牛肉飯", "Beef rice", "牛肉ご飯"},
    {"鸡肉饭", "雞肉飯", "Chicken rice", "鶏肉ご飯"},
    {"不需要餐食", "不需要餐食", "No meal", "食事は不要"},
    {"不需要休息室", "不需要休息室", "No lounge", "ラウンジは不要"},
    {"公斤", "公斤", " kg", "キロ"},
    {"加购", "加購", "Add ", "追加 "},
    {"件", "件", "bag", "個"},
    {"特价舱位不得退改签，请确认后预订", "特價艙位不得退改簽，請確認後預訂",
     "Special fares cannot be refunded or changed; please check before booking",
     "特別運賃は払い戻し・変更できません。ご確認のうえご予約ください"},
    {"特价舱位须购买航空意外险", "特價艙位須購買航空意外險", "Special fares include flight accident insurance",
     "特別運賃には航空傷害保険の購入が必要です"},
    {"去程", "去程", "Outbound", "往路"},
    {"返程", "返程", "Return", "復路"},
    {"岚羽航空", "嵐羽航空", "Lanyu Airlines", "嵐羽航空"},
    {"岚羽", "嵐羽", "Lanyu", "嵐羽"},
    {"云雀航空", "雲雀航空", "Skylark Airlines", "雲雀航空"},
    {"云雀", "雲雀", "Skylark", "雲雀"},
    {"欢迎乘坐岚羽航空", "歡迎乘坐嵐羽航空", "Welcome aboard Lanyu Airlines", "嵐羽航空へようこそ"},
    {"信用卡", "信用卡", "Credit card", "クレジットカード"},
    {"借记卡", "借記卡", "Debit card", "デビットカード"},
    {"第三方", "第三方", "Other ways to pay", "その他の決済"},
    {"信用卡支付", "信用卡支付", "Pay by credit card", "クレジットカード払い"},
    {"支付宝", "支付寶", "Alipay", "Alipay"},
    {"支付宝快捷支付", "支付寶快捷支付", "Alipay", "Alipay"},
    {"岚羽演示支付", "嵐羽演示支付", "Lanyu sample pay", "嵐羽デモ決済"},
    {"微信支付", "微信支付", "WeChat Pay", "WeChat Pay"},
    {"立减", "立減", "Discount", "割引"},
    {"演示活动", "演示活動", "Sample offer", "デモキャンペーン"},
    {"订单", "訂單", "Order", "注文"},
    {"确认支付", "確認支付", "Pay now", "支払う"},
    {"支付成功", "支付成功", "Payment made", "お支払いが完了しました"},
    {"支付失败", "支付失敗", "Payment failed", "お支払いに失敗しました"},
    {"查看订单", "查看訂單", "View orders", "注文を見る"},
    {"购买增值服务", "購買增值服務", "Buy extras", "オプションを購入"},
    {"完成", "完成", "Done", "完了"},
    {"信用卡卡号", "信用卡卡號", "Card number", "カード番号"},
    {"重新选座", "重新選座", "Choose a seat again", "座席の再指定"},
    {"已选座位", "已選座位", "Seat chosen", "選択した座席"},
    {"无", "無", "none", "なし"},
    {"随机调配", "隨機調配", "assigned at random", "おまかせ"},
    {"新航班上原座位已不可用，请重新选座或随机调配", "新航班上原座位已不可用，請重新選座或隨機調配",
     "Your seat is not available on the new flight: choose another or have one assigned",
     "新しい便では元の座席を使えません。座席を選び直すか、おまかせにしてください"},
    {"餐食已随航班保留", "餐食已隨航班保留", "Your meal moves with the flight", "お食事は新しい便に引き継がれます"},
    {"航班变更条款", "航班變更條款", "Flight change terms", "便変更の約款"},
    {"变更须在原航班起飞前申请；变更手续费按舱位规则收取，差价多退少补。",
     "變更須在原航班起飛前申請；變更手續費按艙位規則收取，差價多退少補。",
     "Ask for a change before the original flight leaves; the fee follows the fare's rules and any fare difference is settled.",
     "変更は元の便の出発前にお申し込みください。手数料は運賃規則に従い、差額は精算します。"},
    {"电子登机牌", "電子登機牌", "Boarding pass", "搭乗券"},
    // The airline's announcements.
    {"岚羽航空春季航班计划调整公告", "嵐羽航空春季航班計劃調整公告", "Lanyu Airlines spring timetable changes",
     "嵐羽航空 春ダイヤ変更のお知らせ"},
    {"自3月29日起，岚羽航空执行春季航班计划，部分航班时刻有所调整，请旅客留意。",
     "自3月29日起，嵐羽航空執行春季航班計劃，部分航班時刻有所調整，請旅客留意。",
     "From 29 March Lanyu Airlines flies its spring timetable; some departure times change, so please check yours.",
     "3月29日より嵐羽航空は春ダイヤで運航します。一部の便の時刻が変わりますのでご注意ください。"},
    {"手机客户端新增在线值机服务", "手機客戶端新增線上值機服務", "Online check-in now in the app",
     "アプリでオンラインチェックインが可能になりました"},
    {"旅客可在航班起飞前24小时至45分钟通过手机客户端办理值机并选择座位。",
     "旅客可在航班起飛前24小時至45分鐘透過手機客戶端辦理值機並選擇座位。",
     "Check in and choose your seat in the app from 24 hours to 45 minutes before departure.",
     "出発の24時間前から45分前まで、アプリでチェックインと座席指定ができます。"},
    // Where a parcel's application stands.
    {"申请已提交，等待审核", "申請已提交，等待審核", "Application submitted, awaiting review",
     "申請を受け付けました。審査をお待ちください"},
    {"审核通过，已安排承运", "審核通過，已安排承運", "Approved, carriage arranged", "承認されました。輸送を手配しました"},
    {"审核通过", "審核通過", "Approved", "承認済み"},
    {"审核未通过", "審核未通過", "Not approved", "不承認"},
    {"正在审核", "正在審核", "Under review", "審査中"},
    {"待审核", "待審核", "Awaiting review", "審査待ち"},
    {"所寄物品含锂电池，不符合航空运输规定", "所寄物品含鋰電池，不符合航空運輸規定",
     "The goods hold lithium batteries, which air transport rules do not allow",
     "リチウム電池を含むため、航空輸送の規定に適合しません"},
    // A destination the host names beside the cities of its route network.
    {"西双版纳", "西雙版納", "Xishuangbanna", "シーサンパンナ"},
};

// Weekdays as the host writes them beside a date, Sunday first.
const HostText kWeekdays[] = {
    {"周日", "週日", "Sun", "日"}, {"周一", "週一", "Mon", "月"}, {"周二", "週二", "Tue", "火"},
    {"周三", "週三", "Wed", "水"}, {"周四", "週四", "Thu", "木"}, {"周五", "週五", "Fri", "金"},
    {"周六", "週六", "Sat", "土"},
};
} // namespace

// Compares whole texts with column 0, so a composed text such as "座位 12A" finds no row; its parts
// have to be translated before they are joined. The simplified column is thus the key: rewording a
// text where the host writes it, without rewording it here, leaves it without a translation.
std::string hostText(const std::string& lang, const std::string& simplified) {
    for (const auto& t : kTexts)
        if (simplified == t[0]) return t[sampleLanguageIndex(lang)];
    // Weekdays sit in a table of their own: "周三" for en_US gives "Wed".
    for (const auto& t : kWeekdays)
        if (simplified == t[0]) return t[sampleLanguageIndex(lang)];
    // Reached by city names and by texts without a row alike; the route network's lookup settles
    // both.
    return sampleCityNameOf(simplified, lang);
}

// Builds the text from the index and not from `lang` itself, so an unknown code is not carried
// into the address: "ja_JP" gives "&lang=ja_JP", while "fr_FR" gives an empty string.
std::string sampleLangQuery(const std::string& lang) {
    const std::size_t index = sampleLanguageIndex(lang);
    // Kept in the order of sampleLanguageIndex; slot 0 is not read, since index 0 gives the empty
    // string below.
    static const char* codes[] = {"", "zh_HK", "en_US", "ja_JP"};
    return index == 0 ? std::string() : std::string("&lang=") + codes[index];
}

// Reads the "lang" field at each call, so no language is remembered between requests.
std::string hostText(const Request& r, const std::string& simplified) { return hostText(r.field("lang"), simplified); }

// The yuan must stay first, with a rate of 1.0, because sampleMoney falls back to element 0 and
// prices are kept in yuan. The list lives for the whole run, so references to its elements can be
// held.
const std::array<SampleMoney, 4>& sampleMonies() {
    static const std::array<SampleMoney, 4> monies = {{
        {"0", "CNY", "￥", 1.0, {"人民币", "人民幣", "RMB", "人民元"}},
        {"141", "TWD", "NT$", 4.5, {"新台币", "新臺幣", "NT Dollar", "台湾ドル"}},
        {"21", "USD", "$", 0.14, {"美元", "美元", "US Dollar", "米ドル"}},
        {"1", "JPY", "円", 21.0, {"日元", "日圓", "Japanese Yen", "日本円"}},
    }};
    return monies;
}

// Ids are compared as text, so "01" is not "1" and gets the yuan. makeOrder's default currency,
// asked for with an empty id, relies on the same fallback.
const SampleMoney& sampleMoney(const std::string& id) {
    for (const auto& m : sampleMonies())
        if (id == m.id) return m;
    return sampleMonies()[0];
}

// Gives a reference into the static list, as the overload above does, so it outlives the request.
const SampleMoney& sampleMoney(const Request& r) { return sampleMoney(r.field("moneyClassId")); }

// Rounds to whole units, halves away from zero: a fare of 1130 yuan is 158 in USD (from 158.2) and
// 5085 in TWD. Each call rounds by itself, so converting parts and adding them can differ from
// converting their sum: four times 10 yuan gives 4 dollars, 40 yuan at once gives 6. Totals that
// must match their parts are therefore added up after conversion, as makeOrder does.
double sampleConvert(double yuan, const SampleMoney& money) { return std::round(yuan * money.perYuan); }

// The cast drops the decimals std::to_string would print for a double, giving "158" and not
// "158.000000". Small amounts can vanish: 3 yuan is 0.42 dollars and reads "0".
std::string sampleAmount(double yuan, const SampleMoney& money) {
    return std::to_string(static_cast<long long>(sampleConvert(yuan, money)));
}

// The symbol goes in front in each currency, yen included, and before a minus sign: 30 yuan reads
// "$4" in USD, minus 30 reads "$-4".
std::string sampleSigned(double yuan, const SampleMoney& money) { return money.symbol + sampleAmount(yuan, money); }

} // namespace hostsim
