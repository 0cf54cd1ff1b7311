/*
 * Shows the tips as a table and opens one on a tap. viewDidLoad() builds the table, starts the
 * indicator and asks the data centre for the list; the reply ends the indicator, fills
 * healthyMessages_ and then either reloads the table or uncovers the notice. The table callbacks
 * take their rows from that vector alone. A tap colours the card and pushes a detail screen with
 * the chosen tip; the card turns white again through the delayed reload of viewWillAppear().
 */
#include "classes/health/HealthyGardenListViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/health/HealthyGardenDataCenter.h"
#include "classes/health/HealthyGardenDetailViewController.h"
#include "classes/health/HealthyGardenListCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/NavigationController.h"

namespace {
const ui::Color kHealthListBackground = ui::Color::rgb(240, 240, 240);

std::shared_ptr<ui::View> clearBand(double height) {
    auto band = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    band->setBackgroundColor(ui::Color::clear());
    return band;
}
} // namespace

void HealthyGardenListViewController::viewDidLoad() {
    HealthyGardenScreen::viewDidLoad();
    setTitle(localized("healthy_garden_list_view_01001", "健康园地"));
    auto self = selfAs<HealthyGardenListViewController>();
    healthyMessageTableView_ = std::make_shared<ui::TableView>(view()->bounds());
    healthyMessageTableView_->setDataSource(self);
    healthyMessageTableView_->setDelegate(self);
    healthyMessageTableView_->setBackgroundColor(kHealthListBackground);
    // The cells draw their own bordered cards with gaps between them, so the table draws no
    // separators.
    healthyMessageTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    healthyMessageTableView_->setTableHeaderView(clearBand(5));
    healthyMessageTableView_->setTableFooterView(clearBand(10));
    view()->addSubview(healthyMessageTableView_);

    ProgressIndicator::showDialWithView(view());
    HealthyGardenDataCenter::getHealthyMessage_DataCenter(
        ifAlive(self,
                [](HealthyGardenListViewController& me, const std::vector<HealthMessage>& list) {
                    ProgressIndicator::hideDialWithView(me.view());
                    // Stored before the reload, because numberOfRows() and cellForRow() read this
                    // vector.
                    me.healthyMessages_ = list;
                    if (list.empty()) me.noDatalable_->setHidden(false);
                    else me.healthyMessageTableView_->reloadData();
                }),
        ifAlive(self, &HealthyGardenListViewController::requestFailed));

    // The success handler unhides this label without a null check, so the label must exist by the
    // time a reply is handled. It is added after the table and so lies over it.
    if (!noDatalable_) {
        noDatalable_ = std::make_shared<ui::Label>(ui::Rect(0, 100, view()->bounds().width(), 100));
        noDatalable_->setText(localized("healthy_garden_list_view_01002", "暂无最新健康信息"));
        noDatalable_->setTextColor(ui::Color::gray());
        noDatalable_->setTextAlignment(ui::TextAlignment::Center);
        noDatalable_->setHidden(true);
        view()->addSubview(noDatalable_);
    }
    addCancalHttpArrWithURLString(HealthyGardenEngine::kListPath, std::nullopt);
    addCancalHttpArrWithURLString(HealthyGardenEngine::kDetailPath, std::nullopt);
}

void HealthyGardenListViewController::viewWillAppear(bool animated) {
    HealthyGardenScreen::viewWillAppear(animated);
    // Also brings the opened row's card back to white.
    foundation::Dispatch::after(kReloadDelay, ifAlive(selfAs<HealthyGardenListViewController>(),
                                                      [](HealthyGardenListViewController& me) {
                                                          // Sends the visible rows through cellForRow(), which
                                                          // sets each card unpressed. It also runs after the
                                                          // first appearance, when the list may still be
                                                          // empty, and then shows no rows.
                                                          me.healthyMessageTableView_->reloadData();
                                                      }));
}

double HealthyGardenListViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return HealthyGardenListCell::kHeight;
}

std::shared_ptr<ui::TableViewCell> HealthyGardenListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<HealthyGardenListCell>(t.dequeueReusableCell(HealthyGardenListCell::kIdentifier));
    if (!cell) cell = HealthyGardenListCell::create();
    // A dequeued cell may still carry the pressed colour from the row it served before.
    cell->setCardPressed(false);
    // The index is checked first, since a row outside the vector would read past its end; with 3
    // tips, rows 0 to 2 pass.
    if (ip.row < 0 || ip.row >= static_cast<int>(healthyMessages_.size())) return cell;
    const auto& m = healthyMessages_[static_cast<std::size_t>(ip.row)];
    cell->messageTitleLabel()->setText(m.title);
    cell->messageDescripLabel()->setText(m.simpleDes);
    cell->messageReleaseTimeLabel()->setText(m.releaseTime);
    // Set on every filled row and not just the first, so that a reused cell loses the marker of
    // row 0.
    cell->setShowsNewMarker(ip.row == 0);
    return cell;
}

void HealthyGardenListViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(healthyMessages_.size())) return;
    // The table may have no cell at hand for the row; the detail still opens, only without the
    // pressed colour.
    if (auto cell = std::dynamic_pointer_cast<HealthyGardenListCell>(t.cellForRow(ip))) cell->setCardPressed(true);
    auto detail = std::make_shared<HealthyGardenDetailViewController>();
    // The tip is handed over before the push, so the detail screen has it by the time it is shown.
    detail->setHealthMessage(healthyMessages_[static_cast<std::size_t>(ip.row)]);
    if (auto nav = navigationController()) nav->push(detail, true);
}


// The picture goes into the same image view as the "new" marker, so a later setShowsNewMarker() on
// that cell replaces or clears it.
void HealthyGardenListViewController::getLogo(const std::string& url,
                                              const std::shared_ptr<HealthyGardenListCell>& cell) {
    // Held weakly, so that a slow download does not keep the cell alive; a picture for a cell
    // already gone is dropped.
    std::weak_ptr<HealthyGardenListCell> weak = cell;
    HealthyGardenDataCenter::getImageWithURL_DataCenter(
        url,
        [weak](const foundation::Image& image) {
            if (auto c = weak.lock()) {
                c->logoImageView()->setImage(image);
                c->logoImageView()->setHidden(false); // a row after the first starts hidden
            }
        },
        [weak](const std::optional<std::string>&) {
            if (auto c = weak.lock()) c->logoImageView()->setHidden(true);
        });
}

