/*
 * Keeps a strip of covers placed around selected_, which a swipe or selectCover() moves.
 * setNumberOfImages() starts the row: it builds the covers, settles the selection and calls
 * layoutCovers(). From there the work splits on drawnOnScreen_: without a data source a cover
 * exists for each index and is just given a frame, while with one showCoversOnScreen() rebuilds
 * covers_ as a window starting at firstShown_.
 */
#include "platform/ui/OpenFlowView.h"

#include <algorithm>
#include <utility>

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace ui {

namespace {
// A cover reads as the name of its picture and shows itself chosen while centred.
class OpenFlowCover : public ImageView {
public:
    using ImageView::ImageView;
    std::string className() const override { return "OpenFlowCover"; }
    std::string visibleText() const override { return imageName(); }
    bool accessibilitySelected() const override { return centred; }
    bool centred = false;
};
} // namespace

OpenFlowView::OpenFlowView(Rect frame) : View(frame) { setClipsToBounds(true); }

void OpenFlowView::setImage(const foundation::Image& image, int index) {
    // With a data source, covers_ is a window that need not start at index 0, so `index` could not
    // be used to look up a cover below.
    if (index < 0 || drawnOnScreen_) return;
    if (static_cast<int>(images_.size()) <= index) images_.resize(index + 1);
    images_[index] = image;
    if (index < static_cast<int>(covers_.size())) std::static_pointer_cast<ImageView>(covers_[index])->setImage(image);
}

void OpenFlowView::setDataSource(const std::shared_ptr<OpenFlowViewDataSource>& s) {
    // Held weakly, so the owner must keep the source alive. If it goes away, the row stays in
    // on-screen mode and covers that come in get no picture.
    dataSource_ = s;
    drawnOnScreen_ = s != nullptr;
}

void OpenFlowView::setNumberOfImages(int count) {
    addSwipes();
    count_ = count < 0 ? 0 : count;
    for (auto& c : covers_) c->removeFromSuperview();
    covers_.clear();
    // Reset together with covers_, since the two are read as a pair: covers_[0] is cover
    // firstShown_.
    firstShown_ = 0;
    for (int i = 0; i < count_ && !drawnOnScreen_; ++i) {
        auto cover = std::make_shared<OpenFlowCover>(Rect{});
        if (i < static_cast<int>(images_.size())) cover->setImage(images_[i]);
        addSubview(cover);
        covers_.push_back(cover);
    }
    // An initial index past the end is brought back by the next line: 7 in a row of 5 becomes 4. A
    // count of 0 turns the selection into -1, so a later count starts from initial_ again.
    if (selected_ < 0 && count_ > 0) selected_ = initial_ < 1 ? 0 : initial_;
    if (selected_ >= count_) selected_ = count_ - 1;
    layoutCovers();
}

void OpenFlowView::selectCover(int index) {
    if (index < 0 || index >= count_ || index == selected_) return;
    selected_ = index;
    // The row is laid out before the delegate is told, so the delegate finds the new cover already
    // centred.
    layoutCovers();
    if (auto d = delegate()) d->openFlowViewSelectionDidChange(*this, index);
}

void OpenFlowView::layoutCovers() {
    if (drawnOnScreen_) {
        showCoversOnScreen();
        return;
    }
    const double midX = bounds().width() / 2, midY = bounds().height() / 2;
    for (int i = 0; i < static_cast<int>(covers_.size()); ++i) {
        auto cover = std::static_pointer_cast<OpenFlowCover>(covers_[i]);
        const foundation::Size size = cover->image() ? cover->image()->size() : foundation::Size{};
        // Pictures are drawn at the screen's scale: a cover shows them at their point size.
        const double w = size.width / Screen::scale(), h = size.height / Screen::scale();
        // In a row 320 wide with covers 100 wide, the selected one gets x = 160 - 50 = 110, the
        // next 220 and the previous 0.
        const double x = midX - w / 2 + (i - selected_) * (w + kCoverSpacing);
        cover->setFrame({x, midY - h / 2, w, h});
        cover->centred = i == selected_;
    }
}

void OpenFlowView::showCoversOnScreen() {
    std::vector<std::shared_ptr<OpenFlowCover>> shown;
    for (auto& c : covers_) shown.push_back(std::static_pointer_cast<OpenFlowCover>(c));
    const int wasFirst = firstShown_;
    // A cover that stays on screen keeps its picture; one that comes in is drawn now.
    auto coverAt = [&](int index) {
        const int at = index - wasFirst;
        // Taking a cover out leaves null in its slot, so what is still set in `shown` at the end
        // has left the row.
        if (at >= 0 && at < static_cast<int>(shown.size()) && shown[at]) return std::exchange(shown[at], nullptr);
        auto cover = std::make_shared<OpenFlowCover>(Rect{});
        if (auto source = dataSource_.lock()) cover->setImage(source->openFlowViewImageForIndex(*this, index));
        return cover;
    };
    std::vector<std::shared_ptr<OpenFlowCover>> next;
    int first = 0;
    double w = 0, h = 0;
    if (count_ > 0 && selected_ >= 0) {
        // The centre cover comes first because its picture gives the size and the step for the
        // whole row.
        auto centre = coverAt(selected_);
        const foundation::Size size = centre->image() ? centre->image()->size() : foundation::Size{};
        w = size.width / Screen::scale();
        h = size.height / Screen::scale();
        // The covers whose frames meet the row; a cover without a picture shows alone.
        const double left = bounds().width() / 2 - w / 2, step = w + kCoverSpacing;
        auto onScreen = [&](int i) {
            const double x = left + (i - selected_) * step;
            return w > 0 && x < bounds().width() && x + w > 0;
        };
        int last = selected_;
        // With a row 320 wide, covers 100 wide and cover 5 selected, cover 4 starts at 0 and cover
        // 6 at 220. Covers 3 and 7 would start at -110 and 330, so the window is 4 to 6.
        for (first = selected_; first > 0 && onScreen(first - 1);) --first;
        while (last + 1 < count_ && onScreen(last + 1)) ++last;
        // The centre cover's slot is already emptied, so asking coverAt() for it again would make
        // a second one.
        for (int i = first; i <= last; ++i) next.push_back(i == selected_ ? centre : coverAt(i));
    }
    // Removal comes before insertion so that position k in `next` matches the position among the
    // remaining cover views.
    for (auto& gone : shown)
        if (gone) gone->removeFromSuperview();
    covers_.clear();
    const double midX = bounds().width() / 2, midY = bounds().height() / 2;
    for (std::size_t k = 0; k < next.size(); ++k) {
        auto& cover = next[k];
        // Subviews stay in index order, as a screen dump reads them.
        if (cover->superview().get() != this) insertSubview(cover, k);
        const int i = first + static_cast<int>(k);
        cover->setFrame({midX - w / 2 + (i - selected_) * (w + kCoverSpacing), midY - h / 2, w, h});
        cover->centred = i == selected_;
        covers_.push_back(cover);
    }
    firstShown_ = first;
}

void OpenFlowView::addSwipes() {
    if (swipesAdded_) return;
    swipesAdded_ = true;
    // The swipe handlers hold the view weakly, so they do not keep it alive.
    std::weak_ptr<OpenFlowView> weak = selfAs<OpenFlowView>();
    for (auto [direction, step] : {std::pair{SwipeLeft, 1}, std::pair{SwipeRight, -1}}) {
        auto swipe = std::make_shared<SwipeGestureRecognizer>([weak, step = step](GestureRecognizer&) {
            // A swipe past either end gives an index that selectCover() drops.
            if (auto self = weak.lock()) self->selectCover(self->selected_ + step);
        });
        swipe->setDirection(direction);
        addGestureRecognizer(swipe);
    }
}

} // namespace ui
