/*
 * Holds the length checks of passwords and phone numbers and the alerts that report a failed check
 * or a refused write. The checks only return a verdict; the caller decides whether to pass the
 * message to refuse, which can also reset the field. Both length checks go through characterCount,
 * so they agree on what a character is.
 */
#include "classes/account/AccountChecks.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

namespace accountchecks {

// Counts characters, not bytes: "密码" is 2 here, though it takes 6 bytes in UTF-8.
std::size_t characterCount(const std::string& text) { return utf8Characters(text).size(); }

bool isPasswordLength(const std::string& text) {
    const auto n = characterCount(text);
    return n >= 6 && n <= 16;
}

bool isPhoneLength(const std::string& text) {
    const auto n = characterCount(text);
    return n == 11 || n == 12;
}

bool hasWhitespace(const std::string& text) { return StringUtil::trim(text) != text; }

std::string passwordRuleText() {
    return localized("trip_custCenter_password_01033", "请注意，密码必须为6-16位字符，可由英文字母、数字和符号组成");
}

void refuse(const std::optional<std::string>& title, const std::string& message,
            const std::shared_ptr<ui::TextField>& field) {
    if (title) Notify::showAlertDialog({}, title, message);
    else Notify::showAlertDialog({}, message);
    // Without a field only the alert is shown and the typed text stays.
    if (field) {
        field->setText("");
        field->becomeFirstResponder();
    }
}

void showTaggedAlert(const std::string& title, const std::string& message,
                     const std::shared_ptr<ui::AlertViewDelegate>& delegate, const std::string& button, int tag) {
    auto alert = std::make_shared<ui::AlertView>(title, message, delegate, button);
    alert->setTag(tag);
    alert->show();
}

void tellNotStored() { Notify::showAlertDialog({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试")); }

} // namespace accountchecks
