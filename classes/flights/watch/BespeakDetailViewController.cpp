/*
 * Runs the form that adds a fare watch or, when it holds an existing one, changes or deletes it.
 * The input views are made once and placed in the rows by buildCell, so the views carry the form's
 * state until it is saved. City, date and hours choices come back through delegate calls that
 * write to the labels. A save passes through validate, fillSaveBespeak and saveBespeakData in that
 * order, and a request ends in answered or failed. sending_ is set from the send until that end
 * and blocks a second save or delete.
 */
#include "classes/flights/watch/BespeakDetailViewController.h"

#include <chrono>
#include <exception>

#include "classes/account/User.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/refdata/pickers/CitySelectViewController.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/flights/watch/Bespeak.h"
#include "classes/flights/watch/GetBespeakDataCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace {
using Seconds = std::chrono::duration<double>;

const ui::Color kRowBackground = ui::Color::rgb(246, 246, 249);
const ui::Color kLine = ui::Color::rgb(200, 199, 204);
// Spans in seconds at 86400 to the day: 90 days are 7776000, 74 are 6393600 and 15 are 1296000.
// selectLatstTime relies on 74 + 15 staying within 90, so the three change together.
constexpr double kNinetyDays = 7776000, kSeventyFourDays = 6393600, kFifteenDays = 1296000;
// Fifteen characters still get the large type in fitEmailField; the sixteenth turns it small.
constexpr std::size_t kSmallEmailFrom = 16;

// A duration counted in doubles does not convert by itself to one counted in whole ticks, so the
// cast brings the span to the clock's own unit before it is added.
foundation::WallTime later(foundation::WallTime t, double seconds) {
    return t + std::chrono::duration_cast<foundation::WallTime::duration>(Seconds(seconds));
}

// The day labels hold this form and fillSaveBespeak copies them unchanged into the record, so a
// change of the pattern would also change what is sent.
std::string dayText(foundation::WallTime t) { return StringUtil::formatterDateToString(t, "yyyy-MM-dd"); }

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é@a" is the
// four bytes C3 A9 40 61; A9 is skipped and the result is 3.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void action(const char* name, const char* description, const std::string& key, const std::string& value) {
    sdk::Analytics::event(name, {{"description", description}, {"type", "click"}, {key, value}});
}

std::shared_ptr<ui::View> line(double x, double y, double width) {
    auto v = std::make_shared<ui::View>(ui::Rect(x, y, width, 1));
    v->setBackgroundColor(kLine);
    return v;
}
} // namespace

BespeakDetailViewController::BespeakDetailViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// The label spans x 130 to 290. In a 320-point table buildCell puts the arrow at 300, so the
// right-aligned text ends ten points before it.
std::shared_ptr<ui::Label> BespeakDetailViewController::valueLabel(const std::string& id) {
    auto label = std::make_shared<ui::Label>(ui::Rect(130, 7, 160, 30));
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setFont(ui::Font::named("Arial", 15));
    label->setBackgroundColor(ui::Color::clear());
    label->setAccessibilityIdentifier(id);
    return label;
}

void BespeakDetailViewController::refInputUIArray() {
    // A second call keeps the fields with their text and handlers and only refills the array
    // below. Making them anew would cut the form off from the fields already placed in the rows.
    if (!price_) {
        price_ = std::make_shared<ui::TextField>(ui::Rect(110, 8, 80, 28));
        price_->setTextAlignment(ui::TextAlignment::Center);
        price_->setFont(ui::Font::named("Arial", 18));
        price_->layer().setBorderWidth(1);
        price_->layer().setBorderColor(ui::Color::white(0.6));
        price_->layer().setCornerRadius(3);
        price_->setAccessibilityIdentifier("bespeakPrice");
        Keyboard::setTextField(*price_, 14);
        // The contact fields start ten points further right in Japanese. fitEmailField reads x
        // back from the frame, so the shift survives its resizing.
        const double x = InternationalUtil::userLanguageforHttp() == "ja_JP" ? 155 : 145;
        phoneLab_ = std::make_shared<ui::TextField>(ui::Rect(x, 8, 150, 30));
        phoneLab_->setPlaceholder(localized("trip_bespeak_controller_02006", "请输入手机号码"));
        phoneLab_->setAccessibilityIdentifier("bespeakMobile");
        Keyboard::setTextField(*phoneLab_, 14);
        emailLab_ = std::make_shared<ui::TextField>(ui::Rect(x, 8, 150, 30));
        emailLab_->setPlaceholder(localized("trip_bespeak_controller_02007", "请输入电子邮箱"));
        emailLab_->setFont(ui::Font::named("Arial", 17));
        emailLab_->setAccessibilityIdentifier("bespeakEmail");
        Keyboard::setTextField(*emailLab_, 9);
        auto self = selfAs<BespeakDetailViewController>();
        for (const auto& f : {price_, phoneLab_, emailLab_}) f->setDelegate(self);
        price_->addAction(ui::EditingChanged, ifAlive(self, [](BespeakDetailViewController& s) { s.priceValueChanged(); }));
        price_->addAction(ui::EditingDidEnd, ifAlive(self, [](BespeakDetailViewController& s) { s.hidkeyBoardResign(); }));
        emailLab_->addAction(ui::EditingChanged,
                             ifAlive(self, [](BespeakDetailViewController& s) { s.emailLabEditingChanged(); }));
        emailLab_->addAction(ui::EditingDidEndOnExit,
                             ifAlive(self, [](BespeakDetailViewController& s) { s.hidkeyBoardResign(); }));
    }
    inputUIArray() = {price_, phoneLab_, emailLab_};
}

// The order matters: fields, labels and pickers are made first, then the record's values are
// written into them. fillInCityData comes after that because setFromCity and setToCity write to
// the city labels at once, and the route network is started only when all the views it may touch
// exist.
void BespeakDetailViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<BespeakDetailViewController>();
    view()->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    refInputUIArray();
    const double top = getScreenHeightS();
    myTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top));
    myTableView_->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    auto background = std::make_shared<ui::View>(myTableView_->bounds());
    background->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    myTableView_->setBackgroundView(background);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setShowsVerticalScrollIndicator(false);
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    // This label lies on the table itself, not in a row. Section 0 takes 5 x 44 = 220, the next
    // strip 30 and section 1 3 x 44 = 132, so the last strip starts at 382 and the label, from 387
    // to 407, sits inside it. A change to row counts or heights must move the label too.
    microMessageLab_ = std::make_shared<ui::Label>(ui::Rect(202, 387, 100, 20));
    microMessageLab_->setText(localized("trip_bespeak_controller_02001", "微信提醒已开启"));
    microMessageLab_->setFont(ui::Font::named("Arial", 12));
    microMessageLab_->setTextColor(ui::Color::white(0.4));
    microMessageLab_->setBackgroundColor(ui::Color::clear());
    microMessageLab_->setHidden(true);
    myTableView_->addSubview(microMessageLab_);
    view()->addSubview(myTableView_);

    saveBespeak_ = std::make_shared<Bespeak>();
    earliestDataPicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    earliestDataPicker_->setMode(ui::DatePickerMode::Date);
    latstDataPicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    latstDataPicker_->setMode(ui::DatePickerMode::Date);
    timeInterPicker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, 216));
    timeIntervalLab_ = std::make_shared<ui::Label>(ui::Rect(130, 7, 160, 30));
    timeIntervalLab_->setFont(ui::Font::named("Arial", 15));
    timeIntervalLab_->setTextAlignment(ui::TextAlignment::Right);
    timeIntervalLab_->setBackgroundColor(ui::Color::clear());
    // The position is the hours code less one: "1" is the first text, "3" the last. The picker
    // rows, index_ and the stored code all rest on this order.
    timeIntervalLabArr_ = {localized("trip_bespeak_controller_02003", "白天（09:00-21:00"), localized("trip_bespeak_controller_02004", "晚上（21:00-09:00"), localized("trip_bespeak_controller_02005", "全天接受提醒")};
    fromCityLab_ = valueLabel("bespeakFromCity");
    toCityLab_ = valueLabel("bespeakToCity");
    earliestDataLab_ = valueLabel("bespeakEarliest");
    latstDataLab_ = valueLabel("bespeakLatest");
    onOff_ = std::make_shared<ui::Switch>(ui::Rect(240, 7, 51, 31));
    // A new watch starts with in-app notice on; an edit replaces this with the record's own flag
    // below.
    onOff_->setOn(true);

    const auto now = foundation::Clock::current().wallNow();
    // Starts on the first day that selectEarliestTime allows, so a new watch opens the sheet on a
    // valid date.
    earliestDataPicker_->setDate(later(now, kDay));
    if (isEdit()) {
        deleteBut_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 60, 30));
        deleteBut_->setTitle(localized("trip_bespeak_controller_02008", "删除"));
        deleteBut_->setTitleColor(ui::Color::white());
        deleteBut_->titleLabel()->setFont(ui::Font::system(16));
        deleteBut_->addAction(ui::TouchUpInside, ifAlive(self, [](BespeakDetailViewController& s) { s.deleteBtnClick(); }));
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(deleteBut_));
        if (oldBespeak_->isMicroMessage) microMessageLab_->setHidden(false);
        // A day that cannot be read leaves the picker at its earlier date. The picker has to
        // follow the record as well as the label does, because selectLatstTime takes its lower
        // bound from the picker's date.
        if (auto d = StringUtil::formatterStringToDate(oldBespeak_->earliestTime.value_or(""), "yyyy-MM-dd"))
            earliestDataPicker_->setDate(*d);
        if (auto d = StringUtil::formatterStringToDate(oldBespeak_->latstTime.value_or(""), "yyyy-MM-dd"))
            latstDataPicker_->setDate(*d);
        // fillSaveBespeak does not write the hours code, so it is copied here; a save that never
        // opened the hours sheet then sends the record's own value.
        saveBespeak_->timeInterval = oldBespeak_->timeInterval;
        // Code "2" gives position 1. An absent code reads as "3", and a number outside 1 to 3
        // falls back to position 2, the all-day text, so the array is never read past its end.
        const int code = foundation::values::intValue(oldBespeak_->timeInterval.value_or("3"));
        timeIntervalLab_->setText(timeIntervalLabArr_[static_cast<std::size_t>(code >= 1 && code <= 3 ? code - 1 : 2)]);
        fromCityLab_->setText(oldBespeak_->startCity.value_or(""));
        toCityLab_->setText(oldBespeak_->arriveCity.value_or(""));
        earliestDataLab_->setText(oldBespeak_->earliestTime.value_or(""));
        latstDataLab_->setText(oldBespeak_->latstTime.value_or(""));
        price_->setText(oldBespeak_->topPrice.value_or(""));
        phoneLab_->setText(oldBespeak_->mobile.value_or(""));
        emailLab_->setText(oldBespeak_->email.value_or(""));
        // An absent flag is not equal to "1" and therefore turns the switch off.
        onOff_->setOn(oldBespeak_->isProgram == "1");
    } else {
        // The code and the label are set as a pair here, since validate looks at the label while
        // the request carries the code.
        saveBespeak_->timeInterval = "1";
        timeIntervalLab_->setText(timeIntervalLabArr_.front());
    }
    // An address loaded from the record may already be long enough for the small type, before any
    // editing event has come.
    fitEmailField();
    // The known route shows at once; the route network loads behind it.
    fillInCityData();
    std::weak_ptr<BespeakDetailViewController> weak = self;
    // The block holds a weak pointer, so a waiting start does not keep a closed screen alive; if
    // the screen is gone, nothing is loaded.
    foundation::Dispatch::globalAsync([weak] {
        if (auto s = weak.lock()) s->initAirlines();
    });
    for (const char* path : {GetBespeakEngine::kAddPath, GetBespeakEngine::kDeletePath, GetBespeakEngine::kUpdatePath})
        addCancalHttpArrWithURLString(path, std::nullopt);
}

// ---- route network and cities -------------------------------------------------------------

void BespeakDetailViewController::initAirlines() {
    // This runs off the main queue, so each step that touches a view is posted back to it. Those
    // blocks take the screen weakly and do nothing once it has gone.
    std::weak_ptr<BespeakDetailViewController> weak = selfAs<BespeakDetailViewController>();
    auto picker = AirlinesPicker::initSingletonInstance();
    // With the network already at hand there is no wait to show: the labels are filled and the
    // load is skipped.
    if (!picker->isUnloadinglocalAirlines()) {
        foundation::Dispatch::mainAsync([weak] {
            if (auto s = weak.lock()) s->drawFillInDefaultDataByMain();
        });
        return;
    }
    // The indicator is queued before the load is started, so that hiding it, which is queued after
    // the load, comes second.
    foundation::Dispatch::mainAsync([weak] {
        if (auto s = weak.lock()) ProgressIndicator::showDialWithView(s->view());
    });
    foundation::Dispatch::globalAsync([weak, picker] {
        std::optional<std::string> failure;
        try {
            picker->synCacheAndGetAirlines();
        } catch (const std::exception& e) {
            // The text is copied because the exception ends with the catch block, while the alert
            // is built later on another queue. An empty failure after the load means success.
            failure = e.what();
        }
        foundation::Dispatch::mainAsync([weak, failure] {
            auto s = weak.lock();
            if (!s) return;
            // The indicator goes away before the outcome is looked at, so neither a success nor a
            // failure can leave it standing.
            ProgressIndicator::hideDialWithView(s->view());
            if (!failure) return s->drawFillInDefaultDataByMain();
            auto alert = std::make_shared<ui::AlertView>(localized("trip_flights_controller_010022", "提示"), *failure,
                                                         std::weak_ptr<ui::AlertViewDelegate>(),
                                                         localized("trip_flights_controller_010023", "确定"));
            alert->show();
        });
    });
}

// An edit takes both cities from its record. A new watch takes what the screen was given, and a
// name or a code alone is enough to set a side; with neither, that side stays unset until the user
// picks it.
void BespeakDetailViewController::fillInCityData() {
    if (isEdit()) {
        setFromCity(DestCity(oldBespeak_->startCity.value_or(""), "", oldBespeak_->startApTC.value_or(""), ""));
        setToCity(DestCity(oldBespeak_->arriveCity.value_or(""), "", oldBespeak_->arriveApTC.value_or(""), ""));
        return;
    }
    if (!StringUtil::isEmpty(oriCity_) || !StringUtil::isEmpty(oriCityCode_)) setFromCity(DestCity(oriCity_, "", oriCityCode_, ""));
    if (!StringUtil::isEmpty(arrCity_) || !StringUtil::isEmpty(arrCityCode_)) setToCity(DestCity(arrCity_, "", arrCityCode_, ""));
}

void BespeakDetailViewController::drawFillInDefaultDataByMain() {
    if (!StringUtil::isEmpty(oriCity_))
        fromCityLab_->setText(oriCity_);
    else if (fromCity_)
        fromCityLab_->setText(fromCity_->name);
    if (!StringUtil::isEmpty(arrCity_))
        toCityLab_->setText(arrCity_);
    else if (toCity_)
        toCityLab_->setText(toCity_->name);
}

// The first city is accepted from any caller, but a city already set gives way only while the
// departure side is being picked. With a departure city held and currSelectCityType_ at 2, the
// call leaves both city and label alone. setToCity mirrors this with 2 as its own side.
void BespeakDetailViewController::setFromCity(const DestCity& city) {
    if (fromCity_ && currSelectCityType_ != 1) return;
    fromCity_ = city;
    fromCityLab_->setText(city.name);
}

void BespeakDetailViewController::setToCity(const DestCity& city) {
    if (toCity_ && currSelectCityType_ != 2) return;
    toCity_ = city;
    toCityLab_->setText(city.name);
}

// The side is stored before the picker opens: selectCityGo chooses its candidates by it, and the
// setters later let the new city through because of it.
void BespeakDetailViewController::selectCityFrom() {
    currSelectCityType_ = 1;
    selectCityGo();
}

void BespeakDetailViewController::selectCityTo() {
    currSelectCityType_ = 2;
    selectCityGo();
}

void BespeakDetailViewController::selectCityGo() {
    auto airlines = AirlinesPicker::initSingletonInstance()->airlines();
    // This stays empty when the route network has not been loaded; the check further down treats
    // that the same as a network that offers no city.
    std::optional<CityDirectory> candidates;
    if (currSelectCityType_ == 1) {
        if (airlines) candidates = airlines->getFromCitysWithLC();
    } else {
        // Arrival cities depend on the departure city, so without one there is no list to build
        // and the user is asked to choose it first.
        if (!fromCity_) {
            Notify::showAlertDialog({}, localized("trip_flights_controller_010010", "请先选择出发城市"));
            return;
        }
        if (airlines) candidates = airlines->getToCitysWithLC(fromCity_);
    }
    if (!candidates || candidates->empty()) {
        Notify::showAlertDialog({}, localized("trip_flights_controller_010012", "航线资源加载失败"));
        return;
    }
    auto select = std::make_shared<CitySelectViewController>();
    select->setDelegate(selfAs<BespeakDetailViewController>());
    select->setToOrFromTag(currSelectCityType_);
    select->setSelectedFromCity(fromCity_);
    select->setSelectedToCity(toCity_);
    // The directory is moved, not copied, so candidates must not be read after this line.
    select->setCitysDict(std::move(candidates));
    select->setHidesBottomBarWhenPushed(true);
    select->setTitle(currSelectCityType_ == 1 ? localized("trip_flights_controller_01004", "出发城市")
                                              : localized("trip_flights_controller_01005", "到达城市"));
    pushIfOnTop(select);
}

// Type 1 is the departure side and any other value the arrival side. currSelectCityType_ still
// holds the side for which the picker was opened, which is what lets the mark functions replace a
// city chosen before.
void BespeakDetailViewController::cityDidSelected(const DestCity& city, int forCityType) {
    // The analytics names of the two sides are crossed, as the reports expect them.
    if (forCityType == 1) {
        markFormCity(city);
        action("/Re_arriveCity", "choose_Re_arriveCity", "Re_ArriveCity", city.engName);
    } else {
        markToCity(city);
        action("/Re_startCity", "choose_Re_startCity", "Re_StartCity", city.engName);
    }
}

void BespeakDetailViewController::markFormCity(const DestCity& city) {
    setFromCity(city);
    fromCityLab_->setText(city.name);
    AirlinesPicker::recordUserFromCity(city);
}

void BespeakDetailViewController::markToCity(const DestCity& city) {
    setToCity(city);
    toCityLab_->setText(city.name);
    AirlinesPicker::recordUserToCity(city);
}

// ---- the form -----------------------------------------------------------------------------

int BespeakDetailViewController::numberOfRows(ui::TableView&, int section) { return section == 0 ? 5 : section == 1 ? 3 : 2; }

// The last row is taller because it carries the save button: 40 points above it, 40 for the button
// and 40 below make 120. The others use the 44 points that the cell layouts count on.
double BespeakDetailViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    return ip.section == 2 && ip.row == 1 ? 120 : 44;
}

// These heights must agree with viewForHeader, which returns no view for section 0 and a strip 30
// points high for the rest.
double BespeakDetailViewController::heightForHeader(ui::TableView&, int section) { return section == 0 ? 0 : 30; }

std::shared_ptr<ui::View> BespeakDetailViewController::viewForHeader(ui::TableView& t, int section) {
    if (section == 0) return nullptr;
    auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, t.bounds().width(), 30));
    strip->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    strip->addSubview(line(0, 0, t.bounds().width()));
    // The line is one point high, so y 29 puts it on the bottom edge of the 30-point strip.
    strip->addSubview(line(0, 29, t.bounds().width()));
    // The clear button covers the whole strip and is added last, above the lines, so a tap between
    // the sections closes the keyboard.
    auto button = std::make_shared<ui::Button>(strip->bounds());
    button->setBackgroundColor(ui::Color::clear());
    button->addAction(ui::TouchUpInside,
                      ifAlive(selfAs<BespeakDetailViewController>(), [](BespeakDetailViewController& s) { s.hidkeyBoardResign(); }));
    strip->addSubview(button);
    return strip;
}

// Each row has its own cell, built on first request and kept, instead of being reused for other
// rows. The text fields and value labels are single objects shared with the rest of the screen,
// and a view can sit in one parent only, so moving cells between rows would take the inputs along.
std::shared_ptr<ui::TableViewCell> BespeakDetailViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto& cell = cells_[{ip.section, ip.row}];
    if (!cell) cell = buildCell(t, ip);
    return cell;
}

// Builds the fixed content of one row and puts the screen's shared input view into it. It runs
// once per row, so later changes of value go to the shared views and never through here.
std::shared_ptr<ui::TableViewCell> BespeakDetailViewController::buildCell(ui::TableView& t, ui::IndexPath ip) {
    const std::string id = std::to_string(ip.section) + "-" + std::to_string(ip.row);
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(kRowBackground);
    auto content = cell->contentView();
    content->setBackgroundColor(kRowBackground);
    const double width = t.bounds().width();
    auto title = [&](double x, const std::string& text) {
        auto label = std::make_shared<ui::Label>(ui::Rect(x, 7, 130, 30));
        label->setText(text);
        label->setFont(ui::Font::named("Arial", 15));
        label->setBackgroundColor(ui::Color::clear());
        content->addSubview(label);
    };
    auto arrow = [&] {
        auto a = std::make_shared<ui::ImageView>(ui::Rect(width - 20, 15, 9, 14));
        a->setImage(ui::Image::named("arrow_common.png"));
        content->addSubview(a);
    };
    auto icon = [&](const char* name) {
        auto i = std::make_shared<ui::ImageView>(ui::Rect(20, 10, 24, 24));
        i->setImage(ui::Image::named(name));
        content->addSubview(i);
    };
    if (ip.section == 0) {
        // The first row's line starts at the edge to close the section, the others at 20 to align
        // with the titles.
        content->addSubview(line(ip.row == 0 ? 0 : 20, 0, width));
        if (ip.row < 4) {
            // The titles and the chain of labels below follow the same row order, which
            // didSelectRow repeats when it opens a picker. A row added here has to be added in all
            // three places and in numberOfRows.
            const std::string titles[] = {localized("trip_bespeak_controller_02009", "出发城市"),
                                          localized("trip_bespeak_controller_020010", "到达城市"),
                                          localized("trip_bespeak_controller_020011", "最早出发时间"),
                                          localized("trip_bespeak_controller_020012", "最晚出发时间")};
            title(20, titles[ip.row]);
            content->addSubview(ip.row == 0 ? fromCityLab_ : ip.row == 1 ? toCityLab_ : ip.row == 2 ? earliestDataLab_ : latstDataLab_);
            arrow();
        } else {
            title(20, localized("trip_bespeak_controller_020013", "价格下降到"));
            content->addSubview(price_);
            auto after = std::make_shared<ui::Label>(ui::Rect(200, 7, 100, 30));
            after->setText(localized("trip_bespeak_controller_020014", "元通知我"));
            after->setBackgroundColor(ui::Color::clear());
            content->addSubview(after);
        }
    } else if (ip.section == 1) {
        // Icons and titles are read by row without a check, so both need as many entries as
        // numberOfRows gives section 1, which is three.
        static const char* const icons[] = {"bespeak_message.png", "bespeak_email.png", "bespeak_program.png"};
        const std::string titles[] = {localized("trip_bespeak_controller_020015", "短信通知"),
                                      localized("trip_bespeak_controller_020016", "邮件通知"),
                                      localized("trip_bespeak_controller_020017", "应用程序通知")};
        icon(icons[ip.row]);
        title(59, titles[ip.row]);
        if (ip.row == 0) content->addSubview(phoneLab_);
        if (ip.row == 1) content->addSubview(emailLab_);
        if (ip.row == 2) content->addSubview(onOff_);
        // Section 1 draws its lines at the bottom, at y 43 of 44, and starts them at 59 under the
        // title. The last row draws none because the next strip begins with a line of its own.
        if (ip.row < 2) content->addSubview(line(59, 43, width - 59));
    } else if (ip.row == 0) {
        title(20, localized("trip_bespeak_controller_020018", "通知提醒时段"));
        content->addSubview(timeIntervalLab_);
        arrow();
        content->addSubview(line(0, 43, width));
    } else {
        saveBut_ = std::make_shared<ui::Button>(ui::Rect(10, 40, width - 20, 40));
        saveBut_->setTitle(localized("trip_bespeak_controller_02002", "保     存"));
        saveBut_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
        saveBut_->layer().setCornerRadius(3);
        saveBut_->titleLabel()->setFont(ui::Font::boldSystem(18));
        saveBut_->addAction(ui::TouchUpInside,
                            ifAlive(selfAs<BespeakDetailViewController>(), [](BespeakDetailViewController& s) { s.saveBtnClick(); }));
        content->addSubview(saveBut_);
    }
    return cell;
}

// The keyboard is closed before a picker or sheet opens. The price row and the in-app row have no
// action here, since the field and the switch in them take the touch themselves.
void BespeakDetailViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.section == 0 && ip.row < 4) {
        hidkeyBoardResign();
        if (ip.row == 0) selectCityFrom();
        if (ip.row == 1) selectCityTo();
        if (ip.row == 2) selectEarliestTime();
        if (ip.row == 3) selectLatstTime();
    } else if (ip.section == 1 && ip.row < 2) {
        (ip.row == 0 ? phoneLab_ : emailLab_)->becomeFirstResponder();
    } else if (ip.section == 2) {
        hidkeyBoardResign();
        selectTimeInterval();
    }
}

// Only the field that has the focus is asked to give it up, so the call does no harm when no field
// is being edited.
void BespeakDetailViewController::hidkeyBoardResign() {
    for (const auto& f : {emailLab_, phoneLab_, price_})
        if (f && f->isFirstResponder()) f->resignFirstResponder();
}

// Cuts the price while it is typed: a fifth digit that makes "12345" turns the text into "9999",
// the same cap that Bespeak::setPrice uses.
void BespeakDetailViewController::priceValueChanged() {
    if (foundation::values::longLongValue(price_->text()) > 9999) price_->setText("9999");
}

void BespeakDetailViewController::emailLabEditingChanged() { fitEmailField(); }

// Up to 15 characters are set at size 17 in a field 30 high; from 16 on the size is 11 in a field
// 20 high and seven points lower. It has to be called after each change of the text, also when the
// code makes the change.
void BespeakDetailViewController::fitEmailField() {
    const double x = emailLab_->frame().x();
    if (characters(emailLab_->text()) < kSmallEmailFrom) {
        emailLab_->setFont(ui::Font::named("Arial", 17));
        emailLab_->setFrame(ui::Rect(x, 8, 150, 30));
    } else {
        emailLab_->setFont(ui::Font::named("Arial", 11));
        emailLab_->setFrame(ui::Rect(x, 15, 150, 20));
    }
}

// ---- sheets -------------------------------------------------------------------------------

void BespeakDetailViewController::selectEarliestTime() {
    // The sheet is made anew at each opening, while the picker is a member and keeps its date from
    // one opening to the next.
    earliestDataSheet_ =
        std::make_shared<ZQActionSheet>(localized("trip_bespeak_controller_020020", "最早出发日期"), selfAs<BespeakDetailViewController>(), true, true);
    earliestDataSheet_->setTag(kEarliestSheet);
    const auto now = foundation::Clock::current().wallNow();
    const double width = earliestDataSheet_->bounds().width();
    // A sheet that has no width yet gets the 320 points with which the picker was made.
    earliestDataPicker_->setFrame(ui::Rect(0, 0, width > 0 ? width : 320, 246));
    earliestDataPicker_->setLocale(InternationalUtil::getCurrLocale());
    // The limits are counted from the present at each opening, so a form left open for a long time
    // does not offer days that have passed.
    earliestDataPicker_->setMinimumDate(later(now, kDay));
    earliestDataPicker_->setMaximumDate(later(now, kNinetyDays));
    earliestDataSheet_->addContentView(earliestDataPicker_);
    earliestDataSheet_->showInView(view());
}

void BespeakDetailViewController::selectLatstTime() {
    // The last day's range is built on the first day, so the sheet does not open without one. The
    // user meets this again after changing the first day only in the other direction: that change
    // empties the last day, not the first.
    if (earliestDataLab_->text().empty()) {
        auto alert = std::make_shared<ui::AlertView>(localized("trip_bespeak_controller_020038", "提示"), localized("trip_bespeak_controller_020019", "请先选择最早出发日期"),
                                                     std::static_pointer_cast<ui::AlertViewDelegate>(
                                                         selfAs<BespeakDetailViewController>()),
                                                     localized("trip_bespeak_controller_020039", "确定"));
        alert->show();
        return;
    }
    latstDataSheet_ =
        std::make_shared<ZQActionSheet>(localized("trip_bespeak_controller_020021", "最晚出发日期"), selfAs<BespeakDetailViewController>(), true, true);
    latstDataSheet_->setTag(kLatestSheet);
    const double width = latstDataSheet_->bounds().width();
    latstDataPicker_->setFrame(ui::Rect(0, 0, width > 0 ? width : 320, 246));
    latstDataPicker_->setLocale(InternationalUtil::getCurrLocale());
    if (!StringUtil::isEmpty(earliestDataLab_->text())) {
        const auto now = foundation::Clock::current().wallNow();
        const auto earliest = earliestDataPicker_->date();
        latstDataPicker_->setMinimumDate(earliest);
        // The window is at most 15 days long and never ends beyond 90 days from now. A first day
        // 10 days ahead allows a last day up to day 25; one 80 days ahead would reach day 95 and
        // is held at day 90. Up to day 74 the sum is at most 89, so the limit need not be checked
        // there.
        latstDataPicker_->setMaximumDate(earliest > later(now, kSeventyFourDays) ? later(now, kNinetyDays)
                                                                                  : later(earliest, kFifteenDays));
    }
    latstDataSheet_->addContentView(latstDataPicker_);
    latstDataSheet_->showInView(view());
}

void BespeakDetailViewController::selectTimeInterval() {
    timeIntervalSheet_ =
        std::make_shared<ZQActionSheet>(localized("trip_bespeak_controller_020018", "通知提醒时段"), selfAs<BespeakDetailViewController>(), true, false);
    timeIntervalSheet_->setTag(kTimeSheet);
    const double width = timeIntervalSheet_->bounds().width();
    timeInterPicker_->setFrame(ui::Rect(0, 0, width > 0 ? width : 320, 216));
    timeInterPicker_->setShowsSelectionIndicator(true);
    auto self = selfAs<BespeakDetailViewController>();
    timeInterPicker_->setDataSource(self);
    timeInterPicker_->setDelegate(self);
    // The rows are loaded before one of them is selected, so that the selection has a row to go
    // to.
    timeInterPicker_->reloadAllComponents();
    // Code "2" becomes row 1. index_ is set together with the picker, so confirming without
    // turning the wheel stores the row that is shown.
    index_ = foundation::values::intValue(saveBespeak_->timeInterval.value_or("1")) - 1;
    if (index_ < 0 || index_ > 2) index_ = 0;
    timeInterPicker_->selectRow(index_, 0, true);
    timeIntervalSheet_->addContentView(timeInterPicker_);
    timeIntervalSheet_->showInView(view());
}

int BespeakDetailViewController::numberOfRows(ui::PickerView&, int) { return static_cast<int>(timeIntervalLabArr_.size()); }

// A row outside the list gives an empty text instead of reading past the array.
std::string BespeakDetailViewController::titleForRow(ui::PickerView&, int row, int) {
    return row >= 0 && static_cast<std::size_t>(row) < timeIntervalLabArr_.size() ? timeIntervalLabArr_[static_cast<std::size_t>(row)]
                                                                                  : std::string();
}

std::shared_ptr<ui::View> BespeakDetailViewController::viewForRow(ui::PickerView& p, int row, int, std::shared_ptr<ui::View>) {
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, p.bounds().width(), 40));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::boldSystem(17));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(titleForRow(p, row, 0));
    return label;
}

void BespeakDetailViewController::didSelectRow(ui::PickerView&, int row, int) {
    // The row is stored before the sheet is told to finish, because actionSheet reads index_ when
    // it handles the choice.
    index_ = row;
    if (timeIntervalSheet_) timeIntervalSheet_->done();
}

void BespeakDetailViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // Button 1 confirms. Any other button leaves labels and record as they were, even if a picker
    // has been turned.
    if (buttonIndex != 1) return;
    if (sheet.tag() == kEarliestSheet) {
        const std::string day = dayText(earliestDataPicker_->date());
        earliestDataLab_->setText(day);
        // A new first day asks for the last day again.
        latstDataLab_->setText("");
        action(" /Earliest_Time", "choose_ Earliest_Time", "Earliest_Time", day);
    } else if (sheet.tag() == kLatestSheet) {
        const std::string day = dayText(latstDataPicker_->date());
        latstDataLab_->setText(day);
        action(" /Latest_Time ", "choose_Latest_Time", "Latest_Time", day);
    } else if (sheet.tag() == kTimeSheet) {
        static const char* values[] = {"day", "night", "allday"};
        // Row 0 is stored as "1" and row 2 as "3". The code goes straight into the record to be
        // saved, unlike the days, which wait in their labels until fillSaveBespeak.
        saveBespeak_->timeInterval = std::to_string(index_ + 1);
        // at() throws on a bad position, whereas the plain array in the next line does not check,
        // so index_ must be 0 to 2 by now.
        timeIntervalLab_->setText(timeIntervalLabArr_.at(static_cast<std::size_t>(index_)));
        action(" /Warn", "choose_Warntime", "Warn", values[index_]);
    }
}

// ---- save and delete ----------------------------------------------------------------------

bool BespeakDetailViewController::validate() {
    // The address is optional, so an empty one passes; one that is filled in must contain an "@".
    const bool badEmail = !StringUtil::isEmpty(emailLab_->text()) && emailLab_->text().find('@') == std::string::npos;
    // The conditions stand in the order of the form, and all of them are worked out before the
    // loop. Only the first that holds is reported, so an empty price gets its own message before
    // the zero test is reached. The WeChat flag of an existing watch counts as a way of notice,
    // although the form has no input for it.
    const std::pair<bool, std::string> checks[] = {
        {StringUtil::isEmpty(fromCityLab_->text()), localized("trip_bespeak_controller_020022", "请选择出发城市")},
        {StringUtil::isEmpty(toCityLab_->text()), localized("trip_bespeak_controller_020023", "请选择抵达城市")},
        {StringUtil::isEmpty(earliestDataLab_->text()), localized("trip_bespeak_controller_020024", "请选择最早出发时间")},
        {StringUtil::isEmpty(latstDataLab_->text()), localized("trip_bespeak_controller_020025", "请选择最晚出发时间")},
        {StringUtil::isEmpty(price_->text()), localized("trip_bespeak_controller_020026", "请填写预约价格")},
        {foundation::values::longLongValue(price_->text()) == 0, localized("trip_bespeak_controller_020027", "预约价格不能为0")},
        {badEmail, localized("trip_bespeak_controller_020028", "邮箱格式不正确")},
        {StringUtil::isEmpty(phoneLab_->text()) && StringUtil::isEmpty(emailLab_->text()) && !onOff_->isOn() &&
             !(oldBespeak_ && oldBespeak_->isMicroMessage == "1"),
         localized("trip_bespeak_controller_020029", "至少选择一种提醒方式")},
        {StringUtil::isEmpty(timeIntervalLab_->text()), localized("trip_bespeak_controller_020030", "请选择提示时间段")},
    };
    for (const auto& [holds, message] : checks) {
        if (!holds) continue;
        // Entry 6, counted from 0, is the e-mail check. The loop binds by reference, so comparing
        // addresses tells which entry this is; if a check is added or moved before it, the 6 must
        // change too.
        if (&message == &checks[6].second) {
            // The rejected address is removed, and the field is fitted again because an empty text
            // belongs in the large type.
            emailLab_->setText("");
            fitEmailField();
        }
        Notify::showAlertDialog({}, message);
        return false;
    }
    return true;
}

// Copies the form into the record to be sent. It expects validate to have passed, since it takes
// days and price from the views without looking at them again. The hours code and deviceId are not
// touched, as actionSheet, viewDidLoad and saveBtnClick have set them.
void BespeakDetailViewController::fillSaveBespeak() {
    Bespeak& b = *saveBespeak_;
    b.startCity = StringUtil::convertEmpty(fromCityLab_->text());
    b.arriveCity = StringUtil::convertEmpty(toCityLab_->text());
    b.topPrice = price_->text();
    b.mobile = StringUtil::convertEmpty(phoneLab_->text());
    b.email = StringUtil::convertEmpty(emailLab_->text());
    // The form cannot change the WeChat account, so an edit carries over the one from its record
    // and a new watch has none. The flag below follows the same rule.
    b.microMessage = StringUtil::convertEmpty(oldBespeak_ ? oldBespeak_->microMessage.value_or("") : "");
    b.earliestTime = earliestDataLab_->text();
    b.latstTime = latstDataLab_->text();
    // The ways of notice are written as "0" or "1" and never left absent, so that an update can
    // also turn a way off: emptying the phone field of a watch with SMS notice gives "0".
    b.isMessage = StringUtil::isEmpty(phoneLab_->text()) ? "0" : "1";
    if (b.isMessage == "0") phoneLab_->setText("");
    b.isMicroMessage = oldBespeak_ && oldBespeak_->isMicroMessage == "1" ? "1" : "0";
    b.isMail = StringUtil::isEmpty(emailLab_->text()) ? "0" : "1";
    if (b.isMail == "0") emailLab_->setText("");
    b.isProgram = onOff_->isOn() ? "1" : "0";
    // The codes come from the chosen city objects, not from the labels, which hold only names.
    b.startApTC = StringUtil::convertEmpty(fromCity_ ? fromCity_->threeCode : "");
    b.arriveApTC = StringUtil::convertEmpty(toCity_ ? toCity_->threeCode : "");
    if (b.isMessage == "1") action(" /Notice ", "choose_Notice", "Notice", "SMS");
    if (b.isMail == "1") action(" /Notice ", "choose_Notice", "Notice", "email");
    if (b.isProgram == "1") action(" /Notice ", "choose_Notice", "Notice", "program");
    action(" /Price ", "choose_Price", "Price", b.topPrice.value_or(""));
}

void BespeakDetailViewController::saveBtnClick() {
    // A request is still under way, so a second tap is dropped and the same watch is not sent
    // twice.
    if (sending_) return;
    hidkeyBoardResign();
    // The field takes the user's id here; fillSaveBespeak leaves it alone.
    saveBespeak_->deviceId = StringUtil::convertEmpty(User::sharedInstance()->userId());
    // A failed check has already shown its message, so the form simply stays open with its values.
    if (!validate()) return;
    fillSaveBespeak();
    saveBespeakData();
}

void BespeakDetailViewController::saveBespeakData() {
    // Set before the request goes out. Both callbacks lead to functions that clear it, and a new
    // way out of the request would have to do the same or the buttons would stay dead.
    sending_ = true;
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<BespeakDetailViewController>();
    auto success = ifAlive(self, [](BespeakDetailViewController& s, const nlohmann::json& r) { s.answered(r); });
    auto error = ifAlive(self, [](BespeakDetailViewController& s, const std::string& t) { s.failed(t); });
    if (isEdit()) {
        // An update needs the id of the existing watch, which the form does not show and
        // saveBespeak_ does not hold until now.
        saveBespeak_->bespeakId = oldBespeak_->bespeakId;
        GetBespeakDataCenter::sharedInstance()->updateBespeakData(*saveBespeak_, success, error);
    } else {
        // A new watch whose city objects carry no code falls back to the codes the screen was
        // opened with. An edit skips this, as its cities were set from the record.
        if (StringUtil::isEmpty(saveBespeak_->startApTC.value_or(""))) saveBespeak_->startApTC = oriCityCode_;
        if (StringUtil::isEmpty(saveBespeak_->arriveApTC.value_or(""))) saveBespeak_->arriveApTC = arrCityCode_;
        GetBespeakDataCenter::sharedInstance()->addBespeakData(*saveBespeak_, success, error);
    }
}

void BespeakDetailViewController::deleteBtnClick() {
    if (sending_) return;
    hidkeyBoardResign();
    auto alert = std::make_shared<ui::AlertView>(localized("trip_bespeak_controller_020038", "提示"), localized("trip_bespeak_controller_020034", "是否要删除该预约"),
                                                 std::static_pointer_cast<ui::AlertViewDelegate>(
                                                     selfAs<BespeakDetailViewController>()),
                                                 localized("trip_bespeak_controller_020040", "取消"), std::vector<std::string>{localized("trip_bespeak_controller_020039", "确定")});
    // The alert is remembered so that clickedButtonAtIndex can tell its answer from that of the
    // other alert that has this screen as its delegate.
    deleteAlert_ = alert;
    alert->show();
}

void BespeakDetailViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Index 1 is the confirming button after cancel. The comparison of addresses lets only the
    // delete question through, and sending_ is tested again because time has passed since the
    // question was put.
    if (index != 1 || &alert != deleteAlert_.lock().get() || sending_) return;
    deleteBespeakData();
}

// Needs an existing watch, as it reads oldBespeak_ directly. That holds because the way here
// starts at the delete button, which viewDidLoad makes in edit mode only.
void BespeakDetailViewController::deleteBespeakData() {
    sending_ = true;
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<BespeakDetailViewController>();
    GetBespeakDataCenter::sharedInstance()->deleteBespeak(
        oldBespeak_->bespeakId.value_or(""),
        ifAlive(self, [](BespeakDetailViewController& s, const nlohmann::json& r) { s.answered(r); }),
        ifAlive(self, [](BespeakDetailViewController& s, const std::string& t) { s.failed(t); }));
}

// Takes the reply of add, update and delete alike. The form is released first, so that each of the
// returns below leaves it usable.
void BespeakDetailViewController::answered(const nlohmann::json& result) {
    sending_ = false;
    ProgressIndicator::hideDialWithView(view());
    // A reply that is not an object ends here without a message, and the form stays open.
    if (!result.is_object()) return;
    const auto& reply = foundation::values::field(result, "ResponeseData");
    // Only the text "Y" counts as success; true, "y" or a missing field lead to the error message.
    if (foundation::values::field(reply, "ifSuccess") == nlohmann::json("Y")) {
        // The screen leaves only if it is on top, since the pop would otherwise close whatever
        // screen lies above it.
        if (isOnTop())
            if (auto nav = navigationController()) nav->pop(true);
        return;
    }
    Notify::showAlertDialog({}, foundation::values::stringValue(foundation::values::field(reply, "errMsg")));
}

// Ends a request that brought no reply to read. The form keeps its values, so the user can try
// again.
void BespeakDetailViewController::failed(const std::string& text) {
    sending_ = false;
    ProgressIndicator::hideDialWithView(view());
    // An empty text gives no alert; the indicator just goes away.
    if (!text.empty()) Notify::showAlertDialog({}, text);
}

void BespeakDetailViewController::backPrePage(ui::View* sender) {
    // A back tap is ignored while another screen is on top, so one that comes late cannot close
    // the wrong screen.
    if (!isOnTop()) return;
    MyNavigationViewController::backPrePage(sender);
}
