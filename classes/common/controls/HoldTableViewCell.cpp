/*
 * Tells a long press from a short one with a timer started when the touch begins and a time check
 * when it ends. The timer reports the row to the target after half a second, even if the finger is
 * still down. The end of the touch then sets the target's hold flag to "YES", or cancels the timer
 * and sets "NO". The timer holds the cell and the table weakly, so it reports nothing once either
 * is gone.
 */
#include "classes/common/controls/HoldTableViewCell.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<ui::Label> column(ui::Rect frame, int tag) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::system(15));
    label->setTag(tag);
    return label;
}
} // namespace

HoldTableViewCell::HoldTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<HoldTableViewCell> HoldTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                    std::string reuseIdentifier) {
    auto cell = std::make_shared<HoldTableViewCell>(style, std::move(reuseIdentifier));
    cell->addSubview(column({0, 15, 30, 20}, 105));
    cell->addSubview(column({35, 15, 80, 20}, 106));
    cell->addSubview(column({120, 15, 90, 20}, 107));
    cell->addSubview(column({210, 15, 80, 20}, 108));
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect(285, 12.5, 13, 25));
    arrow->setImage(ui::Image::named("new_arrow_right1.png"));
    arrow->setTag(102);
    cell->addSubview(arrow);
    return cell;
}

HoldTableViewCell::~HoldTableViewCell() {
    if (pending_) pending_->cancel();
}

void HoldTableViewCell::touchesBegan(const ui::Touches& t) {
    if (auto target = taget()) target->setIsHold("NO");
    // The wall clock serves just startTime(); the length of the press is measured from began_.
    auto& now = foundation::Clock::current();
    startTime_ = std::chrono::duration<double>(now.wallNow().time_since_epoch()).count();
    began_ = now.now();
    // A timer left from an earlier touch is dropped, so that two never run for one cell.
    if (pending_) pending_->cancel();
    if (auto table = tableView()) {
        // The path is looked up now and captured by value: the report names the row as it stood
        // when the touch began, even if the cell has moved to another row by then.
        if (auto ip = table->indexPathForCell(*this)) {
            std::weak_ptr<HoldTableViewCell> weak = selfAs<HoldTableViewCell>();
            std::weak_ptr<ui::TableView> weakTable = table;
            const ui::IndexPath path = *ip;
            pending_ = foundation::Dispatch::after(kHoldSeconds, [weak, weakTable, path] {
                if (auto self = weak.lock()) self->tempMonth(weakTable, path);
            });
        }
    }
    ui::TableViewCell::touchesBegan(t);
}

void HoldTableViewCell::tempMonth(const std::weak_ptr<ui::TableView>& table, ui::IndexPath ip) {
    auto t = table.lock();
    auto target = taget();
    if (t && target) target->tableViewDidHoldedRowAtIndexPath(*t, ip);
}

void HoldTableViewCell::touchesMoved(const ui::Touches& t) { ui::TableViewCell::touchesMoved(t); }

void HoldTableViewCell::touchesEnded(const ui::Touches& t) {
    // Measured on the monotonic clock: seconds since 1970 in a double lose the precision that
    // tells 0.5 from a hair less.
    const bool shortPress = foundation::Clock::current().now() - began_ < foundation::seconds(kHoldSeconds);
    // A press of 0.4 seconds cancels the timer before it is due; one of exactly 0.5 seconds counts
    // as long.
    if (shortPress) {
        if (auto target = taget()) target->setIsHold("NO");
        if (pending_) pending_->cancel();
        pending_.reset();
    } else if (auto target = taget()) {
        target->setIsHold("YES");
    }
    ui::TableViewCell::touchesEnded(t);
}
