/*
 * Builds, runs and reads back one HTTP exchange. Creation turns the fields into a full address,
 * which a GET or DELETE with fields is sent to, and a unique one, which keys equality and the tag
 * store; later building calls change headers, fields and parts under the operation's lock. start()
 * hops to the main thread, where the body is encoded, a background grant taken and the connection
 * begun. Its callbacks gather the response and bytes until the status or a transport error picks
 * the completion or the error handlers. cancel() may come in between: it sets cancelledHere_,
 * which later steps check before calling handlers.
 */
#include "classes/common/HNNetworkOperation.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "classes/common/ETagStore.h"
#include "classes/common/MyMD5.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/Application.h"

namespace {
constexpr const char* kCRLF = "\r\n";

// attachBody() gives a body to these methods alone. DELETE is not one of them, so its fields
// travel only in the address.
bool hasBodyMethod(const std::string& m) { return m == "POST" || m == "PUT" || m == "PATCH"; }

// A file part's bytes; a file that cannot be read, or is larger than any stored file may be,
// goes as an empty part.
std::string readFile(const std::string& path) { return foundation::AtomicFile::read(path).value_or(std::string()); }

// "/a/b.jpg" gives "b.jpg", a path without a slash comes back whole, and one ending in a slash
// gives an empty name.
std::string lastPathComponent(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One pass over the input, so the ampersand of an entity just written is not escaped again. Quotes
// stay as they are: the result goes between tags, not into an attribute.
std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Shared by the address, the form body and escapeFormText(), so the same text is escaped alike in
// all three.
constexpr std::string_view kFormKeep = "-._~";

// Room for the form text of `fields` when every byte is escaped.
std::size_t escapedRoom(const HNNetworkOperation::Params& fields) {
    std::size_t room = 0;
    // An escaped byte takes three characters ("%2F"), and the 2 covers "=" and "&". For "id" and
    // "7" that is 3 * 3 + 2 = 11, where "id=7" needs 4.
    for (const auto& [name, value] : fields) room += 3 * (name.size() + value.size()) + 2;
    return room;
}

// Appends "name=value" escaped, after a "&" unless `out` is still empty.
void appendFormPair(std::string& out, const std::string& name, const std::string& value) {
    // The "=" is written even for an empty name and value, so `out` is never empty after the first
    // pair and each later pair gets its separator.
    if (!out.empty()) out += '&';
    Url::appendPercentEscaped(out, name, kFormKeep);
    out += '=';
    Url::appendPercentEscaped(out, value, kFormKeep);
}

// Fields that differ between people or moments for the same request: no part of its identity.
bool isPersonalField(const std::string& name) {
    // The match is exact and minds the case. A name added here makes requests that differ only in
    // that field share one identifier, and so one stored tag and body.
    for (const char* k : {"userId", "loginId", "remoteIP", "usersIdFk", "Etag"})
        if (name == k) return true;
    return false;
}

std::string contentTypeOf(HNNetworkOperation::PostDataEncoding encoding, const std::string& custom) {
    using Encoding = HNNetworkOperation::PostDataEncoding;
    // A custom type is given without a charset, as one is appended: "text/xml" becomes "text/xml;
    // charset=utf-8".
    switch (encoding) {
    case Encoding::URL: return "application/x-www-form-urlencoded; charset=utf-8";
    case Encoding::JSON: return "application/json; charset=utf-8";
    case Encoding::PropertyList: return "application/x-plist; charset=utf-8";
    case Encoding::Custom: return custom + "; charset=utf-8";
    }
    return {};
}
} // namespace

// ---- pure helpers ----

std::string HNNetworkOperation::escapeFormText(const std::string& text) {
    std::string out;
    Url::appendPercentEscaped(out, text, kFormKeep);
    return out;
}

std::string HNNetworkOperation::formEncode(const Params& fields) {
    std::string out;
    out.reserve(escapedRoom(fields));
    for (const auto& [name, value] : fields) appendFormPair(out, name, value);
    return out;
}

std::string HNNetworkOperation::jsonEncode(const Params& fields) {
    // Values stay texts, so "5" is written with its quotes. dump() throws on bytes that are not
    // UTF-8, so fields sent this way must be UTF-8.
    return nlohmann::json(fields).dump();
}

std::string HNNetworkOperation::propertyListEncode(const Params& fields) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // A bare "&" or "<" in a name or value would break the document, hence the escaping. With no
    // fields the dictionary is simply empty.
    for (const auto& [name, value] : fields)
        out += "\t<key>" + escapeXml(name) + "</key>\n\t<string>" + escapeXml(value) + "</string>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

bool HNNetworkOperation::isParsableURL(const std::string& url) {
    // Requests go to a few addresses over and over: the answer for each is kept (it depends on
    // the text alone), so a request does not parse its address anew. Never destroyed: a
    // background request may be built while the process ends.
    struct Kept {
        std::mutex mutex;
        std::unordered_map<std::string, bool> answers;
    };
    static Kept* const kept = new Kept;
    {
        std::lock_guard lock(kept->mutex);
        if (auto it = kept->answers.find(url); it != kept->answers.end()) return it->second;
    }
    // Parsed with the lock released. Two threads may both parse a new address, but they reach the
    // same answer and emplace() keeps the first.
    const bool parsable = parses(url);
    std::lock_guard lock(kept->mutex);
    // Bounds the memory by dropping everything at once: with 64 answers held, a new address
    // empties the map and is then its only entry.
    if (kept->answers.size() >= kKeptAnswers) kept->answers.clear();
    kept->answers.emplace(url, parsable);
    return parsable;
}

bool HNNetworkOperation::parses(const std::string& url) {
    if (!net::URL::parse(url)) return false;
    // libcurl is lenient where the platform's own parser is not: no raw spaces, controls,
    // non-ASCII bytes or broken escapes.
    static const std::string forbidden = "\"<>\\^`{|} ";
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and upset the
        // range test and isxdigit().
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c < 0x21 || c >= 0x7f || forbidden.find(static_cast<char>(c)) != std::string::npos)
            return false;
        // The length test comes first so the two digits are read only if they exist. In "a%4" the
        // sign is at 1 and 1 + 2 reaches the size 3, so it is refused; "a%41" has size 4 and
        // passes.
        if (c == '%' && (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(url[i + 2]))))
            return false;
    }
    return true;
}

// ---- creation ----

HNNetworkOperation::Ptr HNNetworkOperation::initWithURLString(const std::string& url,
                                                            std::optional<Params> params,
                                                            const std::string& method) {
    // The constructor is private, so make_shared cannot reach it. The operation must be owned by a
    // shared_ptr from the start, because self() relies on that.
    Ptr op(new HNNetworkOperation());
    if (params) op->fields_ = std::move(*params);
    const std::string m = method.empty() ? "GET" : method;
    // Needs the fields in place, and must run before the address is chosen below, since it writes
    // postFullURL_.
    op->setCustomURL(url);
    // A GET's fields travel in its address: the full URL is exactly that address.
    const std::string& finalUrl = (m == "GET" || m == "DELETE") && !op->fields_.empty() ? op->postFullURL_ : url;
    // Only remembered here; startOnMain() turns it into a failure, so the error handlers added
    // after creation get to hear of it.
    op->badURL_ = !isParsableURL(finalUrl);
    op->request_ = net::URLRequest(finalUrl, net::CachePolicy::ReloadIgnoringLocalCacheData, kTimeout);
    op->request_.setMethod(m);
    // encoding_ is URL from the start; the call is made for the Content-Type header it sets.
    if ((m == "POST" || m == "PUT") && !op->fields_.empty()) op->setPostDataEncoding(PostDataEncoding::URL);
    // Comes last because the identifier it looks up takes in both the method and the unique
    // address.
    op->addETagParams();
    return op;
}

// The connection knows its delegate only weakly, so an operation can be released in mid-transfer.
// The transfer is then stopped and the grant handed back here.
HNNetworkOperation::~HNNetworkOperation() {
    if (connection_) connection_->cancel();
    endBackgroundTask();
}

HNNetworkOperation::Ptr HNNetworkOperation::self() {
    // Not to be used from the destructor: no shared_ptr owns the object by then and
    // shared_from_this() throws.
    return std::static_pointer_cast<HNNetworkOperation>(shared_from_this());
}

void HNNetworkOperation::setCustomURL(const std::string& url) {
    // Both forms in one pass: the unique one takes each escaped pair the full one wrote, but
    // for the personal fields. std::map yields the pairs sorted by name, so equal requests
    // give equal texts.
    std::string full, unique;
    full.reserve(escapedRoom(fields_));
    unique.reserve(full.capacity());
    for (const auto& [name, value] : fields_) {
        // Where this pair will begin in `full`, past the "&" about to be written. With a=1,
        // userId=9 and z=2, `full` holds 12 characters before z, so `from` is 13; appending from
        // there gives "z=2" and the unique text becomes "a=1&z=2".
        const std::size_t from = full.empty() ? 0 : full.size() + 1;
        appendFormPair(full, name, value);
        if (isPersonalField(name)) continue;
        if (!unique.empty()) unique += '&';
        unique.append(full, from);
    }
    postFullURL_ = net::URL::appendingQuery(url, full);
    postUniqueURL_ = net::URL::appendingQuery(url, unique);
    // Moved only after the full address has been made from it.
    formText_ = std::move(full);
}

std::string HNNetworkOperation::uniqueIdentifier() const {
    // The method is read at each call, so an operation that addData() or addFile() turned from GET
    // into POST has another identifier from then on.
    const std::string& u = postUniqueURL_.empty() ? request_.url() : postUniqueURL_;
    return MyMD5::getMd5_32Bit_String(request_.method() + " " + u);
}

bool HNNetworkOperation::isEqual(const HNNetworkOperation& other) const {
    if (this == &other) return true;
    // Two separate POST operations are never equal, even with the same address and fields.
    const std::string& m = request_.method();
    if ((m == "GET" || m == "HEAD") && other.request_.method() == m)
        return uniqueIdentifier() == other.uniqueIdentifier();
    return false;
}

std::size_t HNNetworkOperation::hash() const { return std::hash<std::string>{}(uniqueIdentifier()); }

void HNNetworkOperation::addETagParams() {
    // A GET's URL is complete by now, so only bodies carry the tag to the host.
    if (auto tagged = ETagStore(true).tagged(uniqueIdentifier())) {
        // Added after setCustomURL() has run, so neither address carries the tag and the
        // identifier stays the same with or without it.
        fields_["Etag"] = std::move(tagged->tag);
        taggedBody_ = std::move(tagged->body);
        // The kept text lacks the tag just added; left in place, it would be sent as the body
        // without it.
        formText_.reset();
    }
}

// ---- building ----

void HNNetworkOperation::addParams(const Params& params) {
    std::lock_guard guard(lock());
    // A value given here replaces an earlier one of the same name. The addresses are not made
    // again, so these fields reach a body only and leave the identifier alone.
    for (const auto& [k, v] : params) fields_[k] = v;
    formText_.reset();
}

void HNNetworkOperation::addHeader(const std::string& name, const std::string& value) {
    std::lock_guard guard(lock());
    request_.addHeader(name, value);
}

void HNNetworkOperation::setHeader(const std::string& name, const std::string& value) {
    std::lock_guard guard(lock());
    request_.setHeader(name, value);
}

void HNNetworkOperation::setReplyLimit(std::size_t bytes) {
    std::lock_guard guard(lock());
    request_.setReplyLimit(bytes);
}

void HNNetworkOperation::addHeaders(const Params& headers) {
    for (const auto& [k, v] : headers) addHeader(k, v);
}

void HNNetworkOperation::applyDefaultHeaders(const net::HeaderMap& headers) {
    std::lock_guard guard(lock());
    for (const auto& [k, v] : headers) request_.setHeader(k, v);
}

void HNNetworkOperation::addData(const std::string& data, const std::string& key,
                                 const std::string& mimeType, const std::string& fileName) {
    std::lock_guard guard(lock());
    parts_.push_back(Part{key, mimeType, fileName, data, {}, false});
    // Only GET needs turning, as it would carry no body; a PUT or PATCH stays what it is.
    if (request_.method() == "GET") request_.setMethod("POST");
}

void HNNetworkOperation::addData(const std::string& data, const std::string& key) {
    addData(data, key, "application/octet-stream", "file");
}

void HNNetworkOperation::addFile(const std::string& path, const std::string& key,
                                 const std::string& mimeType) {
    std::lock_guard guard(lock());
    // Only the path is kept. The file is read when the body is built, so it must still be there
    // after start().
    parts_.push_back(Part{key, mimeType, lastPathComponent(path), {}, path, true});
    if (request_.method() == "GET") request_.setMethod("POST");
}

void HNNetworkOperation::addFile(const std::string& path, const std::string& key) {
    addFile(path, key, "application/octet-stream");
}

void HNNetworkOperation::setPostDataEncoding(PostDataEncoding encoding) {
    std::lock_guard guard(lock());
    encoding_ = encoding;
    request_.setHeader("Content-Type", contentTypeOf(encoding, customContentType_));
}

HNNetworkOperation::PostDataEncoding HNNetworkOperation::postDataEncoding() const {
    std::lock_guard guard(lock());
    return encoding_;
}

void HNNetworkOperation::setCustomPostDataEncodingHandler(PostDataEncoder encoder, const std::string& contentType) {
    std::lock_guard guard(lock());
    customEncoder_ = std::move(encoder);
    customContentType_ = contentType;
    // Runs with the lock held and takes it again, so lock() has to stay recursive. The content
    // type is stored first because the header is made from it here.
    setPostDataEncoding(PostDataEncoding::Custom);
}

// Takes no lock itself: attachBody() calls it while startOnMain() holds one. Custom without an
// encoder falls through to the form text.
std::string HNNetworkOperation::encodedFields() const {
    switch (encoding_) {
    case PostDataEncoding::JSON: return jsonEncode(fields_);
    case PostDataEncoding::PropertyList: return propertyListEncode(fields_);
    case PostDataEncoding::Custom:
        if (customEncoder_) return customEncoder_(fields_);
        break;
    case PostDataEncoding::URL: break;
    }
    return formText_ ? *formText_ : formEncode(fields_);
}

void HNNetworkOperation::addCompletionHandler(CompletionHandler completion, ErrorHandler error) {
    // A handler must be added before the exchange ends: the lists are copied once at that point,
    // and a later addition is not called.
    std::lock_guard guard(lock());
    if (completion) responseBlocks_.push_back(std::move(completion));
    if (error) errorBlocksType2_.push_back(std::move(error));
}

void HNNetworkOperation::onCompletion(CompletionHandler completion, SimpleErrorHandler error) {
    std::lock_guard guard(lock());
    if (completion) responseBlocks_.push_back(std::move(completion));
    if (error) errorBlocks_.push_back(std::move(error));
}

void HNNetworkOperation::attachBody() {
    // The caller holds the lock. From here on the body is fixed, and fields or parts added later
    // are not sent.
    if (!hasBodyMethod(request_.method())) return;
    if (parts_.empty()) {
        request_.setBody(encodedFields());
        return;
    }
    // The header names the boundary without the leading "--"; each part starts with it, and the
    // closing line has "--" on both sides.
    const std::string delimiter = std::string("--") + kBoundary + kCRLF;
    std::string body;
    for (const auto& [name, value] : fields_) {
        body += delimiter;
        body += "Content-Disposition: form-data; name=\"" + name + "\"" + kCRLF + kCRLF;
        body += value + kCRLF;
    }
    // File parts first, then data parts, each in the order added.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& p : parts_) {
            // Pass 0 takes the files and pass 1 the data. Parts added as data A, file B, data C
            // are written B, A, C.
            if (p.isFile != (pass == 0)) continue;
            body += delimiter;
            body += "Content-Disposition: form-data; name=\"" + p.name + "\"; filename=\"" +
                    p.fileName + "\"" + kCRLF;
            body += "Content-Type: " + p.mimeType + kCRLF;
            body += std::string("Content-Transfer-Encoding: binary") + kCRLF + kCRLF;
            body += p.isFile ? readFile(p.filePath) : p.data;
            body += kCRLF;
        }
    body += std::string("--") + kBoundary + "--" + kCRLF;
    // Replaces the type set by setPostDataEncoding(): the host needs the boundary to split the
    // parts, and it must be the one written above.
    request_.setHeader("Content-Type",
                       std::string("multipart/form-data; charset=utf-8; boundary=") + kBoundary);
    // The size has to be taken before the body is moved away below.
    request_.setHeader("Content-Length", std::to_string(body.size()));
    request_.setBody(std::move(body));
}

// ---- running ----

void HNNetworkOperation::start() {
    // An operation cancelled before its turn still has to reach Finished, but sends nothing and
    // calls no handler.
    if (cancelledHere_ || isCancelled()) {
        setState(State::Finished);
        return;
    }
    setState(State::Executing);
    // The block holds a strong reference, so the operation lives at least until the main thread
    // has begun it.
    foundation::Dispatch::mainAsync([op = self()] { op->startOnMain(); });
}

void HNNetworkOperation::startOnMain() {
    net::URLRequest request;
    {
        std::lock_guard guard(lock());
        if (cancelledHere_) {
            // Cancelled between the queue's start and here: leave the queue all the same.
            setState(State::Finished);
            return;
        }
        if (!badURL_) {
            attachBody();
            // A copy made under the lock, so building and starting the connection need not hold
            // it.
            request = request_;
        }
    }
    // Handled outside the lock because finishWithError() calls handlers, which may call back into
    // the operation.
    if (badURL_) {
        finishWithError(net::kURLErrorBadURL);
        return;
    }
    beginBackgroundTask();
    // The operation owns the connection, so the connection gets only a weak reference to it; two
    // strong ones would keep both alive for good.
    auto conn = net::URLConnection::create(std::move(request),
                                           std::weak_ptr<net::URLConnectionDelegate>(self()), false);
    {
        std::lock_guard guard(lock());
        // A cancel since the first check found no connection to stop. Testing the flag and storing
        // the connection under one lock means that either this sees the cancel or the cancel sees
        // the connection.
        if (cancelledHere_) return;
        connection_ = conn;
    }
    conn->start();
}

std::optional<net::URLRequest> HNNetworkOperation::willSendRequest(net::URLConnection&,
                                                                   const net::URLRequest& proposed,
                                                                   const net::URLResponse*) {
    net::URLRequest r = proposed;
    if (shouldSendAcceptLanguageHeader()) {
        std::string langs;
        for (const auto& l : foundation::Locale::preferredLanguages()) {
            if (!langs.empty()) langs += ", ";
            langs += l;
        }
        // English is the last resort: "fr" and "de" give "fr, de, en-us".
        r.setHeader("Accept-Language", langs + ", en-us");
    }
    return r;
}

void HNNetworkOperation::didReceiveResponse(net::URLConnection&, const net::URLResponse& response) {
    response_ = response;
    // Each response starts its body afresh, so bytes of an earlier one do not mix in.
    data_.clear();
    // Room for the announced body at once rather than growing by copies; a length no reply of
    // ours comes near is not believed.
    constexpr long long kMostReserved = 4 << 20;
    // A length of zero or less reserves nothing. The cap is 4 * 1,048,576 = 4,194,304 bytes; a
    // longer body still arrives whole, growing as it is appended.
    if (const long long n = response.expectedContentLength(); n > 0) data_.reserve(std::min(n, kMostReserved));
}

void HNNetworkOperation::didReceiveData(net::URLConnection&, std::string_view data) {
    data_.append(data);
}

void HNNetworkOperation::didFinishLoading(net::URLConnection&) {
    if (cancelledHere_) return;
    // Set whatever the status, so error handlers can read the body of, say, a 404 reply.
    hasData_ = true;
    const int status = response_ ? response_->statusCode : 0;
    if (status >= 200 && status <= 299) {
        // An error page sent with a success status counts as a failure, and its code is that
        // status, such as 200. The test comes before the tag handling so that the page is not
        // stored under a tag.
        if (!data_.empty() && data_.find("<title>error.jsp</title>") != std::string::npos) {
            finishWithError(status);
            return;
        }
        // May put the stored body in place of data_, so it has to run before the handlers read it.
        handleETagInfo();
        std::vector<CompletionHandler> handlers;
        {
            std::lock_guard guard(lock());
            if (cancelledHere_) return;
            // Copied under the lock and called without it, so a handler may use the operation
            // freely and a cancel can clear the list meanwhile.
            handlers = responseBlocks_;
        }
        // Must precede the handlers: responseBody() gives null until the operation is finished.
        setState(State::Finished);
        auto me = self();
        for (auto& h : handlers) h(me);
        endOperation();
        return;
    }
    // 3xx (a redirect not followed, or 304) and 4xx/5xx fail; so does any status outside
    // 200-599, which would otherwise leave the caller waiting behind its loading indicator.
    finishWithError(status);
}

void HNNetworkOperation::didFailWithError(net::URLConnection&, const net::NetError& error) {
    if (cancelledHere_) return;
    // A part of a body received before the failure must not pass for a whole one.
    hasData_ = false;
    data_.clear();
    finishWithError(error.code);
}

void HNNetworkOperation::finishWithError(long code) {
    net::NetError e;
    e.domain = RequestResult::networkMessage();
    e.code = code;
    // Without a response, as for a bad address, the user information is a JSON null.
    e.userInfo = response_ ? response_->headers.toJson() : nlohmann::json();
    setState(State::Finished);
    operationFailedWithError(e);
    endOperation();
}

void HNNetworkOperation::operationFailedWithError(const net::NetError& error) {
    std::vector<SimpleErrorHandler> simple;
    std::vector<ErrorHandler> full;
    {
        std::lock_guard guard(lock());
        // Recorded even when the operation was cancelled, though no handler is then called.
        error_ = error;
        if (cancelledHere_) return;
        simple = errorBlocks_;
        full = errorBlocksType2_;
    }
    auto me = self();
    // All handlers from onCompletion() run before those from addCompletionHandler(), whichever
    // were added first.
    for (auto& h : simple) h(error);
    for (auto& h : full) h(me, error);
}

void HNNetworkOperation::endOperation() {
    {
        std::lock_guard guard(lock());
        connection_.reset();
    }
    // Given back only after the handlers have run, so their work is still covered by the grant.
    endBackgroundTask();
}

void HNNetworkOperation::withoutTags() {
    std::lock_guard guard(lock());
    // Creation has already looked up and added a tag, so it is taken out again here; this must
    // happen before start() builds the body. The flag makes handleETagInfo() pass over the reply's
    // tag too.
    untagged_ = true;
    taggedBody_.reset();
    if (fields_.erase("Etag")) formText_.reset();
}

void HNNetworkOperation::beginBackgroundTask() {
    // Weak, so a grant still open does not keep the operation alive.
    std::weak_ptr<HNNetworkOperation> weak = self();
    backgroundTask_ = ui::Application::shared().beginBackgroundTask([weak] {
        // Out of time: give the grant back and stop, calling no handler.
        if (auto op = weak.lock()) {
            // Clears the identifier first, so the call to endBackgroundTask() inside cancel()
            // finds nothing left to return.
            op->endBackgroundTask();
            op->cancel();
        }
    });
}

void HNNetworkOperation::endBackgroundTask() {
    // The atomic exchange lets one caller alone take the identifier, so the grant is returned once
    // even if finishing and cancelling meet.
    const unsigned long task = backgroundTask_.exchange(ui::Application::kInvalidBackgroundTask);
    if (task == ui::Application::kInvalidBackgroundTask) return;
    // The application object belongs to the main thread; a cancel may come from any other.
    if (foundation::RunLoop::isMainThread()) ui::Application::shared().endBackgroundTask(task);
    else foundation::Dispatch::mainAsync([task] { ui::Application::shared().endBackgroundTask(task); });
}

unsigned long HNNetworkOperation::backgroundTaskIdentifier() const { return backgroundTask_; }

void HNNetworkOperation::handleETagInfo() {
    if (!response_ || untagged_) return;
    const auto sentBody = std::move(taggedBody_);
    const std::string* tag = response_->headers.find("Etag");
    // A header value of "200" is treated like no tag: the body is used as received and nothing is
    // stored.
    if (!tag || *tag == "200") return;
    const std::string id = uniqueIdentifier();
    ETagStore store(true);
    // This "304" is the value of the Etag header, not the status: only replies with a 2xx status
    // get here. The body sent for is the one held since creation, else the store's, else empty.
    if (*tag == "304") {
        data_ = sentBody ? *sentBody : store.body(id).value_or(std::string());
        return;
    }
    store.store(id, *tag, data_);
}

void HNNetworkOperation::cancel() {
    if (isFinished()) return;
    std::shared_ptr<net::URLConnection> conn;
    {
        std::lock_guard guard(lock());
        cancelledHere_ = true;
        // Taken out under the lock but cancelled after it is released, so the connection's own
        // code does not run while the lock is held.
        conn = std::move(connection_);
        responseBlocks_.clear();
        errorBlocks_.clear();
        errorBlocksType2_.clear();
        // One still waiting in the queue is not marked here; start() finishes it when its turn
        // comes.
        if (isExecuting()) setState(State::Finished);
    }
    if (conn) conn->cancel();
    endBackgroundTask();
    net::kit::Operation::cancel();
}

// ---- reading ----

net::URLRequest HNNetworkOperation::readonlyRequest() const {
    std::lock_guard guard(lock());
    return request_;
}

std::optional<net::URLResponse> HNNetworkOperation::readonlyResponse() const { return response_; }

HNNetworkOperation::Params HNNetworkOperation::readonlyPostDictionary() const {
    std::lock_guard guard(lock());
    return fields_;
}

const std::string* HNNetworkOperation::responseBody() const {
    if (!isFinished() || !hasData_) return nullptr;
    // An empty reply gives a pointer to an empty text, not null, so callers that need content test
    // both.
    return &data_;
}

std::optional<std::string> HNNetworkOperation::responseData() const {
    const std::string* d = responseBody();
    if (!d) return std::nullopt;
    return *d;
}

std::optional<std::string> HNNetworkOperation::responseString() const {
    const std::string* d = responseBody();
    if (!d || !isValidUtf8(*d)) return std::nullopt;
    return *d;
}

std::optional<nlohmann::json> HNNetworkOperation::responseJSON() const {
    const std::string* d = responseBody();
    if (!d || d->empty()) return std::nullopt;
    return parseReplyBody(*d);
}

std::optional<foundation::Image> HNNetworkOperation::responseImage() const {
    const std::string* d = responseBody();
    if (!d || d->empty()) return std::nullopt;
    return foundation::Image::decode(*d);
}

// 0 means that no response has arrived, also after a transport failure before one.
int HNNetworkOperation::HTTPStatusCode() const { return response_ ? response_->statusCode : 0; }

std::string HNNetworkOperation::url() const {
    std::lock_guard guard(lock());
    return request_.url();
}

std::string HNNetworkOperation::HTTPMethod() const {
    std::lock_guard guard(lock());
    return request_.method();
}

std::optional<net::NetError> HNNetworkOperation::error() const {
    std::lock_guard guard(lock());
    // Empty after a success, since only operationFailedWithError() sets it.
    return error_;
}
