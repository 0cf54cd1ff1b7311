#pragma once
// The strip of passenger cards above the product choice screen and the seat map page: each
// card (a view) is drawn into a picture and shown as a cover of the platform's cover-flow view,
// the selected one in the middle. A card is drawn when its cover comes on screen and its picture
// let go when it leaves, so a strip of thousands of passengers holds the few pictures the strip
// shows (a card's picture is 150 KB). Rebuilding the strip with new cards keeps the passenger
// that was selected; the delegate hears the index of every newly centred card.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Image.h"
#include "platform/ui/OpenFlowView.h"
#include "platform/ui/View.h"

class OpenFlowDelegate {
public:
    virtual ~OpenFlowDelegate() = default;
    virtual void selectionDidChange(int /*index*/) {}
};

class OpenFlow : public ui::View, public ui::OpenFlowViewDelegate, public ui::OpenFlowViewDataSource {
public:
    explicit OpenFlow(ui::Rect frame);
    std::string className() const override { return "OpenFlow"; }

    void setFlowView(std::vector<std::shared_ptr<ui::View>> views);
    void updateOpenFlow(std::vector<std::shared_ptr<ui::View>> views);
    // An opaque picture of the view at the screen's scale; it is named by the view's texts, so
    // the cover reads as the card did.
    static foundation::Image convertViewToImage(const ui::View& view);
    void openFlowViewSelectionDidChange(ui::OpenFlowView& view, int index) override;
    foundation::Image openFlowViewImageForIndex(ui::OpenFlowView& view, int index) override;

    // A passenger card: 160 by 60, light blue with a blue border, the name centred and, when
    // given, a second line (a seat number) below it.
    static std::shared_ptr<ui::View> card(const std::string& name, const std::string& below = {});

    void setDelegate(std::weak_ptr<OpenFlowDelegate> d) { delegate_ = std::move(d); }
    int selectedIndex() const { return selectedIndex_; }
    const std::vector<std::shared_ptr<ui::View>>& viewArray() const { return viewArray_; }
    std::shared_ptr<ui::OpenFlowView> openFlowView() const { return openFlowView_; }

private:
    std::vector<std::shared_ptr<ui::View>> viewArray_;
    std::shared_ptr<ui::OpenFlowView> openFlowView_;
    int selectedIndex_ = 0;
    std::weak_ptr<OpenFlowDelegate> delegate_;
};
