#pragma once
// The grey separator line and the disclosure arrow of the table rows.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class TableViewSeparatorColorView : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "TableViewSeparatorColorView"; }

    // RGB (200, 199, 204).
    static ui::Color separatorColor();
    static std::shared_ptr<ui::View> setTableViewSeparatorColor(ui::Rect frame);
    // At (296, y, 9, 14); y 15 when below 1.
    static std::shared_ptr<ui::ImageView> setTableViewRightArrow(int y);
};
