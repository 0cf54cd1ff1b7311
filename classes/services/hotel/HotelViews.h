#pragma once
// The hotel screens' main view (table or web view) fills the screen's view. The screen's view
// gets its place under the navigation bar only after it has loaded, so the screens fit their
// main view again each time they appear.
#include "platform/ui/View.h"

namespace hotelviews {

inline constexpr int kFlexibleWidth = 1 << 1;
inline constexpr int kFlexibleHeight = 1 << 4;

inline void fillScreen(ui::View& screenView, ui::View& main) {
    main.setFrame(screenView.bounds());
    main.setAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
}

} // namespace hotelviews
