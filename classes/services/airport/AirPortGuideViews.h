#pragma once
// What the guide's screens build alike: a plain list table filling a frame, the thin grey lines
// of its rows, the white cover with its centred message, and the failure handler that lowers the
// loading indicator and tells the text while the screen is still in view.
#include <functional>
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace airportguide {

// A table without separators in `parent`, answering to `owner`.
template <class Owner>
std::shared_ptr<ui::TableView> addTable(ui::View& parent, ui::Rect frame, const std::shared_ptr<Owner>& owner) {
    auto table = std::make_shared<ui::TableView>(frame);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(owner);
    table->setDelegate(owner);
    parent.addSubview(table);
    return table;
}

// The lines of row `row` of `rows`, each row `height` high (the tables draw no separators): one
// above the first row when `lineAbove`, an indented one under every row but the last, a
// full-width one under the last. A reused cell gets the lines of its new place.
void placeRowLines(ui::TableViewCell& cell, int row, int rows, double height, bool lineAbove);

struct Cover {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Label> label;
};
// Hidden, over `frame` of `parent`.
Cover addCover(ui::View& parent, ui::Rect frame);

// Hides the indicator and shows the text in an alert while the screen is on top.
std::function<void(const std::string&)> alertFailure(std::weak_ptr<MyNavigationViewController> screen);

} // namespace airportguide
