#pragma once
// The platform's alert: title, message, a cancel button at index 0 when there is one and the
// other buttons after it; optional text inputs.
#include <memory>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/TextField.h"

namespace ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView& /*a*/, int /*index*/) {}
    virtual void willPresent(AlertView& /*a*/) {}
    virtual void didPresent(AlertView& /*a*/) {}
    virtual void willDismiss(AlertView& /*a*/, int /*index*/) {}
    virtual void didDismiss(AlertView& /*a*/, int /*index*/) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertView : public Alert {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              const std::string& cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    AlertView() = default;
    std::string className() const override { return "AlertView"; }

    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AlertViewDelegate>& d) { delegate_ = d; }
    // The first button after the cancel button (-1 when there is none).
    int firstOtherButtonIndex() const;

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle s);
    // The text inputs of the input styles (nullptr for another index).
    std::shared_ptr<TextField> textFieldAtIndex(int index) const;

protected:
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;

private:
    std::weak_ptr<AlertViewDelegate> delegate_;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
};

} // namespace ui
