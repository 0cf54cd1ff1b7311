#pragma once
// A saved passenger as the account's passenger screens hold it: made from a row of the host's
// list, or filled by the editor and turned into the add or change request, whose personal
// fields are enciphered under the request key pair fetched for that one request. It also
// offers the lookups of names in the document-type and country lists, the keyboard codes of
// the editor's rows, and the sectioned index of place names that the list picker shows.
// The model checks nothing: the editor checks its form before it fills one.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class NewPassengerModel {
public:
    using Text = std::optional<std::string>;
    using Fields = std::map<std::string, std::string>;

    Text userCustId;
    Text usersIdFk;
    Text nameCN;
    Text birthdate;
    Text cardNo1;
    Text cardNo2;
    Text cardType1;
    Text cardType2;
    Text cardTypeName;
    Text countryOfIssue1;
    Text countryOfIssue2;
    Text familyNameEN;
    Text gender;
    Text nationality;
    Text passportExpireDate1;
    Text passportExpireDate2;
    Text personalNameEN;
    Text tel;
    Text isOld;
    Text age;
    Text auditStatus;
    Text auditStatusDisplay;
    Text encodeKey;
    Text decodeKey;

    NewPassengerModel() = default;

    // Rows of the domestic and the international saved-passenger lists.
    static NewPassengerModel initWithGuoNeiAllDicFromNetRequestDic(const nlohmann::json& dic);
    static NewPassengerModel initWithGuoWaiAllDicFromNetRequestDic(const nlohmann::json& dic);
    void getDataFromGuoNeiDic(const nlohmann::json& dic);

    // The add or change request of a domestic or an international passenger.
    Fields getGuoNeiNewPassengerDic() const;
    Fields getGuoWaiNewPassengerDic() const;
    // Plain copies of the passenger's fields, kept beside the request.
    nlohmann::json getGuoNeiNewPassengerDicForNoencrypt() const;
    nlohmann::json getGuoWaiNewPassengerDicForNoencrypt() const;

    // Lookups in lists of reply entries: the last entry whose name (or code) is exactly the
    // given text wins; nothing when none is.
    static Text getcardTypeIdFromeCardTypeName(const Text& name, const nlohmann::json& cardTypeArray);
    static Text getCountryCodeFromCountryName(const Text& nameEN, const nlohmann::json& countryList);
    static Text getCountryNameFromCountryCode(const Text& code, const nlohmann::json& countryList);
    // "1" for the interface language's "男", else "2".
    static std::string getGenderIDFromGenderName(const Text& name);

    // Keyboard codes of the editor's rows, by row.
    static std::vector<int> getGuoNeiKeyType();
    static std::vector<int> getGuoWaiKeyType();

    // "yyyyMMdd" to "yyyy-MM-dd"; nothing for a text that is not such a date.
    static Text dateReplaceString(const Text& text);

    // {"keyArray": section letters ascending, "nameArray": each letter's names by pinyin key,
    //  "oriCityEName": lists parallel to "nameArray"}. Duplicates and empty names are dropped.
    nlohmann::json returnPassengerCityListFromDic(const std::vector<std::string>& names) const;

    // Upper-case first pinyin letters of the name's characters; names beginning with 长 or 重
    // are "C" and with 厦 "X", whatever the table says of those many-reading characters.
    static std::string pinyinKey(const std::string& name);

    // A field enciphered for the add, change and delete requests under the request text.
    static std::string encryptField(const Text& value, const Text& encodeKey);

    // The plain fields of the add, change and delete requests: the base fields without
    // "deviceSNPlus" and "loginId" (each request carries its own form of the login).
    static Fields requestBaseFields();

private:
    void fillFrom(const nlohmann::json& dic,
                  std::initializer_list<std::pair<const char*, Text NewPassengerModel::*>> fields);
    void fillAuditFrom(const nlohmann::json& dic);
};
