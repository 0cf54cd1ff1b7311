#pragma once
// A saved passenger as booking holds and keeps it on the device: a Chinese-name record with a
// domestic document, or an English-name record with an international one, plus the passenger
// type, the elderly flag and the audit state of its proof material. Texts are optional because
// the saved file and the comparisons tell an absent text from an empty one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/foundation/Value.h"

class FrequentFlyer {
public:
    using Text = std::optional<std::string>;

    Text userCustId;
    Text usersIdFk;
    Text nameCN;
    Text familyNameEN;
    Text personalNameEN;
    Text nationality;
    std::int32_t gender = 0;
    Text birthdate;
    Text tel;
    Text cardNo1;
    Text cardType1;
    Text passportExpireDate1;
    Text countryOfIssue1;
    Text cardNo2;
    Text cardType2;
    Text passportExpireDate2;
    Text countryOfIssue2;
    Text custNumSum;
    bool isDomesticRoute = false;
    bool isFromNet = false;
    std::int32_t type = 0;
    bool isOld = false;
    std::int32_t age = 0;
    Text auditStatus;
    Text auditStatusDisplay;

    // What booking's order passenger hands over; see initWithPassenger().
    struct PassengerFields {
        Text name, familyName, personalName, gender, birthday, telephone;
        std::int32_t cardType = 0;
        Text cardNo, cardExpiredDate, countryOfIssue, country;
        std::int32_t type = 0;
        bool isFromNet = false, isOld = false;
        std::int32_t age = 0;
        Text auditStatus, auditStatusDisplay, userCustId;
    };

    FrequentFlyer() = default;

    // One element of the host's saved-passenger list; nothing when it is not a dictionary.
    // The caller sets isDomesticRoute and isFromNet.
    static std::optional<FrequentFlyer> initWithDic(const nlohmann::json& dic);
    static FrequentFlyer initWithPassenger(const PassengerFields& p, bool isDomesticRoute);
    // Booking's order passenger, read by the field names it shares with PassengerFields.
    template <class P>
    static FrequentFlyer initWithPassenger(const P& p, bool isDomesticRoute) {
        PassengerFields f;
        f.name = asText(p.name), f.familyName = asText(p.familyName), f.personalName = asText(p.personalName);
        f.gender = asText(p.gender), f.birthday = asText(p.birthday), f.telephone = asText(p.telephone);
        f.cardType = static_cast<std::int32_t>(p.cardType);
        f.cardNo = asText(p.cardNo), f.cardExpiredDate = asText(p.cardExpiredDate);
        f.countryOfIssue = asText(p.countryOfIssue), f.country = asText(p.country);
        f.type = static_cast<std::int32_t>(p.type);
        f.isFromNet = p.isFromNet, f.isOld = p.isOld, f.age = static_cast<std::int32_t>(p.age);
        f.auditStatus = asText(p.auditStatus), f.auditStatusDisplay = asText(p.auditStatusDisplay);
        f.userCustId = asText(p.userCustId);
        return initWithPassenger(f, isDomesticRoute);
    }

    // Same saved passenger: the argument's form chooses the fields, compared without letter
    // case. An absent or empty field matches only an absent or empty one, so a record lacking a
    // name or a birth date never stands for somebody else's.
    bool isEqual(const FrequentFlyer& other) const;
    // The fields isEqual() compares when `argument` is the argument, as one text: for any
    // records a and b, a.isEqual(b) exactly when a.likenessKey(b) == b.likenessKey(b). A list
    // that drops repeats keeps these in a set instead of comparing each record with every other.
    std::string likenessKey(const FrequentFlyer& argument) const;
    // By the receiver's own form; it does not agree with isEqual(), so records are never keys
    // of a hashed container.
    std::size_t hash() const;
    // True unless the record's form is complete for booking.
    static bool isEmpty(const FrequentFlyer* record);

    // The saved form (24 fields; custNumSum is not kept).
    foundation::Value encode() const;
    static FrequentFlyer decode(const foundation::Value& archived);

private:
    static Text asText(const Text& t) { return t; }
    static Text asText(const std::string& t) { return t; }
    template <class T>
        requires std::is_arithmetic_v<T>
    static Text asText(T v) { return std::to_string(v); }
};
