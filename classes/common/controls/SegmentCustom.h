#pragma once
// The image-based segmented control: a light grey 44-point band with one button per title,
// exactly one selected. The selected segment takes no touches, so tapping it is impossible.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class SegmentCustomDelegate {
public:
    virtual ~SegmentCustomDelegate() = default;
    virtual void selectWithButtonIndex(int /*index*/) {}
};

class SegmentCustom : public ui::View {
public:
    static constexpr int kFirstTag = 10;
    // The segments share the band's 304 inner points; past that many a segment has no width to
    // draw or touch, so titles past it make none.
    static constexpr int kMostSegments = 304;

    explicit SegmentCustom(ui::Rect frame = {}, const std::vector<std::string>& titles = {});
    std::string className() const override { return "SegmentCustom"; }

    int segmentCount() const { return count_; }
    void selectItemAtIndex(int index);
    void setMyDegegate(const std::shared_ptr<SegmentCustomDelegate>& d) { delegate_ = d; }
    // The action of every segment button.
    void dod(ui::Button& button);

    static void setImageWithFirstButton(ui::Button& button, const std::string& title);
    static void setImageWithMidButton(ui::Button& button, const std::string& title);
    static void setImageWithEndButton(ui::Button& button, const std::string& title);

    // Children join the view once it is owned (the platform links a child to its parent through
    // the parent's shared handle), that is when the view itself is placed.
    void didMoveToSuperview() override;

private:
    void addSegmentWithNum(int count, const std::vector<std::string>& titles);
    std::shared_ptr<ui::Button> segment(int index) const;

    int count_ = 0;
    std::shared_ptr<ui::View> band_;
    std::weak_ptr<SegmentCustomDelegate> delegate_;
};
