#pragma once
// A status row of the waybill: the status date as caption, the status text as value, and an
// orange dot.
#include <memory>
#include <string>

#include "classes/common/controls/ZQCircleView.h"
#include "classes/express/ExpressDetailCell.h"

class ExpressStatusCell : public ExpressDetailCell {
public:
    explicit ExpressStatusCell(std::string identifier = "ExpressStatusCell", double valueWidth = 186);
    std::string className() const override { return "ExpressStatusCell"; }
    void build() override;

    std::shared_ptr<ZQCircleView> circleView() const { return circleView_; }

private:
    std::shared_ptr<ZQCircleView> circleView_;
};
