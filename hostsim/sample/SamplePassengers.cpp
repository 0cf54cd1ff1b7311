#include "hostsim/sample/SamplePassengers.h"

#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/Accounts.h"

namespace hostsim {

using nlohmann::json;

json samplePassengerCardTypes(bool domestic) {
    if (domestic)
        return json::array({{{"cardTypeId", "1"}, {"cardTypeName", "身份证"}, {"catdTypeCode", "NI"}},
                            {{"cardTypeId", "2"}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}},
                            {{"cardTypeId", "3"}, {"cardTypeName", "军官证"}, {"catdTypeCode", "JG"}},
                            {{"cardTypeId", "9"}, {"cardTypeName", "其他"}, {"catdTypeCode", "ID"}}});
    return json::array({{{"cardTypeId", "2"}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}},
                        {{"cardTypeId", "4"}, {"cardTypeName", "港澳通行证"}, {"catdTypeCode", "GA"}},
                        {{"cardTypeId", "5"}, {"cardTypeName", "台湾通行证"}, {"catdTypeCode", "TW"}}});
}

json samplePassengerCountries() {
    return json::array({{{"code", "CN"}, {"name", "中国"}, {"nameEN", "China"}},
                        {{"code", "AU"}, {"name", "澳大利亚"}, {"nameEN", "Australia"}},
                        {{"code", "CA"}, {"name", "加拿大"}, {"nameEN", "Canada"}},
                        {{"code", "FR"}, {"name", "法国"}, {"nameEN", "France"}},
                        {{"code", "DE"}, {"name", "德国"}, {"nameEN", "Germany"}},
                        {{"code", "JP"}, {"name", "日本"}, {"nameEN", "Japan"}},
                        {{"code", "KR"}, {"name", "韩国"}, {"nameEN", "Korea"}},
                        {{"code", "SG"}, {"name", "新加坡"}, {"nameEN", "Singapore"}},
                        {{"code", "GB"}, {"name", "英国"}, {"nameEN", "United Kingdom"}},
                        {{"code", "US"}, {"name", "美国"}, {"nameEN", "United States"}}});
}

void fillSamplePassengerLists(PassengerHost& ph) {
    ph.setCardTypes("100", samplePassengerCardTypes(true));
    ph.setCardTypes("011", samplePassengerCardTypes(false));
    ph.setCountries(samplePassengerCountries());
    for (const auto& a : sampleAccounts()) ph.addUser(a.userId, a.loginId);
}

void fillSamplePassengers(PassengerHost& ph) {
    ph.addPassenger("U1001", {{"userCustId", "UC1001"}, {"nameCN", "张晓岚"}, {"cardType1", "1"},
                              {"cardNo1", "110101198805200024"}, {"birthdate", "19880520"}, {"tel", "13800138000"},
                              {"gender", "2"}, {"passengerType", "1"}, {"isOld", "0"}, {"age", "38"},
                              {"auditStatus", ""}, {"auditStatusDisplay", ""}});
    ph.addPassenger("U1001", {{"userCustId", "UC1002"}, {"nameCN", "张国华"}, {"cardType1", "1"},
                              {"cardNo1", "110101195203150031"}, {"birthdate", "19520315"}, {"tel", "13900139000"},
                              {"gender", "1"}, {"passengerType", "1"}, {"isOld", "1"}, {"age", "74"},
                              {"auditStatus", "1"}, {"auditStatusDisplay", ""}});
    ph.addPassenger("U1001", {{"userCustId", "UC1003"}, {"nameCN", "王小雨"}, {"cardType1", "2"},
                              {"cardNo1", "E12345678"}, {"birthdate", "20150601"}, {"tel", "13700137000"},
                              {"gender", "2"}, {"passengerType", "2"}, {"isOld", "0"}, {"age", "11"},
                              {"auditStatus", ""}, {"auditStatusDisplay", ""}});
    ph.addPassenger("U1001", {{"userCustId", "UC1004"}, {"familyNameEN", "ZHANG"}, {"personalNameEN", "XIAOLAN"},
                              {"gender", "2"}, {"birthdate", "19880520"}, {"countryOfIssue2", "CN"},
                              {"cardType2", "2"}, {"cardNo2", "E98765432"}, {"passportExpireDate2", "2031-08-01"},
                              {"nationality", "CN"}, {"tel", "13800138000"}, {"passengerType", "1"},
                              {"isOld", "0"}, {"age", "38"}, {"auditStatus", ""}, {"auditStatusDisplay", ""}});
    ph.addPassenger("U1002", {{"userCustId", "UC2001"}, {"nameCN", "李云飞"}, {"cardType1", "1"},
                              {"cardNo1", "310101199211030047"}, {"birthdate", "19921103"}, {"tel", "13600136000"},
                              {"gender", "2"}, {"passengerType", "1"}, {"isOld", "0"}, {"age", "34"},
                              {"auditStatus", ""}, {"auditStatusDisplay", ""}});
}

std::shared_ptr<PassengerHost> installSamplePassengers(FakeHost& host) {
    auto ph = installPassengers(host, bundleCipherKeys(), sampleKeyPair());
    fillSamplePassengerLists(*ph);
    fillSamplePassengers(*ph);
    return ph;
}

} // namespace hostsim
