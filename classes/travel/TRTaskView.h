#pragma once
// One task block of a travel list: a coloured 150-point header with the task's name, a
// progress ring over its finished things and their number, and below the header the place
// (expandView) where its thing rows are folded open. It only draws and reports a tap or a long
// press (once per press, until the screen re-arms it) to its delegate, the list screen.
#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressRing.h"

class TRThingInfo;
class TRThingView;

class TRTaskViewDelegate {
public:
    virtual ~TRTaskViewDelegate() = default;
    virtual void singlePressedWith(int index) = 0;
    virtual void longPressedWith(int index) = 0;
};

class TRTaskView : public ui::View {
public:
    static constexpr double kHeaderHeight = 150;
    static constexpr double kLongPressSeconds = 0.2;

    static std::shared_ptr<TRTaskView> create(ui::Rect frame);
    explicit TRTaskView(ui::Rect frame);
    std::string className() const override { return "TRTaskView"; }

    std::shared_ptr<ui::Label> labelContent, labelProgressTotal, labelTitle, caption;
    std::shared_ptr<ui::ProgressRing> labelInitProgress, labelProgress;
    std::shared_ptr<ui::View> expandView, shadeView;
    std::shared_ptr<ui::ImageView> leftShade;
    std::vector<std::shared_ptr<TRThingInfo>> arrThingInfo;
    std::vector<std::shared_ptr<TRThingView>> arrThingView;
    bool bLongPressed = false;
    std::weak_ptr<TRTaskViewDelegate> delegate;

private:
    void initControl();
};
