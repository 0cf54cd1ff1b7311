#pragma once
// The base of every asynchronous request engine. It builds HTTP operations with the base
// parameters every request carries (built afresh at each call, so that a login, logout or
// change of language or currency applies from the next request on), runs dictionary-described
// requests, cancels a screen's requests and fetches the request key pair. An engine keeps no
// state about the requests it started: the kit's shared queue keeps them alive.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/HNNetworkOperation.h"
#include "platform/net/kit/Engine.h"

class BaseEngine : public net::kit::Engine {
public:
    using Params = std::map<std::string, std::string>;
    using OperationPtr = std::shared_ptr<HNNetworkOperation>;

    // All thirteen base fields.
    static Params addBaseParams();
    // Without "userId", "loginId" and "usersIdFk".
    static Params addClearBaseParams();
    // The full set with `dict` merged over it (its values win).
    static Params addBaseParamsWithDict(const Params& dict);
    // The IPv4 address of interface "en0" (nothing while there is none), looked up again once
    // the last answer is a few seconds old.
    static std::optional<std::string> getIPAddress();
    // Names the interface read instead of "en0" (a machine without one) and forgets the kept
    // address.
    static void setAddressInterface(const std::string& name);

    // The request dictionary of the dictionary forms; an absent member is an absent key.
    struct RequestDict {
        std::optional<std::string> URL;
        std::optional<std::string> IsFullURL; // exactly "Yes" when URL is absolute
        std::optional<std::map<std::string, std::string>> Params;
        std::function<void(const OperationPtr&)> ResponeseBlock;
        std::function<void(const std::string&)> ErrorBlock;
        // Outside the tag protocol (see HNNetworkOperation::withoutTags).
        bool NoTags = false;
    };

    // An engine on the main service root, with "User-Agent" bundle name "/" bundle version.
    BaseEngine();
    static std::shared_ptr<BaseEngine> initWithDefaultSetting();

    // POST builders (not yet enqueued); a given field replaces a base field of the same name.
    OperationPtr operationWithURLString(const std::string& url) const;
    OperationPtr operationWithURLString(const std::string& url, const Params& params) const;
    OperationPtr clearOperationWithURLString(const std::string& url) const;
    OperationPtr clearOperationWithURLString(const std::string& url, const Params& params) const;
    // Exactly the given fields (the whole request may travel as one enciphered "data" field).
    OperationPtr simpleOperationWithURLString(const std::string& url, const Params& params) const;
    // GET without fields (pictures and plain pages).
    OperationPtr operationWithImageURLString(const std::string& url) const;

    // Dictionary forms: a dictionary without "URL" or "ResponeseBlock" is ignored.
    void requestWithParams(const RequestDict& dict);               // main service
    void requestWithParamsForeEBusiness(const RequestDict& dict);  // e-business
    void requestWithClearParamsForEBusiness(const RequestDict& dict);
    void requestWithSimpleParamsForeEBusiness(const RequestDict& dict);
    // GET of an absolute "URL", no fields.
    void requestImageWithParams(const RequestDict& dict);
    // The main-service form for a path whose replies are the host's state of the moment (never
    // answered from a copy kept under a tag); a failed request hands its text to `error`.
    void requestUntagged(const std::string& path, Params fields, std::function<void(const OperationPtr&)> response,
                         std::function<void(const std::string&)> error);

    // Cancels every queued operation whose full URL contains `url` and, for each field, the
    // plain text name=value (so a value that changes under escaping never matches).
    static std::size_t cancelOperationsContainingURLString(const std::string& url,
                                                          const Params& params);

    // The request key pair: the success handler gets the two fetched texts.
    void requestSecret(std::function<void(const std::vector<std::string>&)> success,
                       std::function<void(const std::string&)> error);

private:
    enum class FieldSet { Full, Clear, Simple };
    OperationPtr build(const std::string& url, FieldSet set, const std::optional<Params>& params,
                       const std::string& method) const;
    void request(const RequestDict& dict, const std::string& root, FieldSet set);
};
