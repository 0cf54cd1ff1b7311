#pragma once
// What a HoldTableViewCell reports a long press to.
#include <string>

#include "platform/ui/IndexPath.h"

namespace ui {
class TableView;
}

class HoldTableViewCellTarget {
public:
    virtual ~HoldTableViewCellTarget() = default;
    // "NO" when a touch begins or ends short; "YES" when it ends after the long press was reported.
    virtual void setIsHold(const std::string& /*hold*/) {}
    virtual void tableViewDidHoldedRowAtIndexPath(ui::TableView& /*table*/, ui::IndexPath /*ip*/) {}
};
