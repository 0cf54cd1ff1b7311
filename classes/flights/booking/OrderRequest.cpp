/*
 * Sends the booking calls to the server and hands each outcome to the caller's finish block as one
 * kind of result. Calls that need no keys go straight through send, which attaches the reply
 * handlers and queues the operation. Keyed calls go through withSecret first, and their start
 * method runs only once a key pair has arrived. The start methods refuse to send unless both keys
 * can be shortened; the second key then serves the reply, and the first encrypts outgoing data
 * where the call has any to encrypt. A null finish is allowed throughout and drops the result.
 */
#include "classes/flights/booking/OrderRequest.h"

#include "classes/account/User.h"
#include "classes/common/DES3Util.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/GetOrderSecretRequest.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/products/FlightSupportServiceInfoArg.h"
#include "classes/flights/search/FlightFactory.h"
#include "classes/flights/special/SpecialTicketArgument.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

// Stands both for a reply without a body and for an accepted order that came back without an order
// number.
json orderRequestMissingBody() { return RequestResult::failure(RequestResult::emptyReplyText()); }

// Both texts of a key pair without their characters at 3 and 6; nothing when either is too short.
std::optional<std::pair<std::string, std::string>> orderRequestKeys(const std::vector<std::string>& secret) {
    // Guards the two index reads below. A key reply with an empty list ends here and so reaches
    // the caller as an unusable pair; entries after the second are ignored.
    if (secret.size() < 2) return std::nullopt;
    auto first = RequestKeyPair::shorten(secret[0]);
    auto second = RequestKeyPair::shorten(secret[1]);
    if (!first || !second) return std::nullopt;
    return std::make_pair(*first, *second);
}

// Bad keys share their text with an unreadable reply, so a caller cannot tell the two apart by the
// message.
json orderRequestUnusableKeys() { return RequestResult::failure(RequestResult::parseFailedText()); }

// The decrypted reply of the order submission as a result dictionary.
json orderRequestReserveOutcome(const std::string& body, const std::string& replyKey) {
    // The whole body is encrypted, so it has to be decrypted before it is parsed. Valid JSON that
    // is not an object, such as a list or a bare text, counts as unreadable too.
    const auto reply = parseReplyBody(DES3Util::decrypt(body, replyKey));
    if (!reply || !reply->is_object()) return RequestResult::failure(RequestResult::parseFailedText());
    // Success takes both the "Y" and an order number, because the number is the whole payload of
    // the result. {"ifSuccess":"Y"} alone therefore ends as a failure.
    if (stringValue(field(*reply, "ifSuccess")) == "Y") {
        const std::string orderNo = StringUtil::convertEmpty(field(*reply, "orderNo"));
        if (orderNo.empty()) return orderRequestMissingBody();
        return RequestResult::success(orderNo);
    }
    // An answer other than "Y" is a refusal carrying the server's own description, kept apart from
    // the failures used for transport and parsing. The status code is replaced only when the
    // server sent an errorCode.
    json out = RequestResult::refusal(StringUtil::convertEmpty(field(*reply, "description")));
    if (const auto& code = field(*reply, "errorCode"); !code.is_null())
        out[RequestResult::kStatusCodeKey] = stringValue(code);
    return out;
}
} // namespace

// Finish is copied into both handlers, since the operation outlives this call and either handler
// may be the one to run.
void OrderRequest::send(const OperationPtr& op, Treatment treatment, FinishBlock finish) {
    op->addCompletionHandler(
        [treatment, finish](const OperationPtr& done) {
            if (!finish) return;
            const std::string* body = done->responseBody();
            if (!body) return finish(orderRequestMissingBody());
            // The raw text is passed on without a look at its content, so success here means only
            // that a body arrived. A body of "oops" succeeds this way but is a parse failure under
            // ParsedBody.
            if (treatment == Treatment::BodyAsData) return finish(RequestResult::success(*body));
            auto parsed = parseReplyBody(*body);
            // A body that is no JSON has nothing to hand on: say so rather than succeed empty.
            if (!parsed) return finish(RequestResult::failure(RequestResult::parseFailedText()));
            finish(RequestResult::success(std::move(*parsed)));
        },
        [finish](const OperationPtr&, const net::NetError& e) {
            if (finish) finish(RequestResult::failure(e.domain));
        });
    // Queued last, so both handlers are in place before a reply can come.
    enqueueOperation(op, true);
}

// Runs next only with a successful key reply; otherwise finish receives the key request's own
// result unchanged and nothing further is sent. The keys are passed on as they came, and checking
// and shortening them is left to each start method.
void OrderRequest::withSecret(
    FinishBlock finish, std::function<void(const std::shared_ptr<OrderRequest>&, const std::vector<std::string>&)> next) {
    // Keeps this request alive until the keys arrive, and next receives it as its argument instead
    // of capturing this. The object must already be owned by a shared_ptr, or shared_from_this
    // throws.
    auto self = shared_from_this();
    GetOrderSecretRequest::initWithDefaultSetting()->getSecretFromTovane3g(
        [self, finish, next](const json& result) {
            if (!RequestResult::isSuccess(result)) {
                if (finish) finish(result);
                return;
            }
            std::vector<std::string> secret;
            for (const auto& text : field(result, RequestResult::kDataKey)) secret.push_back(stringValue(text));
            next(self, secret);
        });
}

// Depends on its arguments alone. A round trip with two adults and one child gives d=1, a=2, c=1
// and i=0, plus bs and bcf for the second leg.
BaseEngine::Params OrderRequest::priceFields(const OrderInfo& o, const std::string& userId, const std::string& custId) {
    Params fields = {{"d", std::to_string(o.flightType)},
                     {"cid", custId},
                     {"sc", "-2"},
                     {"gs", o.getFirstSegmentId().value_or("")},
                     {"gcf", o.getFirstCabinName()},
                     {"a", std::to_string(o.adultNum)},
                     {"c", std::to_string(o.childNum)},
                     {"i", std::to_string(o.infantNum)},
                     {"uid", userId}};
    // Flight type 1 is the round trip, the same test orderDocument uses. For other types the
    // second-leg fields are left out, not sent empty.
    if (o.flightType == 1) {
        fields["bs"] = o.getSecondSegmentId().value_or("");
        fields["bcf"] = o.getSecondCabinName();
    }
    return fields;
}

void OrderRequest::queryFlightDetailPrice(const OrderInfo& orderInfo, const std::string& userId,
                                          const std::string& custId, FinishBlock finish) {
    send(operationWithURLString(Url::appendToTovane3GRootUrl(kPricePath), priceFields(orderInfo, userId, custId)),
         Treatment::BodyAsData, std::move(finish));
}

void OrderRequest::querySupportServiceInfo(const FlightSupportServiceInfoArg& arg, FinishBlock finish) {
    send(operationWithURLString(Url::appendToTovane3GRootUrl(kProductsPath), arg.formFields()), Treatment::BodyAsData,
         std::move(finish));
}

// Reports success in every case and puts the answer in the data, where -1 means the requirement
// could not be learned. A caller has to look at the value, because the status never shows a failed
// query.
void OrderRequest::getUserRestrictData(const std::string& userId, FinishBlock finish) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kRestrictPath), {{"userIdFk", userId}});
    op->withoutTags(); // the account's own booking restriction
    op->addCompletionHandler(
        [finish](const OperationPtr& done) {
            if (!finish) return;
            // Stays -1 unless the body exists, parses to an object and says "Y".
            // {"ifSuccess":"Y","flag":"1"} gives 1, while the same flag with "N" still gives -1.
            int flag = -1;
            if (const std::string* body = done->responseBody())
                if (auto reply = parseReplyBody(*body);
                    reply && reply->is_object() && stringValue(field(*reply, "ifSuccess")) == "Y")
                    flag = foundation::values::intValue(stringValue(field(*reply, "flag")));
            finish(RequestResult::success(flag));
        },
        [finish](const OperationPtr&, const net::NetError&) {
            if (finish) finish(RequestResult::success(-1));
        });
    enqueueOperation(op, true);
}

void OrderRequest::getSmsCodeForOrderRequest(const std::string& phoneNo, FinishBlock finish) {
    send(operationWithURLString(Url::appendToTovane3GRootUrl(kSmsCodePath),
                                {{"phoneNo", phoneNo}, {"remoteIp", DeviceInfo::getCurrentDeviceUUID()}}),
         Treatment::ParsedBody, std::move(finish));
}

// A successful result says that a JSON reply came, not that the code was right. The verdict is
// inside the reply, and the order screen's codeCheckPassed reads it from ifSuccess.
void OrderRequest::checkNumByPhoneNumRequest(const std::string& phoneNo, const std::string& checkNum,
                                             FinishBlock finish) {
    send(operationWithURLString(Url::appendToTovane3GRootUrl(kCheckCodePath),
                                {{"validateCode", checkNum}, {"phoneNo", phoneNo}}),
         Treatment::ParsedBody, std::move(finish));
}

// Builds the plain order that startReserve encrypts. Besides the given order it reads the
// signed-in user's custId at the moment of the call.
json OrderRequest::orderDocument(const OrderInfo& o) {
    auto text = [](const std::string& v) { return StringUtil::convertEmpty(v); };
    const bool roundTrip = o.flightType == 1;
    // The trip type decides lcType, the return date and the second-leg passenger lists. With
    // flight type 0 these are "N", an empty text and empty lists. A missing or empty second
    // segment id is sent as "0", and the third leg is always "0" or empty. Without a booker, a
    // default one fills linkMan so that the field is still there.
    json bean = {{"saleTypeDetail", "3"},
                 {"ifInsWF", "0"},
                 {"lcType", roundTrip ? "Y" : "N"},
                 {"firstSegId", text(o.getFirstSegmentId().value_or(""))},
                 {"secondSegId", o.getSecondSegmentId() && !StringUtil::isEmpty(*o.getSecondSegmentId())
                                     ? *o.getSecondSegmentId()
                                     : std::string("0")},
                 {"thirdSegId", "0"},
                 {"goFlightDate", text(o.getFlightTakeoffDate())},
                 {"retFlightDate", roundTrip ? text(o.getSecondFlightTakeoffDate()) : std::string()},
                 {"firstSegAdultCabin", text(o.getFirstCabinName())},
                 {"secondSegAdultCabin", text(o.getSecondCabinName())},
                 {"thirdSegAdultCabin", ""},
                 {"adultNum", std::to_string(o.adultNum)},
                 {"childNum", std::to_string(o.childNum)},
                 {"infantNum", std::to_string(o.infantNum)},
                 {"ifMail", o.ifMail ? "1" : "0"},
                 {"ifPrint", o.ifPrint ? "1" : "0"},
                 {"ifYhPolicy", text(o.ifYhPolicy)},
                 {"ifLegal", "1"},
                 {"linkMan", o.booker ? o.booker->toJson() : Booker().toJson()},
                 {"firstAdultInfo", o.getAdultInfo()},
                 {"firstChildInfo", o.getChildInfo()},
                 {"firstInfantInfo", o.getInfantInfo()},
                 {"secondAdultInfo", roundTrip ? o.getAdultInfoS() : json::array()},
                 {"secondChildInfo", roundTrip ? o.getChildInfoS() : json::array()},
                 {"secondInfantInfo", roundTrip ? o.getInfantInfoS() : json::array()},
                 {"thirdAdultInfo", json::array()},
                 {"thirdChildInfo", json::array()},
                 {"thirdInfantInfo", json::array()},
                 {"disclaimerBean", o.getSpecialPassenger()}};
    json document = json::object();
    // The base parameters go in first, so the order's own entries below win if a name occurs
    // twice.
    for (const auto& [name, value] : addBaseParams()) document[name] = value;
    document["orderBean"] = std::move(bean);
    document["expendField"] = o.expendFieldForOrder();
    document["custId"] = text(User::sharedInstance()->custId());
    return document;
}

// The order is held by shared pointer and not copied. Its document is built after the keys arrive,
// so it reflects the order as it stands then, not as it stood at this call.
void OrderRequest::reserveRequest(const std::shared_ptr<OrderInfo>& orderInfo, FinishBlock finish) {
    withSecret(finish, [orderInfo, finish](const std::shared_ptr<OrderRequest>& self,
                                           const std::vector<std::string>& secret) {
        self->startReserve(orderInfo, secret, finish);
    });
}

void OrderRequest::startReserve(const std::shared_ptr<OrderInfo>& orderInfo, const std::vector<std::string>& secret,
                                FinishBlock finish) {
    const auto keys = orderRequestKeys(secret);
    // A null order ends with the same result as bad keys, which protects the dereference below.
    if (!keys || !orderInfo) {
        if (finish) finish(orderRequestUnusableKeys());
        return;
    }
    // The complete document, base parameters included, travels as one encrypted text in the single
    // field "data".
    const std::string data = DES3Util::encrypt(orderDocument(*orderInfo).dump(), keys->first);
    auto op = simpleOperationWithURLString(Url::appendToEBusiness3gRootUrl(kReservePath), {{"data", data}});
    op->withoutTags();
    // Does not use send, because this reply must be decrypted before it can be parsed. The reply
    // key is copied into the handler, as keys is a local that is gone when the reply comes.
    op->addCompletionHandler(
        [finish, replyKey = keys->second](const OperationPtr& done) {
            if (!finish) return;
            const std::string* body = done->responseBody();
            finish(body ? orderRequestReserveOutcome(*body, replyKey) : orderRequestMissingBody());
        },
        [finish](const OperationPtr&, const net::NetError& e) {
            if (finish) finish(RequestResult::failure(e.domain));
        });
    enqueueOperation(op, true);
}

void OrderRequest::getCardTypeFromNetwork(const std::string& routeType, FinishBlock finish) {
    send(operationWithURLString(Url::appendToTovane3GRootUrl(kCardTypePath), {{"routeAreaFlag", routeType}}),
         Treatment::BodyAsData, std::move(finish));
}

void OrderRequest::getCountryFromNetwork(FinishBlock finish) {
    send(operationWithURLString(Url::appendToTovane3GRootUrl(kCountryPath)), Treatment::BodyAsData,
         std::move(finish));
}

void OrderRequest::getFrequentFlyerFromNetwork(const std::string& custType, const std::string& pageNo,
                                               const std::string&, FinishBlock finish) {
    withSecret(finish, [custType, pageNo, finish](const std::shared_ptr<OrderRequest>& self,
                                                  const std::vector<std::string>& secret) {
        // Read when the keys have arrived, so the user signed in at that moment counts. The flight
        // date comes from the shared OrderInfo instance, not from an argument, so the takeoff date
        // has to be set there beforehand.
        const std::string userId = User::sharedInstance()->userId();
        const Params fields = {{"pageNo", pageNo},
                               {"custType", custType},
                               {"auditStatus", "1"},
                               {"userId", userId},
                               {"usersIdFk", userId},
                               {"flightDate", OrderInfo::getInstance()->getFlightTakeoffDate()}};
        self->startGetFrequentFlyerData(fields, secret, finish);
    });
}

void OrderRequest::startGetFrequentFlyerData(const Params& fields, const std::vector<std::string>& secret,
                                             FinishBlock finish) {
    // Only the second key is used in this call, for the reply, yet both must be usable for the
    // request to go out.
    const auto keys = orderRequestKeys(secret);
    if (!keys) {
        if (finish) finish(orderRequestUnusableKeys());
        return;
    }
    auto op = clearOperationWithURLString(Url::appendToEBusiness3gRootUrl(kSavedPassengersPath), fields);
    op->withoutTags();
    op->addCompletionHandler(
        [finish, replyKey = keys->second](const OperationPtr& done) {
            if (!finish) return;
            const std::string* body = done->responseBody();
            if (!body) return finish(orderRequestMissingBody());
            // The decrypted text is handed on unparsed. Success does not promise readable JSON,
            // and the receiver has to parse and check it.
            finish(RequestResult::success(DES3Util::decrypt(*body, replyKey)));
        },
        [finish](const OperationPtr&, const net::NetError& e) {
            if (finish) finish(RequestResult::failure(e.domain));
        });
    enqueueOperation(op, true);
}

void OrderRequest::filterSpecialTicketRequest(const SpecialTicketArgument& arg, FinishBlock finish) {
    // The argument is copied into the callback, since the caller's object may be gone by the time
    // the keys arrive.
    withSecret(finish, [arg, finish](const std::shared_ptr<OrderRequest>& self, const std::vector<std::string>& secret) {
        self->startFilterSpecialTicket(arg, secret, finish);
    });
}

void OrderRequest::startFilterSpecialTicket(const SpecialTicketArgument& arg, const std::vector<std::string>& secret,
                                            FinishBlock finish) {
    const auto keys = orderRequestKeys(secret);
    if (!keys) {
        if (finish) finish(orderRequestUnusableKeys());
        return;
    }
    // Encrypts with the first key. It is applied to the four city and airport codes only; the
    // date, type and segment fields go out as they are. It captures keys by reference, so it must
    // not be kept beyond this function.
    auto seal = [&](const std::string& v) { return StringUtil::stringkCCEncrypt(v, keys->first, 0); };
    const Params fields = {{"departureCityCode", seal(arg.departureCityCode)},
                           {"destinationCityCode", seal(arg.destinationCityCode)},
                           {"departureAirportCode", seal(arg.departureAirportCode)},
                           {"destinationAirportCode", seal(arg.destinationAirportCode)},
                           {"flightDate", arg.flightDate},
                           {"flightType", std::to_string(arg.flightType)},
                           {"specialType", arg.specialType},
                           {"segHeadId", arg.segHeadId},
                           {"flightTime", arg.flightTime},
                           {"moneyClassId", "141"},
                           {"isnew", "y"}};
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kSpecialFlightPath), fields);
    op->withoutTags();
    // Unlike the order submission, the body here is parsed directly, and the key derived from the
    // second one goes to assembleFlight together with the flight data. The flight type is copied
    // because arg is only a reference.
    op->addCompletionHandler(
        [finish, replyKey = FlightFactory::replyKeyOf(keys->second), flightType = arg.flightType](
            const OperationPtr& done) {
            if (!finish) return;
            const std::string* body = done->responseBody();
            if (!body) return finish(orderRequestMissingBody());
            const auto reply = parseReplyBody(*body);
            // Checked before the flight itself, so that the server's description reaches the
            // caller. A reply with statusCode "N" and no flightQueryBean is thus a refusal, not a
            // parse failure.
            if (reply && reply->is_object() && stringValue(field(*reply, "statusCode")) != "Y")
                return finish(RequestResult::refusal(stringValue(field(*reply, "statusDescription"))));
            // Anything but a flight is a reply that cannot be read, never a silent nothing.
            if (!reply || !reply->is_object() || !field(*reply, "flightQueryBean").is_object())
                return finish(RequestResult::failure(RequestResult::parseFailedText()));
            auto provider = std::make_shared<FlightProvider>(flightType, flightType);
            provider->addFlights(FlightFactory::assembleFlight(field(*reply, "flightQueryBean"), replyKey));
            // The provider is a C++ object and not JSON, so it travels as the result's record
            // instead of its data.
            finish(BookingResult::withRecord(std::move(provider)));
        },
        [finish](const OperationPtr&, const net::NetError& e) {
            if (finish) finish(RequestResult::failure(e.domain));
        });
    enqueueOperation(op, true);
}

void OrderRequest::orderDetailQueryNewRequest(const OrderDetailArgument& arg, FinishBlock finish) {
    withSecret(finish, [arg, finish](const std::shared_ptr<OrderRequest>& self, const std::vector<std::string>& secret) {
        self->startOrderDetailQueryNew(arg, secret, finish);
    });
}

void OrderRequest::startOrderDetailQueryNew(const OrderDetailArgument& arg, const std::vector<std::string>& secret,
                                            FinishBlock finish) {
    const auto keys = orderRequestKeys(secret);
    if (!keys) {
        if (finish) finish(orderRequestUnusableKeys());
        return;
    }
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kOrderDetailPath),
                                     {{"queryInfo", arg.queryInfo}, {"queryType", arg.queryType}});
    op->withoutTags();
    // Wraps finish so that a successful result also carries the shortened second key under
    // kPassword2Key. The reply is parsed but not decrypted here, so the receiver gets the key
    // along with it. Failures pass through without the key.
    send(op, Treatment::ParsedBody, [finish, replyKey = keys->second](const BookingResult& result) {
        if (!finish) return;
        // The result arrives as const, so the key is added to a copy.
        BookingResult out = result;
        if (out.ok()) out.dict[kPassword2Key] = replyKey;
        finish(out);
    });
}
