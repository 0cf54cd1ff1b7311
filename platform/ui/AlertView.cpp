/*
 * Numbers the buttons with the cancel button first, unlike the action sheet, and builds the text
 * fields that the chosen style asks for.
 */
#include "platform/ui/AlertView.h"

namespace ui {

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : AlertWithDelegate(std::move(delegate)) {
    setTitle(std::move(title));
    setMessage(std::move(message));
    if (!cancelButtonTitle.empty()) cancelIndex_ = addButton(cancelButtonTitle);
    for (const auto& t : otherButtonTitles) addButton(t);
}

int AlertView::firstOtherButtonIndex() const {
    // With a cancel button at 0 the next is 1; if that is past the end, as with a lone cancel
    // button, the answer is -1.
    int i = cancelIndex_ == 0 ? 1 : 0;
    return i < numberOfButtons() ? i : -1;
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
    style_ = s;
    // The fields are rebuilt on each call, so text typed into earlier ones is dropped.
    fields_.clear();
    auto make = [this](bool secure) {
        auto f = std::make_shared<TextField>(Rect(0, 0, 260, 29));
        f->setSecureTextEntry(secure);
        fields_.push_back(f);
    };
    switch (s) {
    case AlertViewStyle::Default: break;
    case AlertViewStyle::SecureTextInput: make(true); break;
    case AlertViewStyle::PlainTextInput: make(false); break;
    case AlertViewStyle::LoginAndPasswordInput:
        make(false);
        make(true);
        break;
    }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(fields_.size())) return nullptr;
    return fields_[static_cast<std::size_t>(index)];
}

} // namespace ui
