/*
 * Collects missing birth dates for the passengers of a booking and then carries the order on. The
 * order's emptyBirthdayPassengers become editable records in frequentFlyerArray_, with their
 * originals at the same positions in sourcePassengers_. Tapping a row opens a date sheet, whose
 * confirmation writes to both the field and the record. The next button checks the records against
 * the flight dates, writes them to the order and the device's archive, and then opens the
 * declaration screen or posts the submit notification. Last, it sends the passengers to the
 * account without waiting for the result.
 */
#include "classes/flights/booking/BirthdayAddViewController.h"

#include <algorithm>
#include <exception>

#include "classes/common/DateUtil.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/flights/booking/BookingValidation.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/booking/OrderRequest.h"
#include "classes/flights/booking/SpecialPassengerViewController.h"
#include "classes/passengers/NewPassengerModel.h"
#include "classes/passengers/PassengerService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace {
const ui::Color kBirthdayTextColor = ui::Color::rgb(68, 68, 68);

// The list scrolls, capped at a height, once its rows no longer fit the screen; the next button
// then stands at a fixed place under it.
struct BirthdayListFit {
    // The limits belong together: the table starts at 48, and nextY leaves 25 points below the
    // capped table, as in 48 + 366 + 25 = 439 and 48 + 275 + 25 = 348. Changing one height means
    // changing its partner.
    bool tall;
    double capped, nextY;
    bool scrolls(double rows) const { return tall ? rows >= 365 : rows > 272; }
};
BirthdayListFit birthdayListFit() {
    // Screens higher than 480 points get the tall layout, the others the short one.
    if (MyNavigationViewController::getScreenHeight() > 480) return {true, 366, 439};
    return {false, 275, 348};
}

std::string birthdayTitle() { return localized("trip_flights_controller_normal_order_WrongString_01001", "提示"); }

std::string birthdayAskText() {
    return localized("trip_flights_controller_normal_order_BirthdayAddVC_01002", "请补充出生日期");
}

// The index of the first entry the record stands for, -1 when none does.
int birthdayArchiveIndex(const std::vector<FrequentFlyer>& archive, const FrequentFlyer& record) {
    // The index refers to the vector passed in, so it is meaningful just for that reading of the
    // archive.
    for (std::size_t i = 0; i < archive.size(); ++i)
        if (archive[i].isEqual(record)) return static_cast<int>(i);
    return -1;
}
} // namespace

void BirthdayAddViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_BirthdayAddVC_01000", "出生年月收集"));
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 249));

    birthdayAddDesLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 14, 290, 20));
    birthdayAddDesLabel_->setFont(ui::Font::system(14));
    birthdayAddDesLabel_->setTextColor(kBirthdayTextColor);
    birthdayAddDesLabel_->setText(
        localized("trip_flights_controller_normal_order_BirthdayAddVC_01001", "有如下乘机人需要补充出生日期，请补全"));
    if (InternationalUtil::userLanguageforHttp() != "zh_CN") {
        // Other languages need the room of two lines.
        birthdayAddDesLabel_->setNumberOfLines(2);
        birthdayAddDesLabel_->setFrame(ui::Rect(7, 4, 306, 40));
    }
    view()->addSubview(birthdayAddDesLabel_);

    registerSubmitOrderNeedCancelURL();
    // An order set beforehand is kept; otherwise the shared one is used. This has to come before
    // changePassengerToFrequentFlyer, which reads the order unchecked.
    if (!orderInfo_) orderInfo_ = OrderInfo::getInstance();

    birthdayDataPicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    birthdayDataPicker_->setMode(ui::DatePickerMode::Date);
    // The records must be ready before setSureAndNextBtn, which computes the table's height from
    // their number.
    changePassengerToFrequentFlyer();

    auto self = selfAs<BirthdayAddViewController>();
    // The height of one row is provisional; setSureAndNextBtn sets the real frame below.
    dataTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 48, 320, kRowHeight));
    dataTableView_->setDataSource(self);
    dataTableView_->setDelegate(self);
    dataTableView_->setSeparatorColor(ui::Color::clear());
    view()->addSubview(dataTableView_);
    setSureAndNextBtn();
    dataTableView_->reloadData();
}

void BirthdayAddViewController::registerSubmitOrderNeedCancelURL() {
    for (const char* path :
         {"tovane3g/remote/wr/act.wr?action=movieStar", OrderRequest::kReservePath, PassengerRequest::kModifyPath})
        addCancalHttpArrWithURLString(path, std::nullopt);
}

void BirthdayAddViewController::setSureAndNextBtn() {
    // For rows totalling 100 points the table ends at 148 and the button stands at 182, 34 points
    // under it. On a tall screen, 365 points or more cap the table at 366, turn scrolling on and
    // put the button at 439.
    const double rows = kRowHeight * static_cast<double>(frequentFlyerArray_.size());
    const BirthdayListFit fit = birthdayListFit();
    const bool capped = fit.scrolls(rows);
    dataTableView_->setFrame(ui::Rect(0, 48, 320, capped ? fit.capped : rows));
    dataTableView_->setScrollEnabled(capped);

    // The button is created and wired once; a further call just moves it, so its action is not
    // added twice.
    if (!sureAndNextBtn_) {
        sureAndNextBtn_ = std::make_shared<ui::Button>();
        sureAndNextBtn_->setExclusiveTouch(true);
        const auto next = localized("trip_flights_controller_normal_order_BirthdayAddVC_01003", "下一步");
        sureAndNextBtn_->setTitle(next);
        sureAndNextBtn_->setTitle(next, ui::StateHighlighted);
        sureAndNextBtn_->titleLabel()->setFont(ui::Font::boldSystem(18));
        sureAndNextBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
        sureAndNextBtn_->layer().setCornerRadius(3);
        sureAndNextBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<BirthdayAddViewController>(),
                                                              &BirthdayAddViewController::clickSureAndNextBtn));
        view()->addSubview(sureAndNextBtn_);
    }
    sureAndNextBtn_->setFrame(ui::Rect(15, capped ? fit.nextY : rows + 82, 290, 38));
}

void BirthdayAddViewController::changePassengerToFrequentFlyer() {
    // The two vectors run in parallel, and writeBack pairs them by index. A null passenger is
    // therefore skipped in both, and anything that adds, removes or sorts must treat them alike.
    // If the order has no such list, both stay empty.
    frequentFlyerArray_.clear();
    sourcePassengers_.clear();
    if (!orderInfo_->emptyBirthdayPassengers) return;
    for (const auto& p : *orderInfo_->emptyBirthdayPassengers) {
        if (!p) continue;
        frequentFlyerArray_.push_back(FrequentFlyer::initWithPassenger(*p, orderInfo_->isDomesticOrder));
        sourcePassengers_.push_back(p);
    }
}

// ---- The list

int BirthdayAddViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(frequentFlyerArray_.size()); }

std::shared_ptr<ui::TableViewCell> BirthdayAddViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // Each call builds a new cell instead of reusing one, so row tags, actions and separators
    // never carry over from another row. The content comes from the record, which is why an edit
    // must be stored there as well as in the field.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setClipsToBounds(true);
    if (ip.row < 0 || ip.row >= static_cast<int>(frequentFlyerArray_.size())) return cell;
    const auto& record = frequentFlyerArray_[static_cast<std::size_t>(ip.row)];
    auto content = cell->contentView();

    auto name = std::make_shared<ui::Label>(ui::Rect(15, 11, 90, 21));
    name->setTextColor(kBirthdayTextColor);
    // Domestic orders show the Chinese name, others the given name before the family name, as in
    // "SAN·ZHANG". Missing parts count as empty text.
    name->setText(orderInfo_->isDomesticOrder
                      ? record.nameCN.value_or("")
                      : record.personalNameEN.value_or("") + "·" + record.familyNameEN.value_or(""));
    content->addSubview(name);

    auto date = std::make_shared<ui::TextField>(ui::Rect(110, 11, 190, 21));
    date->setTextColor(kBirthdayTextColor);
    // The tag carries the row: birthdayButtonClick finds the field by it, and actionSheet
    // subtracts kFieldTagBase to get the row back.
    date->setTag(kFieldTagBase + ip.row);
    if (StringUtil::isEmpty(record.birthdate.value_or(""))) date->setPlaceholder(birthdayAskText());
    else date->setText(*record.birthdate);
    content->addSubview(date);

    content->addSubview(TableViewSeparatorColorView::setTableViewRightArrow(15));

    // The button covers the whole row and is added after the text field, so a touch opens the date
    // sheet instead of editing the field. Its tag is the plain row number.
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, 320, kRowHeight));
    button->setTag(ip.row);
    button->addAction(ui::TouchUpInside,
                      ifAlive(selfAs<BirthdayAddViewController>(), &BirthdayAddViewController::clickAddBirthdayBtn));
    content->addSubview(button);

    // The first row also gets a line along its top. The last row's bottom line spans the full 320
    // points, while those between rows start at 15 and are 305 wide.
    const int last = numberOfRows(t, 0) - 1;
    if (ip.row == 0) content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 0, 320, 1)));
    content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        ip.row == last ? ui::Rect(0, kRowHeight - 1, 320, 1) : ui::Rect(15, kRowHeight - 1, 305, 1)));
    return cell;
}

// ---- Picking a date

void BirthdayAddViewController::clickAddBirthdayBtn(ui::Control& sender) { birthdayButtonClick(sender); }

void BirthdayAddViewController::birthdayButtonClick(ui::Control& sender) {
    // The row is checked before use, since it comes from a view's tag and indexes the records
    // below.
    const int row = sender.tag();
    if (row < 0 || row >= static_cast<int>(frequentFlyerArray_.size())) return;
    if (auto parent = sender.superview())
        tempObj_ = std::dynamic_pointer_cast<ui::TextField>(parent->viewWithTag(kFieldTagBase + row));

    birthdayDataSheet_ = std::make_shared<ZQActionSheet>(
        localized("trip_custCenter_changPersonalInformation_01009", "出生日期"), selfAs<BirthdayAddViewController>(),
        true, true);
    // actionSheet ignores sheets without this tag.
    birthdayDataSheet_->setTag(kDateSheetTag);
    // One range for every type: the type's own range is checked when the traveller goes on.
    const auto now = foundation::Clock::current().wallNow();
    birthdayDataPicker_->setLocale(InternationalUtil::getCurrLocale());
    birthdayDataPicker_->setMinimumDate(DateUtil::getDateSinceTodayByYear(70));
    birthdayDataPicker_->setMaximumDate(now);
    // A stored date is where the wheels start; without one they start at today.
    const auto& birthdate = frequentFlyerArray_[static_cast<std::size_t>(row)].birthdate;
    std::optional<foundation::WallTime> start;
    if (!StringUtil::isEmpty(birthdate.value_or("")))
        start = StringUtil::formatterStringToDate(*birthdate, "yyyy-MM-dd");
    // Noon of the day, so that the wheels show that day even where they count in another zone.
    const auto day = DeviceCalendar::fields(start.value_or(now));
    // A stored 1990-05-01 becomes noon of that day. For today, noon may still lie ahead: at 09:00
    // the value is cut back to 09:00, so it does not pass the maximum set above.
    birthdayDataPicker_->setDate(std::min(DeviceCalendar::make(day.year, day.month, day.day, 12), now));
    const double width = birthdayDataSheet_->bounds().size.width;
    // A sheet that has no width yet gets the 320 points used for the rest of this screen.
    birthdayDataPicker_->setFrame(ui::Rect(0, 0, width > 0 ? width : 320, 246));
    birthdayDataSheet_->addContentView(birthdayDataPicker_);
    birthdayDataSheet_->showInView(view());
}

void BirthdayAddViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // Button 1 is the one that takes the date; any other index leaves the field and the record as
    // they were.
    if (sheet.tag() != kDateSheetTag || buttonIndex != 1) return;
    // The field is held weakly, so if its cell has gone by now, the choice is dropped and nothing
    // changes.
    auto field = tempObj_.lock();
    if (!field) return;
    const auto text = StringUtil::formatterDateToString(birthdayDataPicker_->date(), "yyyy-MM-dd");
    const int row = field->tag() - kFieldTagBase;
    if (row < 0 || row >= static_cast<int>(frequentFlyerArray_.size())) return;
    // The field shows the date at once, and the record keeps it for rebuilt cells, the checks and
    // writeBack. Both use yyyy-MM-dd, the format birthdayButtonClick parses when the sheet is
    // opened again.
    field->setText(text);
    frequentFlyerArray_[static_cast<std::size_t>(row)].birthdate = text;
}

// ---- Going on

std::string BirthdayAddViewController::returnFlightDate() const {
    // A one-way order has an empty second date, so its only flight also serves as the last one.
    const auto back = orderInfo_->getSecondFlightDate();
    return back.empty() ? orderInfo_->getFirstFlightDate() : back;
}

bool BirthdayAddViewController::clickFullAdultBirthday(const std::string& birthday) const {
    // The two bounds use different days: the passenger must have reached 12 by the first flight,
    // and may not be past 70 by the last. Someone who turns 12 between the flights is thus refused
    // as an adult.
    return StringUtil::compareYearDiffer(birthday, orderInfo_->getFirstFlightDate()) >= 12 &&
           StringUtil::compareYearDiffer(birthday, returnFlightDate()) <= 70;
}

bool BirthdayAddViewController::clickFullChildBirthday(const std::string& birthday) const {
    // The age counts on the day of the first flight alone, so a child who turns 12 before the
    // return still passes.
    const int years = StringUtil::compareYearDiffer(birthday, orderInfo_->getFirstFlightDate());
    return years >= 2 && years <= 11;
}

bool BirthdayAddViewController::clickFullInfantBirthday(const std::string& birthday) const {
    // Counted in days, both ends included: 10 and 730 pass, 9 and 731 do not.
    const int days = StringUtil::compareDayDiffer(birthday, orderInfo_->getFirstFlightDate());
    return days >= 10 && days <= 730;
}

std::string BirthdayAddViewController::firstRefusal() const {
    // Stops at the first record that fails, in list order, so the user sees one message at a time.
    // An empty result means that all records passed, which also holds for an empty list.
    for (const auto& record : frequentFlyerArray_) {
        const std::string birthday = record.birthdate.value_or("");
        if (StringUtil::isEmpty(birthday)) return birthdayAskText();
        // Type 1 is checked as an adult and type 2 as a child; any other value falls through to
        // the infant rule.
        if (record.type == 1) {
            // This step does apply the upper bound, so its text names it (the booking rules' does not).
            if (!clickFullAdultBirthday(birthday))
                return booking::ruleText("010022", "成人年龄必须大于12周岁（含）小于70周岁！");
        } else if (record.type == 2) {
            if (!clickFullChildBirthday(birthday))
                return booking::ruleText("010025", "儿童年龄必须大于2周岁（含）小于12周岁！");
        } else if (!clickFullInfantBirthday(birthday)) {
            return booking::ruleText("010026", "婴儿年龄必须大于10天小于2周岁！");
        }
    }
    return {};
}

void BirthdayAddViewController::clickSureAndNextBtn() {
    // Nothing is written until every record has passed, so a refusal leaves the order and the
    // archive untouched.
    if (const auto refusal = firstRefusal(); !refusal.empty()) {
        Notify::showAlertDialog({}, birthdayTitle(), refusal);
        return;
    }
    try {
        // The dates go into the order before either way on, because both the declaration screen
        // and the submission work from that order. The result is kept for later, so a failed save
        // on the device does not hold up the booking.
        const bool kept = writeBack();
        if (orderInfo_->isExistOldPassenger()) {
            auto declaration = std::make_shared<SpecialPassengerViewController>();
            declaration->setOrderInfo(orderInfo_);
            // The index is static and outlives a single screen, so it is set back to the first
            // passenger before the push.
            SpecialPassengerViewController::setCurrentIndex(0);
            if (auto nav = navigationController()) nav->push(declaration, true);
        } else {
            ProgressIndicator::showDialWithView(view());
            foundation::NotificationCenter::defaultCenter().post(OrderInfoViewController::kSubmitOrder);
        }
        // Runs on both ways, after the order has moved on.
        savePassengerToNetwork();
        // The booking has the dates either way; a file that did not take them is said.
        if (!kept) Notify::showAlertDialog({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试"));
    } catch (const std::exception& e) {
        // An exception from any step above ends up here and is shown as text, so steps after the
        // one that threw are skipped.
        Notify::showAlertDialog({}, birthdayTitle(), e.what());
    }
}

bool BirthdayAddViewController::writeBack() {
    bool kept = true;
    if (!frequentFlyerCache_) frequentFlyerCache_ = FrequentFlyerCache::getInstance();
    // The archive is read once, before the loop, and the positions found below refer to this copy.
    const auto archive = frequentFlyerCache_->readData();
    const bool domestic = orderInfo_->isDomesticOrder;
    for (std::size_t i = 0; i < frequentFlyerArray_.size(); ++i) {
        const auto& record = frequentFlyerArray_[i];
        const auto& source = sourcePassengers_[i];
        // The record as it was before its date, taken before the booking entry changes.
        const auto before = FrequentFlyer::initWithPassenger(*source, domestic);
        const auto completed = Passenger::initWithFrequentFlyer(record);
        // Stands in for a missing passenger list, so the lookups below run on an empty list; being
        // static, it outlives the reference bound to it.
        static const Passenger::List kNoPassengers;
        const auto& list = orderInfo_->firstPassengers ? *orderInfo_->firstPassengers : kNoPassengers;
        // A domestic child is known by name and birth date, so once completed it matches its
        // booking entry no more: that entry is the one the record was made from.
        int index = completed->getPassengerIndex(list, domestic);
        if (index < 0) index = source->getPassengerIndex(list, domestic);
        orderInfo_->modifyPassenger(index, completed);

        // The saved entry keeps what the booking does not carry (other documents, its ids); only
        // the date is new. A passenger never saved on this device is not added here.
        int saved = birthdayArchiveIndex(archive, record);
        // The record is looked up with its new date first and then as it was before, since an
        // entry saved without a date may match just the earlier form.
        if (saved < 0) saved = birthdayArchiveIndex(archive, before);
        // Skips the archive alone; the order already has the new date at this point.
        if (saved < 0) continue;
        FrequentFlyer entry = archive[static_cast<std::size_t>(saved)];
        entry.birthdate = record.birthdate;
        // The call stands before "&& kept" on purpose. The other way round, one failed save would
        // short-circuit the expression and the remaining entries would not be written.
        kept = frequentFlyerCache_->modifyFrequentFlyer(entry, saved) && kept;
    }
    return kept;
}

// ---- Saving to the account

void BirthdayAddViewController::savePassengerToNetwork() {
    // Copied to a local because the callback below does not capture this object. It works on its
    // own copy of the records, so it depends neither on this screen still existing nor on later
    // edits.
    const bool domestic = orderInfo_->isDomesticOrder;
    // The saves travel while the order is submitted; their answers change nothing here.
    PassengerService::withFreshKeys(
        [records = frequentFlyerArray_, domestic](PassengerService keys) {
            // One request is sent per record, all with the keys just fetched. If fetching them
            // fails, the empty handler at the end runs and no record is sent.
            for (const auto& r : records) {
                NewPassengerModel m;
                m.encodeKey = keys.encodeKey;
                m.decodeKey = keys.decodeKey;
                m.userCustId = r.userCustId;
                m.gender = std::to_string(r.gender);
                m.birthdate = r.birthdate;
                m.tel = r.tel;
                // Domestic orders send the Chinese name and the first document; others send the
                // Latin name, the second document with its country and expiry date, and the
                // nationality. Both kinds leave through the same method.
                if (domestic) {
                    m.nameCN = r.nameCN;
                    m.cardType1 = r.cardType1;
                    m.cardNo1 = r.cardNo1;
                    toSaveGuoNeiPassenger(m.getGuoNeiNewPassengerDic());
                } else {
                    m.familyNameEN = r.familyNameEN;
                    m.personalNameEN = r.personalNameEN;
                    m.countryOfIssue2 = r.countryOfIssue2;
                    m.cardType2 = r.cardType2;
                    m.cardNo2 = r.cardNo2;
                    m.passportExpireDate2 = r.passportExpireDate2;
                    m.nationality = r.nationality;
                    toSaveGuoNeiPassenger(m.getGuoWaiNewPassengerDic());
                }
            }
        },
        [](const std::string&) {});
}

void BirthdayAddViewController::toSaveGuoNeiPassenger(const PassengerRequest::Params& dic) {
    // Both handlers are empty, so a refused or failed save goes unnoticed by the user. The method
    // is called from a callback that captures no object, so it has to stay static.
    PassengerService().alertPassengerWithDic(dic, [](const nlohmann::json&) {}, [](const std::string&) {});
}
