/*
 * Declares a scroll view that holds editable text, together with the delegate that can veto or
 * follow its editing. Edits made as the keyboard would go through replaceText and the delegate,
 * while setText writes directly. The view stores the text beside its UTF-16 length, so appending a
 * character does not need a recount.
 */
#pragma once
// A scrolling, multi-line text input (or read-only text).
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

class TextView;

// Extends the scroll delegate so that one object can serve both roles. The defaults allow
// everything and do nothing, so an implementer overrides just the calls it needs.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldBeginEditing(TextView& /*t*/) { return true; }
    virtual void didBeginEditing(TextView& /*t*/) {}
    virtual bool shouldEndEditing(TextView& /*t*/) { return true; }
    virtual void didEndEditing(TextView& /*t*/) {}
    // Asked before the edit, with the range in UTF-16 units of the text as it still is; returning
    // false leaves the text untouched.
    virtual bool shouldChangeText(TextView& /*t*/, TextRange /*range*/, const std::string& /*text*/) { return true; }
    virtual void didChange(TextView& /*t*/) {}
};

class TextView : public ScrollView {
public:
    static constexpr const char* kTextDidChangeNotification = "TextViewTextDidChangeNotification";

    explicit TextView(Rect frame = {});
    std::string className() const override { return "TextView"; }

    const std::string& text() const { return text_; }
    // Sends neither didChange nor the notification, so a delegate can call it from didChange
    // without being called again.
    void setText(std::string t) {
        text_ = std::move(t);
        length16_ = TextMetrics::utf16Length(text_);
    }
    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isEditable() const { return editable_; }
    // Read when the view is asked to become first responder; the setter itself does not end
    // editing already under way.
    void setEditable(bool e) { editable_ = e; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool s) { selectable_ = s; }
    TextInputTraits& traits() { return traits_; }
    void setKeyboardType(KeyboardType k) { traits_.keyboardType = k; }
    void setReturnKeyType(ReturnKeyType r) { traits_.returnKeyType = r; }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextViewDelegate>& d);

    void insertText(const std::string& text);
    void deleteBackward();
    // Returns false when the delegate refuses, true once the edit has been made and announced.
    bool replaceText(TextRange range, const std::string& replacement);

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;

    std::string visibleText() const override { return text_; }
    void draw(GraphicsContext& ctx, Rect rect) override;
    void touchesEnded(const Touches& t) override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    std::string text_;
    std::size_t length16_ = 0; // of text_, in UTF-16 units
    Font font_ = Font::system(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool selectable_ = true;
    TextInputTraits traits_;
    // Weak, so the view does not keep its delegate alive; delegate() returns null once the object
    // is gone, and callers must test for that.
    std::weak_ptr<TextViewDelegate> delegate_;
};

} // namespace ui
