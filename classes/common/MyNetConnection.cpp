/*
 * Runs an HTTP request and gathers its reply. connByGet() and connByPost() both go through conn(),
 * which escapes the address, cancels the connection still held and starts a new one. The
 * connection then reports back: data is appended, a good ending hands the bytes to the delegate, a
 * failure shows an alert, and both endings go through finish(). Meanwhile the object holds a
 * reference to itself, which finish() gives up.
 */
#include "classes/common/MyNetConnection.h"

#include <unicode/ucnv.h>

#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "platform/net/URLConnection.h"

namespace {
std::string toGB18030(const std::string& utf8) {
    if (utf8.empty()) return utf8;
    UErrorCode status = U_ZERO_ERROR;
    // GB 18030 takes at most four bytes per character, so four per UTF-8 byte is room enough: 6
    // bytes of input get 32.
    std::string out(utf8.size() * 4 + 8, '\0');
    const int32_t n = ucnv_convert("gb18030", "utf-8", out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                                   static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status)) return utf8;
    out.resize(static_cast<std::size_t>(n));
    return out;
}
} // namespace

std::string MyNetConnection::escapeURLString(const std::string& url) {
    return Url::escapeAddress(toGB18030(url));
}

void MyNetConnection::connByGet(const std::string& url) { conn(url, "GET", std::nullopt); }

void MyNetConnection::connByPost(const PostDescription& post) { conn(post.loginUrl, "POST", post.data); }

void MyNetConnection::conn(const std::string& url, const std::string& method,
                           const std::optional<std::string>& data) {
    net::URLRequest request(escapeURLString(url), net::CachePolicy::ReloadIgnoringLocalCacheData, 30.0);
    request.setMethod(method);
    request.setHeader("Content-Type", "text/html");
    if (data) {
        request.setBody(*data);
        request.setHeader("Content-Length", std::to_string(data->size()));
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    }
    receivedData_.clear();
    if (connection_) connection_->cancel();
    // The connection gets a weak reference, so without this one a caller dropping its pointer
    // would end the object mid-request. shared_from_this() needs an object owned by a shared_ptr,
    // as create() makes it.
    running_ = shared_from_this();
    connection_ = net::URLConnection::create(std::move(request), weak_from_this());
}

void MyNetConnection::didReceiveData(net::URLConnection&, std::string_view data) { receivedData_.append(data); }

void MyNetConnection::didFinishLoading(net::URLConnection& c) {
    // finish() may drop the last reference to this object; the local copy keeps it alive until the
    // function returns.
    auto keep = running_;
    if (delegate_) delegate_->connectionFinished(receivedData_);
    finish(c);
}

void MyNetConnection::didFailWithError(net::URLConnection& c, const net::NetError&) {
    auto keep = running_;
    // The title is a fixed text here, not looked up: "提示" in every language.
    Notify::showAlertDialog({}, "提示", RequestResult::connectFailedOrderText());
    finish(c);
}

void MyNetConnection::finish(net::URLConnection& ended) {
    ended.cancel();
    // The delegate may have started a new request from its callback: that one runs on.
    if (connection_.get() != &ended) return;
    connection_.reset();
    running_.reset();
}
