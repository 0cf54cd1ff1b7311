/*
 * Sends a request to the main service, parses the reply as JSON and turns it into coupon or
 * parameter records. Both queries go through getResultDic and block until the reply is in; a
 * transport exception passes straight through, and a reply that cannot be used ends in
 * couponRefused, which throws. Accepted answers are also stored in the shared CouponRes or
 * SysParmRes. The text helpers decide how a missing, null or blank reply value looks in a coupon.
 */
#include "classes/account/coupon/GetCouponData.h"

#include <algorithm>

#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

SharedInstance<GetCouponData> getCouponDataHolder;

// "%@" of a reply value, then made empty when blank or "null": a missing key prints "(null)"
// and the platform's null object "<null>", both of which stay.
std::string couponTextForm(const json& object, const char* key) {
    if (!object.is_object()) return "(null)";
    auto it = object.find(key);
    if (it == object.end()) return "(null)";
    if (it->is_null()) return "<null>";
    return StringUtil::convertEmpty(stringValue(*it));
}

// Unlike couponTextForm, a missing key and a JSON null both become an unset value here, and a
// blank text is kept without going through convertEmpty.
std::optional<std::string> couponAsReceived(const json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return stringValue(*it);
}

std::optional<std::string> couponStatusName(const std::string& status) {
    static const std::pair<const char*, std::pair<const char*, const char*>> names[] = {
        {"0", {"trip_coupon_controller_010012", "未申请"}}, {"1", {"trip_coupon_controller_010013", "已申请"}},
        {"2", {"trip_coupon_controller_010014", "可使用"}}, {"3", {"trip_coupon_controller_010015", "已使用"}},
        {"4", {"trip_coupon_controller_010016", "已过期"}}, {"5", {"trip_coupon_controller_010017", "待审核"}}};
    // A code outside the table, including the "(null)" of a missing STATUS, gives no name. The
    // static table holds only keys and default texts; localized is asked on each call.
    for (const auto& [code, text] : names)
        if (status == code) return localized(text.first, text.second);
    return std::nullopt;
}

// "至yyyy年MM月dd日" from a text starting "yyyy-MM-dd"; a shorter or other text is shown as it
// came rather than cut.
std::string couponValidDateName(const std::string& date) {
    // Requiring the first ten bytes to be ASCII keeps substr from splitting a multi-byte
    // character. "2024-05-09 12:00" becomes "至2024年05月09日"; the characters at offsets 4 and 7 are
    // skipped without being checked.
    const bool dated = date.size() >= 10 && std::all_of(date.begin(), date.begin() + 10, [](char c) {
                           return static_cast<unsigned char>(c) < 0x80;
                       });
    if (!dated) return date;
    return "至" + date.substr(0, 4) + "年" + date.substr(5, 2) + "月" + date.substr(8, 2) + "日";
}

// The host's "errCode" is the reason; a refusal without one (or an unreadable reply) has none,
// since the network did reach the host.
[[noreturn]] void couponRefused(const json& reply) {
    throw NamedException("ERROR", StringUtil::convertEmpty(field(reply, "errCode")));
}
} // namespace

std::shared_ptr<GetCouponData> GetCouponData::getInstance() { return getCouponDataHolder.get(); }

std::optional<json> GetCouponData::getResultDic(const std::map<std::string, std::string>& fields,
                                                const std::string& urlKey, bool personal) {
    HttpRequest request(Url::appendToTovane3GRootUrl(urlKey), HttpRequest::kTimeout, "POST", fields);
    if (personal) request.setPersonal();
    const auto body = request.doRequest();
    if (!body) return std::nullopt;
    return parseReplyBody(*body);
}

std::string GetCouponData::statusGroup(const std::string& viewNo) {
    return StringUtil::equalsIgnoreCase(viewNo, std::string("0")) ? "2,4" : "3";
}

CouponData GetCouponData::couponFrom(const json& e) {
    CouponData c;
    c.ID = couponAsReceived(e, "ID");
    c.BATCH_ID = couponTextForm(e, "BATCH_ID");
    c.COMP_ID = couponTextForm(e, "COMP_ID");
    c.MCLS_ID = couponTextForm(e, "MCLS_ID");
    c.QUAN_MONEY = couponTextForm(e, "QUAN_MONEY");
    c.VALID_DATE = couponTextForm(e, "VALID_DATE");
    c.INVALID_MONEY = couponTextForm(e, "INVALID_MONEY");
    c.STATUS = couponTextForm(e, "STATUS");
    c.UNUSE_MONEY = couponTextForm(e, "UNUSE_MONEY");
    c.REQ_TIME = couponAsReceived(e, "REQ_TIME");
    c.ATV_TIME = couponAsReceived(e, "ATV_TIME");
    c.APP_RANGE = couponTextForm(e, "APP_RANGE");
    if (!StringUtil::isEmpty(c.VALID_DATE)) c.VALID_DATENAME = couponValidDateName(c.VALID_DATE);
    c.STATUSNAME = couponStatusName(c.STATUS);
    return c;
}

CouponResult GetCouponData::getCouponData(CouponData& arg) {
    arg.statusStr = statusGroup(arg.viewNo);
    const auto reply = getResultDic({{"statusStr", arg.statusStr}}, kCouponPath, true);
    const json dict = reply ? *reply : json();
    auto res = CouponRes::getInstance();
    // The status is recorded before the reply is judged, so a refused query still leaves its
    // ifSuccess and errCode in CouponRes. numSum is stored twice, as a number and as the text
    // totalRecord, which reads "(null)" when the key is missing.
    res->setStatus(StringUtil::convertEmpty(field(dict, "ifSuccess")), StringUtil::convertEmpty(field(dict, "errCode")),
                   foundation::values::longLongValue(field(dict, "numSum")), couponTextForm(dict, "numSum"));
    if (!dict.is_object() || StringUtil::convertEmpty(field(dict, "ifSuccess")) != "Y") couponRefused(dict);
    std::vector<CouponData> list;
    const json& items = field(dict, "youhuiquanInfoList");
    // An accepted reply without an array gives an empty list, which replaces the one from the
    // earlier query.
    if (items.is_array())
        for (const auto& e : items) list.push_back(couponFrom(e));
    res->setList(std::move(list));
    return res->snapshot();
}

SysParm GetCouponData::getSysParmByKey(const SysParm& arg) {
    const auto reply = getResultDic({{"paraKey", arg.paraKey}}, kSysParmPath);
    // No ifSuccess is asked for here: a JSON object is taken as the answer and anything else is
    // refused.
    if (!reply || !reply->is_object()) couponRefused(reply ? *reply : json());
    SysParm value{stringValue(field(*reply, "id")), stringValue(field(*reply, "paraKey")),
                  stringValue(field(*reply, "paraValue")), stringValue(field(*reply, "remark"))};
    auto res = SysParmRes::getInstance();
    res->set(value);
    // The caller gets this call's own value rather than a snapshot, so a parallel query cannot
    // change what is returned.
    return value;
}
