#pragma once
// The airline's 24-hour service hotline: the number as shown and as dialled, the action sheet
// that offers the call, and the call its first button places. The drawer's phone button and the
// express result's link both open this one sheet.
#include <memory>
#include <string>

#include "platform/ui/ActionSheet.h"

class HotlineSheet {
public:
    static std::string number();
    // A nationwide number has no area code: it is dialled as its digits.
    static std::string dialNumber();
    // Shows the sheet over `view`; the delegate passes its answers to `clicked`.
    static void show(const std::shared_ptr<ui::View>& view, std::weak_ptr<ui::ActionSheetDelegate> delegate);
    static void clicked(int index);
};
