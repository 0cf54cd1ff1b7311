#pragma once
// The taxi requests on the main service: SMS codes, the booking, the traveller's bookings,
// cancelling, destination promotions and the place search. Each is a form POST with the base
// fields; a reply reaches the success handler as parsed JSON of the expected kind (an array for
// the promotions, else an object), whatever its "ifSuccess" or "status" says; an empty body,
// a body that is no JSON, empty JSON or JSON of the other kind reaches the error handler with
// its text. One instance serves one request; TaxiService is the way in for screens.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class BookTaxiModel;

class TaxiNetwork : public BaseEngine {
public:
    // The reply is handed over: whoever keeps it past the call moves it instead of copying.
    using Success = std::function<void(nlohmann::json&&)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    static constexpr const char* kValidateCodePath = "tovane3g/remote/wr/bookTaxi.wr?action=getValidateCode";
    static constexpr const char* kCheckCodePath = "tovane3g/remote/wr/bookTaxi.wr?action=checkValidateCode";
    static constexpr const char* kSearchPath = "tovane3g/remote/wr/searchAddressList.wr?action=getAddressByBaiduMap";
    static constexpr const char* kBookPath = "tovane3g/remote/wr/bookTaxi.wr?action=reserveTaxiNoValidate";
    static constexpr const char* kListPath = "tovane3g/remote/wr/bookTaxi.wr?action=queryReserveTaxiRecord";
    static constexpr const char* kPromotionsPath = "tovane3g/remote/wr/bookTaxi.wr?action=isDisplay";
    static constexpr const char* kCancelPath = "tovane3g/remote/wr/bookTaxi.wr?action=cancelReserveTaxi";

    void getPhoneVerificationCode(const std::string& phone, Success success, ErrorHandler error);
    void checkPhoneVerificationCode(const std::string& phone, const std::string& code, Success success,
                                    ErrorHandler error);
    void getAddressListBaiduMap(const std::string& query, Success success, ErrorHandler error);
    void commitBooktaxiOrder(const BookTaxiModel& booking, Success success, ErrorHandler error);
    void getUserBooktaxiOrderListIndex(const std::string& pageIndex, const std::string& pageSize, Success success,
                                       ErrorHandler error);
    void getPromotionsInfo(Success success, ErrorHandler error);
    void cancelUserBooktaxiOrder(const std::string& taxiOrderID, Success success, ErrorHandler error);

    // The fields of a booking: every one sent (empty where the state has none), "isAirPort"
    // only once an address was chosen from a list.
    static Params bookingFields(const BookTaxiModel& booking);

private:
    // Whom a reply is about: the traveller's bookings stay out of the tag cache, whose key
    // leaves out who asked.
    enum class About { Everyone, Traveller };
    void send(const char* path, const Params& fields, bool arrayReply, About about, Success success,
              ErrorHandler error);
};
