#pragma once
// The platform's alert: title, message, a cancel button at index 0 when there is one and the
// other buttons after it; optional text inputs.
#include <memory>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/TextField.h"

namespace ui {

class AlertView;

class AlertViewDelegate : public AlertDelegateOf<AlertView> {};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertView : public AlertWithDelegate<AlertView, AlertViewDelegate> {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              const std::string& cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    AlertView() = default;
    std::string className() const override { return "AlertView"; }

    // The first button after the cancel button (-1 when there is none).
    int firstOtherButtonIndex() const;

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle s);
    // The text inputs of the input styles (nullptr for another index).
    std::shared_ptr<TextField> textFieldAtIndex(int index) const;


private:
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
};

} // namespace ui
