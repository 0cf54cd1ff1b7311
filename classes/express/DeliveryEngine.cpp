/*
 * Sends the express requests and reads their replies into records. The three public methods differ
 * only in path, reader and success type; send does the enciphering, the checks on the reply and
 * the choice between the handlers. A reader returns nothing when the reply does not fit, otherwise
 * a ready-made success call that send runs last. Refusals and network failures leave the key pair
 * alone, while unreadable replies report it through onUnreadableReply.
 */
#include "classes/express/DeliveryEngine.h"

#include "classes/common/DES3Util.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"

namespace {
using nlohmann::json;

// A value is taken only when it is a non-empty text.
std::string deliveryText(const json& object, const char* key) {
    // Absent, null and non-text values all come back as empty text, so a pageIndex sent as the
    // number 3 reads as if it were missing.
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// An optional list, read in place (a copy of a large reply costs more than its parse): an empty
// one when absent, nothing when present but no array of objects.
const json* deliveryObjects(const json& reply, const char* key) {
    // Static, so the pointer returned for an absent list stays valid after the call.
    static const json none = json::array();
    auto it = reply.find(key);
    if (it == reply.end()) return &none;
    if (!it->is_array()) return nullptr;
    // The whole list is checked before any row is built: one element that is no object rejects the
    // reply instead of giving a shortened list.
    for (const auto& e : *it)
        if (!e.is_object()) return nullptr;
    // Points into the reply, so it may be used only while that object lives unchanged.
    return &*it;
}
} // namespace

// The number is required: a reply marked "Y" but without a text expressNo counts as unreadable.
std::optional<std::string> DeliveryEngine::readOrder(const json& reply) {
    std::string no = deliveryText(reply, "expressNo");
    if (no.empty()) return std::nullopt;
    return no;
}

// A missing detailList gives a page without rows, while one that is an object or null gives
// nothing. The paging values stay text and are not checked.
std::optional<ExpressPage> DeliveryEngine::readPage(const json& reply) {
    auto list = deliveryObjects(reply, "detailList");
    if (!list) return std::nullopt;
    ExpressPage page;
    page.pageIndex = deliveryText(reply, "pageIndex");
    page.pageSize = deliveryText(reply, "pageSize");
    page.totalPage = deliveryText(reply, "totalPage");
    page.totalRecord = deliveryText(reply, "totalRecord");
    // The texts fill Express by position, so their order has to follow its fields.
    for (const auto& e : *list)
        page.detailList.push_back(std::make_shared<Express>(Express{deliveryText(e, "expressNo"), deliveryText(e, "status"),
                                                                    deliveryText(e, "orderExpressDate"),
                                                                    deliveryText(e, "goodsName"),
                                                                    deliveryText(e, "recipientName")}));
    return page;
}

// Only a malformed statusRecordList makes this fail; a missing text merely leaves its field empty.
std::optional<ExpressDetails> DeliveryEngine::readDetails(const json& reply) {
    auto list = deliveryObjects(reply, "statusRecordList");
    if (!list) return std::nullopt;
    ExpressDetails d;
    d.usersId = deliveryText(reply, "usersId");
    d.flightsDate = deliveryText(reply, "flightsDate");
    d.originCode = deliveryText(reply, "originCode");
    d.destCode = deliveryText(reply, "destCode");
    d.goodsName = deliveryText(reply, "goodsName");
    d.estimateWeight = deliveryText(reply, "estimateWeight");
    d.goodsIntroduction = deliveryText(reply, "goodsIntroduction");
    d.recipientName = deliveryText(reply, "recipientName");
    d.recipientCodeType = deliveryText(reply, "recipientCodeType");
    d.recipientCodeNo = deliveryText(reply, "recipientCodeNo");
    d.recipientPhoneNo = deliveryText(reply, "recipientPhoneNo");
    d.senderName = deliveryText(reply, "senderName");
    d.senderPhoneNo = deliveryText(reply, "senderPhoneNo");
    d.orderExpressDate = deliveryText(reply, "orderExpressDate");
    // Filled by position, as in readPage: date, status, id, reason.
    for (const auto& e : *list)
        d.statusRecordList.push_back({deliveryText(e, "statusDate"), deliveryText(e, "status"),
                                      deliveryText(e, "statusId"), deliveryText(e, "reason")});
    return d;
}

// Ends each reply in one of three ways: the success call, an error with the pair kept, or an error
// after the pair was reported as unreadable. Either handler may be empty.
void DeliveryEngine::send(const char* path, const Params& fields, const KeyPair& pair,
                          std::function<std::optional<std::function<void()>>(const json&)> read, ErrorHandler error) {
    // The size tests keep a short pair from being indexed past its end.
    const std::string requestKey = pair.size() > 0 ? pair[0] : std::string();
    const std::string replyKey = pair.size() > 1 ? pair[1] : std::string();
    // Parentheses matter here: with braces, nlohmann/json may wrap the value in a one-element
    // array.
    const json request(addBaseParamsWithDict(fields));
    const std::string text = StringUtil::convertEmpty(request.dump());
    // Copied out so that the reply block needs no pointer to this engine; setting another callback
    // later does not affect requests already sent.
    auto dropped = onUnreadableReply;

    RequestDict dict;
    dict.URL = path;
    dict.Params = Params{{"data", DES3Util::encrypt(text, requestKey)}};
    dict.NoTags = true; // the traveller's shipments, recipients and addresses
    dict.ErrorBlock = error;
    // Captures by value, since the block can run after send has returned.
    dict.ResponeseBlock = [dropped, replyKey, read, error](const OperationPtr& op) {
        // No body means nothing was there to decipher, which says nothing about the keys, so the
        // pair is not dropped.
        const std::string* body = op->responseBody();
        if (!body) {
            if (error) error(RequestResult::networkMessage());
            return;
        }
        // The pair is dropped before the error is reported, so a handler that retries at once no
        // longer finds the old pair. The captures by reference are fine because this helper is
        // used only within the block.
        auto unreadable = [&] {
            if (dropped) dropped();
            if (error) error(RequestResult::formatErrorText());
        };
        const auto reply = parseReplyBody(DES3Util::decrypt(*body, replyKey));
        if (!reply || !reply->is_object()) return unreadable();
        // A flag that is missing or no text is treated like a failed deciphering.
        auto flag = reply->find("ifSuccess");
        if (flag == reply->end() || !flag->is_string()) return unreadable();
        // Any other text is a readable refusal, so the keys evidently worked and stay. "N" with
        // description "Closed" reports "Closed"; without a description the general format text is
        // used.
        if (flag->get<std::string>() != "Y") {
            const std::string description = deliveryText(*reply, "description");
            if (error) error(description.empty() ? RequestResult::formatErrorText() : description);
            return;
        }
        // All reading is finished here, before the caller's code runs, so a reply that does not
        // fit can still become an error.
        auto call = read(*reply);
        if (!call) return unreadable();
        (*call)();
    };
    requestWithSimpleParamsForeEBusiness(dict);
}

void DeliveryEngine::postDeliveryOrder_Engine(const Params& fields, const KeyPair& pair,
                                              std::function<void(const std::string&)> success, ErrorHandler error) {
    send(kOrderPath, fields, pair,
         [success](const json& reply) -> std::optional<std::function<void()>> {
             // Read even when success is empty, so a bad reply is still reported.
             auto no = readOrder(reply);
             if (!no) return std::nullopt;
             // The returned call owns its copy of the number, because the local one ends with this
             // reader.
             return [success, no = *no] {
                 if (success) success(no);
             };
         },
         std::move(error));
}

void DeliveryEngine::requestDeliveryList_Engine(const Params& fields, const KeyPair& pair,
                                                std::function<void(const ExpressPage&)> success, ErrorHandler error) {
    send(kListPath, fields, pair,
         [success](const json& reply) -> std::optional<std::function<void()>> {
             auto page = readPage(reply);
             if (!page) return std::nullopt;
             // Moves the page into the returned call, which saves copying the row list; the
             // handler then gets it by const reference.
             return [success, page = std::move(*page)] {
                 if (success) success(page);
             };
         },
         std::move(error));
}

void DeliveryEngine::requestDeliveryDetail_Engine(const Params& fields, const KeyPair& pair,
                                                  std::function<void(const ExpressDetails&)> success,
                                                  ErrorHandler error) {
    send(kDetailPath, fields, pair,
         [success](const json& reply) -> std::optional<std::function<void()>> {
             auto details = readDetails(reply);
             if (!details) return std::nullopt;
             // As with the page, the call owns the details, and the reference given to the handler
             // lasts only for that call; a handler that needs them longer has to copy.
             return [success, details = std::move(*details)] {
                 if (success) success(details);
             };
         },
         std::move(error));
}
