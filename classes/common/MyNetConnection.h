#pragma once
// One plain HTTP request to an address outside the service roots (the web site's QR login):
// no base parameters, no queue, no ETag. The reply bytes go to the delegate; a failure shows
// the network alert instead. Server certificates are verified as for every other request (the
// request carries a web login), so an untrusted server takes the failure path. Main thread
// only; a running connection keeps itself and its delegate alive until it ends.
#include <memory>
#include <optional>
#include <string>

#include "classes/common/MyNetConnectionDelegate.h"
#include "platform/net/URLConnectionDelegate.h"

class MyNetConnection : public net::URLConnectionDelegate, public std::enable_shared_from_this<MyNetConnection> {
public:
    // The POST description: the address ("loginUrl") and the body bytes ("data"), if any.
    struct PostDescription {
        std::string loginUrl;
        std::optional<std::string> data;
    };

    static std::shared_ptr<MyNetConnection> create() { return std::make_shared<MyNetConnection>(); }

    void setDelegate(std::shared_ptr<MyNetConnectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<MyNetConnectionDelegate>& delegate() const { return delegate_; }
    const std::string& receivedData() const { return receivedData_; }

    void connByGet(const std::string& url);
    void connByPost(const PostDescription& post);
    void conn(const std::string& url, const std::string& method, const std::optional<std::string>& data);

    // The URL text in its GB 18030 form escaped as every address is (Url::escapeAddress):
    // characters allowed in URLs (reserved ones included) and escapes already written stay,
    // every other byte is %XX.
    static std::string escapeURLString(const std::string& url);

    void didReceiveData(net::URLConnection&, std::string_view data) override;
    void didFinishLoading(net::URLConnection&) override;
    void didFailWithError(net::URLConnection&, const net::NetError&) override;

private:
    void finish(net::URLConnection& ended);

    std::shared_ptr<MyNetConnectionDelegate> delegate_;
    std::string receivedData_;
    std::shared_ptr<net::URLConnection> connection_;
    std::shared_ptr<MyNetConnection> running_; // keeps this object alive while the request runs
};
