/*
 * Carries text entry for a one-line field, from the tap that brings the keyboard up to the return
 * key that may dismiss it. Typed and deleted characters go through replaceText, which asks the
 * delegate, edits text_ and then has textChanged tell the control's targets and the notification
 * centre. text_ and length16_ are shared by the editing methods and must change together, because
 * insertText and deleteBackward build their ranges from the stored length instead of measuring the
 * text.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace ui {

TextField::TextField(Rect frame) : Control(frame) {}

void TextField::setText(std::string t) {
    text_ = std::move(t);
    // Code that assigns text_ must refresh this count too, or the next typed character gets a
    // range that no longer points at the end.
    length16_ = TextMetrics::utf16Length(text_);
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> v) {
    // The old view leaves before the pointer is overwritten; otherwise it would stay among the
    // subviews with nothing here to remove it by. Passing null just removes it.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(v);
    if (leftView_) addSubview(leftView_);
}

void TextField::setRightView(std::shared_ptr<View> v) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(v);
    if (rightView_) addSubview(rightView_);
}

std::optional<std::string> TextField::textInputModeLanguage() const {
    if (!isFirstResponder()) return std::nullopt;
    std::string lang = Keyboard::inputModeLanguage();
    if (lang.empty()) return std::nullopt;
    return lang;
}

bool TextField::canBecomeFirstResponder() const { return isEnabled() && window() != nullptr; }

bool TextField::becomeFirstResponder() {
    // A field that already has the keyboard reports success without asking the delegate again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->shouldBeginEditing(*this)) return false;
    return Control::becomeFirstResponder();
}

bool TextField::canResignFirstResponder() const {
    auto d = delegate();
    return !d || d->shouldEndEditing(const_cast<TextField&>(*this));
}

void TextField::didBecomeFirstResponder() {
    // Delegates and action targets run below and may drop the last outside reference to the field,
    // so this one keeps it alive until the method returns.
    auto keep = selfAs<TextField>();
    editing_ = true;
    // Clearing comes before the callbacks, so they already see an empty field. It bypasses
    // shouldClear and sends no EditingChanged.
    if (clearsOnBegin_) {
        text_.clear();
        length16_ = 0;
    }
    Keyboard::inputDidBegin(*this, traits_.keyboardType);
    if (auto d = delegate()) d->didBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
    foundation::NotificationCenter::defaultCenter().post(kTextDidBeginEditingNotification, this);
}

void TextField::didResignFirstResponder() {
    auto keep = selfAs<TextField>();
    // Lowered before the callbacks, so isEditing() is already false inside didEndEditing.
    editing_ = false;
    if (auto d = delegate()) d->didEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
    foundation::NotificationCenter::defaultCenter().post(kTextDidEndEditingNotification, this);
    Keyboard::inputDidEnd(*this);
}

void TextField::tapped(const Touch&) { becomeFirstResponder(); }

void TextField::textChanged() {
    setNeedsDisplay();
    sendActionsForControlEvents(EditingChanged);
    foundation::NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
}

bool TextField::replaceText(TextRange range, const std::string& replacement) {
    auto keep = selfAs<TextField>();
    if (auto d = delegate(); d && !d->shouldChangeCharacters(*this, range, replacement)) return false;
    // Edits at the end are done in place and update length16_ themselves; a range elsewhere
    // rebuilds the string and recounts it.
    if (!TextMetrics::replaceAtEnd(text_, length16_, range, replacement)) {
        text_ = TextMetrics::replace(text_, range, replacement);
        length16_ = TextMetrics::utf16Length(text_);
    }
    textChanged();
    return true;
}

void TextField::insertText(const std::string& text) {
    // The location is read anew for each character, so a refusal leaves no gap: typing "ab" after
    // "x" asks for {1,0} and then {2,0}, but if "a" is refused, "b" is also asked for at {1,0}.
    for (const auto& ch : TextMetrics::characters(text)) replaceText({length16_, 0}, ch);
}

void TextField::deleteBackward() {
    // With no text there is nothing to delete, and the delegate is not asked.
    if (!text_.empty()) replaceText(TextMetrics::lastCharacter(text_, length16_), "");
}

void TextField::pressReturn() {
    auto keep = selfAs<TextField>();
    if (auto d = delegate(); d && !d->shouldReturn(*this)) return;
    // Without an action for this event the field keeps the keyboard.
    if (actionCount(EditingDidEndOnExit) > 0) {
        sendActionsForControlEvents(EditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::clear() {
    if (auto d = delegate(); d && !d->shouldClear(*this)) return;
    text_.clear();
    length16_ = 0;
    textChanged();
}

std::string TextField::displayText() const {
    if (!traits_.secureTextEntry) return text_;
    // One dot a character, counted once: the driver reads this text on every lookup.
    const std::size_t count = TextMetrics::characters(text_).size();
    std::string dots;
    // The bullet takes three bytes in UTF-8, so five characters reserve 15 bytes.
    dots.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) dots += "\u2022";
    return dots;
}

void TextField::draw(GraphicsContext& ctx, Rect rect) {
    if (text_.empty()) {
        if (!placeholder_.empty()) ctx.drawText(placeholder_, rect, font_, Color::lightGray());
    } else {
        ctx.drawText(displayText(), rect, font_, textColor_);
    }
}

} // namespace ui
