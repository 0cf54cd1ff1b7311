#pragma once
// One value-added product booked on a ticket, as the order detail replies list it (under
// "xprodBeanOfGetSubProdBooked3s"). Numbers are read loosely, so an absent one reads as 0.
#include <string>

#include <nlohmann/json.hpp>

class XprodBeanOfGetSubProd {
public:
    double bookPrice = 0;
    std::string cardNo;
    int cardTypeId = 0;
    std::string cardTypeName;
    int companyId = 0;
    int flagId = 0;
    std::string flightsNo;
    std::string insDldURL;
    int moneyClassId = 0;
    std::string moneyClassName;
    std::string oriTime;
    long long oriTimeSys = 0;
    std::string otherInfo;
    std::string otherOrderHeadId;
    std::string otherOrderNo;
    std::string seatName;
    std::string segment;
    int subProdId = 0;
    std::string subProdName;
    int subProdTypeId = 0;
    int travType = 0;
    std::string userFamName;
    std::string userPerName;
    double yhqYouhuiMoney = 0;
    std::string bookPriceDisplay;

    // Nothing of it is sealed.
    static XprodBeanOfGetSubProd initXprodBeanOfGetSubProdWithDic(const nlohmann::json& dic);
};
