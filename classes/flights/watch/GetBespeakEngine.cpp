/*
 * Turns fare watches into form fields and replies into records or error texts. A list request goes
 * through readList, which builds one container holding a watch per usable entry; add, update and
 * delete share send, which checks only that the reply can be read and wraps it. The reply closures
 * capture just the two handlers and use static or free functions, so they touch no engine state.
 */
#include "classes/flights/watch/GetBespeakEngine.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;

std::string noReplyText() { return localized("trip_bespeak_controller_020041", "网络连接异常,请稍后再试!"); }
std::string unreadableText() { return localized("trip_bespeak_controller_020042", "数据解析失败"); }

// No body reads as the network failure, a body that is no JSON as unreadable (the caller could
// not judge it); the list asks a dictionary too.
ReplyTexts watchTexts(bool requireObject) {
    // Starts from the plain texts and replaces the three cases named here, so any other text keeps
    // its default.
    ReplyTexts texts = ReplyTexts::plain();
    texts.noBody = noReplyText();
    texts.notJson = unreadableText();
    texts.notObject = unreadableText();
    texts.requireObject = requireObject;
    return texts;
}

// The doubled braces matter: nlohmann::json reads a list of pairs that start with a string as an
// object, so this yields {"ResponeseData": reply} and not an array.
json resultOf(json reply) { return {{"ResponeseData", std::move(reply)}}; }
} // namespace

// Builds one watch from a list entry. Values go through the Bespeak setters where it has them,
// while createTime, beginDate and the inform list are handed over as raw JSON.
std::shared_ptr<Bespeak> GetBespeakEngine::watchOf(const json& entry) {
    auto w = std::make_shared<Bespeak>();
    w->bespeakId = Bespeak::madeText(field(entry, "bookId"));
    w->createTime = field(entry, "createTime");
    w->setAllTimeWithSetEarliestTime(Bespeak::madeText(field(entry, "earliestDate")),
                                     Bespeak::madeText(field(entry, "latestDate")));
    w->setCityNameAndCodeWithStartApTC(Bespeak::madeText(field(entry, "fromCityCode")),
                                       Bespeak::madeText(field(entry, "toCityCode")));
    // The city names are assigned after the airport codes are set, so the names from the reply are
    // what the watch ends up with, whatever the code setter stored there.
    w->startCity = Bespeak::madeText(field(entry, "fromCityName"));
    w->arriveCity = Bespeak::madeText(field(entry, "toCityName"));
    w->setPrice(Bespeak::madeText(field(entry, "topPrice")));
    w->beginDate = field(entry, "beginDate");
    w->status = Bespeak::madeText(field(entry, "mainStatus"));
    w->setTimeIntervalByInterval(Bespeak::madeText(field(entry, "notifyTimeSegmeng")));
    w->setInformWay(field(entry, "informInfoList"));
    return w;
}

// Returns the container on success and the text to show otherwise. An absent body is passed as a
// null pointer, which keeps it distinct from a body that is present but empty.
std::variant<std::shared_ptr<Bespeak>, std::string> GetBespeakEngine::readList(const std::optional<std::string>& body) {
    const auto reply = examineBody(body ? &*body : nullptr, watchTexts(true));
    if (!reply) return reply.error();
    // Compared as JSON, so only the string "Y" passes; a boolean true, a lower-case "y" or a null
    // counts as failure and errMsg becomes the text.
    if (field(*reply, "ifSuccess") != json("Y"))
        return foundation::values::stringValue(field(*reply, "errMsg"));
    auto container = std::make_shared<Bespeak>();
    // Iterating a JSON null runs zero times and gives an empty list. Entries that are not objects
    // are skipped: [{...}, null, {...}] yields two watches.
    for (const auto& entry : field(*reply, "tktAppointInfoList"))
        if (entry.is_object()) container->resList.push_back(watchOf(entry));
    // The total is taken from numSum and not counted from resList, so it can differ from the
    // number of watches read.
    container->tol = field(*reply, "numSum");
    return container;
}

// An unset optional is sent as an empty string, so the same set of keys goes out for every watch.
BaseEngine::Params GetBespeakEngine::watchFields(const Bespeak& w) {
    auto v = [](const Bespeak::Text& t) { return t.value_or(std::string()); };
    return {{"fromCityCode", v(w.startApTC)},
            {"fromCityName", v(w.startCity)},
            {"toCityCode", v(w.arriveApTC)},
            {"toCityName", v(w.arriveCity)},
            // Add and change come from the app's own form: they replace the base "-2".
            {"channelId", "2"},
            {"codeType", "0"},
            {"appntChannelType", "3"},
            {"topPrice", v(w.topPrice)},
            {"ismicroMessage", v(w.isMicroMessage)},
            {"microMessage", v(w.microMessage)},
            {"isMail", v(w.isMail)},
            {"email", v(w.email)},
            {"isMessage", v(w.isMessage)},
            {"mobile", v(w.mobile)},
            {"isProgram", v(w.isProgram)},
            {"deviceId", v(w.deviceId)},
            {"notifyTimeSegmeng", Bespeak::getTimeIntervalStr(w.timeInterval)},
            {"earliestDate", v(w.earliestTime)},
            {"latestDate", v(w.latstTime)}};
}

// Only the two paging fields of the argument are used; the status filter is fixed. The error
// handler is needed twice: inside the closure for replies that readList rejects, and as the last
// argument for requests that fail themselves.
void GetBespeakEngine::getBespeakData(const Bespeak& arg, ListHandler success, ErrorHandler error) {
    const Params fields{{"pageNo", arg.pageNo.value_or("")},
                        {"pageRange", arg.pageRange.value_or("")},
                        {"statusList", "0,2,3,4"}};
    requestUntagged(
        kListPath, fields,
        [success, error](const OperationPtr& done) {
            auto read = readList(done->responseData());
            if (auto* text = std::get_if<std::string>(&read)) {
                if (error) error(*text);
            } else if (success) {
                success(std::get<std::shared_ptr<Bespeak>>(read));
            }
        },
        error);
}

// Common path for add, update and delete. JSON of any type passes here, since no object is
// demanded, so success means a readable reply and not that the service accepted the change.
void GetBespeakEngine::send(const char* path, Params fields, ReplyHandler success, ErrorHandler error) {
    requestUntagged(
        path, std::move(fields),
        [success, error](const OperationPtr& done) {
            auto reply = examineReply(*done, watchTexts(false));
            if (!reply) {
                if (error) error(reply.error());
                return;
            }
            if (success) success(resultOf(std::move(*reply)));
        },
        error);
}

void GetBespeakEngine::addBespeakData(const Bespeak& watch, ReplyHandler success, ErrorHandler error) {
    send(kAddPath, watchFields(watch), std::move(success), std::move(error));
}

void GetBespeakEngine::updateBespeakData(const Bespeak& watch, ReplyHandler success, ErrorHandler error) {
    Params fields = watchFields(watch);
    // The id is added to the same fields that add sends; a watch without one goes out with an
    // empty bookId.
    fields["bookId"] = watch.bespeakId.value_or("");
    send(kUpdatePath, std::move(fields), std::move(success), std::move(error));
}

// Sends the id alone, without watchFields, so the channelId set there does not apply to a delete.
void GetBespeakEngine::deleteBespeak(const std::string& bespeakId, ReplyHandler success, ErrorHandler error) {
    send(kDeletePath, {{"bookId", bespeakId}}, std::move(success), std::move(error));
}
