/*
 * Keeps a button's look in step with its control state. Setters write into per-state maps, and
 * lookup() picks the value for a state with fallbacks. refresh() then pushes the current title,
 * colour and image into the label and image view, if these have been created. Until then draw()
 * paints the title and image itself, so creating a view hands that job over to it.
 */
#include "platform/ui/Button.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

// Gives the normal state a title colour from the start, so colour lookups have an entry to end on.
Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {
    if (type == ButtonType::System || type == ButtonType::RoundedRect)
        colors_[StateNormal] = Color{0, 122 / 255.0, 1, 1};
    else
        colors_[StateNormal] = Color::white();
}

std::shared_ptr<Button> Button::withType(ButtonType type) { return std::make_shared<Button>(Rect{}, type); }

// Tries the exact combination first, then selected, highlighted and normal in that order. Selected
// plus disabled with no entry of its own takes the selected value, while disabled alone goes
// straight to normal. The result is empty only when the normal state has no entry either.
template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& m, unsigned state) {
    auto it = m.find(state);
    if (it != m.end()) return it->second;
    // Selected and highlighted together fall back to selected, then to normal.
    if (state & StateSelected) {
        it = m.find(StateSelected);
        if (it != m.end()) return it->second;
    }
    if (state & StateHighlighted) {
        it = m.find(StateHighlighted);
        if (it != m.end()) return it->second;
    }
    it = m.find(StateNormal);
    if (it != m.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(const std::string& title, unsigned state) {
    titles_[state] = title;
    refresh();
}
std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(titles_, state); }
void Button::setTitleColor(Color c, unsigned state) {
    colors_[state] = c;
    refresh();
}
std::optional<Color> Button::titleColorForState(unsigned state) const { return lookup(colors_, state); }
void Button::setImage(std::optional<Image> image, unsigned state) {
    // No image removes the entry, so the state falls back again; an empty title, by contrast, is
    // stored and stops the fallback.
    if (image) images_[state] = *image;
    else images_.erase(state);
    refresh();
}
std::optional<Image> Button::imageForState(unsigned state) const { return lookup(images_, state); }
void Button::setBackgroundImage(std::optional<Image> image, unsigned state) {
    if (image) backgrounds_[state] = *image;
    else backgrounds_.erase(state);
    refresh();
}
std::optional<Image> Button::backgroundImageForState(unsigned state) const { return lookup(backgrounds_, state); }

std::string Button::currentTitle() const { return lookup(titles_, state()).value_or(""); }
Color Button::currentTitleColor() const { return lookup(colors_, state()).value_or(Color::white()); }
std::optional<Image> Button::currentImage() const { return lookup(images_, state()); }
std::optional<Image> Button::currentBackgroundImage() const { return lookup(backgrounds_, state()); }

std::shared_ptr<Label> Button::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setFont(Font::system(15));
        titleLabel_->setTextAlignment(TextAlignment::Center);
        addSubview(titleLabel_);
        // Must come after titleLabel_ is assigned, since refresh() skips a null label and the new
        // one would stay without its text and colour.
        refresh();
    }
    return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // Index 0 puts the image ahead of the title label among the subviews, whichever of the two
        // was asked for first.
        insertSubview(imageView_, 0);
        refresh();
    }
    return imageView_;
}

void Button::setEnabled(bool e) {
    // The base setter goes first because refresh() reads state(); the other way round, the views
    // would show the previous state's values.
    Control::setEnabled(e);
    refresh();
}
void Button::setSelected(bool s) {
    Control::setSelected(s);
    refresh();
}
void Button::setHighlighted(bool h) {
    Control::setHighlighted(h);
    refresh();
}

// Overwrites the label's text and colour and the view's image, so values set directly on those
// views last only until the next refresh. Lasting changes belong in the per-state setters.
void Button::refresh() {
    if (titleLabel_) {
        titleLabel_->setText(currentTitle());
        titleLabel_->setTextColor(currentTitleColor());
    }
    if (imageView_) imageView_->setImage(currentImage());
    setNeedsLayout();
}

// Ignores the proposed size and places title and image side by side, at least 30 high before the
// insets. A 40x18 title, a 20x20 image and insets of 5 on each side give 40 + 20 + 10 = 70 by 30 +
// 10 = 40.
Size Button::sizeThatFits(Size) const {
    Font f = titleLabel_ ? titleLabel_->font() : Font::system(15);
    Size t = TextMetrics::measure(currentTitle(), f);
    auto img = currentImage();
    Size i = img ? Size{img->size().width, img->size().height} : Size{};
    return {t.width + i.width + contentInsets_.left + contentInsets_.right,
            std::max({t.height, i.height, 30.0}) + contentInsets_.top + contentInsets_.bottom};
}

void Button::layoutSubviews() {
    Rect b = bounds();
    if (titleLabel_) {
        titleLabel_->setFrame({b.x() + titleInsets_.left, b.y() + titleInsets_.top,
                               b.width() - titleInsets_.left - titleInsets_.right,
                               b.height() - titleInsets_.top - titleInsets_.bottom});
    }
    if (imageView_) {
        Size s = imageView_->image() ? Size{imageView_->image()->size().width, imageView_->image()->size().height}
                                     : Size{};
        // The image keeps its own size, centred and then shifted by the difference of opposite
        // insets: left 10 and right 0 move it 10 to the right.
        imageView_->setFrame({b.midX() - s.width / 2 + imageInsets_.left - imageInsets_.right,
                              b.midY() - s.height / 2 + imageInsets_.top - imageInsets_.bottom, s.width, s.height});
    }
}

void Button::draw(GraphicsContext& ctx, Rect rect) {
    if (auto bg = currentBackgroundImage()) ctx.drawImage(bg->name(), rect);
    // Title and image are painted here only while their views do not exist; otherwise each would
    // appear twice.
    if (!titleLabel_ && !currentTitle().empty())
        ctx.drawText(currentTitle(), rect, Font::system(15), currentTitleColor());
    if (!imageView_) {
        if (auto img = currentImage()) ctx.drawImage(img->name(), rect);
    }
}

} // namespace ui
