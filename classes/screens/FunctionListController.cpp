/*
 * Shows strings in a table, as one plain section or as lettered sections, and hands the tapped
 * text back before leaving. viewDidLoad sizes the table from the list and, in country mode, fills
 * the section arrays through the grouping callback, so the caller has to set the list, the mode
 * and the callback before the view loads. The data source and selection methods fetch their rows
 * through itemsOf, which hides the difference between the two modes.
 */
#include "classes/screens/FunctionListController.h"

#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kCellId = "NewPassengerCell";
// Tags are how cellForRow finds the subviews again in a reused cell, so they must stay distinct
// within a cell.
constexpr int kTopLineTag = 11;
constexpr int kInsetLineTag = 12;
constexpr int kFullLineTag = 15;
constexpr int kTextTag = 16;
constexpr int kCheckTag = 19;
constexpr double kRowHeight = 45;
constexpr std::size_t kRowsWithoutScrolling = 7;

std::shared_ptr<ui::View> line(ui::Rect frame, int tag) {
    auto v = std::make_shared<ui::View>(frame);
    v->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    v->setTag(tag);
    return v;
}

std::shared_ptr<ui::TableViewCell> makeCell() {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellId);
    cell->addSubview(line({0, 0, 320, 0.5}, kTopLineTag));
    cell->addSubview(line({15, 43, 294, 0.5}, kInsetLineTag));
    cell->addSubview(line({0, 42, 320, 0.5}, kFullLineTag));
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 5, 300, 30));
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::system(15));
    label->setTag(kTextTag);
    cell->contentView()->addSubview(label);
    // The mark lies over the right end of the label, which spans 15 to 315, and is added after it
    // so that it is drawn on top.
    auto check = std::make_shared<ui::ImageView>(ui::Rect(280, 15, 15, 11));
    check->setImage(ui::Image::named("Selectedend"));
    check->setTag(kCheckTag);
    cell->contentView()->addSubview(check);
    return cell;
}
} // namespace

FunctionListController::FunctionListController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

void FunctionListController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto v = view();
    v->setBackgroundColor(ui::Color::white());

    // Up to seven items the table gets 45 points for each, so 3 items give 135. From eight on it
    // takes the view's height less 65 or 45 points and scrolls.
    double height = kRowHeight * static_cast<double>(listArray.size());
    if (listArray.size() > kRowsWithoutScrolling)
        height = v->frame().height() - (ui::Device::systemVersionNumber() >= 7.0 ? 65 : 45);
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, height), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = selfAs<FunctionListController>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    v->addSubview(tableView_);

    if (isCountry && grouping) {
        const nlohmann::json grouped = grouping(listArray);
        using foundation::values::field;
        using foundation::values::stringValue;
        // Emptied first because the rows are appended below; a second load of the view would
        // otherwise double the sections.
        keyHeads_.clear();
        countryArray_.clear();
        for (const auto& key : field(grouped, "keyArray")) keyHeads_.push_back(stringValue(key));
        // Groups are matched to letters by position: the group at index 2 is shown under the
        // letter at index 2.
        for (const auto& group : field(grouped, "nameArray")) {
            auto& names = countryArray_.emplace_back();
            for (const auto& name : group) names.push_back(stringValue(name));
        }
    }
    tableView_->reloadData();
}

void FunctionListController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    if (isViewLoaded() && !view()->window()) {
        keyHeads_.clear();
        countryArray_.clear();
    }
}

const std::vector<std::string>& FunctionListController::itemsOf(int section) const {
    // The method returns a reference, so the empty answer has to outlive the call.
    static const std::vector<std::string> none;
    if (!isCountry) return listArray;
    // The section count comes from the letters, not from the groups, so a letter without a group
    // ends here and shows no rows.
    if (section < 0 || static_cast<std::size_t>(section) >= countryArray_.size()) return none;
    return countryArray_[section];
}

int FunctionListController::numberOfSections(ui::TableView&) {
    return isCountry ? static_cast<int>(keyHeads_.size()) : 1;
}

int FunctionListController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(itemsOf(section).size());
}

std::vector<std::string> FunctionListController::sectionIndexTitles(ui::TableView&) {
    return isCountry ? keyHeads_ : std::vector<std::string>{};
}

std::shared_ptr<ui::View> FunctionListController::viewForHeader(ui::TableView&, int section) {
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 25));
    header->setBackgroundColor(ui::Color::rgb(244, 244, 247));
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 2, 210, 20));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::rgb(150, 150, 155));
    label->setFont(ui::Font::system(12));
    if (isCountry && section >= 0 && static_cast<std::size_t>(section) < keyHeads_.size())
        label->setText(keyHeads_[section]);
    header->addSubview(label);
    return header;
}

// Plain mode gives its header no height, so the untitled view built by viewForHeader takes no
// room.
double FunctionListController::heightForHeader(ui::TableView&, int) { return isCountry ? 25 : 0; }

// A reused cell still carries the state of its former row, so the text, the mark and the lines are
// set again on each call.
std::shared_ptr<ui::TableViewCell> FunctionListController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell(kCellId);
    if (!cell) cell = makeCell();
    const auto& items = itemsOf(ip.section);
    const std::string text = ip.row < static_cast<int>(items.size()) ? items[ip.row] : std::string();

    auto check = cell->viewWithTag(kCheckTag);
    // The mark starts hidden and comes back further down if the row's text equals nameStr.
    check->setHidden(true);
    cell->viewWithTag(kTopLineTag)->setHidden(true);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    auto selected = std::make_shared<ui::View>(cell->frame());
    selected->setBackgroundColor(ui::Color::rgb(217, 217, 217));
    cell->setSelectedBackgroundView(selected);
    cell->textLabel()->setFont(ui::Font::system(13));

    // The last row of a section closes with the full-width line, the others with the inset one: of
    // 3 items, row 2 gets the full line.
    const bool last = ip.row == static_cast<int>(items.size()) - 1;
    cell->viewWithTag(kFullLineTag)->setHidden(!last);
    cell->viewWithTag(kInsetLineTag)->setHidden(last);

    auto label = ui::viewAs<ui::Label>(cell->viewWithTag(kTextTag));
    label->setText(text);
    // Both texts must be non-empty; otherwise a blank row would match a blank current value and be
    // marked.
    if (!StringUtil::isEmpty(nameStr) && !StringUtil::isEmpty(label->text()))
        check->setHidden(label->text() != nameStr);
    return cell;
}

void FunctionListController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    const auto& items = itemsOf(ip.section);
    if (ip.row < 0 || ip.row >= static_cast<int>(items.size())) return;
    // Copied, because items refers to the controller's own list, which the delegate could change
    // during the callback.
    const std::string text = items[ip.row];
    // The delegate is held weakly: if it is gone, the tap just closes the screen.
    if (auto d = delegate.lock()) d->textFromeIndex(text, tableIndex);
    if (auto nav = navigationController()) nav->pop(true);
}
