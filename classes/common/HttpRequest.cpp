/*
 * Builds a request's address when the object is made, sends it while the calling thread waits, and
 * ends in a reply body or a raised NamedException. buildURL() leaves newUrl_, query_ and
 * toRemoveUrl_ behind; doRequest() adds the stored tag to newUrl_, and cacheKey() cuts the user
 * part and the tag out again. The switches for tags, body form and personal replies are read while
 * doRequest() runs, so they have to be set before it. Failures found there go through fail(),
 * which logs the detail and throws.
 */
#include "classes/common/HttpRequest.h"

#include "classes/common/BaseEngine.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/ETagStore.h"
#include "classes/common/NamedException.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"
#include "classes/common/monitor/Logger.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"

namespace {
// Cuts the first occurrence only; a text without the part comes back as it was. "a?userId=7&x=1"
// less "userId=7" becomes "a?&x=1": the separator stays.
std::string removeFirst(std::string text, const std::string& part) {
    if (part.empty()) return text;
    auto at = text.find(part);
    if (at != std::string::npos) text.erase(at, part.size());
    return text;
}

// The most of a failure's text (an error page's body) its log record keeps: a page can be
// megabytes.
constexpr std::size_t kLoggedBodyBytes = 2048;

// An address that does not parse is replaced by a fixed text rather than logged raw, since its
// query could not be told apart.
std::string withoutQuery(const std::string& url) {
    const auto address = net::URL::parse(url);
    return address ? address->withoutUserAndQuery() : "(no address)";
}
} // namespace

HttpRequest::HttpRequest(const std::string& urlString, const std::optional<Params>& params)
    : HttpRequest(urlString, kTimeout, "POST", params) {}

HttpRequest::HttpRequest(const std::string& urlString, int timeout, const std::string& httpMethod,
                         const std::optional<Params>& params)
    : paramDic_(params), urlString_(urlString), timeout_(timeout), httpMethod_(httpMethod) {
    buildURL();
}

std::unique_ptr<HttpRequest> HttpRequest::initHttpRequestSina(const std::string& urlString,
                                                              int timeout,
                                                              const std::string& httpMethod,
                                                              const std::optional<Params>& params) {
    // The default constructor is private, which std::make_unique cannot reach, hence the plain
    // new.
    std::unique_ptr<HttpRequest> r(new HttpRequest());
    r->paramDic_ = params;
    r->urlString_ = urlString;
    r->timeout_ = timeout;
    r->httpMethod_ = httpMethod;
    // buildURL() is not run, so query_ and toRemoveUrl_ stay empty and the cache key has no user
    // part to lose.
    r->newUrl_ = urlString;
    return r;
}

void HttpRequest::buildURL() {
    Params fields = addBaseParams();
    // The caller's fields are laid over the base ones, so a caller's value wins under the same
    // name.
    if (paramDic_)
        for (const auto& [k, v] : *paramDic_) fields[k] = v;
    std::string query;
    // The user part comes first, so that it can be cut out of the cache key again.
    for (const char* name : {"userId", "loginId", "remoteIP", "usersIdFk"}) {
        auto it = fields.find(name);
        if (it == fields.end()) continue;
        if (!query.empty()) query += '&';
        query += it->first + "=" + Url::urlEncodeValue(it->second);
        // Erased so that the loop over the remaining fields does not send it a second time.
        fields.erase(it);
    }
    // Taken before the other fields join: with userId=7, lang=en and a=b, this holds "userId=7"
    // while the full query becomes "userId=7&a=b&lang=en". The map's sorted order gives equal
    // fields the same URL, and so the same key.
    toRemoveUrl_ = query;
    for (const auto& [k, v] : fields) {
        if (!query.empty()) query += '&';
        query += k + "=" + Url::urlEncodeValue(v);
    }
    newUrl_ = query.empty() ? urlString_ : net::URL::appendingQuery(urlString_, query);
    query_ = std::move(query);
}

std::string HttpRequest::getNewUrlString() const { return fieldsInBody_ ? urlString_ : newUrl_; }

std::string HttpRequest::cacheKey() const {
    // Both parts have to be cut exactly as they were added, or one resource would get a different
    // key for each user or tag.
    const std::string plain = removeFirst(removeFirst(newUrl_, toRemoveUrl_), toRemoveEtagUrl_);
    return DESEncrytion::encryptWithText(plain).value_or(std::string());
}

void HttpRequest::fail(int line, const std::string& text) const {
    // The query carries user identifiers: the log keeps the address without it.
    MonitorCenter::logInfo("-[HttpRequest doRequest], [Line: " + std::to_string(line) +
                               "], url: " + withoutQuery(getNewUrlString()) + "\n error: " +
                               Logger::headForLog(text, kLoggedBodyBytes),
                           MonitorCenter::kLogTypeError);
    // The caller gets the same network message whatever the cause; only the log tells the causes
    // apart.
    throw NamedException("", RequestResult::networkMessage());
}

std::optional<std::string> HttpRequest::doRequest() {
    // Held for the whole exchange, because the call changes newUrl_ and toRemoveEtagUrl_.
    std::lock_guard guard(mutex_);
    const ETagStore store(false);
    const bool tagged = !noTags_ && !fieldsInBody_ && !personal_;
    const std::string key = tagged ? cacheKey() : std::string();
    // The body of the tag sent is held until the reply: a "304" serves it even when the store
    // drops it meanwhile.
    const auto sent = tagged ? store.tagged(key) : std::nullopt;
    if (sent) {
        // Kept with its "&Etag=" prefix, so that cacheKey() can find the very text appended here.
        toRemoveEtagUrl_ = "&Etag=" + sent->tag;
        newUrl_ += toRemoveEtagUrl_;
    }

    net::URLRequest request(getNewUrlString(), net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData,
                            static_cast<double>(timeout_));
    request.setMethod(httpMethod_);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    if (fieldsInBody_) request.setBody(query_);
    else request.setHeader("Content-Length", "0");
    const auto result = net::URLConnection::sendSynchronousRequest(request);

    std::optional<std::string> tag;
    if (result.response)
        // A body-form request's tag still marks an empty reply as an answer (it is never kept).
        if (const std::string* t = result.response->headers.find("Etag"); t && (tagged || (fieldsInBody_ && !noTags_)))
            tag = *t;

    // A transport error is judged before any data, so a partly received body is not taken for a
    // reply.
    if (result.error) {
        std::string reason = result.error->description();
        // An error without a description is still logged by its domain and code.
        if (reason.empty()) reason = result.error->domain + " " + std::to_string(result.error->code);
        fail(__LINE__, reason);
    }
    // An empty body passes when a tag came with it, because a "304" tag refers to the body already
    // held.
    const std::string& body = result.data;
    // Outside the tag cache an empty body is an answer too, for the caller to judge.
    if (result.response && (!body.empty() || tag || noTags_)) {
        // The host's error page arrives as an ordinary reply and is known only by its title.
        // Bodies that are not UTF-8 skip the search.
        if (isValidUtf8(body) && body.find("<title>error.jsp</title>") != std::string::npos)
            fail(__LINE__, body);
        if (!tag || !tagged) return body;
        // The "Etag" header also carries status words. "304" means the kept body still holds: the
        // one read before sending comes first, then the store's, then the reply's own.
        if (*tag == "304") return sent ? *sent->body : store.body(key).value_or(body);
        // "200" is a status rather than a tag, so the body is returned without being stored.
        if (*tag == "200") return body;
        store.store(key, *tag, body);
        return body;
    }
    // Reached when there is no response, or when the body is empty, no tag came and noTags_ is
    // off.
    fail(__LINE__, RequestResult::networkMessage());
}

HttpRequest::Params HttpRequest::addBaseParams() { return BaseEngine::addBaseParams(); }

std::optional<std::string> HttpRequest::getIPAddress() { return BaseEngine::getIPAddress(); }

std::optional<std::string> HttpRequest::ipAddress() { return BaseEngine::getIPAddress(); }

// Unlike buildURL(), this puts no user part first and records nothing for cacheKey(); the fields
// follow the order of the merged set.
std::string HttpRequest::urlEncode(const std::string& urlString, const Params& params) {
    std::string query;
    for (const auto& [k, v] : BaseEngine::addBaseParamsWithDict(params)) {
        if (!query.empty()) query += '&';
        query += k + "=" + Url::urlEncodeValue(v);
    }
    return net::URL::appendingQuery(urlString, query);
}
