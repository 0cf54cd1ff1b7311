#pragma once
// A table row of four text columns (tags 105 to 108, filled by the owner) and an arrow, which
// reports a press of half a second or more on it to its target.
#include <memory>

#include "classes/common/controls/HoldTableViewCellTarget.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/TableViewCell.h"

namespace foundation {
class Cancelable;
}

class HoldTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kHoldSeconds = 0.5;

    // The cell with its four columns and arrow in place.
    static std::shared_ptr<HoldTableViewCell> initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier);
    HoldTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~HoldTableViewCell() override;
    std::string className() const override { return "HoldTableViewCell"; }

    std::shared_ptr<HoldTableViewCellTarget> taget() const { return taget_.lock(); }
    void setTaget(const std::shared_ptr<HoldTableViewCellTarget>& t) { taget_ = t; }
    // Seconds since 1970 when the last touch began.
    double startTime() const { return startTime_; }

    void touchesBegan(const ui::Touches& t) override;
    void touchesMoved(const ui::Touches& t) override;
    void touchesEnded(const ui::Touches& t) override;

private:
    void tempMonth(const std::weak_ptr<ui::TableView>& table, ui::IndexPath ip);

    std::weak_ptr<HoldTableViewCellTarget> taget_;
    double startTime_ = 0;
    foundation::TimePoint began_{};
    std::shared_ptr<foundation::Cancelable> pending_;
};
