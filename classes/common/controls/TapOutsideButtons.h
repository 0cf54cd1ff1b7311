#pragma once
// A tap recogniser's delegate that lets touches on buttons through untaken, so a "tap anywhere
// ends editing" gesture never swallows a button's own tap. Views that are their own gesture's
// delegate ask `onButton` for the same rule.
#include "platform/ui/GestureRecognizer.h"

class TapOutsideButtons : public ui::GestureRecognizerDelegate {
public:
    bool shouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& t) override;
    // The touch lands on a button or on a view inside one.
    static bool onButton(const ui::Touch& t);
};
