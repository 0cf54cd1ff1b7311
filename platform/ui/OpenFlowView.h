#pragma once
// A row of picture covers with one of them centred and selected, the way the phone's cover-flow
// view shows a strip of cards. Covers are pictures set by index; once the number of covers is
// set, the row lays them out and, having no selection yet, selects the initial cover (0 when
// below 1) and centres it. A swipe to the left centres the next cover, to the right the
// previous one, and tells the delegate the new index. A cover shows the name its picture
// carries (a picture drawn from a card keeps the card's text), so a person and the screen dump
// read which card is which.
//
// A row of many covers takes its pictures from a data source instead: only the covers on screen
// exist, each asks for its picture when it comes into view and lets it go when it leaves, so
// the pictures held follow the width of the row, not the number of covers. The covers of such a
// row share the size of the selected one's picture.
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Image.h"
#include "platform/ui/View.h"

namespace ui {

class OpenFlowView;

class OpenFlowViewDelegate {
public:
    virtual ~OpenFlowViewDelegate() = default;
    virtual void openFlowViewSelectionDidChange(OpenFlowView& /*view*/, int /*index*/) {}
};

// Draws a cover's picture when the cover comes on screen.
class OpenFlowViewDataSource {
public:
    virtual ~OpenFlowViewDataSource() = default;
    virtual foundation::Image openFlowViewImageForIndex(OpenFlowView& view, int index) = 0;
};

class OpenFlowView : public View {
public:
    static constexpr double kCoverSpacing = 10;

    explicit OpenFlowView(Rect frame = {});
    std::string className() const override { return "OpenFlowView"; }

    std::shared_ptr<OpenFlowViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<OpenFlowViewDelegate>& d) { delegate_ = d; }

    // Set before the number of covers; pictures set by index are then not used.
    void setDataSource(const std::shared_ptr<OpenFlowViewDataSource>& s);

    // The picture of cover `index` (the row grows to hold it).
    void setImage(const foundation::Image& image, int index);
    // Lays the covers out; selects and centres the initial cover when none is selected yet.
    void setNumberOfImages(int count);
    int numberOfImages() const { return count_; }
    // The cover selected first, before the number of covers is set.
    void setSelectedCover(int index) { initial_ = index; }
    // -1 while nothing is selected.
    int selectedCoverIndex() const { return selected_; }
    // Centres `index` and tells the delegate; an index outside the row does nothing.
    void selectCover(int index);

    // The cover views, in index order (their frames place the selected one in the middle); with
    // a data source, those on screen, the first of them being cover `firstShownIndex()`.
    const std::vector<std::shared_ptr<View>>& covers() const { return covers_; }
    int firstShownIndex() const { return firstShown_; }

private:
    void addSwipes();
    void layoutCovers();
    // With a data source: keeps the covers on screen, drawing those that come in.
    void showCoversOnScreen();

    std::weak_ptr<OpenFlowViewDelegate> delegate_;
    std::weak_ptr<OpenFlowViewDataSource> dataSource_;
    std::vector<foundation::Image> images_;
    std::vector<std::shared_ptr<View>> covers_;
    int count_ = 0;
    int initial_ = 0;
    int selected_ = -1;
    int firstShown_ = 0;
    bool drawnOnScreen_ = false;
    bool swipesAdded_ = false;
};

} // namespace ui
