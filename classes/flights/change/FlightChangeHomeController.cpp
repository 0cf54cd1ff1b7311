/*
 * Lists the passengers of an order whose tickets can be changed and passes the ticked ones to the
 * next screen. viewWillAppear() sets the final layout and calls loadOrder(), whose reply
 * showOrder() turns into display rows and change entries. Rows, entries and ticks are tied
 * together by one passenger key, kept in the last column of the row. checkButtonClick() flips a
 * key in the tick set, and nextButtonClick() walks the rows to collect the entries of ticked keys.
 */
#include "classes/flights/change/FlightChangeHomeController.h"

#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeQueryToController.h"
#include "classes/flights/change/FlightChangeText.h"
#include "classes/flights/change/FlightChangeUtil.h"
#include "classes/flights/orders/AirOrderEngine.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

void FlightChangeHomeController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle("");
    // The button is owned by this controller and its action is kept by the button, so capturing a
    // strong pointer would form a cycle and keep the screen alive for good.
    auto weak = std::weak_ptr(selfAs<FlightChangeHomeController>());
    titleButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 320, 40));
    titleButton_->setUserInteractionEnabled(false);
    titleButton_->setTitle(flightchange::fill(localized("trip_FlightChange_Controller_02001", "客户订单号:%@"), {orderNo_}));
    view()->addSubview(titleButton_);
    // The 100 points left out are the 40 of the title above and 60 for the button below. With a
    // view 460 high the table runs from 40 to 400 and the button from 405 to 445.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 40, 320, view()->frame().height() - 100));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setBackgroundColor(ui::Color::white(1));
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(selfAs<FlightChangeHomeController>());
    tableView_->setDelegate(selfAs<FlightChangeHomeController>());
    view()->addSubview(tableView_);
    nextButton_ = std::make_shared<ui::Button>(ui::Rect(15, view()->frame().height() - 55, 290, 40));
    nextButton_->setTitle(localized("trip_FlightChange_Controller_02003", "下一步"));
    nextButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->nextButtonClick();
    });
    view()->addSubview(nextButton_);
    addCancalHttpArrWithURLString(AirOrderEngine::kDetailPath, std::nullopt);
}

void FlightChangeHomeController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The view has its size under the navigation bar only once it is on the stack.
    const double height = view()->bounds().height();
    tableView_->setFrame({0, 40, 320, height - 100});
    nextButton_->setFrame({15, height - 55, 290, 40});
    loadOrder();
}

void FlightChangeHomeController::loadOrder() {
    // All state keyed by passenger or row is emptied together, so that no tick or entry outlives
    // its row. The table is reloaded at once, because its cells would otherwise stand for rows
    // that no longer exist while the request is under way.
    selSet_.clear();
    cellDic_.clear();
    cardNoHeadIdDic_.clear();
    dataArray_.clear();
    tableView_->reloadData();
    const std::string queryInfo = DESEncrytion::encryptWithText(orderNo_).value_or(std::string());
    auto weak = std::weak_ptr(selfAs<FlightChangeHomeController>());
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail(
        queryInfo, 1,
        [weak](AirOrder order) {
            if (auto s = weak.lock()) s->showOrder(order);
        },
        [weak](const std::string& text) {
            if (auto s = weak.lock()) FlightChangeUtil::tellFailure(*s, text);
        });
}

// Works in two passes. The first makes a row for each passenger with a changeable ticket, and the
// second fills in the legs that cannot change for passengers who already have a row. In a single
// pass, a fixed ticket listed before the same passenger's changeable one would find no row and be
// lost.
void FlightChangeHomeController::showOrder(const AirOrder& order) {
    const std::string goCaption = localized("trip_FlightChange_Controller_02005", "去程航班号:");
    const std::string backCaption = localized("trip_FlightChange_Controller_02006", "返程航班号:");
    // Stands in for a missing ticket list, so both loops run zero times and the table stays empty.
    // It must outlive the reference taken on the next line.
    const std::vector<AirTicket> none;
    const auto& tickets = order.tickets ? *order.tickets : none;
    auto rowOf = [this](const std::string& key) -> Row* {
        for (auto& row : dataArray_)
            if (row[7] == key) return &row;
        return nullptr;
    };
    for (const auto& t : tickets) {
        if (!t.canChangeFlight) continue;
        // Card number and name together make the key, so the go and return tickets of one
        // passenger meet in one row, while two people with the same name but different cards stay
        // apart.
        const std::string key = t.cardNo + "-" + t.displayFamilyName;
        Row* row = rowOf(key);
        if (!row) {
            dataArray_.push_back({t.displayFamilyName, "", "", "", "", "", "", key});
            // The pointer is taken after push_back, which may move the rows and would invalidate
            // one taken earlier.
            row = &dataArray_.back();
        }
        // Creates the entry on the passenger's first changeable ticket, so a row made here has an
        // entry under its key; nextButtonClick() relies on this when it looks entries up with
        // at().
        FlightChangeEntry& entry = cardNoHeadIdDic_[key];
        const bool go = t.ticketOrderType == 1;
        // Type 1 is the go leg and any other value counts as the return. The go leg fills columns
        // 1 to 3 and the return columns 4 to 6, each as caption, flight and date.
        const std::size_t at = go ? 1 : 4;
        (*row)[at] = go ? goCaption : backCaption;
        (*row)[at + 1] = t.flightNo;
        (*row)[at + 2] = t.oriDate;
        (go ? entry.goHeadId : entry.backHeadId) = t.orderHeadId;
        (go ? entry.goFlight : entry.backFlight) = FlightChangeOldFlight{t.displayFamilyName, t.flightNo, t.oriDate};
    }
    for (const auto& t : tickets) {
        if (t.canChangeFlight) continue;
        Row* row = rowOf(t.cardNo + "-" + t.displayFamilyName);
        // A passenger with no changeable ticket has no row and is left out. For the others the row
        // alone is written: the entry's head id for this leg is not set here, and an empty one
        // means nothing to change.
        if (!row) continue;
        const bool go = t.ticketOrderType == 1;
        const std::size_t at = go ? 1 : 4;
        (*row)[at] = go ? goCaption : backCaption;
        (*row)[at + 1] = localized("trip_FlightChange_Controller_02007", "不能变更");
        (*row)[at + 2] = "-";
    }
    tableView_->reloadData();
}

int FlightChangeHomeController::numberOfRows(ui::TableView&, int) { return static_cast<int>(dataArray_.size()); }

double FlightChangeHomeController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    const Row& row = dataArray_.at(static_cast<std::size_t>(ip.row));
    // A leg marked as not changeable also has text in its flight column, so it counts as a leg. A
    // second leg adds 40 points, the same step that cellForRow() moves down by.
    return !row[2].empty() && !row[5].empty() ? 115 : 75;
}

std::shared_ptr<ui::TableViewCell> FlightChangeHomeController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    const Row& row = dataArray_.at(static_cast<std::size_t>(ip.row));
    const bool two = !row[2].empty() && !row[5].empty();
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, two ? "Cell1" : "Cell2");
    cell->setFrame({0, 0, 320, two ? 115.0 : 75.0});
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& content = *cell->contentView();
    auto add = [&](const std::string& text, double x, double y, double w, ui::Font font) {
        auto l = std::make_shared<ui::Label>(ui::Rect(x, y, w, 20));
        l->setText(text);
        l->setFont(font);
        content.addSubview(l);
    };
    add(row[0], 15, 8, 200, ui::Font::boldSystem(17));
    const std::string departs = localized("trip_FlightChange_Controller_02004", "起飞日期:");
    // Shared by the calls to leg(), which moves it down after drawing: the first leg stands at 35
    // and a second at 75.
    double y = 35;
    auto leg = [&](std::size_t at) {
        add(row[at] + row[at + 1], 15, y, 150, ui::Font::system(14));
        add(departs + row[at + 2], 165, y, 120, ui::Font::system(14));
        y += 40;
    };
    if (two) {
        leg(1);
        leg(4);
    } else {
        // An empty go column means that the one leg of this row is the return, found from column
        // 4.
        leg(row[2].empty() ? 4 : 1);
    }
    auto line = std::make_shared<ui::ImageView>(ui::Rect(0, cell->frame().height() - 1, 320, 1));
    line->setImage(ui::Image::named("new_xian_dotted1.png"));
    content.addSubview(line);
    auto check = std::make_shared<ui::Button>(ui::Rect(275, 8, 35, 35));
    // The tag carries the row number to checkButtonClick(), which has nothing but the button to go
    // by.
    check->setTag(ip.row);
    check->setAccessibilityLabel(row[0]);
    // The tick is read from the set and not from an earlier button, so a cell built again after
    // scrolling shows the right state.
    check->setImage(ui::Image::named(selSet_.count(row[7]) ? "checked.png" : "unchecked.png"));
    check->setSelected(selSet_.count(row[7]) > 0);
    auto weak = std::weak_ptr(selfAs<FlightChangeHomeController>());
    check->addAction(ui::TouchUpInside, [weak](ui::Control& c) {
        if (auto s = weak.lock()) s->checkButtonClick(static_cast<ui::Button&>(c));
    });
    content.addSubview(check);
    cellDic_[ip.row] = check;
    return cell;
}

void FlightChangeHomeController::checkButtonClick(ui::Button& button) {
    const int index = button.tag();
    // The rows may have been emptied by a reload since this button was made, so its tag can point
    // past the end.
    if (index < 0 || index >= static_cast<int>(dataArray_.size())) return;
    const std::string& key = dataArray_[static_cast<std::size_t>(index)][7];
    const bool ticked = !selSet_.count(key);
    if (ticked) selSet_.insert(key);
    else selSet_.erase(key);
    // The button is updated in place, which spares a reload of the table.
    button.setImage(ui::Image::named(ticked ? "checked.png" : "unchecked.png"));
    button.setSelected(ticked);
}

void FlightChangeHomeController::nextButtonClick() {
    ProgressIndicator::showDialWithView(view());
    std::vector<FlightChangeEntry> entries;
    // Walks the rows and not the tick set, which is sorted by key, so the entries keep the order
    // seen on screen.
    for (const auto& row : dataArray_)
        if (selSet_.count(row[7])) entries.push_back(cardNoHeadIdDic_.at(row[7]));
    if (entries.empty()) {
        Notify::showAlertDialog({}, localized("trip_FlightChange_Controller_02008", "必须选择至少一个用户进行航班变更!"));
    } else {
        bool go = false;
        // One go leg among the ticked passengers is enough for type 1. If A changes the return
        // alone and B changes both legs, the type is 1; with A alone it is 2. This must be worked
        // out before the entries are moved into the next screen.
        for (const auto& e : entries) go = go || !e.goHeadId.empty();
        auto next = std::make_shared<FlightChangeQueryToController>("FlightChangeQueryToController");
        next->setCardNoHeadIdDic(std::move(entries));
        next->setControllerType(go ? 1 : 2);
        // Today by the device's calendar is the first date that can be picked.
        next->setStartSelectableDate(StringUtil::formatterDateToString(DeviceCalendar::now(), "yyyy-MM-dd"));
        pushIfOnTop(next);
    }
    ProgressIndicator::hideDialWithView(view());
}
