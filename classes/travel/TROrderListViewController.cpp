/*
 * Runs the checklists home: it loads the stored lists into an own and a preset array, shows them
 * as two table sections and carries out what the rows and forms report. Changes go to the store
 * first or are followed by a reload, so the arrays return to what is stored when a save is
 * refused. currentCell_ remembers the row with an open panel or a rename, and taps, reloads and
 * dialogs settle it before anything else happens. Presets are seeded as whole trees of list, tasks
 * and things, and renaming one turns it into an own list and seeds a replacement.
 */
#include "classes/travel/TROrderListViewController.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/travel/TRHintViewController.h"
#include "classes/travel/TRLocalPushService.h"
#include "classes/travel/TRPresetLists.h"
#include "classes/travel/TRSQLiteService.h"
#include "classes/travel/TRScreenKit.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LocalTime.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"

namespace {
constexpr double kRowHeight = 44;
constexpr double kDaySeconds = 86400;

// Whole seconds since the epoch, used as the starting value when ids for new lists and tasks are
// requested.
int nowSeconds() {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<seconds>(foundation::Clock::current().wallNow().time_since_epoch()).count());
}
} // namespace

TROrderListViewController::TROrderListViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {
    setTitle(localized("trip_Travel_TROrderListViewController_01001", "旅行清单"));
}

void TROrderListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    // The store is opened before the lists are read, so freshly seeded presets are in the first
    // display. A failure is told at the end, once the table is in place.
    const bool opened = openStore();
    getOrderData();
    std::weak_ptr<TROrderListViewController> weak = selfAs<TROrderListViewController>();
    travelui::setRightButton(*this, localized("trip_Travel_TROrderListViewController_01002", "旅行贴示"), 70, 30, [weak] {
        if (auto s = weak.lock()) s->goOutsideClick();
    });
    issueTableView = std::make_shared<ui::TableView>(view()->bounds());
    issueTableView->setAccessibilityIdentifier("travelLists");
    issueTableView->setDataSource(selfAs<TROrderListViewController>());
    issueTableView->setDelegate(selfAs<TROrderListViewController>());
    view()->addSubview(issueTableView);
    if (!opened) travelui::tellStoreUnreadable();
}

// When the store cannot be prepared the marker stays unwritten, so the next visit tries the
// seeding again.
bool TROrderListViewController::openStore() {
    // The marker gone (a first visit, or the cache clearing since): the presets are seeded
    // again when none is stored.
    const bool markerGone = !travelui::travelListSettingsExist();
    if (!TRSQLiteService::prepare(
            [] {
                seedPreset(true);
                seedPreset(false);
            },
            markerGone))
        return false;
    // Written after the presets.
    if (markerGone) travelui::saveTravelListSettings(false, false);
    return true;
}

void TROrderListViewController::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    if (!bPush_) return;
    // Cleared before the delayed push, so one request opens one list however often the screen
    // appears again.
    bPush_ = false;
    // After the form has gone: the newest own list is the one just created.
    std::weak_ptr<TROrderListViewController> weak = selfAs<TROrderListViewController>();
    ui::Animation::schedule(0.001, [weak] {
        auto self = weak.lock();
        if (!self || self->arrMyOrderList_.empty()) return;
        auto list = std::make_shared<TRTravelTaskViewController>();
        list->delegate = std::static_pointer_cast<TRTravelTaskDelegate>(self);
        list->orderInfo = self->arrMyOrderList_.back();
        self->pushIfOnTop(list);
    });
}

// Both arrays keep the order in which the store returns the lists; viewDidAppear() depends on it
// when it takes the last own list as the newest.
void TROrderListViewController::getOrderData() {
    arrMyOrderList_.clear();
    arrPreOrderList_.clear();
    for (const auto& o : TRSQLiteService::inquireOrderTable())
        (o->is_preinstall ? arrPreOrderList_ : arrMyOrderList_).push_back(o);
}

// Table ---------------------------------------------------------------------------------------

int TROrderListViewController::numberOfSections(ui::TableView&) { return 2; }

int TROrderListViewController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(section == 1 ? arrPreOrderList_.size() : arrMyOrderList_.size());
}

double TROrderListViewController::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

// These heights must agree with the frames header() builds: an empty preset section gets 100
// points because its button sits below the label.
double TROrderListViewController::heightForHeader(ui::TableView&, int section) {
    if (section == 0) return arrMyOrderList_.empty() ? 51 : 50;
    if (section == 1) return arrPreOrderList_.empty() ? 100 : 50;
    return 50;
}

std::shared_ptr<ui::View> TROrderListViewController::viewForHeader(ui::TableView&, int section) {
    return header(section);
}

// With no presets the view is 100 points high and the button moves from y = 10 to y = 50. The
// button blocks hold the screen weakly, since the screen owns the table that shows these headers.
std::shared_ptr<ui::View> TROrderListViewController::header(int section) {
    const bool own = section == 0;
    const bool empty = own ? arrMyOrderList_.empty() : arrPreOrderList_.empty();
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 320, own ? (empty ? 51 : 50) : (empty ? 100 : 50)));
    view->setAccessibilityIdentifier(own ? (empty ? "myIssueTableViewHeader" : "myIssueTableViewHeader1")
                                         : (empty ? "preAddTableViewHeader" : "preIssueTableViewHeader"));
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 10, 180, 30));
    label->setText(own ? localized("trip_Travel_TROrderListViewController_01007", "我的清单")
                       : localized("trip_Travel_TROrderListViewController_01009", "预设清单"));
    view->addSubview(label);
    std::weak_ptr<TROrderListViewController> weak = selfAs<TROrderListViewController>();
    auto button = std::make_shared<ui::Button>(ui::Rect(200, own ? 10 : (empty ? 50 : 10), 110, 30));
    if (own) {
        button->setTitle(localized("trip_Travel_TROrderListViewController_01008", "新建清单"));
        button->addAction(ui::TouchUpInside, [weak] {
            if (auto s = weak.lock()) s->onAddOrderList();
        });
        if (empty) {
            button->setTag(100);
            button->setExclusiveTouch(true);
        }
    } else {
        button->setTitle(localized("trip_Travel_TROrderListViewController_01010", "添加预设清单"));
        button->addAction(ui::TouchUpInside, [weak] {
            if (auto s = weak.lock()) s->onPreAddClick();
        });
    }
    view->addSubview(button);
    return view;
}

std::shared_ptr<ui::TableViewCell> TROrderListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TROrderListTableViewCell>(t.dequeueReusableCell("TROrderListTableViewCell"));
    if (!cell) cell = TROrderListTableViewCell::create();
    cell->orderListDelegate =
        std::static_pointer_cast<TROrderListTableViewCellDelegate>(selfAs<TROrderListViewController>());
    auto order = orderAt(ip);
    cell->textFieldTitle->setText(order ? order->inventory_name.value_or("") : "");
    // A reused cell may still have its panel open from another row. This closes it without telling
    // the delegate, so the old index path it still carries is not reported.
    cell->setIsRightViewShow(false);
    cell->cellBG->setBackgroundColor(ip.row % 2 == 0 ? ui::Color::white() : ui::Color::rgb(245, 245, 245));
    cell->indexPath = ip;
    return cell;
}

// Returns null for a row outside the array, which can happen when an index path was kept while the
// lists changed. A section other than 1 reads the own lists.
std::shared_ptr<TROrderInfo> TROrderListViewController::orderAt(ui::IndexPath ip) const {
    const auto& list = ip.section == 1 ? arrPreOrderList_ : arrMyOrderList_;
    if (ip.row < 0 || ip.row >= static_cast<int>(list.size())) return nullptr;
    return list[ip.row];
}

// Rows ----------------------------------------------------------------------------------------

namespace {
// Searches the visible cells, so a row scrolled out of sight gives null and callers must allow for
// that.
std::shared_ptr<TROrderListTableViewCell> cellAt(ui::TableView& table, ui::IndexPath ip) {
    for (const auto& c : table.visibleCells())
        if (auto cell = std::dynamic_pointer_cast<TROrderListTableViewCell>(c); cell && cell->indexPath == ip)
            return cell;
    return nullptr;
}
} // namespace

// Drops what was typed by putting the loaded name back, and ends the edit state; it does nothing
// without a current row.
void TROrderListViewController::resetCurrentCell() {
    if (!currentCell_) return;
    auto order = orderAt(currentCell_->indexPath);
    currentCell_->resetCellWithText(order ? order->inventory_name.value_or("") : "");
}

// A tap first settles unfinished business: the tapped row's open panel, then another row's open
// panel, then a rename in progress. Only when none of these applies does it open the list, so
// leaving an open panel takes one tap and opening the list a second.
void TROrderListViewController::didSingleClickCell(ui::IndexPath ip) {
    auto tapped = cellAt(*issueTableView, ip);
    if (tapped && tapped->isRightViewShow()) {
        tapped->setIsRightViewShow(false);
        currentCell_.reset();
    } else if (currentCell_ && currentCell_->isRightViewShow()) {
        currentCell_->setIsRightViewShow(false);
        currentCell_.reset();
    } else if (currentCell_ && currentCell_->isEdit()) {
        resetCurrentCell();
        currentCell_.reset();
    } else if (auto order = orderAt(ip)) {
        openList(order);
    }
}

void TROrderListViewController::openList(const std::shared_ptr<TROrderInfo>& order) {
    auto list = std::make_shared<TRTravelTaskViewController>();
    list->delegate = std::static_pointer_cast<TRTravelTaskDelegate>(selfAs<TROrderListViewController>());
    list->orderInfo = order;
    pushIfOnTop(list);
}

// Keeps one row active at a time: the row that was open is closed, or its rename abandoned, before
// the new one takes its place.
void TROrderListViewController::didCellRightViewShow(ui::IndexPath ip) {
    auto cell = cellAt(*issueTableView, ip);
    if (!currentCell_) {
        currentCell_ = cell;
    } else if (currentCell_ != cell) {
        if (currentCell_->isRightViewShow()) {
            currentCell_->setIsRightViewShow(false);
            currentCell_ = cell;
        } else if (currentCell_->isEdit()) {
            resetCurrentCell();
            currentCell_ = cell;
        }
    }
}

// The index path is ignored: whichever row was swiped shut, an open panel on the current row
// closes too.
void TROrderListViewController::didCellRightViewHidden(ui::IndexPath) {
    if (currentCell_ && currentCell_->isRightViewShow()) currentCell_->setIsRightViewShow(false);
    currentCell_.reset();
}

void TROrderListViewController::didBeginEdit(ui::IndexPath ip) {
    // Rows of the preset section come after all own rows. With 3 own lists, preset row 1 gives (3
    // + 1) * 44 = 176 points. The two section headers are not counted, so with two 50-point
    // headers the row comes to rest 100 points below the top, if the content is long enough to
    // scroll that far.
    const double row = ip.section == 0 ? ip.row : static_cast<double>(arrMyOrderList_.size()) + ip.row;
    issueTableView->setContentOffset({0, kRowHeight * row}, true);
    currentCell_ = cellAt(*issueTableView, ip);
}

void TROrderListViewController::didRenameOrderListCell(ui::IndexPath ip, const std::string& name) {
    auto order = orderAt(ip);
    if (order && ip.section == 1) {
        // A preset renamed to something new becomes an own list; an unchanged name merely redraws
        // the table. The record is changed in place, and the reload below replaces it with the
        // stored state, also after a failure.
        if (name != order->inventory_name.value_or("")) {
            order->inventory_name = name;
            order->is_preinstall = false;
            order->last_syn_date = "my";
            // With the fresh copy of the preset in one transaction, as a take-over is.
            travelui::tellIfNotStored(TRSQLiteService::inTransaction([&] {
                // This must come before initPreOrder(), which looks at the presets still stored:
                // in the other order the renamed one would still count and no replacement would be
                // seeded.
                TRSQLiteService::uploadTableItem(*order);
                initPreOrder();
            }));
            getOrderData();
        }
        issueTableView->reloadData();
    } else if (order) {
        // The save works on a copy, so a refused one leaves the loaded record as it was.
        auto renamed = order->copy();
        renamed->inventory_name = name;
        if (!travelui::tellIfNotStored(TRSQLiteService::uploadTableItem(*renamed))) {
            // The row shows the stored name again, not what was typed.
            getOrderData();
            issueTableView->reloadData();
        } else {
            // The new name is set first as a fallback: if the lookup below yields no list record,
            // the array still shows the right name. The row is in range because orderAt() found
            // it.
            order->inventory_name = name;
            auto record = TRSQLiteService::inquireTable(TRSQLiteOperate::kTableOrder, order->ID);
            if (auto stored = std::get_if<std::shared_ptr<TROrderInfo>>(&record)) arrMyOrderList_[ip.row] = *stored;
        }
    }
    // Takes back the scrolling done by didBeginEdit().
    issueTableView->setContentOffset({0, 0}, true);
    currentCell_.reset();
}

void TROrderListViewController::renameEmpty() {
    resetCurrentCell();
    currentCell_.reset();
    ui::Toast::show(localized("trip_Travel_TROrderListViewController_01006", "清单名称不能为空!"));
}

void TROrderListViewController::keyboardWillHide() {
    // A rename ended without the return key is not saved; the typed text stays until a reload.
    if (currentCell_ && currentCell_->isEdit()) {
        // Cleared before the keyboard is resigned, so that a repeated call finds no edit and skips
        // this block. A later tap then opens a list instead of resetting the row.
        currentCell_->setIsEdit(false);
        currentCell_->textFieldTitle->resignFirstResponder();
        currentCell_->setTitleEditable(false);
        currentCell_->imageViewDetail->setHidden(false);
        currentCell_->expandToRight();
    }
    MyNavigationViewController::keyboardWillHide();
}

void TROrderListViewController::didDeleteCell(ui::IndexPath ip) {
    // Kept for the answer of the sheet, which arrives later in clickedButtonAtIndex() without a
    // row.
    indexPath_ = ip;
    travelui::showDeleteSheet(*this, std::static_pointer_cast<ui::ActionSheetDelegate>(selfAs<TROrderListViewController>()),
                              localized("trip_Travel_TROrderListViewController_01003", "确定删除该事项吗?"),
                              localized("trip_Travel_TROrderListViewController_01004", "取消"),
                              localized("trip_Travel_TROrderListViewController_01005", "确定"));
}

void TROrderListViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    // Index 0 is the confirmation; any other answer closes the row's panel and deletes nothing.
    if (index != 0) {
        if (auto cell = cellAt(*issueTableView, indexPath_)) cell->setIsRightViewShow(false);
        currentCell_.reset();
        return;
    }
    auto& list = indexPath_.section == 1 ? arrPreOrderList_ : arrMyOrderList_;
    // Checked again because the lists may have been reloaded while the sheet was open.
    if (indexPath_.row < 0 || indexPath_.row >= static_cast<int>(list.size())) return;
    auto order = list[indexPath_.row];
    list.erase(list.begin() + indexPath_.row);
    // Collected before the delete, because the things are found through the list's tasks and their
    // reminders must still be cancelled afterwards.
    TRSQLiteService::Things things;
    for (const auto& task : TRSQLiteService::inquireTableTask(order->inventory_id))
        for (auto& thing : TRSQLiteService::inquireTableThing(task->plan_id)) things.push_back(std::move(thing));
    // Tested after the erase. Deleting the "inner" preset while the "outter" one remains keeps
    // "inner" here; if the remaining one is then renamed, initPreOrder() finds no preset and seeds
    // "outter" alone. Deleting the last preset clears the name, which makes it seed both.
    if (!arrPreOrderList_.empty()) preName_ = order->last_syn_date;
    else preName_.reset();
    // The reminders go once the store has let the list go: a refused delete keeps both.
    if (travelui::tellIfNotStored(TRSQLiteService::deleteTableItem(*order)))
        for (const auto& thing : things) TRLocalPushService::stopLocalPush(*thing);
    else
        getOrderData();
    issueTableView->reloadData();
    currentCell_.reset();
}

// Buttons -------------------------------------------------------------------------------------

void TROrderListViewController::goOutsideClick() {
    // Reloading passes the rows through cellForRow(), which closes their panels, so the current
    // row can be forgotten before leaving.
    issueTableView->reloadData();
    currentCell_.reset();
    pushIfOnTop(std::make_shared<TRHintViewController>());
}

void TROrderListViewController::onAddOrderList() {
    issueTableView->reloadData();
    currentCell_.reset();
    auto form = std::make_shared<TRAddOrderListViewController>();
    form->delegate = std::static_pointer_cast<TRAddOrderListDelegate>(selfAs<TROrderListViewController>());
    form->orderListVC = selfAs<TROrderListViewController>();
    pushIfOnTop(form);
}

void TROrderListViewController::onPreAddClick() {
    auto form = std::make_shared<TRPreOrderAddViewController>();
    form->delegate = std::static_pointer_cast<TRPreOrderAddDelegate>(selfAs<TROrderListViewController>());
    pushIfOnTop(form);
}

void TROrderListViewController::updateOrderInfo() {
    getOrderData();
    issueTableView->reloadData();
}

// Choice 0 seeds the domestic preset, 1 the outbound one and 2 both; any other value changes
// nothing. The seeding may run beside the main thread, so the arrays and the table are touched in
// a main-thread task.
void TROrderListViewController::onSavePreOrder(int choice) {
    bool stored = true;
    // seedPreset() stands before && so that it runs whatever the earlier result was; a failed
    // first preset does not keep the second from being tried.
    if (choice == 2 || choice == 0) stored = seedPreset(true) && stored;
    if (choice == 2 || choice == 1) stored = seedPreset(false) && stored;
    if (choice < 0 || choice > 2) return;
    std::weak_ptr<TROrderListViewController> weak = selfAs<TROrderListViewController>();
    foundation::Dispatch::mainAsync([weak, stored] {
        if (auto self = weak.lock()) {
            self->getOrderData();
            self->issueTableView->reloadData();
            travelui::tellIfNotStored(stored);
        }
    });
}

// New lists and presets -----------------------------------------------------------------------

std::vector<std::string> TROrderListViewController::taskNamesForDeparture(const std::string& fromDate) {
    // Stays 0 when the date cannot be read, which leaves the departure day as the one task.
    double d = 0;
    int y = 0, m = 0, day = 0;
    char tail = 0;
    // The trailing %c makes the check strict: text after the day raises the count to 4, so
    // "2024-05-01 10:00" is not accepted.
    if (std::sscanf(fromDate.c_str(), "%4d-%2d-%2d%c", &y, &m, &day, &tail) == 3) {
        // The end of the departure day is the next local midnight, which is not always 86400 s
        // after the first one.
        if (auto end = foundation::wallTimeIn({y, m, day + 1, 0, 0, 0}, "")) {
            const double seconds =
                std::chrono::duration<double>(foundation::Clock::current().wallNow() - *end).count();
            d = static_cast<float>(std::fabs(seconds) / kDaySeconds);
        }
    }
    // At 10:00 on 1 May, a departure on 1 May is 0.58 days from its end and gives one task; 2 May
    // is 1.58 and gives two; 4 May is 3.58, cut to 3, and gives "出发前3天" and the two others.
    if (d <= 1) return {"出发当天"};
    if (d <= 2) return {"出发前1天", "出发当天"};
    return {"出发前" + std::to_string(static_cast<int>(d)) + "天", "出发前1天", "出发当天"};
}

bool TROrderListViewController::addOrder(const std::string& name, const std::string& destination,
                                         const std::string& fromDate) {
    const auto names = taskNamesForDeparture(fromDate);
    // The list and its tasks are stored together or not at all, so a failure leaves no list
    // without its tasks.
    const bool stored = TRSQLiteService::inTransaction([&] {
        auto order = std::make_shared<TROrderInfo>();
        order->inventory_id = TRSQLiteService::unusedId(TRSQLiteOperate::kTableOrder, nowSeconds());
        order->inventory_name = name;
        order->depart_city = "上海";
        order->dest_city = destination;
        order->go_date = fromDate;
        order->is_preinstall = false;
        order->syn_status = 0;
        order->last_syn_date = "2012-12-25";
        TRSQLiteService::addTableOrderItem({order});
        TRSQLiteService::Tasks tasks;
        // The tasks of this loop are not in the table until the loop is over, so the ids already
        // handed out are passed along to keep two tasks from getting the same one. The starting
        // values are 10 apart: now, now + 10, now + 20.
        std::set<int> taken;
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto task = std::make_shared<TRTaskInfo>();
            task->plan_id = TRSQLiteService::unusedId(TRSQLiteOperate::kTableTask,
                                                      nowSeconds() + 10 * static_cast<int>(i), taken);
            taken.insert(task->plan_id);
            task->inventory_id = order->inventory_id;
            task->plan_name = names[i];
            tasks.push_back(task);
        }
        TRSQLiteService::addTableTaskItem(tasks);
    });
    // Reloaded on failure as well, so the table shows what is really stored.
    getOrderData();
    issueTableView->reloadData();
    return travelui::tellIfNotStored(stored);
}

std::vector<std::shared_ptr<TRThingInfo>> TROrderListViewController::createArrayThing(
    const std::vector<std::string>& names, const TRTaskInfo& task) {
    // Builds the things without storing them; the task must already have its plan_id, which ties
    // them to it. The reminder is switched off, so the fixed date in remind_date schedules
    // nothing.
    std::vector<std::shared_ptr<TRThingInfo>> out;
    for (const auto& name : names) {
        auto t = std::make_shared<TRThingInfo>();
        t->plan_id = task.plan_id;
        t->item_name = name;
        t->remind_date = "2014-06-12 21:20";
        t->remind_status = false;
        t->before_date = "0";
        t->finish_status = false;
        out.push_back(t);
    }
    return out;
}

bool TROrderListViewController::seedPreset(bool inner) {
    // One transaction: a preset is stored whole or not at all, even beside the main thread.
    return TRSQLiteService::inTransaction([inner] {
        const int now = nowSeconds();
        auto order = std::make_shared<TROrderInfo>();
        // The different offsets give the two presets separate starting ids even when both are
        // seeded within the same second.
        order->inventory_id = TRSQLiteService::unusedId(TRSQLiteOperate::kTableOrder, now + (inner ? 7 : 133));
        order->inventory_name = std::string(trpresets::kCollectionTitle) + (inner ? "(国内游)" : "(出境游)");
        order->depart_city = "上海";
        order->dest_city = "马尔代夫";
        order->go_date = StringUtil::formatterDateToString(foundation::Clock::current().wallNow(), "yyyy-MM-dd HH:mm");
        order->is_preinstall = true;
        order->syn_status = 0;
        // Besides is_preinstall this is the mark that tells the two presets apart: initPreOrder()
        // compares it with "inner", so the stored spelling has to stay as it is.
        order->last_syn_date = inner ? "inner" : "outter";
        TRSQLiteService::addTableOrderItem({order});
        TRSQLiteService::Tasks tasks;
        TRSQLiteService::Things things;
        std::set<int> taken;
        // The index k selects the task in kTasks and its thing names in things(), so both must
        // keep the same order.
        for (int k = 0; k < 4; ++k) {
            const auto& preset = trpresets::kTasks[k];
            auto task = std::make_shared<TRTaskInfo>();
            task->plan_id = TRSQLiteService::unusedId(
                TRSQLiteOperate::kTableTask, nowSeconds() + (inner ? preset.domesticOffset : preset.outboundOffset),
                taken);
            taken.insert(task->plan_id);
            task->inventory_id = order->inventory_id;
            task->plan_name = preset.name;
            tasks.push_back(task);
            // The things copy the task's plan_id, so this has to follow its assignment above.
            for (auto& t : createArrayThing(trpresets::things(inner, k), *task)) things.push_back(t);
        }
        TRSQLiteService::addTableTaskItem(tasks);
        TRSQLiteService::addTableThingItem(things);
    });
}

void TROrderListViewController::initInner() { seedPreset(true); }

void TROrderListViewController::initOutter() { seedPreset(false); }

// Fills up the presets after one was taken over. With one left, the other kind is seeded; with two
// or more, nothing is. A rename calls this inside its own transaction, so the one in seedPreset()
// is then nested.
void TROrderListViewController::initPreOrder() {
    const auto presets = TRSQLiteService::inquireOrderTablePre();
    if (presets.size() == 1) {
        if (presets[0]->last_syn_date == "inner") initOutter();
        else initInner();
    } else if (presets.empty()) {
        // With no preset left, preName_ tells which kind had been deleted earlier: "inner" means
        // that the one just taken over was the outbound preset, so that one is renewed and the
        // deleted one stays away. Without a name both are seeded.
        if (preName_ == "inner") {
            initOutter();
        } else if (preName_) {
            initInner();
        } else {
            initInner();
            initOutter();
        }
    }
}
