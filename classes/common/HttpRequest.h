#pragma once
// The synchronous request of the older features: every field, the base parameters included,
// travels in the URL query (or, asked so, in the form body), the calling (background) thread waits for the
// reply, failures are raised, and replies are reused through a language-independent ETag cache
// keyed by the enciphered URL without its user part. One object serves one request.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class HttpRequest {
public:
    using Params = std::map<std::string, std::string>;
    static constexpr int kTimeout = 30;

    // POST, 30 seconds; the final URL is built at once.
    explicit HttpRequest(const std::string& urlString,
                         const std::optional<Params>& params = std::nullopt);
    HttpRequest(const std::string& urlString, int timeout, const std::string& httpMethod,
                const std::optional<Params>& params);
    // The URL unchanged: no query, no base parameters.
    static std::unique_ptr<HttpRequest> initHttpRequestSina(const std::string& urlString,
                                                            int timeout,
                                                            const std::string& httpMethod,
                                                            const std::optional<Params>& params);

    // The reply body. Raises a NamedException with no name and the network message as reason
    // on a transport failure, the host's error page, or an empty reply without a tag.
    std::optional<std::string> doRequest();
    std::string getNewUrlString() const;
    // Outside the tag cache: no tag is sent and no reply is kept (replies that hold a key pair
    // or depend on one must never be reused); an empty body is returned, not raised.
    void setNoTags(bool noTags) { noTags_ = noTags; }
    // The fields go in the form body and the address stays bare, for requests that carry
    // personal data or credentials, which logs and proxies keep when they stand in an address.
    // Such a request is outside the tag cache (its address no longer names its reply, and such
    // replies are never reused); an empty reply is still raised.
    void sendFieldsInBody() { fieldsInBody_ = true; }
    // Outside the tag cache too, with failures raised as usual: for replies about the traveller,
    // since the cache key leaves out who asked and would serve them to the next one.
    void setPersonal() { personal_ = true; }

    static Params addBaseParams();
    static std::optional<std::string> getIPAddress();
    static std::optional<std::string> ipAddress();
    // The URL with "?" (or "&") and the base parameters merged with `params`, values escaped.
    static std::string urlEncode(const std::string& urlString, const Params& params);

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

private:
    HttpRequest() = default;
    void buildURL();
    std::string cacheKey() const;
    [[noreturn]] void fail(int line, const std::string& text) const;

    std::mutex mutex_;
    std::optional<Params> paramDic_;
    std::string urlString_;
    int timeout_ = kTimeout;
    std::string httpMethod_ = "POST";
    std::string newUrl_;
    std::string query_; // every field, escaped: the query, or the body of a body-form request
    std::string toRemoveUrl_;
    std::string toRemoveEtagUrl_;
    bool noTags_ = false;
    bool fieldsInBody_ = false;
    bool personal_ = false;
};
