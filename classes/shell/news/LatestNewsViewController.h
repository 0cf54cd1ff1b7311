#pragma once
// One page of the news channel: the title, the publication date and the body in a framed panel.
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {
class Label;
class TextView;
} // namespace ui

class LatestNewsViewController : public ui::ViewController {
public:
    LatestNewsViewController();
    std::string className() const override { return "LatestNewsViewController"; }
    void viewDidLoad() override;

    std::shared_ptr<ui::Label> newsTitle() const { return newsTitle_; }
    std::shared_ptr<ui::Label> releaseTime() const { return releaseTime_; }
    std::shared_ptr<ui::TextView> news() const { return news_; }
    std::shared_ptr<ui::View> contentView() const { return contentView_; }

private:
    std::shared_ptr<ui::Label> newsTitle_;
    std::shared_ptr<ui::Label> releaseTime_;
    std::shared_ptr<ui::TextView> news_;
    std::shared_ptr<ui::View> contentView_;
};
