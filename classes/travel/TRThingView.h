#pragma once
// One 44-point thing row: the thing's name, a clock for a reminder, a strike line and a check
// once done, and a delete button revealed by a left swipe. A right swipe flips done and not
// done; while the delete button shows, a tap or a right swipe only slides the row back. The
// row reports to its delegate, the list screen, and never touches the store.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

class TRThingViewDelegate {
public:
    virtual ~TRThingViewDelegate() = default;
    virtual void singleClickThingView(int thing, int task) = 0;
    virtual void showThingView(int thing, int task) = 0;
    virtual void deleteThingView(int thing, int task) = 0;
    virtual void finishThingView(int thing, int task) = 0;
    virtual void undoneThingView(int thing, int task) = 0;
};

class TRThingView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    static constexpr int kStrikeTag = 1011, kCheckTag = 1012, kClockTag = 1013;
    static constexpr double kRowHeight = 44, kDeleteWidth = 75, kSlideSeconds = 0.2, kMaxLabelWidth = 200;

    static std::shared_ptr<TRThingView> create(ui::Rect frame);
    explicit TRThingView(ui::Rect frame);
    std::string className() const override { return "TRThingView"; }

    void setContentLabelText(const std::string& text);
    void setBRemind(bool remind);
    void setBFinish(bool finish);
    bool bFinish() const { return bFinish_; }
    bool bDeleteButtonShow() const { return bDeleteButtonShow_; }
    void showDeleteButton();
    void resetFrame();

    std::shared_ptr<ui::Label> contentLabel;
    std::shared_ptr<ui::Button> deleteButton;
    int index = 0; // the task's index
    std::weak_ptr<TRThingViewDelegate> delegate;

    bool shouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& t) override;

private:
    void initControl();
    void onTap();
    void onSwipeRight();
    double rowWidth_;
    bool bFinish_ = false;
    bool bDeleteButtonShow_ = false;
};
