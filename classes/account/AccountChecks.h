#pragma once
// The rules the account forms share: password and phone lengths counted in characters, the
// whitespace rule of new passwords, and the way a failed check is reported (one alert, the
// offending field emptied and focused when the form says so).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class AlertViewDelegate;
class TextField;
}

namespace accountchecks {

std::size_t characterCount(const std::string& text);
// 6 to 16 characters.
bool isPasswordLength(const std::string& text);
// 11 or 12 characters.
bool isPhoneLength(const std::string& text);
bool hasWhitespace(const std::string& text);
// "请注意，密码必须为6-16位字符，可由英文字母、数字和符号组成".
std::string passwordRuleText();

// Alert (title and message, no delegate); the field, when given, is emptied and focused.
void refuse(const std::optional<std::string>& title, const std::string& message,
            const std::shared_ptr<ui::TextField>& field = nullptr);

// A one-button alert whose answer goes to `delegate`, told apart by `tag` (the account forms'
// success alerts, which close their screen).
void showTaggedAlert(const std::string& title, const std::string& message,
                     const std::shared_ptr<ui::AlertViewDelegate>& delegate, const std::string& button, int tag);

// The alert for what the disk refused to keep (the store failure text), shown by every account
// screen whose store write was refused.
void tellNotStored();

} // namespace accountchecks
