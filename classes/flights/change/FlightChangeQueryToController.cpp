/*
 * Lets the user pick a new date and flight for one leg and passes the result on as text pairs.
 * viewDidLoad() builds the views, and buildOldRows() turns the passengers' entries into visible
 * rows and the head ids to query. A date from the calendar and a query fill the lower table, whose
 * selected row nextButtonClick() combines with each old ticket. The pair lists are shared by
 * pointer between the outbound and return screens, and each screen clears and writes its own leg's
 * list.
 */
#include "classes/flights/change/FlightChangeQueryToController.h"

#include <cstdio>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeDataCenter.h"
#include "classes/flights/change/FlightChangeSchemeController.h"
#include "classes/flights/change/FlightChangeText.h"
#include "classes/flights/change/FlightChangeUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace {
// The function drops its own handle on return, so the raw pointer relies on the parent keeping the
// label alive. Use it at once, for instance to set a colour, and do not store it.
ui::Label* addQueryLabel(ui::View& parent, ui::Rect frame, const std::string& text, ui::Font font) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    l->setFont(font);
    parent.addSubview(l);
    return l.get();
}
} // namespace

void FlightChangeQueryToController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle("");
    auto self = selfAs<FlightChangeQueryToController>();
    // The button actions hold a weak handle because the controller owns the buttons; a strong one
    // would form a cycle and keep the screen alive after it is popped.
    auto weak = std::weak_ptr(self);
    const std::string lang = InternationalUtil::userLanguage();
    const bool western = lang == "en" || lang == "ja";
    titleButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 100, 30));
    titleButton_->setUserInteractionEnabled(false);
    titleButton_->setTitle(controllerType_ == 2 ? localized("trip_FlightChange_Controller_04002", "返程航班")
                                                : localized("trip_FlightChange_Controller_04001", "去程航班"));
    if (western) titleButton_->titleLabel()->setFont(ui::Font::named("Helvetica Bold", 12));
    view()->addSubview(titleButton_);
    const double hintX = !western ? 100 : (controllerType_ == 2 ? 90 : 110);
    const double hintW = !western ? 210 : (controllerType_ == 2 ? 190 : 170);
    hintLabel_ = std::make_shared<ui::Label>(ui::Rect(hintX, 5, hintW, 20));
    hintLabel_->setText(localized("trip_FlightChange_Controller_04004", "航班操作提示"));
    hintLabel_->setFont(ui::Font::system(12));
    view()->addSubview(hintLabel_);
    // At 40 points a row, this table shows three old flights without scrolling and the one below
    // shows five new ones.
    oldTable_ = std::make_shared<ui::TableView>(ui::Rect(0, 30, 320, 120));
    newTable_ = std::make_shared<ui::TableView>(ui::Rect(0, 195, 320, 200));
    for (const auto& t : {oldTable_, newTable_}) {
        t->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        t->setDataSource(self);
        t->setDelegate(self);
        view()->addSubview(t);
    }
    oldTable_->setAllowsSelection(false);
    dateCaption_ = std::make_shared<ui::Label>(ui::Rect(10, 155, 80, 30));
    dateCaption_->setText(localized("trip_FlightChange_Controller_04003", "变更日期"));
    view()->addSubview(dateCaption_);
    dateLabel_ = std::make_shared<ui::Label>(ui::Rect(90, 155, 110, 30));
    dateLabel_->setText("--"); // no date yet: three characters at most
    view()->addSubview(dateLabel_);
    dateButton_ = std::make_shared<ui::Button>(ui::Rect(90, 155, 110, 30));
    dateButton_->setAccessibilityIdentifier("dateButton");
    dateButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->dateButtonClick();
    });
    view()->addSubview(dateButton_);
    queryButton_ = std::make_shared<ui::Button>(ui::Rect(220, 155, 80, 30));
    queryButton_->setAccessibilityIdentifier("queryChangeButton");
    if (lang.empty() || lang == "zh-Hans") {
        queryButton_->setBackgroundImage(ui::Image::named("query_1.png"));
        queryButton_->setBackgroundImage(ui::Image::named("query_2.png"), ui::StateHighlighted);
    } else {
        queryButton_->setBackgroundImage(ui::Image::named("Search.png"));
    }
    queryButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->queryChangeButtonClick();
    });
    view()->addSubview(queryButton_);
    nextButton_ = std::make_shared<ui::Button>(ui::Rect(15, 405, 290, 40));
    nextButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->nextButtonClick();
    });
    view()->addSubview(nextButton_);

    airlineCalendarViewController_ = std::make_shared<ZQCalendarViewController>();
    airlineCalendarViewController_->setDelegate(self);
    airlineCalendarViewController_->setIsSimpleMode(true);
    airlineCalendarViewController_->setDatumDate(StringUtil::stringDateToCFGregorianDate(startSelectableDate_));
    buildOldRows();
    // The shared list outlives a return screen. If the user goes back to the outbound leg and
    // presses Next again, a new return screen opens, and pairs written by the previous one must
    // not remain in the change.
    if (flightBgPairList_) (*flightBgPairList_)[static_cast<std::size_t>(leg())].clear();
    addCancalHttpArrWithURLString(FlightChangeEngine::kChangeFlightListPath, std::nullopt);
}

// Fills two views of the same passengers. oldDataArray_ keeps one slot for each entry, empty where
// this leg has no ticket, while showOldDataArray_ and queryOrderHeadIds_ hold just the passengers
// with one. With three entries, the second lacking a return ticket, the return leg gets three
// slots but two table rows and two ids.
void FlightChangeQueryToController::buildOldRows() {
    if (cardNoHeadIdDic_.empty()) {
        Notify::showAlertDialog({}, localized("trip_FlightChange_Controller_04012", "没有任何原航班数据!"));
        return;
    }
    toSecondChange_ = false;
    oldDataArray_.clear();
    showOldDataArray_.clear();
    queryOrderHeadIds_.clear();
    for (const auto& entry : cardNoHeadIdDic_) {
        // Tested before the skip below, so a passenger with a return ticket alone still leads to
        // the return screen. On the return leg the flag stays false, which ends the chain there.
        if (leg() == 0 && !entry.backHeadId.empty()) toSecondChange_ = true;
        const std::string& id = entry.headId(leg());
        if (id.empty()) {
            oldDataArray_.push_back(std::nullopt);
            continue;
        }
        queryOrderHeadIds_.push_back(id);
        // An entry with a head id but no flight details still gets a row, since its id must be
        // queried and paired.
        const FlightChangeOldFlight old = entry.oldFlight(leg()).value_or(FlightChangeOldFlight{});
        // Takes the first non-empty outbound date in entry order, not the earliest. It becomes the
        // start date for the return leg if the outbound flight is left unchanged.
        if (leg() == 0 && newOriDateStr_.empty()) newOriDateStr_ = old.date;
        OldRow row{old.name, old.flightNo,
                   flightchange::fill(localized("trip_FlightChange_Controller_04006", "起飞日期:%@"), {old.date}), id};
        oldDataArray_.push_back(row);
        showOldDataArray_.push_back(row);
    }
    nextButton_->setTitle(toSecondChange_ ? localized("trip_FlightChange_Controller_04005", "下一步")
                                          : localized("trip_FlightChange_Controller_04007", "申请变更"));
    std::string hint;
    if (controllerType_ == 2) {
        // The hint that the return leg may stay as it is appears only if outbound pairs exist;
        // without them, pressing Next with no flight chosen would end in the "nothing selected"
        // alert.
        if (flightBgPairList_ && !(*flightBgPairList_)[0].empty())
            hint = localized("trip_FlightChange_Controller_04009", "(不变更返程航班请点击申请变更)");
    } else if (toSecondChange_) {
        hint = localized("trip_FlightChange_Controller_04008", "(不变更去程航班请点击下一步)");
    }
    hintLabel_->setText(hint);
    oldTable_->reloadData();
}

void FlightChangeQueryToController::dateButtonClick() {
    // The same calendar controller is pushed each time, so it is refreshed after a successful push
    // and left alone if the push is refused.
    if (!pushIfOnTop(airlineCalendarViewController_)) return;
    airlineCalendarViewController_->refreshView();
}

void FlightChangeQueryToController::selectDateChanged(const CFGregorianDate& date) {
    char text[32];
    // Month and day are padded to two digits, so 5 March 2024 becomes "2024-03-05". This text is
    // both the label and the date sent with the query.
    std::snprintf(text, sizeof text, "%i-%02d-%02d", static_cast<int>(date.year), static_cast<int>(date.month),
                  static_cast<int>(date.day));
    // Picking the same date again keeps the flights already listed and the one chosen.
    if (dateLabel_->text() == text) return;
    // The listed flights belong to the previous date. nextButtonClick() reads the label as the
    // chosen flight's date, so list and choice must go whenever the label changes.
    clearNewFlights();
    dateLabel_->setText(text);
}

// Resets everything that depends on the query result. The selection is an index into
// changeDataArray_, so the two are cleared together, and this leg's pairs go too because Next may
// already have written them before the user came back.
void FlightChangeQueryToController::clearNewFlights() {
    changeDataArray_.clear();
    selectedIndexPath_.reset();
    if (flightBgPairList_) (*flightBgPairList_)[static_cast<std::size_t>(leg())].clear();
    newTable_->reloadData();
}

void FlightChangeQueryToController::queryChangeButtonClick() {
    // Runs before the date check and the request, so an empty or failed query leaves no earlier
    // flights to choose from.
    clearNewFlights();
    const std::string date = dateLabel_->text();
    // The "--" placeholder has two characters, while a formatted date has at least seven, so the
    // length alone tells them apart.
    if (date.size() <= 3) {
        Notify::showAlertDialog({}, localized("trip_FlightChange_Controller_04014", "未选择变更日期!"));
        return;
    }
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<FlightChangeQueryToController>());
    // The reply may arrive after the screen is gone, so both callbacks lock a weak handle first
    // and do nothing if that fails. Otherwise both hide the progress dial before showing flights
    // or a message. The date is captured by value, so the "no flights" message names the day that
    // was queried.
    FlightChangeDataCenter::queryChangeFlight(
        queryOrderHeadIds_, date,
        [weak, date](std::vector<FulfillChangeRulesFlightDTO> flights) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (flights.empty()) {
                s->alertIfOnTop({}, flightchange::fill(localized("trip_FlightChange_Controller_04015", "%@没有可变更的航班!"),
                                                       {date}));
                return;
            }
            s->showFlights(flights);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            FlightChangeUtil::tellFailure(*s, text);
        });
}

void FlightChangeQueryToController::showFlights(const std::vector<FulfillChangeRulesFlightDTO>& flights) {
    // Takes the five characters from index 11, so "2024-03-05 08:30:00" gives "08:30". A text of
    // 11 characters or fewer has no time part and gives an empty string instead of making substr
    // throw.
    auto hhmm = [](const std::string& t) { return t.size() > 11 ? t.substr(11, 5) : std::string(); };
    // Looked up once: a day may list many flights.
    const std::string takeOff = localized("trip_FlightChange_Controller_04010", "起飞:%@");
    const std::string landing = localized("trip_FlightChange_Controller_04011", "到达:%@");
    changeDataArray_.clear();
    changeDataArray_.reserve(flights.size());
    for (const auto& f : flights)
        changeDataArray_.push_back({f.flightNo, flightchange::fill(takeOff, {hhmm(f.oriTimeLocal)}),
                                    flightchange::fill(landing, {hhmm(f.destTimeLocal)}), f.segHeadId});
    newTable_->reloadData();
}

// One data source serves both tables, told apart by address. The upper one counts the visible
// rows, not oldDataArray_, which also has empty slots.
int FlightChangeQueryToController::numberOfRows(ui::TableView& t, int) {
    return static_cast<int>(&t == oldTable_.get() ? showOldDataArray_.size() : changeDataArray_.size());
}

std::shared_ptr<ui::TableViewCell> FlightChangeQueryToController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    const bool old = &t == oldTable_.get();
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, old ? "Cell1" : "Cell2");
    cell->setFrame({0, 0, 320, 40});
    auto& content = *cell->contentView();
    const auto i = static_cast<std::size_t>(ip.row);
    if (old) {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        const OldRow& row = showOldDataArray_.at(i);
        addQueryLabel(content, {15, 10, 80, 20}, row[0], ui::Font::system(15));
        addQueryLabel(content, {95, 10, 80, 20}, row[1], ui::Font::system(14))->setTextColor(ui::Color::gray());
        addQueryLabel(content, {175, 10, 140, 20}, row[2], ui::Font::system(14))->setTextColor(ui::Color::gray());
    } else {
        const NewRow& row = changeDataArray_.at(i);
        auto radio = std::make_shared<ui::ImageView>(ui::Rect(10, 12, 16, 16));
        // An empty selection compares unequal to every row number, so no radio button is lit until
        // a flight is chosen.
        radio->setImage(ui::Image::named(selectedIndexPath_ == ip.row ? "radiobutton1.png" : "unradiobutton1.png"));
        radio->setAccessibilityIdentifier("radio");
        content.addSubview(radio);
        addQueryLabel(content, {35, 10, 80, 20}, row[0], ui::Font::system(15));
        addQueryLabel(content, {115, 10, 95, 20}, row[1], ui::Font::system(15));
        addQueryLabel(content, {210, 10, 95, 20}, row[2], ui::Font::system(15));
    }
    auto line = std::make_shared<ui::ImageView>(ui::Rect(0, 39, 320, 1));
    line->setImage(ui::Image::named("new_xian_dotted1.png"));
    content.addSubview(line);
    return cell;
}

// The range check keeps the stored index valid for nextButtonClick(). The whole table is reloaded
// so that the previously lit radio button goes out as the new one lights up.
void FlightChangeQueryToController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t != newTable_.get() || ip.row < 0 || ip.row >= static_cast<int>(changeDataArray_.size())) return;
    selectedIndexPath_ = ip.row;
    newTable_->reloadData();
}

void FlightChangeQueryToController::nextButtonClick() {
    // The outbound screen may start without a list. It is created here and handed to the following
    // screens, so all of them work on the same object.
    if (!flightBgPairList_) flightBgPairList_ = std::make_shared<PairLists>();
    auto& pairs = (*flightBgPairList_)[static_cast<std::size_t>(leg())];
    // Next can be pressed again after returning from a later screen; without clearing, the pairs
    // would be added twice.
    pairs.clear();
    // Becomes the earliest day offered for the return leg: the old outbound date, or the new one
    // if a flight is chosen below.
    std::string date = newOriDateStr_;
    if (selectedIndexPath_) {
        // Each pair is head id, segment id and leg number: old ticket "H1" with new segment "S9"
        // gives "H1,S9,1" outbound and "H1,S9,2" on return. A passenger without a ticket on this
        // leg gets "null", which keeps positions in step with the entries. With no flight chosen
        // the list stays empty, and that is how an unchanged leg is recognised.
        const std::string& segHeadId = changeDataArray_.at(static_cast<std::size_t>(*selectedIndexPath_))[3];
        for (const auto& row : oldDataArray_)
            pairs.push_back(row ? (*row)[3] + "," + segHeadId + "," + (leg() == 0 ? "1" : "2") : "null");
        date = dateLabel_->text();
    }
    // The outbound pairs are written before this push because the return screen reads them while
    // loading, to choose its hint.
    if (toSecondChange_) {
        auto back = std::make_shared<FlightChangeQueryToController>("FlightChangeQueryToController");
        back->setCardNoHeadIdDic(cardNoHeadIdDic_);
        back->setControllerType(2);
        back->setStartSelectableDate(date);
        back->setFlightBgPairList(flightBgPairList_);
        pushIfOnTop(back);
        return;
    }
    // One empty list is fine, since a single leg may be changed; the change stops here only if
    // both are empty.
    if ((*flightBgPairList_)[0].empty() && (*flightBgPairList_)[1].empty()) {
        Notify::showAlertDialog({}, localized("trip_FlightChange_Controller_04013", "没有选择任何航班进行变更!请重新选择!"));
        return;
    }
    auto scheme = std::make_shared<FlightChangeSchemeController>("FlightChangeSchemeController");
    scheme->setFlightBgPairList(flightBgPairList_);
    pushIfOnTop(scheme);
}
