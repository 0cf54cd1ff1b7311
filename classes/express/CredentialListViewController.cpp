/*
 * Shows a fixed list of document types in a table and reports the tapped one. viewDidLoad fills
 * the rows and then loads the table, which asks back through numberOfRows and cellForRow. The tick
 * comes from comparing each row's value with the current one while its cell is prepared, so that
 * value has to be set beforehand.
 */
#include "classes/express/CredentialListViewController.h"

#include "classes/common/InternationalUtil.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace {
// Finds the tick image again inside a reused cell.
constexpr int kCredentialCheckTag = 51;
}

CredentialListViewController::CredentialListViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

std::vector<CredentialListViewController::Credential> CredentialListViewController::credentials() {
    return {{{"CredentialName", localized("trip_expressdelivery_controller_010039", "身份证")}, {"CredentialValue", "1"}},
            {{"CredentialName", localized("trip_expressdelivery_controller_010040", "护照")}, {"CredentialValue", "2"}}};
}

void CredentialListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    // Filled before the table is loaded, because the row count and the cells are read from this
    // array.
    credentialArray_ = credentials();
    setTitle(localized("trip_expressdelivery_controller_010023", "证件类型"));
    auto self = selfAs<CredentialListViewController>();
    activeTableView_ = std::make_shared<ui::TableView>(view()->bounds());
    activeTableView_->setDataSource(self);
    activeTableView_->setDelegate(self);
    view()->addSubview(activeTableView_);
    activeTableView_->reloadData();
}

int CredentialListViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(credentialArray_.size()); }

std::shared_ptr<ui::TableViewCell> CredentialListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // A reused cell brings its tick image along, so the image is added only when a cell is
    // created; a second one would otherwise pile up on each reuse.
    auto cell = t.dequeueReusableCell("NormalCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "NormalCell");
        cell->setExclusiveTouch(true);
        auto check = std::make_shared<ui::ImageView>(ui::Rect(294, 18, 17, 13));
        check->setImage(ui::Image::named("Selectedend"));
        check->setTag(kCredentialCheckTag);
        check->setAccessibilityIdentifier("Selectedend");
        cell->contentView()->addSubview(check);
    }
    const auto& entry = credentialArray_.at(static_cast<std::size_t>(ip.row));
    cell->textLabel()->setText(entry.at("CredentialName"));
    // Set for new and reused cells alike, or a reused one would keep its former row's tick. With
    // current value "2", row 0 ("1") is hidden and row 1 ("2") shown; a value matching neither
    // leaves both hidden.
    if (auto check = cell->viewWithTag(kCredentialCheckTag)) check->setHidden(entry.at("CredentialValue") != curCredentialValue_);
    return cell;
}

void CredentialListViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= credentialArray_.size()) return;
    const Credential chosen = credentialArray_[static_cast<std::size_t>(ip.row)];
    // Popping may release the last other owner of this screen, and delegate_ is still read
    // afterwards.
    auto keep = selfAs<CredentialListViewController>();
    if (auto nav = navigationController()) nav->pop(true);
    if (auto d = delegate_.lock()) d->credentialDidSelected(chosen);
}
