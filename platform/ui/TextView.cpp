/*
 * Runs editing for the multi-line text view: a touch asks for the keyboard, and each edit passes
 * the delegate before it reaches text_. Changes are reported through didChange and then a
 * notification. text_ and length16_ must stay in step, since typing and deleting take their ranges
 * from the stored length.
 */
#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Keyboard.h"

namespace ui {

TextView::TextView(Rect frame) : ScrollView(frame) {}

void TextView::setDelegate(const std::shared_ptr<TextViewDelegate>& d) {
    delegate_ = d;
    // The base class gets the same object, so scroll callbacks and text callbacks reach one
    // delegate.
    ScrollView::setDelegate(d);
}

bool TextView::canBecomeFirstResponder() const { return editable_ && window() != nullptr; }

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->shouldBeginEditing(*this)) return false;
    return ScrollView::becomeFirstResponder();
}

bool TextView::canResignFirstResponder() const {
    auto d = delegate();
    return !d || d->shouldEndEditing(const_cast<TextView&>(*this));
}

void TextView::didBecomeFirstResponder() {
    // Keeps the view alive should the delegate release it during the callback.
    auto keep = selfAs<TextView>();
    Keyboard::inputDidBegin(*this, traits_.keyboardType);
    if (auto d = delegate()) d->didBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    auto keep = selfAs<TextView>();
    if (auto d = delegate()) d->didEndEditing(*this);
    Keyboard::inputDidEnd(*this);
}

bool TextView::replaceText(TextRange range, const std::string& replacement) {
    auto keep = selfAs<TextView>();
    if (auto d = delegate(); d && !d->shouldChangeText(*this, range, replacement)) return false;
    if (!TextMetrics::replaceAtEnd(text_, length16_, range, replacement)) {
        text_ = TextMetrics::replace(text_, range, replacement);
        length16_ = TextMetrics::utf16Length(text_);
    }
    // The delegate is fetched again because shouldChangeText may have replaced or released it.
    if (auto d = delegate()) d->didChange(*this);
    foundation::NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
    return true;
}

void TextView::insertText(const std::string& text) {
    // Each character is a separate question to the delegate, placed at the end as it stands after
    // the previous answer.
    for (const auto& ch : TextMetrics::characters(text)) replaceText({length16_, 0}, ch);
}

void TextView::deleteBackward() {
    if (!text_.empty()) replaceText(TextMetrics::lastCharacter(text_, length16_), "");
}

void TextView::draw(GraphicsContext& ctx, Rect rect) {
    if (!text_.empty()) ctx.drawText(text_, rect, font_, textColor_);
}

void TextView::touchesEnded(const Touches& t) {
    // Lifting the finger outside the bounds does not start editing; the first touch alone decides.
    if (!t.empty() && pointInside(t.front().locationInView(this))) becomeFirstResponder();
}

} // namespace ui
