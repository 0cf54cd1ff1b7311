#pragma once
// What alerts and action sheets share: a title, buttons by index, and their passage through
// the application's queue (shown one after the other). Each kind numbers its buttons and
// calls its own delegate.
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Alert : public View {
public:
    Alert() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::string& message() const { return message_; }
    void setMessage(std::string m) { message_ = std::move(m); }

    int addButton(const std::string& title);
    std::string buttonTitleAtIndex(int index) const;
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int i) { cancelIndex_ = i; }
    // The index of the button with this title, or -1.
    int indexOfButton(const std::string& title) const;

    // Joins the application's queue; it shows when those before it are gone.
    void show();
    bool isVisible() const { return visible_; }
    // A person's tap: the click call, then the dismissal.
    void tapButton(int index);
    // Dismissal by code: no click call.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // Called by the application's queue when it comes to this one.
    void presentNow();

protected:
    virtual void notifyWillPresent() {}
    virtual void notifyDidPresent() {}
    virtual void notifyClicked(int /*index*/) {}
    virtual void notifyWillDismiss(int /*index*/) {}
    virtual void notifyDidDismiss(int /*index*/) {}

    std::vector<std::string> buttons_;
    int cancelIndex_ = -1;

private:
    std::string title_;
    std::string message_;
    bool visible_ = false;
    bool queued_ = false;
};

} // namespace ui
