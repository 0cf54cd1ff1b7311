#pragma once
// What alerts and action sheets share: a title, buttons by index, and their passage through
// the application's queue (shown one after the other). Each kind numbers its buttons and
// calls its own delegate.
#include <memory>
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

// The delegate of one kind of alert: every call names the alert it comes from.
template <class Kind>
class AlertDelegateOf {
public:
    virtual ~AlertDelegateOf() = default;
    virtual void clickedButtonAtIndex(Kind& /*alert*/, int /*index*/) {}
    virtual void willPresent(Kind& /*alert*/) {}
    virtual void didPresent(Kind& /*alert*/) {}
    virtual void willDismiss(Kind& /*alert*/, int /*index*/) {}
    virtual void didDismiss(Kind& /*alert*/, int /*index*/) {}
};

// An alert that tells its (weakly held) delegate of each step of its passage.
template <class Kind, class Delegate>
class AlertWithDelegate : public Alert {
public:
    AlertWithDelegate() = default;
    explicit AlertWithDelegate(std::weak_ptr<Delegate> d) : delegate_(std::move(d)) {}

    std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<Delegate>& d) { delegate_ = d; }

protected:
    void notifyWillPresent() override {
        if (auto d = delegate()) d->willPresent(self());
    }
    void notifyDidPresent() override {
        if (auto d = delegate()) d->didPresent(self());
    }
    void notifyClicked(int index) override {
        if (auto d = delegate()) d->clickedButtonAtIndex(self(), index);
    }
    void notifyWillDismiss(int index) override {
        if (auto d = delegate()) d->willDismiss(self(), index);
    }
    void notifyDidDismiss(int index) override {
        if (auto d = delegate()) d->didDismiss(self(), index);
    }

private:
    Kind& self() { return static_cast<Kind&>(*this); }
    std::weak_ptr<Delegate> delegate_;
};

} // namespace ui
