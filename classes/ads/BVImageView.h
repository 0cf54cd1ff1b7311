#pragma once
// One page of the advertisement strip: a cached remote picture over a button that reports the
// page's tag.
#include <memory>
#include <string>

#include "classes/ads/UrLImageButtonDelegate.h"
#include "platform/ui/View.h"

class CacheImageView;
namespace ui {
class Button;
}

class BVImageView : public ui::View {
public:
    // A page at (x, y, 320, height) loading the picture at `imageURL`.
    static std::shared_ptr<BVImageView> initWithImageName(const std::string& imageURL, const std::string& title,
                                                          double x, double y, double height);
    std::string className() const override { return "BVImageView"; }

    void click();

    std::weak_ptr<UrLImageButtonDelegate> uBdelegate;
    std::shared_ptr<CacheImageView> imageView() const { return imageView_; }
    std::shared_ptr<ui::Button> button() const { return button_; }
    const std::string& title() const { return title_; }

    explicit BVImageView(ui::Rect frame) : ui::View(frame) {}

private:
    std::shared_ptr<CacheImageView> imageView_;
    std::shared_ptr<ui::Button> button_;
    std::string title_;
};
