/*
 * Tests a web address with one request, then pushes either the web screen or the error page. A
 * call to start drops the running probe, shows the indicator and connects; the first response or a
 * failure leads to finish, which hides the indicator and picks the page. The owner is held weakly,
 * so a probe whose screen is gone ends without pushing anything.
 */
#include "classes/services/airport/AirPortPageProbe.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/airport/ResponseErrorViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"

std::string AirPortPageProbe::errorText() {
    return localized("trip_airpoitHelp_controller_00004", "客官，服务器开小差了\n请稍后再试...");
}

std::string AirPortPageProbe::withScheme(const std::string& address) {
    // Only an address that reads as none gets the scheme: "https://..." stays as it is.
    if (net::URL::parse(address)) return address;
    return "http://" + address;
}

void AirPortPageProbe::start(Page page) {
    // The old connection has to go before page_ is replaced, or its late answer would be handled
    // with the new page's address and titles.
    cancel();
    page_ = std::move(page);
    if (auto owner = owner_.lock()) ProgressIndicator::showDialWithView(owner->view());
    net::URLRequest request(page_.address, net::CachePolicy::UseProtocolCachePolicy, page_.timeout);
    request.setReplyLimit(net::URLRequest::kPageReplyLimit);
    // weak_from_this gives a live handle only if the probe itself is held by a shared_ptr.
    connection_ = net::URLConnection::create(request, weak_from_this());
}

void AirPortPageProbe::cancel() {
    if (connection_) connection_->cancel();
    connection_.reset();
}

void AirPortPageProbe::didReceiveResponse(net::URLConnection& c, const net::URLResponse& response) {
    c.cancel();
    // When the response carries no URL, the probed address stands in, so openReached still has
    // something to open.
    finish(response.statusCode <= 400, response.url.empty() ? page_.address : response.url);
}

void AirPortPageProbe::didFailWithError(net::URLConnection&, const net::NetError&) { finish(false, {}); }

void AirPortPageProbe::finish(bool opened, const std::string& reached) {
    // Released before the owner check, so the connection is let go even when the screen no longer
    // exists.
    connection_.reset();
    auto owner = owner_.lock();
    if (!owner) return;
    ProgressIndicator::hideDialWithView(owner->view());
    if (opened) {
        auto web = std::make_shared<CommonWebViewController>();
        web->setUrlString(page_.openReached ? reached : page_.address);
        web->setTitle(page_.webTitle);
        owner->pushIfOnTop(web);
        return;
    }
    auto error = std::make_shared<ResponseErrorViewController>();
    error->setTitle(page_.errorTitle);
    error->setLabText(errorText());
    owner->pushIfOnTop(error);
}
