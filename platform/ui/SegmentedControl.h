#pragma once
// A row of segments, one selected; a tap on another segment selects it and sends
// ValueChanged.
#include <optional>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

namespace ui {

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {});
    std::string className() const override { return "SegmentedControl"; }

    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int i);
    std::string titleForSegment(int i) const;
    void setTitle(const std::string& title, int segment);
    void setImage(std::optional<Image> image, int segment);
    void insertSegment(const std::string& title, int at, bool animated = false);
    void removeSegment(int at, bool animated = false);
    void removeAllSegments();
    using Control::setEnabled; // the whole control's, beside the segment's below
    void setEnabled(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;
    void setWidth(double w, int segment);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool m) { momentary_ = m; }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    // The segment with this title (-1 when none).
    int indexOfTitle(const std::string& title) const;
    // A person's tap on a segment.
    void tapSegment(int i);
    Rect rectForSegment(int i) const;

    std::string visibleText() const override;

protected:
    void tapped(const Touch& t) override;

private:
    struct Segment {
        std::string title;
        std::optional<Image> image;
        bool enabled = true;
        double width = 0;
    };
    std::vector<Segment> segments_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
    std::optional<Color> tint_;
};

} // namespace ui
