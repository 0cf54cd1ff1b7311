#pragma once
// A button of the circular phrase menu: its identity (index) and the angles of its home slot
// and of where it stands now. Ring angles run from straight below the centre, counter-clockwise
// on the screen; drawing angles are the same directions as arcs are built with.
#include <string>

#include "platform/ui/Button.h"

class DragButton : public ui::Button {
public:
    explicit DragButton(ui::Rect frame = {});
    std::string className() const override { return "DragButton"; }

    int index = 0;
    double radian = 0;
    ui::Point view_point;
    double animation_radian = 0;
    double current_radian = 0;
    double current_animation_radian = 0;
};
