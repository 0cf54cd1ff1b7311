#pragma once
// The check the airport guide runs before it opens one of its web pages: a GET of the address
// whose first response decides. Status 400 or less opens the common web screen, anything
// higher or a failed connection the server-error page. The connection is cancelled at the
// first response (nothing of the body matters, and a later failure must not push a second
// page), and the page is pushed only while the screen that asked is still on top.
#include <memory>
#include <string>

#include "platform/net/URLConnectionDelegate.h"

namespace net {
class URLConnection;
}
class MyNavigationViewController;

class AirPortPageProbe : public net::URLConnectionDelegate, public std::enable_shared_from_this<AirPortPageProbe> {
public:
    struct Page {
        std::string address;    // probed and, unless `openReached`, opened
        std::string webTitle;   // the web screen's title
        std::string errorTitle; // the server-error page's title
        bool openReached = false; // open the address reached after redirects
        double timeout = 30;
    };

    explicit AirPortPageProbe(std::weak_ptr<MyNavigationViewController> owner) : owner_(std::move(owner)) {}
    // Shows the loading indicator and starts; a probe still running is dropped.
    void start(Page page);
    void cancel();

    void didReceiveResponse(net::URLConnection& c, const net::URLResponse& response) override;
    void didFailWithError(net::URLConnection& c, const net::NetError& error) override;

    // The text of the server-error page.
    static std::string errorText();
    // The address with "http://" in front when it names no scheme.
    static std::string withScheme(const std::string& address);

private:
    void finish(bool opened, const std::string& reached);

    std::weak_ptr<MyNavigationViewController> owner_;
    std::shared_ptr<net::URLConnection> connection_;
    Page page_;
};
