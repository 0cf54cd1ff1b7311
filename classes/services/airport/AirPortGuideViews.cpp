/*
 * Builds the row lines, the message cover and the failure handler that the guide's screens share.
 * Lines are kept as tagged subviews of the cell, so a reused cell has its lines moved and shown or
 * hidden, not added again.
 */
#include "classes/services/airport/AirPortGuideViews.h"

#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"

namespace airportguide {

namespace {
// Must differ from the other tags in a cell, since viewWithTag is how a line is found again.
constexpr int kLineAboveTag = 9301;
constexpr int kInsetLineTag = 9302;
constexpr int kLineBelowTag = 9303;
constexpr double kLineWidth = 0.5;
constexpr double kInset = 15;

void placeLine(ui::TableViewCell& cell, int tag, ui::Rect frame, bool shown) {
    auto line = cell.viewWithTag(tag);
    // A line is made only when first shown; one that was never needed costs no view.
    if (!line && !shown) return;
    if (!line) {
        line = TableViewSeparatorColorView::setTableViewSeparatorColor(frame);
        line->setTag(tag);
        cell.addSubview(line);
    }
    line->setFrame(frame);
    line->setHidden(!shown);
}
} // namespace

void placeRowLines(ui::TableViewCell& cell, int row, int rows, double height, bool lineAbove) {
    const double width = cell.bounds().width();
    // With three rows of height 60, rows 0 and 1 get an inset line at y 59.5 and row 2 a
    // full-width one. A single row is both first and last.
    const bool last = row == rows - 1;
    placeLine(cell, kLineAboveTag, {0, 0, width, kLineWidth}, lineAbove && row == 0);
    placeLine(cell, kInsetLineTag, {kInset, height - kLineWidth, width - kInset, kLineWidth}, !last);
    placeLine(cell, kLineBelowTag, {0, height - kLineWidth, width, kLineWidth}, last);
}

Cover addCover(ui::View& parent, ui::Rect frame) {
    Cover cover;
    cover.view = std::make_shared<ui::View>(frame);
    cover.view->setBackgroundColor(ui::Color::white());
    cover.label = std::make_shared<ui::Label>(ui::Rect(10, 0, frame.size.width - 20, 200));
    cover.label->setBackgroundColor(ui::Color::clear());
    cover.label->setTextAlignment(ui::TextAlignment::Center);
    // Zero means no limit, so long messages wrap.
    cover.label->setNumberOfLines(0);
    parent.addSubview(cover.view);
    cover.view->addSubview(cover.label);
    cover.view->setHidden(true);
    return cover;
}

std::function<void(const std::string&)> alertFailure(std::weak_ptr<MyNavigationViewController> screen) {
    return [screen](const std::string& text) {
        // The handler may outlive the screen, and then does nothing.
        auto s = screen.lock();
        if (!s) return;
        ProgressIndicator::hideDialWithView(s->view());
        s->alertIfOnTop({}, text);
    };
}

} // namespace airportguide
