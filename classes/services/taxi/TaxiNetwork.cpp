/*
 * Builds the taxi requests and decides which handler a reply reaches. Each public call packs its
 * arguments into form fields and passes them with a path to send, which fills the request and
 * installs one reply block. That block calls at most one handler: the error one when the body
 * cannot be used or is of the wrong JSON kind, otherwise the success one. Nothing is kept between
 * calls, so their order, such as requesting a code before checking it, is up to the caller.
 */
#include "classes/services/taxi/TaxiNetwork.h"

#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/services/taxi/BookTaxiModel.h"

void TaxiNetwork::send(const char* path, const Params& fields, bool arrayReply, About about, Success success,
                       ErrorHandler error) {
    ReplyTexts texts = ReplyTexts::plain();
    // The shared examination has to let arrays through, since the promotions reply is one; the
    // reply block checks the kind instead.
    texts.requireObject = false;
    texts.noBody = localized("trip_taxi_infrastructure_TaxiNetwork_04001", "网络连接异常,请稍后再试");
    texts.notJson = localized("trip_taxi_infrastructure_TaxiNetwork_04000", "返回数据格式错误");
    RequestDict dict;
    dict.URL = path;
    if (!fields.empty()) dict.Params = fields;
    dict.NoTags = about == About::Traveller;
    dict.ErrorBlock = error;
    // Captures by copy, so the handlers and texts stay valid after send has returned.
    dict.ResponeseBlock = [=](const OperationPtr& op) {
        auto reply = examineReply(*op, texts);
        if (!reply) {
            if (error) error(reply.error());
            return;
        }
        // With arrayReply set, [] and {} both end in the notJson text while [1] passes; a bare
        // null is neither kind and fails too.
        if ((arrayReply ? !reply->is_array() : !reply->is_object()) || reply->empty()) {
            if (error) error(texts.notJson);
            return;
        }
        if (success) success(std::move(*reply));
    };
    requestWithParams(dict);
}

void TaxiNetwork::getPhoneVerificationCode(const std::string& phone, Success success, ErrorHandler error) {
    // The host sends its SMS texts in Chinese whatever the interface language.
    send(kValidateCodePath,
         {{"remoteIp", DeviceInfo::getCurrentDeviceUUID()}, {"phoneNo", phone}, {"flag", "2"}, {"lang", "zh_cn"}},
         false, About::Everyone, std::move(success), std::move(error));
}

void TaxiNetwork::checkPhoneVerificationCode(const std::string& phone, const std::string& code, Success success,
                                             ErrorHandler error) {
    // Success means only that an object came back; the caller must read from it whether the code
    // was accepted.
    send(kCheckCodePath, {{"validateCode", code}, {"phoneNo", phone}}, false, About::Everyone, std::move(success),
         std::move(error));
}

void TaxiNetwork::getAddressListBaiduMap(const std::string& query, Success success, ErrorHandler error) {
    send(kSearchPath, {{"query", query}}, false, About::Everyone, std::move(success), std::move(error));
}

// Only the pick-up carries coordinates; the destination goes as its address alone, and cityId is
// the same for every booking.
BaseEngine::Params TaxiNetwork::bookingFields(const BookTaxiModel& b) {
    Params fields{{"reserveIp", DeviceInfo::getCurrentDeviceUUID()},
                  {"phoneNo", b.userTel},
                  {"name", b.userName},
                  {"addressFrom", b.startAddress},
                  {"fromLongitude", b.startLongitude},
                  {"fromLatitude", b.startLatitude},
                  {"addressTo", b.endAddress},
                  {"reserveDate", b.bookDate},
                  {"cityId", "1"}};
    if (b.isAirPort) fields["isAirPort"] = *b.isAirPort;
    return fields;
}

void TaxiNetwork::commitBooktaxiOrder(const BookTaxiModel& booking, Success success, ErrorHandler error) {
    send(kBookPath, bookingFields(booking), false, About::Traveller, std::move(success), std::move(error));
}

void TaxiNetwork::getUserBooktaxiOrderListIndex(const std::string& pageIndex, const std::string& pageSize,
                                                Success success, ErrorHandler error) {
    send(kListPath, {{"pageIndex", pageIndex}, {"pageSize", pageSize}}, false, About::Traveller, std::move(success),
         std::move(error));
}

void TaxiNetwork::getPromotionsInfo(Success success, ErrorHandler error) {
    send(kPromotionsPath, {}, true, About::Everyone, std::move(success), std::move(error));
}

void TaxiNetwork::cancelUserBooktaxiOrder(const std::string& taxiOrderID, Success success, ErrorHandler error) {
    send(kCancelPath, {{"id", taxiOrderID}}, false, About::Traveller, std::move(success), std::move(error));
}
