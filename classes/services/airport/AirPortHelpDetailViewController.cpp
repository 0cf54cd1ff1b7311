/*
 * Lays out a table under a bar of terminal segments and runs the per-terminal loading that derived
 * screens plug their request into. viewDidLoad copies the chosen airport's data from
 * AirPortPublicData. startTerminals, open to derived screens, then sizes the slots from
 * terIdArray_ and loads slot 0, so it must run after getCompanyData. From there
 * selectWithButtonIndex moves currentSegNO_, and each reply is compared with that number to decide
 * whether it touches the screen.
 */
#include "classes/services/airport/AirPortHelpDetailViewController.h"

#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/AirPortPublicData.h"
#include "platform/foundation/Values.h"

namespace {
constexpr double kSegmentHeight = 44;
constexpr int kFlexibleWidth = 1 << 1;
constexpr int kFlexibleHeight = 1 << 4;
// currentList returns this by reference, so it has to live as long as the program.
const nlohmann::json kNoRows = nlohmann::json::array();
} // namespace

void AirPortHelpDetailViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    const auto size = root->bounds().size;
    myTableView_ = airportguide::addTable(*root, ui::Rect(0, kSegmentHeight, size.width, size.height - kSegmentHeight),
                                          selfAs<AirPortHelpDetailViewController>());
    myTableView_->setAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
    // Needs myTableView_, because a single terminal makes it resize the table. The cover is added
    // afterwards so that it takes the table's final frame: the whole view for one terminal,
    // otherwise the part below the 44-point bar.
    getCompanyData();
    auto cover = airportguide::addCover(*root, myTableView_->frame());
    coveredView_ = cover.view;
    coveredStr_ = cover.label;
}

void AirPortHelpDetailViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (myTableView_) myTableView_->reloadData();
}

void AirPortHelpDetailViewController::getCompanyData() {
    auto shared = AirPortPublicData::shareTance();
    airPortID_ = shared->airPortID();
    airPortCompany_ = shared->airPortCompany();
    terIdArray_ = shared->getTerIdArray();
    // One terminal leaves nothing to choose, so the table also takes the bar's space. An airport
    // with no ids does not come in here and still gets a bar.
    if (terIdArray_.size() == 1) {
        hidenSegmentView();
        auto frame = view()->bounds();
        myTableView_->setFrame(frame);
        return;
    }
    addSegmentedButtonWithArray(airPortCompany_);
}

void AirPortHelpDetailViewController::addSegmentedButtonWithArray(const nlohmann::json& terminals) {
    std::vector<std::string> titles;
    if (terminals.is_array())
        for (const auto& t : terminals) titles.push_back(foundation::values::stringValue(foundation::values::field(t, "terminalName")));
    // Without this a repeated call would stack a second bar on the first.
    if (seg_) seg_->removeFromSuperview();
    seg_ = std::make_shared<SegmentCustom>(ui::Rect(0, 0, 320, kSegmentHeight), titles);
    seg_->setMyDegegate(selfAs<AirPortHelpDetailViewController>());
    view()->addSubview(seg_);
    if (!titles.empty()) seg_->selectItemAtIndex(0);
}

void AirPortHelpDetailViewController::hidenSegmentView() {
    if (seg_) seg_->setHidden(true);
}

void AirPortHelpDetailViewController::showCoveredViewWithStr(const std::string& text) {
    coveredStr_->setText(text);
    coveredView_->setHidden(false);
}

void AirPortHelpDetailViewController::hidenCoveredView() { coveredView_->setHidden(true); }

const nlohmann::json& AirPortHelpDetailViewController::currentList() const {
    // The number can lie outside the slots, for instance 0 before startTerminals has made one, and
    // then the empty array stands in.
    if (currentSegNO_ < 0 || currentSegNO_ >= static_cast<int>(listDataArr_.size())) return kNoRows;
    const auto& list = listDataArr_[static_cast<std::size_t>(currentSegNO_)];
    return list.is_array() ? list : kNoRows;
}

void AirPortHelpDetailViewController::startTerminals() {
    currentSegNO_ = 0;
    // Three ids give three slots. No ids give one slot if asksWithoutTerminals() is true, and
    // otherwise none, in which case nothing is requested.
    listDataArr_.assign(std::max<std::size_t>(terIdArray_.size(), asksWithoutTerminals() ? 1 : 0), kNoRows);
    if (listDataArr_.empty()) return;
    addCancalHttpArrWithURLString(terminalRequestPath(), Params{});
    loadTerminal(0);
}

void AirPortHelpDetailViewController::loadTerminal(int index) {
    ProgressIndicator::showDialWithView(view());
    std::optional<std::string> terId;
    // Without a matching id, as for slot 0 of an airport that lists none, terId stays unset and
    // the request goes out without a terminal.
    if (index >= 0 && index < static_cast<int>(terIdArray_.size())) terId = terIdArray_[static_cast<std::size_t>(index)];
    std::weak_ptr<AirPortHelpDetailViewController> weak = selfAs<AirPortHelpDetailViewController>();
    requestTerminalList(
        terId,
        [weak, index](const nlohmann::json& list) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            const bool empty = !list.is_array() || list.empty();
            // The slots may have been resized while the request ran, so the index is checked
            // again. An empty reply is stored as an empty array, which makes the next selection
            // ask again.
            if (index < static_cast<int>(self->listDataArr_.size()))
                self->listDataArr_[static_cast<std::size_t>(index)] = empty ? kNoRows : list;
            // A late reply for a terminal no longer shown only fills its list.
            if (index != self->currentSegNO_) return;
            if (empty) self->showCoveredViewWithStr(self->emptyListText());
            self->myTableView_->reloadData();
        },
        [weak, index](const std::string& text) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            // A failure leaves the slot untouched, so an empty one is asked for again when its
            // terminal is next selected.
            if (index != self->currentSegNO_) return;
            self->myTableView_->reloadData();
            self->showCoveredViewWithStr(text);
        });
}

void AirPortHelpDetailViewController::selectWithButtonIndex(int index) {
    hidenCoveredView();
    // Must be set before loadTerminal, whose replies are compared with it. The reload at the end
    // swaps the rows at once, so the previous terminal's list does not stay up while the request
    // runs.
    currentSegNO_ = index;
    if (index >= 0 && index < static_cast<int>(listDataArr_.size()) && listDataArr_[static_cast<std::size_t>(index)].empty())
        loadTerminal(index);
    myTableView_->reloadData();
}

int AirPortHelpDetailViewController::numberOfRows(ui::TableView&, int) { return 10; }

std::shared_ptr<ui::TableViewCell> AirPortHelpDetailViewController::cellForRow(ui::TableView&, ui::IndexPath) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

std::shared_ptr<ui::TableViewCell> AirPortHelpDetailViewController::listCell(ui::TableView& t, const std::string& text) {
    auto cell = t.dequeueReusableCell("airPortListCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "airPortListCell");
        cell->setBackgroundColor(ui::Color::clear());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        auto selected = std::make_shared<ui::View>(cell->bounds());
        selected->setBackgroundColor(ui::Color::rgb(217, 217, 217));
        cell->setSelectedBackgroundView(selected);
        cell->textLabel()->setFont(ui::Font::system(15));
        cell->textLabel()->setBackgroundColor(ui::Color::clear());
    }
    // Set on every call, since a reused cell still carries another row's text.
    cell->textLabel()->setText(text);
    return cell;
}
