#pragma once
// The express requests on the e-business platform: the whole request (base fields and the
// action's own) travels as one enciphered "data" field under the request key, and the reply is
// deciphered under the reply key and read into the express records. Only the deciphering and
// reading are checked; the caller's success handler runs after that, outside any guard, so a
// fault of the caller never turns a success into a second, error answer. A reply that cannot be
// deciphered or read also tells `onUnreadableReply` (the pair is likely no longer accepted).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/express/ExpressDetails.h"
#include "classes/express/ExpressPage.h"

class DeliveryEngine : public BaseEngine {
public:
    static constexpr const char* kOrderPath = "ZOzedevidIruvurir/m/cargoService/orderExpress";
    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/cargoService/queryOrderExpress";
    static constexpr const char* kDetailPath = "ZOzedevidIruvurir/m/cargoService/queryOrderExpressInfo";

    using KeyPair = std::vector<std::string>; // [request key, reply key]
    using ErrorHandler = std::function<void(const std::string&)>;

    void postDeliveryOrder_Engine(const Params& fields, const KeyPair& pair,
                                  std::function<void(const std::string&)> success, ErrorHandler error);
    void requestDeliveryList_Engine(const Params& fields, const KeyPair& pair,
                                    std::function<void(const ExpressPage&)> success, ErrorHandler error);
    void requestDeliveryDetail_Engine(const Params& fields, const KeyPair& pair,
                                      std::function<void(const ExpressDetails&)> success, ErrorHandler error);

    std::function<void()> onUnreadableReply;

    // Readers of a deciphered reply object ("ifSuccess" "Y" already checked); nothing when a
    // list is no array or holds a non-object.
    static std::optional<std::string> readOrder(const nlohmann::json& reply);
    static std::optional<ExpressPage> readPage(const nlohmann::json& reply);
    static std::optional<ExpressDetails> readDetails(const nlohmann::json& reply);

private:
    // Posts the envelope; `read` turns the opened reply into the success call (nothing: the
    // reply could not be read).
    void send(const char* path, const Params& fields, const KeyPair& pair,
              std::function<std::optional<std::function<void()>>(const nlohmann::json&)> read, ErrorHandler error);
};
