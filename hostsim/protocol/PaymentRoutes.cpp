/*
 * Answers the payment requests of the fake host, from the offer of ways to pay to the page that
 * records the payment. A payment normally runs from gateways, whose addresses lead to gatewayPage,
 * to samplePaid, the one handler that changes an order; wechat and alipay only hand back data for
 * the number they get. Two look-ups serve both ends: refusalOf tells why a number cannot be paid,
 * airOrderOf which air order it belongs to. What is paid is kept in the OrderStore or behind the
 * three optional hooks for other payments, so each request is judged afresh.
 */
#include "hostsim/protocol/PaymentRoutes.h"

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleOrders.h"

namespace hostsim {
namespace {
using nlohmann::json;

// Here payGate goes out as a string (43 becomes "43") while gateFlag stays a number. Each inner
// brace is a pair that starts with a string, which is what makes nlohmann build an object rather
// than an array.
json paymentGateway(int gateFlag, int payGate, const std::string& second, const std::string& name,
                    const std::string& nameEn, const std::string& url) {
    return {{"payGate", std::to_string(payGate)}, {"secondPayGate", second}, {"gateFlag", gateFlag},
            {"subPayGateName", name},           {"subPayGateNameEN", nameEn}, {"paymentUrl", url},
            {"payGateFyRate", "0"},             {"payAccounts", ""},          {"accountsMemo", ""},
            {"otherInfo", ""},                  {"moneyClassId", "0"}};
}

std::string paymentHtml(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// The four wordings stand in the order simplified Chinese, traditional Chinese, English, Japanese
// and are picked by sampleLanguageIndex, so a new text has to keep that order.
constexpr HostText kPayTimedOut = {"订单已超过支付时限，已自动取消", "訂單已超過支付時限，已自動取消",
                                   "The time to pay for this order ran out; it has been cancelled",
                                   "お支払い期限を過ぎたため、注文は自動的にキャンセルされました"};
constexpr HostText kPayCancelled = {"订单已取消，不能支付", "訂單已取消，不能支付", "This order has been cancelled and cannot be paid",
                                    "この注文はキャンセル済みのため、お支払いできません"};
constexpr HostText kNoSuchOrder = {"订单不存在", "訂單不存在", "The order does not exist", "注文が見つかりません"};
// Also serves as a marker: samplePaid compares the address refusalOf returns with the address of
// this constant. Return this very object for a paid order; a copy with the same words would be
// shown as a refusal.
constexpr HostText kPaidAlready = {"订单已支付，请勿重复支付", "訂單已支付，請勿重複支付", "This order has already been paid",
                                   "この注文はお支払い済みです"};
} // namespace

// Tries the number as an open change, a paid change, a dropped change, another payment and last as
// an air order; the first match decides. Null means either "can be paid" or "not known", so a
// caller that must tell these apart asks airOrderOf as well.
const HostText* PaymentHost::refusalOf(const std::string& userId, const std::string& orderNo) const {
    // A flight change is paid under its application's id, products under their sub-order's.
    if (const auto changed = store_.orderOfChange(userId, orderNo))
        if (const auto order = store_.find(userId, *changed)) return sampleChangeUnpayable(*order);
    if (store_.orderOfPaidChange(userId, orderNo)) return &kPaidAlready;
    if (store_.orderOfDroppedChange(userId, orderNo)) return &kSampleChangeDroppedText;
    // A number the hook knows is settled here, paid or not, and never reaches the air order
    // look-up below. Without a hook the look-up simply goes on.
    if (const auto other = otherOrderOf_ ? otherOrderOf_(userId, orderNo) : std::nullopt) return other->paid ? &kPaidAlready : nullptr;
    const auto order = store_.find(userId, orderNo);
    // A missing needPay counts as not "true", so such an order falls through to the refusals
    // below.
    if (!order || order->value("needPay", "") == "true") return nullptr;
    // Read before the status text, so an order that is both lapsed and cancelled gives the time
    // limit as the reason.
    if (order->value("_lapsed", false)) return &kPayTimedOut;
    // Whatever needs no payment and is neither lapsed nor cancelled counts as paid. The status is
    // compared with the simplified Chinese wording, so the stored order has to keep that wording.
    return order->value("orderStatusDescript", "") == "已取消" ? &kPayCancelled : &kPaidAlready;
}

// Unlike refusalOf it tries the number as an air order first, and it accepts paid and dropped
// changes too. That lets gateways pass them on to refusalOf for the exact reason instead of
// calling them unknown.
std::string PaymentHost::airOrderOf(const std::string& userId, const std::string& orderSig) const {
    if (store_.find(userId, orderSig)) return orderSig;
    if (auto changed = store_.orderOfChange(userId, orderSig)) return *changed;
    if (auto changed = store_.orderOfPaidChange(userId, orderSig)) return *changed;
    if (auto changed = store_.orderOfDroppedChange(userId, orderSig)) return *changed;
    if (const auto other = otherOrderOf_ ? otherOrderOf_(userId, orderSig) : std::nullopt) return other->orderNo;
    return {};
}

// An empty form field counts as absent, so it does not hide a value in the query; a name found in
// neither gives an empty string.
std::string PaymentHost::param(const Request& r, const std::string& name) {
    const std::string v = r.field(name);
    if (!v.empty()) return v;
    auto it = r.query.find(name);
    return it == r.query.end() ? std::string() : it->second;
}

// The root is kept as a function and called for each request, so its value is not needed when the
// object is made.
PaymentHost::PaymentHost(OrderStore& store, std::function<std::string()> payRoot)
    : store_(store), payRoot_(std::move(payRoot)) {}

// A list set by a test is returned untouched, before the filter or the language is looked at.
json PaymentHost::gatewayList(const Request& r) const {
    if (override_) return *override_;
    const std::string root = payRoot_();
    // The gateway pages speak the language the payment was asked in.
    const std::string lang = param(r, "lang");
    // Number and language suffix are joined once, so each address ending in "?orderSig=" + sig
    // carries both.
    const std::string sig = param(r, "orderSig") + sampleLangQuery(lang);
    auto say = [&](const char* simplified) { return hostText(lang, simplified); };
    if (param(r, "filter") == "alipay")
        return json::array({{{"gateFlag", "4"},
                             {"name", say("支付宝")},
                             {"subGateways", json::array({paymentGateway(4, 12, "alipayQuick", say("支付宝快捷支付"),
                                                                         "Alipay", root + kAlipayPath + "?orderSig=" + sig)})}}});
    // The group's own gateFlag is a string in the first group and a number in the other two, so a
    // reader of this list has to accept both forms.
    return json::array({
        {{"gateFlag", "1"},
         {"name", say("信用卡")},
         {"subGateways", json::array({paymentGateway(1, 21, "", say("信用卡支付"), "Credit card",
                                                     root + kCardPagePath + "?orderSig=" + sig)})}},
        {{"gateFlag", 2}, {"name", say("借记卡")}, {"subGateways", json::array()}},
        {{"gateFlag", 4},
         {"name", say("第三方")},
         {"subGateways",
          json::array({paymentGateway(4, kSamplePayGate, "samplePay", say(kSampleGatewayName), "Sample pay",
                                      root + kSamplePagePath + "?orderSig=" + sig),
                       paymentGateway(4, 31, "wechatPay", say(kWeChatGatewayName), "WeChat Pay",
                                      root + kWeChatPath + "?orderSig=" + sig)})},
         {"activities", json::array({{{"title", say("立减")}, {"detail", say("演示活动")}}})}},
    });
}

// The unknown number is tested first because refusalOf returns null for it, which would read as
// payable. A list set by a test skips only that check; the refusals after it still apply. Refusals
// go out as JSON with statusCode "N".
Reply PaymentHost::gateways(const Request& r) const {
    // No way to pay what is none of the owner's: its payment would find nothing to mark paid
    // (a list a test set stands as given).
    if (!override_ && airOrderOf(param(r, "userId"), param(r, "orderSig")).empty())
        return Reply::json({{"statusCode", "N"}, {"statusDescription", kNoSuchOrder[sampleLanguageIndex(param(r, "lang"))]}});
    // An air order is offered no way to pay once it has lapsed, been cancelled or been paid; a
    // flight change none once paid, refunded, its flight has left or the flight it moves to is no
    // longer sold; products none once paid.
    if (const HostText* refused = refusalOf(param(r, "userId"), param(r, "orderSig")))
        return Reply::json({{"statusCode", "N"}, {"statusDescription", (*refused)[sampleLanguageIndex(param(r, "lang"))]}});
    // The hook is asked here only when the request flags the number with "1"; samplePaid asks it
    // whatever the flag.
    if (param(r, "orderSigFlag") == "1" && otherRefusal_)
        if (const std::string refused = otherRefusal_(param(r, "userId"), param(r, "orderSig")); !refused.empty())
            return Reply::json({{"statusCode", "N"}, {"statusDescription", hostText(param(r, "lang"), refused)}});
    const auto list = gatewayList(r);
    // empty() is also true for a JSON null, so a null list set by a test still reaches the client
    // as an empty array.
    if (list.empty()) return Reply::json({{"statusCode", "Y"}, {"gatewayPackageDTO", {{"gatewayList", json::array()}}}});
    return Reply::json({{"statusCode", "Y"}, {"gatewayPackageDTO", {{"gatewayList", list}}}});
}

Reply PaymentHost::wechat(const Request& r) const {
    // The random string is only required to be present; its value does not enter the reply.
    if (param(r, "nonceStr").empty()) return Reply::json({{"statusCode", "N"}, {"errorDescription", "缺少随机串"}});
    // Only tenpaysign and prepayid follow the order: number A1 gives "WXPKGA1" and "wxA1". The
    // sign is a constant, not computed from the other fields.
    return Reply::json({{"statusCode", "Y"},
                        {"tenpaysign", "WXPKG" + param(r, "orderSig")},
                        {"partnerid", "1900000109"},
                        {"prepayid", "wx" + param(r, "orderSig")},
                        {"sign", "C380BEC2BFD727A4B6845133519F3AD6"}});
}

Reply PaymentHost::alipay(const Request& r) const {
    // The quotes belong to the order string itself: number A1 gives out_trade_no="A1".
    return Reply::json({{"statusCode", "Y"}, {"strOrderInfo", "partner=\"2088\"&out_trade_no=\"" + param(r, "orderSig") + "\""}});
}

Reply PaymentHost::samplePage(const Request& r) const { return gatewayPage(r, kSampleGatewayName); }

// Differs from the sample page only in its name; its link leads to the same paid page.
Reply PaymentHost::cardPage(const Request& r) const { return gatewayPage(r, "信用卡支付"); }

// Opening this page pays nothing and checks nothing; the payment happens when its link is
// followed.
Reply PaymentHost::gatewayPage(const Request& r, const std::string& name) const {
    const std::string sig = param(r, "orderSig"), lang = param(r, "lang");
    auto say = [&](const std::string& simplified) { return hostText(lang, simplified); };
    // The user goes along with the number because samplePaid looks up every payment by both.
    const std::string paid = payRoot_() + kSamplePaidPath + "?orderSig=" + sig + "&userId=" + param(r, "userId") +
                             sampleLangQuery(lang);
    return Reply::text(200,
                       paymentHtml(say(name),
                                   "<p>" + say("订单") + " " + sig + "</p><a href=\"" + paid + "\">" + say("确认支付") + "</a>"),
                       {{"Content-Type", "text/html; charset=utf-8"}});
}

// Const covers only this object: the store behind the reference, and whatever the payment hook
// owns, do change here.
Reply PaymentHost::samplePaid(const Request& r) const {
    const std::string sig = param(r, "orderSig");
    auto say = [&](const char* simplified) { return hostText(r, simplified); };
    std::string outcome;
    bool done = false;
    const std::string otherRefused = otherRefusal_ ? otherRefusal_(param(r, "userId"), sig) : std::string();
    // Tested before the hook's refusal, so something already paid still reads paid even if the
    // hook would now refuse it.
    const HostText* refused = refusalOf(param(r, "userId"), sig);
    if (refused == &kPaidAlready) {
        // The web view asks for this page again when the traveller goes Back onto it, and its
        // address is the same for every attempt: an order paid already reads paid, charged
        // nothing more. A new attempt is refused earlier, at the gateway list.
        done = true;
        outcome = say("支付成功");
    } else if (refused) {
        outcome = (*refused)[sampleLanguageIndex(param(r, "lang"))];
    } else if (!otherRefused.empty()) {
        outcome = hostText(r, otherRefused);
    } else {
        // The checks above and this call are separate steps, and another request may come between
        // them. The outcome therefore rests on what the calls return, each tried only if the one
        // before paid nothing.
        done = store_.markPaid(param(r, "userId"), sig);
        // A flight-change application is paid under its own id: the change takes effect on its order.
        if (!done) done = store_.applyPaidChange(param(r, "userId"), sig).has_value();
        // A product sub-order is paid under its own number.
        if (!done && otherPayment_) done = otherPayment_(param(r, "userId"), sig);
        // Another request paid it in the meantime: this page reads paid too.
        if (!done) done = refusalOf(param(r, "userId"), sig) == &kPaidAlready;
        // Or what it pays for closed in the meantime (the ticket refunded, moved, its seat taken).
        const std::string closed = done || !otherRefusal_ ? std::string() : otherRefusal_(param(r, "userId"), sig);
        // With nothing paid and no reason from the hook, the number is reported as an order that
        // does not exist.
        outcome = done ? say("支付成功") : closed.empty() ? say("订单不存在") : hostText(r, closed);
    }
    // Here lang is the ready query suffix, not the language code it is in gatewayPage.
    const std::string root = payRoot_(), lang = sampleLangQuery(param(r, "lang"));
    // The products link names the air order paid for (a change's or products' own number is
    // no order the products screen knows), and stands only while that order sells products.
    const std::string orderNo = airOrderOf(param(r, "userId"), sig);
    // Looked up after the payment, so the products link follows the order as the payment left it.
    const auto order = orderNo.empty() ? std::nullopt : store_.find(param(r, "userId"), orderNo);
    std::string products;
    if (order && order->value("orderCanBuyXprod", "") == "true")
        products = " <a href=\"" + root + kProductsPagePath + "?orderNo=" + orderNo + "&moneyClassId=0&coverMoneyClassId=141" +
                   lang + "\">" + say("购买增值服务") + "</a>";
    // The suffix is made to follow other parameters, but the done link has none, so its first
    // character is swapped for "?": a suffix like "&lang=en" becomes "?lang=en".
    const std::string body = "<p>" + outcome + "</p><a href=\"" + root + "pay/jumpToOrderList\">" + say("查看订单") + "</a>" +
                             products + " <a href=\"" + root + kDonePath +
                             (lang.empty() ? std::string() : "?" + lang.substr(1)) + "\">" + say("完成") + "</a>";
    // A refused payment is sent with status 200 as well; only the title and the text tell it from
    // a paid one.
    return Reply::text(200, paymentHtml(say(done ? "支付成功" : "支付失败"), body), {{"Content-Type", "text/html; charset=utf-8"}});
}

namespace {
constexpr HostText kDoneTitle = {"支付完成", "支付完成", "Payment complete", "お支払い完了"};
constexpr HostText kDoneText = {"感谢您选择岚羽航空，订单详情可在订单列表中查看。", "感謝您選擇嵐羽航空，訂單詳情可在訂單列表中查看。",
                                "Thank you for flying Lanyu Airlines; the order list shows your order.",
                                "嵐羽航空をご利用いただきありがとうございます。ご注文の詳細は注文一覧でご確認いただけます。"};
constexpr HostText kProductsTitle = {"增值服务", "增值服務", "Extra services", "付加サービス"};
constexpr HostText kProductsText = {"选座、餐食、贵宾室等增值服务可在应用中为订单选购。", "選座、餐食、貴賓室等增值服務可在應用中為訂單選購。",
                                    "Seats, meals, lounges and other extra services can be bought for the order in the app.",
                                    "座席指定、機内食、ラウンジなどの付加サービスはアプリでご注文に追加できます。"};

// Reads nothing but the request's language, so the order number in the products link does not
// alter the page.
Reply paymentInfoPage(const Request& r, const HostText& title, const HostText& text) {
    return Reply::text(200, paymentHtml(hostText(r, title), "<p>" + hostText(r, text) + "</p>"),
                       {{"Content-Type", "text/html; charset=utf-8"}});
}
} // namespace

Reply PaymentHost::donePage(const Request& r) const { return paymentInfoPage(r, kDoneTitle, kDoneText); }

Reply PaymentHost::productsPage(const Request& r) const { return paymentInfoPage(r, kProductsTitle, kProductsText); }

// The returned object is the one the routes use, so hooks or a list set on it later take effect on
// the next request.
std::shared_ptr<PaymentHost> installPaymentRoutes(FakeHost& host, OrderStore& store) {
    // Holds the host by reference and asks for its TLS address at each request, so the host has to
    // outlive the returned object.
    auto payment = std::make_shared<PaymentHost>(store, [&host] { return host.tlsBaseUrl(); });
    // Each handler holds its own share of the object, which keeps it alive even if the caller
    // drops the returned pointer.
    auto bind = [payment](Reply (PaymentHost::*fn)(const Request&) const) {
        return [payment, fn](const Request& r) { return ((*payment).*fn)(r); };
    };
    host.route(PaymentHost::kGatewayPath, bind(&PaymentHost::gateways));
    host.route(PaymentHost::kWeChatPath, bind(&PaymentHost::wechat));
    host.route(PaymentHost::kAlipayPath, bind(&PaymentHost::alipay));
    host.route(PaymentHost::kSamplePagePath, bind(&PaymentHost::samplePage));
    host.route(PaymentHost::kCardPagePath, bind(&PaymentHost::cardPage));
    host.route(PaymentHost::kSamplePaidPath, bind(&PaymentHost::samplePaid));
    host.route(PaymentHost::kDonePath, bind(&PaymentHost::donePage));
    host.route(PaymentHost::kProductsPagePath, bind(&PaymentHost::productsPage));
    return payment;
}

} // namespace hostsim
