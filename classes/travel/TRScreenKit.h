#pragma once
// What the checklist screens share: the small white-titled button they put at the right of the
// navigation bar and the toast of a refused input.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressRing.h"
#include "platform/ui/ViewController.h"

namespace travelui {

// A button of that size with a white title in the system font of 16, taking touches alone,
// placed as the screen's right bar item; the action runs on touch up inside.
std::shared_ptr<ui::Button> setRightButton(ui::ViewController& screen, const std::string& title, double width,
                                           double height, std::function<void()> action);
// The platform action sheet asking to confirm a delete: the destructive button (index 0) and
// the cancel button, reported to the delegate.
void showDeleteSheet(ui::ViewController& screen, const std::shared_ptr<ui::ActionSheetDelegate>& delegate,
                     const std::string& title, const std::string& cancel, const std::string& destructive);
// A task's two progress rings: the faint full circle and the white arc over it, added to `into`.
struct ProgressRings {
    std::shared_ptr<ui::ProgressRing> faint, arc;
};
ProgressRings addProgressRings(ui::View& into);
// The font of a task's number of things: the thin face from system version 7 on, else the
// system font, both of 50.
ui::Font thingCountFont();
// The task block's left shade "tr_task_left_bg", stretched between caps of `verticalCap` at the
// top and bottom, 1 at the left and 15 at the right.
ui::Image taskLeftShade(double verticalCap);

// A change that the store did not keep is said (a full disk, a read-only or locked store), never
// shown as done; returns `stored`.
bool tellIfNotStored(bool stored);
// The store cannot be read or is locked: said instead of an empty screen.
void tellStoreUnreadable();

// The settings file "TravelList.plist" ("PreTravle", "TipPanle"): its existence marks the first
// visit of the checklists; "TipPanle" that the help panel has shown once.
bool travelListSettingsExist();
void saveTravelListSettings(bool preTravle, bool tipPanle);
bool tipPanleShown();
// Sets "TipPanle", keeping the rest of the file.
void markTipPanleShown();

} // namespace travelui
