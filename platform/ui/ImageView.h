#pragma once
// Shows a picture (by the bundle name it came from), or cycles through a list of pictures.
#include <optional>
#include <vector>

#include "platform/foundation/Image.h"
#include "platform/ui/View.h"

namespace ui {

using Image = foundation::Image;
using CapInsets = foundation::CapInsets;

// A picture's bytes decoded for a place `points` large on the screen: no more pixels than the
// screen shows there (a huge picture is reduced as it is decoded).
std::optional<Image> decodeToShow(const std::string& bytes, Size points);

class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    explicit ImageView(const Image& image);
    std::string className() const override { return "ImageView"; }

    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> i) { image_ = std::move(i); setNeedsDisplay(); }
    const std::optional<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<Image> i) { highlightedImage_ = std::move(i); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    const std::vector<Image>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<Image> imgs) { animationImages_ = std::move(imgs); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // The name of the picture shown ("" without one).
    std::string imageName() const;
    Size sizeThatFits(Size s) const override;
    void draw(GraphicsContext& ctx, Rect rect) override;

private:
    std::optional<Image> image_;
    std::optional<Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<Image> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
};

} // namespace ui
