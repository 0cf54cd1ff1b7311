#pragma once
// One HTTP exchange of the asynchronous path on top of the client kit: builds the request from
// a URL, form fields and a method, runs its connection on the main run loop, applies the host's
// ETag protocol and calls the registered handlers on the main thread, at most one kind, once.
// Every failure carries the network message as its domain, the HTTP status (or the transport
// error code) as its code and the reply's header map as its user information. While it runs
// it holds a background-execution grant of the application, so leaving the foreground does
// not cut an exchange off; when the time allowed runs out the operation is cancelled.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Image.h"
#include "platform/net/URLConnectionDelegate.h"
#include "platform/net/kit/Operation.h"

namespace net {
class URLConnection;
}


class HNNetworkOperation : public net::kit::Operation, public net::URLConnectionDelegate {
public:
    using Params = std::map<std::string, std::string>;
    using Ptr = std::shared_ptr<HNNetworkOperation>;
    using CompletionHandler = std::function<void(const Ptr&)>;
    using ErrorHandler = std::function<void(const Ptr&, const net::NetError&)>;
    using SimpleErrorHandler = std::function<void(const net::NetError&)>;
    // How the fields of a POST or PUT become its body (without file or data parts, which always
    // make a multipart body). Form is what the hosts speak; the others are for peers that want them.
    enum class PostDataEncoding { URL = 0, JSON = 1, PropertyList = 2, Custom = 3 };
    using PostDataEncoder = std::function<std::string(const Params&)>;

    static constexpr const char* kBoundary = "0xKhTmLbOuNdArY";
    static constexpr double kTimeout = 30.0;

    // Method "" means "GET". A URL that cannot be parsed still gives an operation, one that
    // fails with the network message when started, so no caller is left waiting.
    static Ptr initWithURLString(const std::string& url, std::optional<Params> params,
                                 const std::string& method);
    ~HNNetworkOperation() override;

    void addParams(const Params& params);
    void addHeader(const std::string& name, const std::string& value);
    void setHeader(const std::string& name, const std::string& value);
    void addHeaders(const Params& headers);
    // The most body bytes the reply may bring (net::URLRequest::kDefaultReplyLimit unless set):
    // a longer reply fails as the network fails.
    void setReplyLimit(std::size_t bytes);
    // Each of these turns a GET into a POST with a multipart body.
    void addData(const std::string& data, const std::string& key, const std::string& mimeType,
                 const std::string& fileName);
    void addData(const std::string& data, const std::string& key);
    void addFile(const std::string& path, const std::string& key, const std::string& mimeType);
    void addFile(const std::string& path, const std::string& key);

    // Sets the encoding and the matching "Content-Type" ("...; charset=utf-8").
    void setPostDataEncoding(PostDataEncoding encoding);
    PostDataEncoding postDataEncoding() const;
    // A caller's own body format: the encoder and the content type it produces.
    void setCustomPostDataEncodingHandler(PostDataEncoder encoder, const std::string& contentType);

    // Either handler may be empty; handlers run in the order they were added.
    void addCompletionHandler(CompletionHandler completion, ErrorHandler error);
    void onCompletion(CompletionHandler completion, SimpleErrorHandler error);

    // Neither sends a stored tag nor keeps the reply under one: for one-time key pairs and what is
    // enciphered under one, and for replies about the traveller (the key leaves out who asked).
    void withoutTags();

    void start() override;
    void cancel() override;
    bool isCacheable() const { return false; }
    void applyDefaultHeaders(const net::HeaderMap& headers) override;

    net::URLRequest readonlyRequest() const;
    std::optional<net::URLResponse> readonlyResponse() const;
    Params readonlyPostDictionary() const;
    // The body once finished, without a copy; null before, or after a transport failure. It
    // lives as long as the operation (handlers run while their operation is held).
    const std::string* responseBody() const;
    // A copy of the body; nothing before or after a transport failure.
    std::optional<std::string> responseData() const;
    // Nothing when there is no body or it is not UTF-8.
    std::optional<std::string> responseString() const;
    // Nothing when there is no body or it is not JSON (nesting deeper than any reply counts as
    // not JSON: parseReplyBody).
    std::optional<nlohmann::json> responseJSON() const;
    // Nothing when there is no body or it is no picture.
    std::optional<foundation::Image> responseImage() const;
    int HTTPStatusCode() const;
    std::string url() const;
    std::string HTTPMethod() const;
    std::optional<net::NetError> error() const;

    const std::string& postFullURL() const { return postFullURL_; }
    const std::string& postUniqueURL() const { return postUniqueURL_; }
    // Lower-case MD5 of the method, a space and the unique URL: the same whoever is signed in.
    std::string uniqueIdentifier() const;
    // The same object, or for GET and HEAD the same unique identifier.
    bool isEqual(const HNNetworkOperation& other) const;
    // The hash of the unique identifier: operations that are equal hash alike.
    std::size_t hash() const;
    // The background-execution grant held now (Application::kInvalidBackgroundTask when none).
    unsigned long backgroundTaskIdentifier() const;

    // Pure helpers of the body format, shared with tests and the benchmark.
    static std::string formEncode(const Params& fields);
    // The fields as one JSON dictionary of texts.
    static std::string jsonEncode(const Params& fields);
    // The fields as an XML property list holding one dictionary of strings.
    static std::string propertyListEncode(const Params& fields);
    static std::string escapeFormText(const std::string& text);
    static bool isParsableURL(const std::string& url);

    // URLConnectionDelegate (main thread).
    std::optional<net::URLRequest> willSendRequest(net::URLConnection&, const net::URLRequest& proposed,
                                                   const net::URLResponse* redirect) override;
    void didReceiveResponse(net::URLConnection&, const net::URLResponse& response) override;
    void didReceiveData(net::URLConnection&, std::string_view data) override;
    void didFinishLoading(net::URLConnection&) override;
    void didFailWithError(net::URLConnection&, const net::NetError& error) override;

    HNNetworkOperation(const HNNetworkOperation&) = delete;
    HNNetworkOperation& operator=(const HNNetworkOperation&) = delete;

private:
    struct Part {
        std::string name, mimeType, fileName, data, filePath;
        bool isFile = false;
    };

    // isParsableURL()'s kept answers, at most.
    static constexpr std::size_t kKeptAnswers = 64;

    HNNetworkOperation() = default;
    static bool parses(const std::string& url);
    Ptr self();
    void setCustomURL(const std::string& url);
    void addETagParams();
    void handleETagInfo();
    bool untagged_ = false;
    // The body of the tag sent, held until the reply is handled: its "304" serves it even when
    // the store has dropped it meanwhile.
    std::shared_ptr<const std::string> taggedBody_;
    void attachBody();
    void startOnMain();
    void finishWithError(long code);
    void operationFailedWithError(const net::NetError& error);
    void endOperation();
    void beginBackgroundTask();
    void endBackgroundTask();
    std::string encodedFields() const;

    net::URLRequest request_;
    Params fields_;
    // The form text of fields_ as the full URL carries it, kept for the body; dropped whenever
    // the fields change.
    std::optional<std::string> formText_;
    std::vector<Part> parts_;
    PostDataEncoding encoding_ = PostDataEncoding::URL;
    PostDataEncoder customEncoder_;
    std::string customContentType_;
    std::atomic<unsigned long> backgroundTask_{0};
    bool badURL_ = false;
    std::string postFullURL_;
    std::string postUniqueURL_;

    std::vector<CompletionHandler> responseBlocks_;
    std::vector<SimpleErrorHandler> errorBlocks_;
    std::vector<ErrorHandler> errorBlocksType2_;
    std::shared_ptr<net::URLConnection> connection_;
    std::atomic<bool> cancelledHere_{false};

    // Main thread once started.
    std::optional<net::URLResponse> response_;
    std::string data_;
    bool hasData_ = false;
    std::optional<net::NetError> error_;
};
