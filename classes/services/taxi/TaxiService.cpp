/*
 * Forwards each taxi call to a temporary TaxiNetwork after wrapping both handlers with later. The
 * wrappers run when the request completes and only queue the caller's handler on the main loop, so
 * a screen gets its result there. The calls are static and use no state of the shared instance.
 */
#include "classes/services/taxi/TaxiService.h"

#include "classes/common/SharedInstance.h"
#include "platform/foundation/Dispatch.h"

namespace {
SharedInstance<TaxiService> gTaxiService;

// The caller's handler, queued for a later turn of the main loop with the same value, moved
// there: a reply may be large.
TaxiNetwork::Success later(TaxiService::Success fn) {
    // The wrapper is never empty even if fn is, so the test for a missing handler has to be made
    // here. The value is moved into the queued task, while fn is copied because the wrapper's
    // captures are const.
    return [fn = std::move(fn)](nlohmann::json&& value) {
        if (fn) foundation::Dispatch::mainAsync([fn, value = std::move(value)] { fn(value); });
    };
}
TaxiService::ErrorHandler later(TaxiService::ErrorHandler fn) {
    // The text is copied into the task, since the reference may be gone when the task runs.
    return [fn = std::move(fn)](const std::string& text) {
        if (fn) foundation::Dispatch::mainAsync([fn, text] { fn(text); });
    };
}
} // namespace

std::shared_ptr<TaxiService> TaxiService::shareInstance() { return gTaxiService.get(); }

void TaxiService::getPhoneVerificationCode(const std::string& phone, Success success, ErrorHandler error) {
    // The temporary TaxiNetwork ends with this statement; the wrapped handlers live on in the
    // request's reply block.
    TaxiNetwork().getPhoneVerificationCode(phone, later(std::move(success)), later(std::move(error)));
}

void TaxiService::checkPhoneVerificationCode(const std::string& phone, const std::string& code, Success success,
                                             ErrorHandler error) {
    TaxiNetwork().checkPhoneVerificationCode(phone, code, later(std::move(success)), later(std::move(error)));
}

void TaxiService::getAddressListBaiduMap(const std::string& query, Success success, ErrorHandler error) {
    TaxiNetwork().getAddressListBaiduMap(query, later(std::move(success)), later(std::move(error)));
}

void TaxiService::commitBooktaxiOrder(const BookTaxiModel& booking, Success success, ErrorHandler error) {
    // The booking is turned into fields during this call, so later changes to the caller's model
    // do not reach the request.
    TaxiNetwork().commitBooktaxiOrder(booking, later(std::move(success)), later(std::move(error)));
}

void TaxiService::getUserBooktaxiOrderListIndex(const std::string& pageIndex, const std::string& pageSize,
                                                Success success, ErrorHandler error) {
    TaxiNetwork().getUserBooktaxiOrderListIndex(pageIndex, pageSize, later(std::move(success)), later(std::move(error)));
}

void TaxiService::getPromotionsInfo(Success success, ErrorHandler error) {
    TaxiNetwork().getPromotionsInfo(later(std::move(success)), later(std::move(error)));
}

void TaxiService::cancelUserBooktaxiOrder(const std::string& taxiOrderID, Success success, ErrorHandler error) {
    TaxiNetwork().cancelUserBooktaxiOrder(taxiOrderID, later(std::move(success)), later(std::move(error)));
}
