/*
 * Sends the product requests and turns their replies into results or error texts. The offers reply
 * goes through readOffers, which checks form and status and then builds passengers, segments and
 * offers, dropping the branches that hold none. bookFields goes the other way and groups chosen
 * offers by ticket into the fields of a booking. Booking and seat requests leave the checking to
 * ProductRequest and differ in the ReplyTexts they hand it. Icons are fetched by address and
 * decoded here.
 */
#include "classes/flights/products/IncrementServiceEngine.h"

#include <algorithm>

#include "classes/common/ArrayToJson.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/products/ProductRequest.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

// Blank text and "null" in any case read as empty.
std::string plainText(const json& v) { return StringUtil::convertEmpty(stringValue(v)); }

// A body that is not JSON and one that is JSON but no object get the same message, since the
// traveller can do nothing different about either.
ReplyTexts offerTexts() {
    ReplyTexts t = ReplyTexts::standard();
    t.noBody = IncrementServiceEngine::noBodyText();
    t.notJson = IncrementServiceEngine::formatText();
    t.notObject = IncrementServiceEngine::formatText();
    return t;
}
} // namespace

std::string IncrementServiceEngine::noBodyText() {
    return localized("increment_service_controller_01011", "网络连接异常,请稍后再试!");
}

std::string IncrementServiceEngine::formatText() {
    return localized("increment_service_controller_01012", "返回数据格式错误");
}

// Reads from the outside in and keeps a segment or passenger once it proves to hold an offer. A
// reply without a persons array is therefore a success with no passengers, not a failure.
Result<IncrementOffers> IncrementServiceEngine::readOffers(const std::string& body) {
    ReplyTexts texts = offerTexts();
    // With no success values the first pass tests only the form of the body. The status is tested
    // below, where a missing key can be told from a bad value.
    texts.successValues.clear();
    auto reply = examineBody(body, texts);
    if (!reply) return reply.failure();
    // No "statusCode" at all is success; present, only "Y" is. An empty, null or numeric status
    // is a refusal, told with the host's "statusDescription" as it is.
    if (reply->contains("statusCode")) {
        texts.successValues = {"Y"};
        texts.refusalTextAsIs = true;
        auto checked = examineStatus(*reply, texts);
        if (!checked) return checked.failure();
    }
    IncrementOffers offers;
    const json& persons = field(*reply, "persons");
    if (persons.is_array())
        for (std::size_t position = 0; position < persons.size(); ++position) {
            const json& person = persons[position];
            IncrementPerson p;
            const json& tickets = field(person, "personTickets");
            if (tickets.is_array())
                for (const json& segment : tickets) {
                    TicketForIncrement t;
                    const json& xprods = field(segment, "xprods");
                    if (xprods.is_array())
                        for (const json& x : xprods) {
                            auto offer = IncrementService::getIncrementService(x);
                            // The order and segment ids come from the segment and replace whatever
                            // the offer itself carried. bookFields groups by this headOrderId, so
                            // offers of one segment have to agree on it.
                            offer->headOrderId = plainText(field(segment, "orderHeadId"));
                            offer->segHeadId = plainText(field(segment, "segHeadId"));
                            t.incrementServices.push_back(std::move(offer));
                        }
                    // Segments without offers are dropped before the rest of their fields are
                    // read.
                    if (t.incrementServices.empty()) continue;
                    t.goBackType = foundation::values::intValue(field(segment, "ticketType"));
                    t.originCity = stringValue(field(segment, "originCity"));
                    t.destCity = stringValue(field(segment, "destCity"));
                    p.personTickets.push_back(std::move(t));
                }
            if (p.personTickets.empty()) continue;
            // Comparing as unsigned puts negative ticket types last: 2, -1, 0 becomes 0, 2, -1.
            // The stable sort keeps segments of equal type in reply order.
            std::stable_sort(p.personTickets.begin(), p.personTickets.end(), [](const auto& a, const auto& b) {
                return static_cast<unsigned>(a.goBackType) < static_cast<unsigned>(b.goBackType);
            });
            // The suffix is the index in the reply, counted before passengers without offers are
            // dropped. If the first passenger has none and the second is named A, the result
            // starts with "A;1". It also keeps two passengers of the same name apart.
            p.personName = plainText(field(person, "personName")) + ";" + std::to_string(position);
            offers.persons.push_back(std::move(p));
        }
    if (!offers.persons.empty()) offers.moneyClassId = plainText(field(*reply, "moneyClassId"));
    return offers;
}

// Builds the booking in two passes: the first sorts offers into a product and an insurance list
// per ticket, the second writes the tickets out. Null offers are skipped.
BaseEngine::Params IncrementServiceEngine::bookFields(const std::vector<IncrementServicePtr>& chosen) {
    if (chosen.empty()) return {};
    // One item per ticket, in the order its first offer was chosen.
    std::vector<std::string> tickets;
    // The map orders its keys by id, so the separate `tickets` list remembers the order of choice.
    // Offers for tickets B, A, B give B with two entries first, then A with one.
    std::map<std::string, std::pair<json, json>> items; // id -> (products, insurances)
    for (const auto& s : chosen) {
        if (!s) continue;
        if (!items.count(s->headOrderId)) {
            tickets.push_back(s->headOrderId);
            items[s->headOrderId] = {json::array(), json::array()};
        }
        auto& [products, insurances] = items[s->headOrderId];
        if (s->isInsurance()) {
            insurances.push_back(json{{"insurNum", "1"},
                                      {"insurCompId", s->insCompId},
                                      {"insurProdId", s->subProdId},
                                      {"insurBeneType", "0"}});
        } else {
            // An offer without a variant is booked under its type number, so a seat offer with an
            // empty subProdId sends "3". Baggage sends addInfoTemp, where the chosen weight is
            // kept; other products send addInfo.
            products.push_back(json{{"xprodNum", "1"},
                                    {"xprodId", s->subProdId.empty() ? std::to_string(s->xTypeId) : s->subProdId},
                                    {"addInfo", s->xTypeId == IncrementService::kBaggage ? s->addInfoTemp : s->addInfo}});
        }
    }
    json list = json::array();
    // Both lists are written even when empty, so a ticket with insurance alone carries an empty
    // xprodList.
    for (const auto& id : tickets)
        list.push_back(json{{"orderHeadId", id}, {"xprodList", items[id].first}, {"insurList", items[id].second}});
    // The ticket list travels as JSON text inside a single form field.
    return {{"bookTimeFlag", "3"},
            {"bookList", ArrayToJson::jsonStringWithArray(list)},
            {"ifInsWF", "0"},
            {"lang", InternationalUtil::userLanguageforHttp()}};
}

void IncrementServiceEngine::getIncrementService(const Params& fields,
                                                 std::function<void(const IncrementOffers&)> success,
                                                 ErrorHandler error) {
    // The body is posted unexamined because readOffers applies its own status rule, in which a
    // missing status is accepted.
    ProductRequest::post(
        *this, kOffersPath, fields,
        [success, error](const std::string& body) {
            auto offers = readOffers(body);
            if (!offers) {
                if (error) error(offers.error());
                return;
            }
            if (success) success(*offers);
        },
        error);
}

void IncrementServiceEngine::proIncrement(const Params& fields, JsonHandler success, ErrorHandler error) {
    ReplyTexts texts = offerTexts();
    texts.refusalTextAsIs = true; // a missing status is a refusal, with whatever text it has
    ProductRequest::postExamined(*this, kBookPath, fields, texts, std::move(success), std::move(error));
}

// The body still has to be readable JSON; what is relaxed is the demand for an object and for a
// status.
void IncrementServiceEngine::getPersonInfo(const Params& fields, JsonHandler success, ErrorHandler error) {
    ReplyTexts texts = offerTexts();
    texts.requireObject = false; // a list of seats, with no status
    texts.successValues.clear();
    ProductRequest::postExamined(*this, kSeatsPath, fields, texts, std::move(success), std::move(error));
}

void IncrementServiceEngine::getImageFromUrl(const std::string& url, std::function<void(const foundation::Image&)> success,
                                             ErrorHandler error) {
    RequestDict dict;
    dict.URL = url;
    dict.ErrorBlock = error;
    // An arrived answer can still fail in two ways: an absent or empty body is reported as a
    // connection problem, and bytes that do not decode to an image as a format error.
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        const std::string* body = done->responseBody();
        if (!body || body->empty()) {
            if (error) error(noBodyText());
            return;
        }
        auto image = foundation::Image::decode(*body);
        if (!image) {
            if (error) error(formatText());
            return;
        }
        if (success) success(*image);
    };
    requestImageWithParams(dict);
}
