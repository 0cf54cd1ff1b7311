#pragma once
// The grey overlay over the feedback screen: "sending" while the opinion travels, then the
// thanks; after the thanks the screen closes by itself three seconds later, or at once on a tap.
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace foundation {
class Cancelable;
}
namespace ui {
class Button;
class Label;
} // namespace ui

class FeedbackViewController;

class FeedbackSuccessView : public ui::View {
public:
    static constexpr double kCloseDelay = 3;

    explicit FeedbackSuccessView(ui::Rect frame);
    ~FeedbackSuccessView() override;
    std::string className() const override { return "FeedbackSuccessView"; }
    // Builds the box, the label and the hidden button; call once the view is owned.
    void build();

    void changeTitleLabToSuccess();
    void hiddenView();
    // Closes the feedback screen (once).
    void success();

    std::shared_ptr<ui::Label> titleLab() const { return titleLab_; }
    std::shared_ptr<ui::Button> hiddenBtn() const { return hiddenBtn_; }
    std::shared_ptr<FeedbackViewController> feedbackViewController() const { return feedbackViewController_.lock(); }
    void setFeedbackViewController(const std::shared_ptr<FeedbackViewController>& c) { feedbackViewController_ = c; }

private:
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Button> hiddenBtn_;
    std::weak_ptr<FeedbackViewController> feedbackViewController_;
    std::shared_ptr<foundation::Cancelable> closing_;
    bool closed_ = false;
};
