#pragma once
// A one-line text input. Typing goes through the delegate's shouldChangeCharacters with the
// platform's UTF-16 range; becoming first responder brings the keyboard up.
#include <optional>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool shouldBeginEditing(TextField& /*f*/) { return true; }
    virtual void didBeginEditing(TextField& /*f*/) {}
    virtual bool shouldEndEditing(TextField& /*f*/) { return true; }
    virtual void didEndEditing(TextField& /*f*/) {}
    virtual bool shouldChangeCharacters(TextField& /*f*/, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual bool shouldClear(TextField& /*f*/) { return true; }
    virtual bool shouldReturn(TextField& /*f*/) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public Control {
public:
    static constexpr const char* kTextDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
    static constexpr const char* kTextDidChangeNotification = "TextFieldTextDidChangeNotification";
    static constexpr const char* kTextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

    explicit TextField(Rect frame = {});
    std::string className() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    void setText(std::string t); // as code sets it: no delegate call
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    TextBorderStyle borderStyle() const { return border_; }
    void setBorderStyle(TextBorderStyle b) { border_ = b; }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearMode_ = m; }
    bool clearsOnBeginEditing() const { return clearsOnBegin_; }
    void setClearsOnBeginEditing(bool c) { clearsOnBegin_ = c; }
    std::shared_ptr<View> leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> v);
    TextFieldViewMode leftViewMode() const { return leftMode_; }
    void setLeftViewMode(TextFieldViewMode m) { leftMode_ = m; }
    std::shared_ptr<View> rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> v);
    TextFieldViewMode rightViewMode() const { return rightMode_; }
    void setRightViewMode(TextFieldViewMode m) { rightMode_ = m; }
    std::shared_ptr<View> inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
    std::shared_ptr<View> inputAccessoryView() const { return accessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { accessoryView_ = std::move(v); }

    TextInputTraits& traits() { return traits_; }
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType k) { traits_.keyboardType = k; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType r) { traits_.returnKeyType = r; }
    KeyboardAppearance keyboardAppearance() const { return traits_.keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance a) { traits_.keyboardAppearance = a; }
    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    void setSecureTextEntry(bool s) { traits_.secureTextEntry = s; }
    void setAutocapitalizationType(AutocapitalizationType a) { traits_.autocapitalization = a; }
    void setAutocorrection(bool on) { traits_.autocorrection = on; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& d) { delegate_ = d; }

    bool isEditing() const { return editing_; }
    // The input mode's primary language while this field has the keyboard (nullopt when the
    // field is not first responder or the mode reports none).
    std::optional<std::string> textInputModeLanguage() const;

    // What the keyboard does: each character passes the delegate; a refused one is dropped.
    void insertText(const std::string& text);
    void deleteBackward();
    // Replaces a range as the keyboard would (one delegate question). Returns whether it took.
    bool replaceText(TextRange range, const std::string& replacement);
    // The return key: asks the delegate, then sends EditingDidEndOnExit (and resigns when
    // that event has actions).
    void pressReturn();
    // The clear button.
    void clear();

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;

    // The text as a person sees it: secure text as dots.
    std::string displayText() const;
    std::string visibleText() const override { return text_.empty() ? placeholder_ : displayText(); }
    void draw(GraphicsContext& ctx, Rect rect) override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void tapped(const Touch& t) override;

private:
    void textChanged();

    std::string text_;
    std::size_t length16_ = 0; // of text_, in UTF-16 units
    std::string placeholder_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle border_ = TextBorderStyle::None;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    bool clearsOnBegin_ = false;
    std::shared_ptr<View> leftView_, rightView_, inputView_, accessoryView_;
    TextFieldViewMode leftMode_ = TextFieldViewMode::Never, rightMode_ = TextFieldViewMode::Never;
    TextInputTraits traits_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
};

} // namespace ui
