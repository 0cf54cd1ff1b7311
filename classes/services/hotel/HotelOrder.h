#pragma once
// One hotel order's detail as the hotel site describes it, taken as the reply has it (missing
// keys leave fields empty). The reservation id and marketing channel are not in the reply: the
// detail screen copies its own in before it opens a hotel page for the order.
#include <string>
#include <vector>

struct HotelOrder {
    std::string roomTypeName, stayDateRange;
    int roomCount = 0;
    std::string totalAmount, couponStr, reservationStatus;
    std::string hotelName;
    float hotelStar = 0;
    std::string hotelAddress, cancelPolicy, logoUrl, longitude, latitude;
    std::vector<std::string> qusetArr; // one guest's "firstName" a room
    std::string userName, phone, email;
    std::string canComment, canPay, canCancle;
    std::string mapUrl, payUrl, addCommentUrl, cancelUrl;
    std::string telephone;
    std::vector<std::string> telephoneList;
    std::string hotelId;
    std::string reservationId, marketingChannel;
    std::string logoData, starData;
};
