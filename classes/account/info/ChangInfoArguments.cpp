/*
 * Turns the form's values into the request's text fields, and copies the same values into the user
 * record once the change is accepted. The customer id and phone number come from the shared user
 * rather than the form.
 */
#include "classes/account/info/ChangInfoArguments.h"

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"

std::map<std::string, std::string> ChangInfoArguments::fields(bool asTyped) const {
    auto user = User::sharedInstance();
    auto typed = [asTyped](const std::optional<std::string>& v) {
        return asTyped ? v.value_or("") : StringUtil::convertEmpty(v.value_or(""));
    };
    // An address set in the form wins. Otherwise a user with regType 3 sends the login id, and a
    // user with another type sends an empty text.
    std::string email;
    if (emailAddress) email = *emailAddress;
    else if (user->regType() == 3) email = user->loginId();
    return {{"custId", user->custId()},
            {"sex", sexNumber.value_or("1")},
            {"cellphoneNo", StringUtil::convertEmpty(user->custPhoneNo())},
            {"cardTypeId", std::to_string(IdTypeNumber)},
            {"cardNo", StringUtil::convertEmpty(IDNumbew.value_or(""))},
            {"birthday", typed(birthday)},
            {"email", email},
            {"familyName", typed(userName)}};
}

void ChangInfoArguments::applyTo(User& user) const {
    user.setRealName(StringUtil::convertEmpty(userName.value_or("")));
    user.setSexNumber(sexNumber.value_or(""));
    user.setCardTypeName(IdType.value_or(""));
    user.setCardTypeId(IdTypeNumber);
    user.setCardNo(IDNumbew.value_or(""));
    user.setBithtday(birthday.value_or(""));
    user.setEmail(emailAddress.value_or(""));
    user.setCurrentLanguage(InternationalUtil::userLanguage());
}
