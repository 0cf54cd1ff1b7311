/*
 * Wraps a text field and an optional cancel button, both created on first need, and reports their
 * events to the search bar's delegate. The field's delegate is an adapter that puts the bar in the
 * field's place; text changes and cancel taps arrive through control actions instead. First
 * responder requests go on to the field.
 */
#include "platform/ui/SearchBar.h"

namespace ui {

namespace {
// The search bar speaks for its field to the search bar's delegate.
class FieldAdapter : public TextFieldDelegate {
public:
    // The bar owns the adapter, so the way back is weak; a strong one would keep both alive for
    // ever.
    explicit FieldAdapter(std::weak_ptr<View> bar) : bar_(std::move(bar)) {}
    std::shared_ptr<SearchBar> bar() const { return std::static_pointer_cast<SearchBar>(bar_.lock()); }
    bool shouldBeginEditing(TextField&) override {
        auto b = bar();
        auto d = b ? b->delegate() : nullptr;
        // With no bar or no delegate the answer is yes, so the field can be edited without a
        // delegate. The two other questions below follow the same rule.
        return !d || d->shouldBeginEditing(*b);
    }
    void didBeginEditing(TextField&) override {
        auto b = bar();
        if (auto d = b ? b->delegate() : nullptr) d->textDidBeginEditing(*b);
    }
    bool shouldEndEditing(TextField&) override {
        auto b = bar();
        auto d = b ? b->delegate() : nullptr;
        return !d || d->shouldEndEditing(*b);
    }
    void didEndEditing(TextField&) override {
        auto b = bar();
        if (auto d = b ? b->delegate() : nullptr) d->textDidEndEditing(*b);
    }
    bool shouldChangeCharacters(TextField&, TextRange r, const std::string& s) override {
        auto b = bar();
        auto d = b ? b->delegate() : nullptr;
        // Asked before the edit is made; textDidChange reports it afterwards through the
        // EditingChanged action.
        return !d || d->shouldChangeText(*b, r, s);
    }
    bool shouldReturn(TextField&) override {
        auto b = bar();
        if (auto d = b ? b->delegate() : nullptr) d->searchButtonClicked(*b);
        return true;
    }

private:
    std::weak_ptr<View> bar_;
};
} // namespace

SearchBar::SearchBar(Rect frame) : View(frame) {}

void SearchBar::build() {
    // Both searchField() and layoutSubviews() call this, so the field is made by whichever comes
    // first. It cannot happen in the constructor, where shared_from_this() does not work yet.
    if (field_) return;
    field_ = std::make_shared<TextField>(Rect(8, 8, bounds().width() - 16, 28));
    field_->setReturnKeyType(ReturnKeyType::Search);
    adapter_ = std::make_shared<FieldAdapter>(selfAs<View>());
    field_->setDelegate(adapter_);
    // The action is stored in a field the bar owns, so capturing the bar strongly would form a
    // cycle.
    std::weak_ptr<View> weak = selfAs<View>();
    field_->addAction(EditingChanged, [weak] {
        auto b = std::static_pointer_cast<SearchBar>(weak.lock());
        if (!b) return;
        if (auto d = b->delegate()) d->textDidChange(*b, b->field_->text());
    });
    addSubview(field_);
}

std::shared_ptr<TextField> SearchBar::searchField() {
    build();
    return field_;
}

// Reading does not create the field; before it exists the text is empty.
std::string SearchBar::text() const { return field_ ? field_->text() : std::string(); }

void SearchBar::setText(const std::string& t) { searchField()->setText(t); }

std::string SearchBar::placeholder() const { return field_ ? field_->placeholder() : std::string(); }

void SearchBar::setPlaceholder(const std::string& p) { searchField()->setPlaceholder(p); }

std::shared_ptr<Button> SearchBar::cancelButton() {
    // Asking for the button creates it, hidden unless showsCancel_ is set, so it can be styled
    // before it is shown.
    if (!cancel_) {
        cancel_ = std::make_shared<Button>(Rect(bounds().width() - 60, 7, 55, 30), ButtonType::System);
        cancel_->setTitle("取消");
        std::weak_ptr<View> weak = selfAs<View>();
        cancel_->addAction(TouchUpInside, [weak] {
            auto b = std::static_pointer_cast<SearchBar>(weak.lock());
            if (!b) return;
            if (auto d = b->delegate()) d->cancelButtonClicked(*b);
        });
        cancel_->setHidden(!showsCancel_);
        addSubview(cancel_);
    }
    return cancel_;
}

void SearchBar::setShowsCancelButton(bool s, bool) {
    // Stored before cancelButton() runs, since a button created there takes its visibility from
    // it.
    showsCancel_ = s;
    cancelButton()->setHidden(!s);
    setNeedsLayout();
}

bool SearchBar::becomeFirstResponder() { return searchField()->becomeFirstResponder(); }

// Without a field there is no editing to end, so this succeeds and creates nothing.
bool SearchBar::resignFirstResponder() { return field_ ? field_->resignFirstResponder() : true; }

void SearchBar::layoutSubviews() {
    build();
    // Room for the button: in a bar 320 wide the field spans 8 to 252 and the button 257 to 312;
    // without it the field reaches 312.
    double right = showsCancel_ ? 68 : 8;
    field_->setFrame({8, 8, bounds().width() - 8 - right, bounds().height() - 16});
    if (cancel_) cancel_->setFrame({bounds().width() - 63, 7, 55, bounds().height() - 14});
}

} // namespace ui
