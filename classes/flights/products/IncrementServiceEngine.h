#pragma once
// The requests behind buying products for a paid order, on the main service: the order's
// offers (read into passengers, segments and offers; the data centre fetches their icons),
// the batch booking of the chosen offers, the seats already held on a segment, and the
// download of a product icon. Nothing is sealed and nothing is kept under a tag. Each request
// ends in exactly one of its handlers, on the main thread; an unreadable body says so
// ("返回数据格式错误") rather than leaving the screen without a word.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/Result.h"
#include "classes/flights/products/TicketForIncrement.h"
#include "platform/foundation/Image.h"

class IncrementServiceEngine : public BaseEngine {
public:
    static constexpr const char* kOffersPath = "tovane3g/remote/wr/queryXprod.wr?action=getXprod";
    static constexpr const char* kBookPath = "tovane3g/remote/wr/bookSubProdBatchService.wr?action=processBookSubProdBatch";
    static constexpr const char* kSeatsPath =
        "tovane3g/remote/wr/querySeamFlightSeatsByOrder.wr?action=querySeamFlightSeatsByOrder";

    using ErrorHandler = std::function<void(const std::string&)>;
    using JsonHandler = std::function<void(const nlohmann::json&)>;

    static std::shared_ptr<IncrementServiceEngine> initWithDefaultSetting() {
        return std::make_shared<IncrementServiceEngine>();
    }

    void getIncrementService(const Params& fields, std::function<void(const IncrementOffers&)> success,
                             ErrorHandler error);
    // The success handler gets the whole accepting reply.
    void proIncrement(const Params& fields, JsonHandler success, ErrorHandler error);
    // The success handler gets the parsed reply as it is (no status test).
    void getPersonInfo(const Params& fields, JsonHandler success, ErrorHandler error);
    void getImageFromUrl(const std::string& url, std::function<void(const foundation::Image&)> success,
                         ErrorHandler error);

    // The offers reply read: passengers with offers, their icons not yet fetched.
    static Result<IncrementOffers> readOffers(const std::string& body);
    // The booking fields of the chosen offers, in the order chosen ("bookList" with one item
    // per ticket); no fields at all when nothing is chosen.
    static Params bookFields(const std::vector<IncrementServicePtr>& chosen);

    static std::string noBodyText();  // "网络连接异常,请稍后再试!"
    static std::string formatText();  // "返回数据格式错误"
};
