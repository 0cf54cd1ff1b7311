#pragma once
// A tap recogniser's delegate that lets touches on buttons through untaken, so a "tap anywhere
// ends editing" gesture never swallows a button's own tap.
#include "platform/ui/GestureRecognizer.h"

class TapOutsideButtons : public ui::GestureRecognizerDelegate {
public:
    bool shouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& t) override;
};
