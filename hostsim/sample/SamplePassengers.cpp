/*
 * Fills a passenger service with demo data: document types for two route kinds, a country list,
 * users from the demo accounts and five saved passengers. installSamplePassengers drives it: it
 * installs the service on the host, enters lists and users, then adds the passengers. Values that
 * depend on the day are worked out once, during that call, from sampleToday, and stored as text,
 * so they do not move on while the host runs.
 */
#include "hostsim/sample/SamplePassengers.h"

#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

using nlohmann::json;

// The cardType1 and cardType2 values of the passengers below match cardTypeId here, so ids must
// change in both places. "1" is in the domestic list only, "2" in both.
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

// Keep "CN": passenger UC1004 uses it as nationality and country of issue.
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

namespace {
// "yyyyMMdd" of a "yyyy-MM-dd" day.
std::string compactDay(const std::string& day) { return day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2); }

// Whole years from a "yyyyMMdd" birth date to `today` ("yyyy-MM-dd").
std::string ageOn(const std::string& birth, const std::string& today) {
    // The year difference is one too many until this year's birthday. "MMdd" texts sort in
    // calendar order: for 19880520 on 2025-05-19 the difference is 37, "0519" sorts before "0520",
    // so the age is 36; a day later it is 37.
    const int years = std::stoi(today.substr(0, 4)) - std::stoi(birth.substr(0, 4));
    return std::to_string(compactDay(today).substr(4) < birth.substr(4) ? years - 1 : years);
}
} // namespace

void fillSamplePassengers(PassengerHost& ph) {
    // Ages on the host's clock; the child stays eleven and the passport some years from running
    // out, whatever the day.
    const std::string today = sampleToday();
    // Eleven years are at most 4018 days, so 4115 days back lies about three months past the
    // eleventh birthday and well short of the twelfth. compactDay gives the dash-free form that
    // ageOn cuts up by position.
    const std::string child = compactDay(sampleAddDays(today, -(11 * 365 + 100)));
    ph.addPassenger("U1001", {{"userCustId", "UC1001"}, {"nameCN", "张晓岚"}, {"cardType1", "1"},
                              {"cardNo1", "110101198805200024"}, {"birthdate", "19880520"}, {"tel", "13800138000"},
                              {"gender", "2"}, {"passengerType", "1"}, {"isOld", "0"}, {"age", ageOn("19880520", today)},
                              {"auditStatus", ""}, {"auditStatusDisplay", ""}});
    // isOld is written by hand, not derived from the age; only this passenger has it set, and only
    // this one has a non-empty auditStatus.
    ph.addPassenger("U1001", {{"userCustId", "UC1002"}, {"nameCN", "张国华"}, {"cardType1", "1"},
                              {"cardNo1", "110101195203150031"}, {"birthdate", "19520315"}, {"tel", "13900139000"},
                              {"gender", "1"}, {"passengerType", "1"}, {"isOld", "1"}, {"age", ageOn("19520315", today)},
                              {"auditStatus", "1"}, {"auditStatusDisplay", ""}});
    ph.addPassenger("U1001", {{"userCustId", "UC1003"}, {"nameCN", "王小雨"}, {"cardType1", "2"},
                              {"cardNo1", "E12345678"}, {"birthdate", child}, {"tel", "13700137000"},
                              {"gender", "2"}, {"passengerType", "2"}, {"isOld", "0"}, {"age", ageOn(child, today)},
                              {"auditStatus", ""}, {"auditStatusDisplay", ""}});
    // No nameCN, cardType1 or cardNo1 here: the name is in Latin letters and the document sits in
    // the fields ending in 2. The expiry keeps the dashes of sampleAddDays, unlike birthdate.
    ph.addPassenger("U1001", {{"userCustId", "UC1004"}, {"familyNameEN", "ZHANG"}, {"personalNameEN", "XIAOLAN"},
                              {"gender", "2"}, {"birthdate", "19880520"}, {"countryOfIssue2", "CN"},
                              {"cardType2", "2"}, {"cardNo2", "E98765432"},
                              {"passportExpireDate2", sampleAddDays(today, 5 * 365 + 60)},
                              {"nationality", "CN"}, {"tel", "13800138000"}, {"passengerType", "1"},
                              {"isOld", "0"}, {"age", ageOn("19880520", today)}, {"auditStatus", ""}, {"auditStatusDisplay", ""}});
    ph.addPassenger("U1002", {{"userCustId", "UC2001"}, {"nameCN", "李云飞"}, {"cardType1", "1"},
                              {"cardNo1", "310101199211030047"}, {"birthdate", "19921103"}, {"tel", "13600136000"},
                              {"gender", "2"}, {"passengerType", "1"}, {"isOld", "0"}, {"age", ageOn("19921103", today)},
                              {"auditStatus", ""}, {"auditStatusDisplay", ""}});
}

std::shared_ptr<PassengerHost> installSamplePassengers(FakeHost& host) {
    auto ph = installPassengers(host, bundleCipherKeys(), sampleKeyPair());
    fillSamplePassengerLists(*ph);
    fillSamplePassengers(*ph);
    return ph;
}

} // namespace hostsim
