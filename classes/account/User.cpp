/*
 * Fills, empties and hands out the shared customer record. A login reply goes through initWithDic,
 * which checks its shape before touching anything and then writes the fields in one locked pass,
 * while logout and reset assign a whole new set of Fields instead of clearing them one by one.
 * They change the contents and not the object, so pointers already handed out see the new state.
 */
#include "classes/account/User.h"

#include "classes/common/InternationalUtil.h"

#include "classes/common/NamedException.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<User> gUserShared;

// A key that holds something other than JSON null.
bool holds(const nlohmann::json& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() && !it->is_null();
}

std::string converted(const nlohmann::json& d, const char* key) {
    return StringUtil::convertEmpty(foundation::values::stringValue(foundation::values::field(d, key)));
}

std::string unconverted(const nlohmann::json& d, const char* key) {
    return foundation::values::stringValue(foundation::values::field(d, key));
}
} // namespace

std::shared_ptr<User> User::sharedInstance() {
    return gUserShared.get([] {
        // A restarted process starts signed out.
        foundation::Sandbox::onRestart([] { User::reset(); });
        return std::make_shared<User>();
    });
}

std::shared_ptr<User> User::initWithDic(const nlohmann::json& d) {
    if (!d.is_object()) throw NamedException("LoginException", formatErrorText());
    auto user = sharedInstance();
    std::lock_guard lock(user->mutex_);
    // The fields are written directly because the setters take the same non-recursive mutex and
    // would deadlock here.
    Fields& f = user->fields_;
    f.userId = converted(d, "userId");
    f.custId = converted(d, "custId");
    f.loginId = converted(d, "username");
    f.realName = converted(d, "realName");
    f.custFamilyName = converted(d, "custFamilyName");
    f.custPersonalName = converted(d, "custPersonalName");
    f.email = converted(d, "email");
    f.custPhoneNo = converted(d, "cellPhoneNo");
    f.mobile = converted(d, "mobile");
    // On a const object nlohmann's operator[] needs the key to exist, so holds is asked first. An
    // absent or null number leaves the field as it was, while absent text overwrites it; "idno" is
    // read only along with a card type.
    if (holds(d, "cardTypeId")) {
        f.cardTypeId = foundation::values::intValue(d["cardTypeId"]);
        f.cardNo = converted(d, "idno");
    }
    if (holds(d, "status")) f.status = foundation::values::intValue(d["status"]);
    if (holds(d, "regType")) f.regType = foundation::values::intValue(d["regType"]);
    if (unconverted(d, "isAlipay") == "Y") f.isAlipay = true;
    f.headImgName = converted(d, "userImg");
    f.headImgUrl = converted(d, "userImgUrl");
    if (unconverted(d, "isFFP") == "1") {
        f.isFFP = true;
        f.availablePoint = unconverted(d, "availablePoint");
    }
    f.ffpStatus = unconverted(d, "ffpStatus");
    f.isLoggedIn = true;
    return user;
}

bool User::logout() {
    auto user = sharedInstance();
    std::lock_guard lock(user->mutex_);
    Fields& f = user->fields_;
    // Nothing of the previous customer may outlive the logout (an outside-account login sets
    // neither sex nor birthday, so they would show the previous customer's); device data (the
    // located city) and the last login's origin stay.
    Fields cleared;
    cleared.locateCityName = std::move(f.locateCityName);
    cleared.isHeadLogoClick = std::move(f.isHeadLogoClick);
    // Signed out is told apart from a fresh process: status() gives -1 after logout but 0 after
    // reset. The flags fall back to false through their default initialisers.
    cleared.cardTypeId = -1;
    cleared.status = -1;
    cleared.regType = -1;
    f = std::move(cleared);
    return true;
}

std::string User::formatErrorText() { return localized("User_formatError", "数据格式异常，请重试"); }

// Unlike logout this keeps nothing, not even the located city.
void User::reset() {
    auto user = sharedInstance();
    std::lock_guard lock(user->mutex_);
    user->fields_ = Fields{};
}
