/*
 * Moves a passenger between three shapes: a row of the host's list, this model, and the string map
 * of an add or change request. Rows are read through fillFrom, which pairs each key with a member;
 * requests start from requestBaseFields and add the personal fields through encryptField, so
 * encodeKey must be set on the model before a request is built. The plain copies need no key and
 * also carry the document type's name, which the requests leave out. The lookups and the
 * place-name index use none of the model's fields.
 */
#include "classes/passengers/NewPassengerModel.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <map>
#include <set>

#include "classes/common/BaseEngine.h"
#include "classes/common/DES3Util.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/Notify.h"
#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/SignedInUser.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "platform/foundation/Bundle.h"
#include "classes/passengers/PassengerText.h"
#include "platform/foundation/Values.h"

namespace {
using Text = NewPassengerModel::Text;


// The wanted value of the last entry whose `key` is exactly `text`.
Text newPassengerLookup(const Text& text, const nlohmann::json& list, const char* key, const char* wanted) {
    // The loop runs on after a match, so a later duplicate overwrites an earlier one: with two
    // entries named "A" coded "1" and "2", the answer is "2". An entry whose key is not a string
    // cannot match.
    Text found;
    if (!text || !list.is_array()) return found;
    for (const auto& entry : list) {
        const auto& v = foundation::values::field(entry, key);
        if (v.is_string() && v.get<std::string>() == *text) found = passengerText(entry, wanted);
    }
    return found;
}

// An absent field goes through as an empty text, so the plain copies hold a string under each key
// they list.
std::string newPassengerPlain(const Text& t) { return StringUtil::convertEmpty(t.value_or(std::string())); }

} // namespace

// A name with a fixed initial returns that initial alone, without the letters of its other
// characters. Characters that cannot be decoded, or that lie above 0xFFFF and so do not fit the
// table's 16-bit argument, add nothing; a name made up of such characters gets an empty key.
std::string NewPassengerModel::pinyinKey(const std::string& name) {
    if (auto initial = polyphoneInitial(name)) return *initial;
    std::string key;
    for (const auto& ch : utf8Characters(name)) {
        const char32_t cp = utf8CodePoint(ch).value_or(0);
        if (cp == 0 || cp > 0xFFFF) continue;
        char letter = PinyinFirstLetter(static_cast<unsigned short>(cp));
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return key;
}

// The set drops duplicates, the sort orders names by key and then by the name's own bytes, and the
// map orders the sections. Names with the keys "ZL", "" and "ZG" give the sections "#" and "Z",
// with "ZG" before "ZL" in the second; "#" sorts ahead of the letters.
nlohmann::json NewPassengerModel::returnPassengerCityListFromDic(const std::vector<std::string>& names) const {
    std::set<std::string> unique;
    for (const auto& n : names)
        if (!n.empty()) unique.insert(n);

    std::vector<std::pair<std::string, std::string>> keyed; // (pinyin key, name)
    for (const auto& n : unique) keyed.emplace_back(pinyinKey(n), n);
    std::sort(keyed.begin(), keyed.end());

    std::map<std::string, std::vector<std::string>> sections;
    // Names are appended in sorted order, so each section stays sorted without a second pass. An
    // empty key has no first letter and goes under "#".
    for (const auto& [key, name] : keyed) sections[key.empty() ? std::string("#") : key.substr(0, 1)].push_back(name);

    nlohmann::json result = {{"keyArray", nlohmann::json::array()},
                             {"nameArray", nlohmann::json::array()},
                             {"oriCityEName", nlohmann::json::array()}};
    for (const auto& [letter, list] : sections) {
        result["keyArray"].push_back(letter);
        result["nameArray"].push_back(list);
        result["oriCityEName"].push_back(list);
    }
    return result;
}

// An absent value is enciphered as an empty text and an absent key is passed as an empty one, so
// the caller gets a string for the request map in either case.
std::string NewPassengerModel::encryptField(const Text& value, const Text& encodeKey) {
    return StringUtil::convertEmpty(
        DES3Util::encrypt(StringUtil::convertEmpty(value.value_or(std::string())), encodeKey.value_or(std::string())));
}

NewPassengerModel NewPassengerModel::initWithGuoNeiAllDicFromNetRequestDic(const nlohmann::json& dic) {
    NewPassengerModel m;
    m.fillFrom(dic, {{"nameCN", &NewPassengerModel::nameCN}, {"cardNo1", &NewPassengerModel::cardNo1},
                     {"cardType1", &NewPassengerModel::cardType1}, {"tel", &NewPassengerModel::tel},
                     {"birthdate", &NewPassengerModel::birthdate}, {"userCustId", &NewPassengerModel::userCustId}});
    m.fillAuditFrom(dic);
    return m;
}

NewPassengerModel NewPassengerModel::initWithGuoWaiAllDicFromNetRequestDic(const nlohmann::json& dic) {
    NewPassengerModel m;
    m.fillFrom(dic, {{"tel", &NewPassengerModel::tel},
                     {"familyNameEN", &NewPassengerModel::familyNameEN},
                     {"personalNameEN", &NewPassengerModel::personalNameEN},
                     {"gender", &NewPassengerModel::gender},
                     {"birthdate", &NewPassengerModel::birthdate},
                     {"countryOfIssue2", &NewPassengerModel::countryOfIssue2},
                     {"cardType2", &NewPassengerModel::cardType2},
                     {"cardNo2", &NewPassengerModel::cardNo2},
                     {"passportExpireDate2", &NewPassengerModel::passportExpireDate2},
                     {"nationality", &NewPassengerModel::nationality},
                     {"userCustId", &NewPassengerModel::userCustId}});
    m.fillAuditFrom(dic);
    return m;
}

// Each listed member is overwritten with what the row holds under its key; members not listed keep
// their values. That lets fillAuditFrom run after the passenger fields on the same model.
void NewPassengerModel::fillFrom(const nlohmann::json& dic,
                                 std::initializer_list<std::pair<const char*, Text NewPassengerModel::*>> fields) {
    for (const auto& [key, member] : fields) this->*member = passengerText(dic, key);
}

// Shared by both kinds of row. The editor reads isOld and auditStatus to decide whether a
// passenger needs proof documents.
void NewPassengerModel::fillAuditFrom(const nlohmann::json& dic) {
    fillFrom(dic, {{"isOld", &NewPassengerModel::isOld}, {"age", &NewPassengerModel::age},
                   {"auditStatus", &NewPassengerModel::auditStatus},
                   {"auditStatusDisplay", &NewPassengerModel::auditStatusDisplay}});
}

// Works on an existing model: the name and the document's number and type are replaced, the rest
// stays.
void NewPassengerModel::getDataFromGuoNeiDic(const nlohmann::json& dic) {
    fillFrom(dic, {{"nameCN", &NewPassengerModel::nameCN}, {"cardNo1", &NewPassengerModel::cardNo1},
                   {"cardType1", &NewPassengerModel::cardType1}});
}

// The user id and the device id each go out under two keys. Without a bundle the version is an
// empty text, and without a known address the loopback address is sent, so no key is left out.
NewPassengerModel::Fields NewPassengerModel::requestBaseFields() {
    const SignedInIds user = SignedInUser::current();
    const std::string device = DeviceInfo::getCurrentDeviceUUID();
    auto bundle = foundation::Bundle::main();
    return {
        {"userId", StringUtil::convertEmpty(user.userId)},
        {"usersIdFk", StringUtil::convertEmpty(user.userId)},
        {"deviceSN", device},
        {"vendorId", device},
        {"terminalType", "i"},
        {"subTerminalType", "i"},
        {"versionNo", bundle ? bundle->shortVersion() : std::string()},
        {"lang", InternationalUtil::userLanguageforHttp()},
        {"channelId", "-2"},
        {"remoteIP", StringUtil::convertEmpty(BaseEngine::getIPAddress().value_or("127.0.0.1"))},
        {"moneyClassId", MoneySymbol().getNowMoney()},
    };
}

// The base fields and "type" travel in plain text; the passenger's own fields and the login are
// enciphered under encodeKey. "type" is "1" here and "2" in the international request.
NewPassengerModel::Fields NewPassengerModel::getGuoNeiNewPassengerDic() const {
    Fields f = requestBaseFields();
    auto sealed = [&](const Text& v) { return encryptField(v, encodeKey); };
    f["nameCN"] = sealed(nameCN);
    f["cardType1"] = sealed(cardType1);
    f["cardNo1"] = sealed(cardNo1);
    f["birthdate"] = sealed(birthdate);
    f["tel"] = sealed(tel);
    f["userCustId"] = sealed(userCustId);
    f["type"] = "1";
    f["gender"] = StringUtil::convertEmpty(DES3Util::encrypt(gender.value_or(std::string()), encodeKey.value_or(std::string())));
    f["loginId"] = sealed(SignedInUser::current().loginId);
    f["passportExpireDate1"] = sealed(std::string("2016-12-19"));
    return f;
}

NewPassengerModel::Fields NewPassengerModel::getGuoWaiNewPassengerDic() const {
    Fields f = requestBaseFields();
    auto sealed = [&](const Text& v) { return encryptField(v, encodeKey); };
    f["tel"] = sealed(tel);
    f["familyNameEN"] = sealed(familyNameEN);
    f["personalNameEN"] = sealed(personalNameEN);
    f["gender"] = sealed(gender);
    f["birthdate"] = sealed(birthdate);
    f["countryOfIssue2"] = sealed(countryOfIssue2);
    f["cardType2"] = sealed(cardType2);
    f["cardNo2"] = sealed(cardNo2);
    f["passportExpireDate2"] = sealed(passportExpireDate2);
    f["nationality"] = sealed(nationality);
    f["userCustId"] = sealed(userCustId);
    // The international form has no such name: the family and given names carry it, so this key
    // goes out empty and in plain text.
    f["nameCN"] = "";
    f["type"] = "2";
    f["loginId"] = sealed(SignedInUser::current().loginId);
    return f;
}

// The keys match those of the request where both have them, because the editor compares this copy
// with the rows of the reloaded list and hands it to the proof screen, which also takes
// "cardTypeName".
nlohmann::json NewPassengerModel::getGuoNeiNewPassengerDicForNoencrypt() const {
    return {{"nameCN", newPassengerPlain(nameCN)},   {"cardType1", newPassengerPlain(cardType1)},
            {"cardTypeName", newPassengerPlain(cardTypeName)}, {"cardNo1", newPassengerPlain(cardNo1)},
            {"birthdate", newPassengerPlain(birthdate)}, {"tel", newPassengerPlain(tel)},
            {"userCustId", newPassengerPlain(userCustId)}, {"type", "1"}};
}

nlohmann::json NewPassengerModel::getGuoWaiNewPassengerDicForNoencrypt() const {
    nlohmann::json d = nlohmann::json::object();
    try {
        d["nameCN"] = "";
        d["tel"] = newPassengerPlain(tel);
        d["familyNameEN"] = newPassengerPlain(familyNameEN);
        d["personalNameEN"] = newPassengerPlain(personalNameEN);
        d["gender"] = newPassengerPlain(gender);
        d["birthdate"] = newPassengerPlain(birthdate);
        d["countryOfIssue2"] = newPassengerPlain(countryOfIssue2);
        d["cardType2"] = newPassengerPlain(cardType2);
        d["cardTypeName"] = newPassengerPlain(cardTypeName);
        d["cardNo2"] = newPassengerPlain(cardNo2);
        d["passportExpireDate2"] = newPassengerPlain(passportExpireDate2);
        d["nationality"] = newPassengerPlain(nationality);
        d["userCustId"] = newPassengerPlain(userCustId);
        d["type"] = "2";
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::nullopt, std::string(e.what()));
    }
    return d;
}

Text NewPassengerModel::getcardTypeIdFromeCardTypeName(const Text& name, const nlohmann::json& cardTypeArray) {
    return newPassengerLookup(name, cardTypeArray, "cardTypeName", "cardTypeId");
}

Text NewPassengerModel::getCountryCodeFromCountryName(const Text& nameEN, const nlohmann::json& countryList) {
    return newPassengerLookup(nameEN, countryList, "nameEN", "code");
}

Text NewPassengerModel::getCountryNameFromCountryCode(const Text& code, const nlohmann::json& countryList) {
    return newPassengerLookup(code, countryList, "code", "nameEN");
}

// Compares with the same localized text that the editor puts in its gender row, so both must use
// one key. An absent name gives "2" as well.
std::string NewPassengerModel::getGenderIDFromGenderName(const Text& name) {
    return name && *name == localized("trip_frequentFlyer_controller_030012", "男") ? "1" : "2";
}

// One code per row, in the order of NewPassengerName's titles: five here, ten below. The editor
// indexes these lists by row without a range check, so a row added to a form needs a code here
// too.
std::vector<int> NewPassengerModel::getGuoNeiKeyType() { return {1, 1, 4, 1, 14}; }
std::vector<int> NewPassengerModel::getGuoWaiKeyType() { return {3, 4, 0, 0, 0, 0, 4, 0, 0, 14}; }

// The digit check comes before std::stoi, which throws on text that starts with no number:
// "1990-2-5" also has eight characters and is stopped there. The calendar check then refuses dates
// that do not exist: "20240229" gives "2024-02-29", while "20230229" and "20231301" give nothing.
Text NewPassengerModel::dateReplaceString(const Text& text) {
    if (!text || text->size() != 8) return std::nullopt;
    for (unsigned char c : *text)
        if (!std::isdigit(c)) return std::nullopt;
    const int y = std::stoi(text->substr(0, 4)), mo = std::stoi(text->substr(4, 2)), d = std::stoi(text->substr(6, 2));
    const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!day.ok()) return std::nullopt;
    // Digits stay ASCII whatever the device's locale.
    return text->substr(0, 4) + "-" + text->substr(4, 2) + "-" + text->substr(6, 2);
}
