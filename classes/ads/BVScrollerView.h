#pragma once
// The advertisement strip above a feature screen's content: it slides in at the top, pushing
// the content down, shows one picture per page, moves on by itself every 5 seconds and tells
// the hosting screen which page was tapped. Its timers hold it weakly and stop with it, so a
// screen that goes away takes its strip's timers along.
#include <memory>
#include <string>
#include <vector>

#include "classes/ads/UrLImageButtonDelegate.h"
#include "classes/ads/ValueClickDelegate.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace foundation {
class Cancelable;
class Timer;
} // namespace foundation
namespace ui {
class ViewController;
}

class BVScrollerView : public ui::View, public ui::ScrollViewDelegate, public UrLImageButtonDelegate {
public:
    static constexpr double kPageInterval = 5.0;
    // The most pages a strip makes; the addresses beyond are left out.
    static constexpr std::size_t kMostPages = 20;

    // The strip, already in the hosting screen's view and running.
    static std::shared_ptr<BVScrollerView> initWithNameArr(const std::vector<std::string>& imageURLs, double height,
                                                           const std::shared_ptr<ui::ViewController>& host);
    ~BVScrollerView() override;
    std::string className() const override { return "BVScrollerView"; }

    std::shared_ptr<ValueClickDelegate> vDelegate() const { return vDelegate_.lock(); }
    void setVDelegate(const std::shared_ptr<ValueClickDelegate>& d) { vDelegate_ = d; }

    void changeView();
    void moveToTargetPosition(double x);
    void didScroll(ui::ScrollView& s) override;
    void click(int pageIndex) override;

    const std::vector<std::string>& imageNameArr() const { return imageNameArr_; }
    const std::vector<std::string>& titleStrArr() const { return titleStrArr_; }
    std::shared_ptr<ui::ScrollView> imageSV() const { return imageSV_; }
    std::shared_ptr<ui::PageControl> pageControl() const { return pageControl_; }

    explicit BVScrollerView(ui::Rect frame) : ui::View(frame) {}

private:
    std::vector<std::string> imageNameArr_;
    std::vector<std::string> titleStrArr_;
    std::shared_ptr<ui::ScrollView> imageSV_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::weak_ptr<ValueClickDelegate> vDelegate_;
    std::shared_ptr<foundation::Timer> timer_;
    std::shared_ptr<foundation::Cancelable> pending_;
};
