/*
 * Gives a search field its public face and tells an outside listener what happens in it. The
 * listener is a delegate whose methods have default bodies, so a subclass overrides just the ones
 * it needs. The bar owns its text field and cancel button but holds the delegate weakly, so
 * somebody else must keep the delegate alive. Colours and the background image are stored by their
 * setters and handed back unchanged.
 */
#pragma once
// A search field with an optional cancel button; the delegate hears editing, changes, the
// search key and the cancel button.
#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // The three questions answer true unless overridden, so a plain delegate objects to nothing.
    virtual bool shouldBeginEditing(SearchBar& /*s*/) { return true; }
    virtual void textDidBeginEditing(SearchBar& /*s*/) {}
    virtual bool shouldEndEditing(SearchBar& /*s*/) { return true; }
    virtual void textDidEndEditing(SearchBar& /*s*/) {}
    virtual void textDidChange(SearchBar& /*s*/, const std::string& /*text*/) {}
    virtual bool shouldChangeText(SearchBar& /*s*/, TextRange /*range*/, const std::string& /*text*/) { return true; }
    virtual void searchButtonClicked(SearchBar& /*s*/) {}
    virtual void cancelButtonClicked(SearchBar& /*s*/) {}
};

class SearchBar : public View {
public:
    explicit SearchBar(Rect frame = Rect(0, 0, 320, 44));
    std::string className() const override { return "SearchBar"; }

    std::string text() const;
    void setText(const std::string& t);
    std::string placeholder() const;
    void setPlaceholder(const std::string& p);
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool s, bool animated = false);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    const std::optional<Image>& backgroundImage() const { return background_; }
    void setBackgroundImage(std::optional<Image> i) { background_ = std::move(i); }
    // Null both when no delegate was set and when the one set has since been destroyed, so test
    // the result before use.
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SearchBarDelegate>& d) { delegate_ = d; }

    std::shared_ptr<TextField> searchField();
    std::shared_ptr<Button> cancelButton();
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    // Owned here, so the object lives as long as the bar holds it.
    std::shared_ptr<TextFieldDelegate> adapter_;
    bool showsCancel_ = false;
    // An empty optional means that no colour has been chosen, which is different from a chosen
    // colour that happens to be clear.
    std::optional<Color> tint_, barTint_;
    std::optional<Image> background_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

} // namespace ui
