/*
 * Gives the ring button corners rounded by a 15 point radius.
 */
#include "classes/shell/board/DragButton.h"

DragButton::DragButton(ui::Rect frame) : ui::Button(frame) { layer().setCornerRadius(15); }
