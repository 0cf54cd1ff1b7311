/*
 * Builds a row of image buttons that acts as a single choice. The constructor makes the band and
 * its buttons at once, but the band joins the control when the control itself is placed in a view.
 * A tap runs dod, which moves the selection and then tells the delegate; selectItemAtIndex moves
 * it silently. A button is tied to its index twice, by its tag and by its position among the
 * band's subviews, so nothing else may be added to the band.
 */
#include "classes/common/controls/SegmentCustom.h"

#include <algorithm>

namespace {
// A segment's background pictures: selected, then normal (also shown while highlighted).
struct SegmentPictures {
    ui::Image selected;
    ui::Image normal;
};
SegmentPictures segmentPictures(const char* selectedImage, const char* normalImage) {
    return {ui::Image::named(selectedImage), ui::Image::named(normalImage)};
}
SegmentPictures firstPictures() { return segmentPictures("seg01", "seg02"); }
SegmentPictures midPictures() { return segmentPictures("seg05", "seg4"); }
SegmentPictures endPictures() { return segmentPictures("seg01_1", "seg02_1"); }

void style(ui::Button& button, const std::string& title, const SegmentPictures& pictures) {
    button.setTitle(title, ui::StateNormal);
    button.titleLabel()->setFont(ui::Font::system(14));
    button.setTitleColor(ui::Color::rgb(10, 95, 255), ui::StateNormal);
    button.setTitleColor(ui::Color::white(), ui::StateSelected);
    button.setBackgroundImage(pictures.selected, ui::StateSelected);
    button.setBackgroundImage(pictures.normal, ui::StateNormal);
    button.setBackgroundImage(pictures.normal, ui::StateHighlighted);
}

// Selection and touch are switched together: the selected button is deaf to taps, so a tap cannot
// report the segment that is already chosen.
void mark(ui::Button& button, bool selected) {
    button.setSelected(selected);
    button.setUserInteractionEnabled(!selected);
}
} // namespace

SegmentCustom::SegmentCustom(ui::Rect frame, const std::vector<std::string>& titles) : ui::View(frame) {
    // The minimum is taken on the unsigned size, before the cast, so the int never has to hold
    // more than 304.
    count_ = static_cast<int>(std::min<std::size_t>(titles.size(), kMostSegments));
    if (count_ > 0) addSegmentWithNum(count_, titles); // from a frame alone: no segments
}

// This may run more than once in the control's life; the superview check keeps the band from being
// added again. Without titles there is no band to add.
void SegmentCustom::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (band_ && !band_->superview()) addSubview(band_);
}

void SegmentCustom::setImageWithFirstButton(ui::Button& button, const std::string& title) {
    style(button, title, firstPictures());
}
void SegmentCustom::setImageWithMidButton(ui::Button& button, const std::string& title) {
    style(button, title, midPictures());
}
void SegmentCustom::setImageWithEndButton(ui::Button& button, const std::string& title) {
    style(button, title, endPictures());
}

void SegmentCustom::addSegmentWithNum(int count, const std::vector<std::string>& titles) {
    // The band keeps its size whatever the control's frame is.
    band_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 44));
    band_->setBackgroundColor(ui::Color::rgb(248, 248, 248));
    // Looked up once for the control, not per button: each lookup by name probes the bundle's
    // files, and a control may have a great many segments.
    const SegmentPictures first = firstPictures(), mid = midPictures(), end = endPictures();
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing keeps the rounding from piling up: five titles start at 8,
        // 68, 129, 190 and 251, each 60 wide, so neighbours are never more than one point apart.
        auto button = std::make_shared<ui::Button>(
            ui::Rect(8 + static_cast<int>(i * 304 / count), 7, static_cast<int>(304 / count), 30));
        // The tag carries the index to dod: the third segment, index 2, gets tag 12.
        button->setTag(kFirstTag + i);
        // Reach the control through the button's parents, so that a button kept elsewhere never
        // calls into a control that is gone.
        button->addAction(ui::TouchUpInside, [](ui::Control& sender) {
            auto band = sender.superview();
            auto control = band ? std::dynamic_pointer_cast<SegmentCustom>(band->superview()) : nullptr;
            if (control) control->dod(static_cast<ui::Button&>(sender));
        });
        band_->addSubview(button);
        const std::string& title = titles[static_cast<std::size_t>(i)];
        // The first segment starts out in the state that mark gives a selected button, without a
        // call to the delegate.
        if (i == 0) {
            style(*button, title, first);
            button->setSelected(true);
            button->setHighlighted(false);
            button->setUserInteractionEnabled(false);
        }
        // With a single title this branch runs after the one above: the end pictures replace the
        // first ones, while the selected state stays.
        if (i == count - 1) {
            style(*button, title, end);
        } else if (i > 0) {
            style(*button, title, mid);
        }
    }
}

// The index is the subview position because addSegmentWithNum adds the buttons in order, and the
// static cast holds because it adds nothing but buttons. An index out of range gives null.
std::shared_ptr<ui::Button> SegmentCustom::segment(int index) const {
    if (!band_ || index < 0 || index >= count_) return nullptr;
    return std::static_pointer_cast<ui::Button>(band_->subviews()[static_cast<std::size_t>(index)]);
}

// Buttons are compared by address, so the tapped one ends up selected and the others are released
// and made tappable again.
void SegmentCustom::dod(ui::Button& tapped) {
    tapped.setHighlighted(false);
    for (int i = 0; i < count_; ++i) {
        auto button = segment(i);
        bool isTapped = button.get() == &tapped;
        mark(*button, isTapped);
        if (isTapped) button->setHighlighted(false);
    }
    // Told last, so that the delegate finds the new selection already in place.
    if (auto d = delegate_.lock()) d->selectWithButtonIndex(tapped.tag() - kFirstTag);
}

// An index past the end leaves the current selection alone. The delegate is not called, so a
// caller that selects from code gets no echo.
void SegmentCustom::selectItemAtIndex(int index) {
    if (index >= count_ || count_ == 0) return;
    for (int i = 0; i < count_; ++i) mark(*segment(i), i == index);
}
