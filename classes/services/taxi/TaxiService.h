#pragma once
// The screens' way to the taxi requests: a new TaxiNetwork per call, and every outcome handed
// to the caller on a later turn of the main loop, never inside the request's completion. A
// request cancelled before it completes calls neither handler.
#include <memory>
#include <string>

#include "classes/services/taxi/TaxiNetwork.h"

class BookTaxiModel;

class TaxiService {
public:
    using Success = std::function<void(const nlohmann::json&)>;
    using ErrorHandler = TaxiNetwork::ErrorHandler;

    static std::shared_ptr<TaxiService> shareInstance();

    static void getPhoneVerificationCode(const std::string& phone, Success success, ErrorHandler error);
    static void checkPhoneVerificationCode(const std::string& phone, const std::string& code, Success success,
                                           ErrorHandler error);
    static void getAddressListBaiduMap(const std::string& query, Success success, ErrorHandler error);
    static void commitBooktaxiOrder(const BookTaxiModel& booking, Success success, ErrorHandler error);
    static void getUserBooktaxiOrderListIndex(const std::string& pageIndex, const std::string& pageSize,
                                              Success success, ErrorHandler error);
    static void getPromotionsInfo(Success success, ErrorHandler error);
    static void cancelUserBooktaxiOrder(const std::string& taxiOrderID, Success success, ErrorHandler error);
};
