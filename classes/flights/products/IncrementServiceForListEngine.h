#pragma once
// The requests on an order's value-added sub-orders, on the main service: the list (one
// sub-order kept: the last the reply holds, as the host sends one unpaid sub-order) and the
// cancelling of sub-orders by their head ids. Nothing is kept under a tag: the list must be the
// host's of the moment. Each request ends in exactly one of its handlers, on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/Result.h"
#include "classes/flights/products/IncrementSubOrder.h"

class IncrementServiceForListEngine : public BaseEngine {
public:
    static constexpr const char* kListPath = "tovane3g/remote/wr/getSubOrderService.wr?action=processGetSubOrder_G_500_I_400";
    static constexpr const char* kCancelPath =
        "tovane3g/remote/wr/delOtherOrderHeadService.wr?action=processDelOtherOrderHead";

    using ErrorHandler = std::function<void(const std::string&)>;

    static std::shared_ptr<IncrementServiceForListEngine> initWithDefaultSetting() {
        return std::make_shared<IncrementServiceForListEngine>();
    }

    // Fields "flightsOrderNo" (sealed) and "payFlag".
    void getIncrementServiceList(const Params& fields, std::function<void(const IncrementSubOrder&)> success,
                                 ErrorHandler error);
    // Fields "otherOrderHeadIds" and "channelId"; the success handler reads the host's verdict.
    void cancelIncrementServices(const Params& fields, std::function<void(const nlohmann::json&)> success,
                                 ErrorHandler error);

    // The list reply's body read: the last sub-order, or the text to show.
    static Result<IncrementSubOrder> readList(const std::string& body);
    // "网络连接异常,请稍后再试!" and "返回数据格式错误" of the list.
    static std::string noBodyText();
    static std::string formatText();
};
