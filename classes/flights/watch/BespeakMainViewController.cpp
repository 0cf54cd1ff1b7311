/*
 * Shows the traveller's fare watches as a paged list of cards and leads from a card to the editor
 * or to the flights on sale. The first page replaces orderArray_ and sets total_, later pages
 * append, and both ways end in doneWithView, which redraws the table and tells the footer whether
 * more is left. A card's section number is its index in orderArray_ and travels as the button's
 * tag to the tap handlers, which check it again. Buying runs the fare and flight queries off the
 * main thread, then returns to the main thread to open the results. Each return to the screen
 * empties the list and loads page one anew.
 */
#include "classes/flights/watch/BespeakMainViewController.h"

#include <exception>

#include "classes/common/IfAlive.h"
#include "classes/common/ImageUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightService.h"
#include "classes/flights/watch/Bespeak.h"
#include "classes/flights/watch/BespeakDetailViewController.h"
#include "classes/flights/watch/BespeakUIView.h"
#include "classes/flights/watch/GetBespeakDataCenter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshView.h"
#include "platform/ui/TableViewCell.h"

namespace {
const ui::Color kListBackground = ui::Color::rgb(246, 246, 249);
const ui::Color kLineColor = ui::Color::rgb(12, 12, 30);


// How one watch status is shown: the word at the card's right, the coloured strip along its top,
// and what a tap does.
struct StatusLook {
    std::string word, strip;
    ui::Color wordColor, stripColor;
    // True sends a tap to the flight query, false to the editor.
    bool buys;
};

// Statuses "3", "0" and "2" have looks of their own. Any other value, a missing one included,
// falls through to the last return, so a new status needs its own branch before that line.
StatusLook lookOf(const Bespeak& w) {
    const std::string status = w.status.value_or("");
    const std::string details = localized("trip_bespeak_controller_01007", "详情");
    // white() takes a fraction where rgb() takes parts up to 255, hence the division: 102 / 255 =
    // 0.4.
    const ui::Color grey = ui::Color::white(102.0 / 255);
    if (status == "3")
        return {localized("trip_bespeak_controller_01005", "购买"), localized("trip_bespeak_controller_01006", "有票啦，赶紧去抢"), ui::Color::rgb(255, 87, 4), ui::Color::rgb(255, 152, 83), true};
    if (status == "0") return {details, localized("trip_bespeak_controller_01008", "暂无符合条件的机票"), grey, ui::Color::rgb(120, 177, 216), false};
    if (status == "2") return {details, localized("trip_bespeak_controller_01009", "预约时间已过期"), grey, ui::Color::white(153.0 / 255), false};
    return {details, localized("trip_bespeak_controller_010010", "恭喜！机票已预订成功"), grey, ui::Color::rgb(120, 177, 216), false};
}

// "12月25日至12月31日低于800元的机票", in the order and font of the request language.
std::pair<std::string, double> windowLine(const Bespeak& w) {
    // Missing dates or a missing cap become empty text, so the sentence is still built, with a gap
    // where the value would stand.
    const std::string from = w.earliestTimeShow.value_or(""), to = w.latstTimeShow.value_or("");
    const std::string cap = w.topPrice.value_or("");
    const std::string till = localized("trip_bespeak_controller_01002", "至"), under = localized("trip_bespeak_controller_01003", "低于"), yuan = localized("trip_bespeak_controller_01004", "元的机票");
    const std::string lang = InternationalUtil::userLanguageforHttp();
    if (lang == "zh_CN") return {from + till + to + under + cap + yuan, 13};
    // English puts the cap before the dates. The font size goes back with the text because cardFor
    // draws each language's line in the same 260-wide label, and this one is set at 11 instead of
    // 13.
    if (lang == "en_US") return {under + " " + cap + " " + yuan + " " + from + " " + till + " " + to, 11};
    // Every other language keeps the Chinese order of dates first, then cap, but with spaces
    // between the parts.
    return {from + " " + till + " " + to + " " + under + " " + cap + " " + yuan, 13};
}

std::shared_ptr<ui::Label> cardLabel(ui::Rect frame, const std::string& text, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::named("Arial", size));
    label->setTextColor(kLineColor);
    label->setText(text);
    return label;
}
} // namespace

BespeakMainViewController::BespeakMainViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

// The refresh views were attached to the table in viewDidLoad and are detached before the members
// go. Both are null if the view never loaded, hence the checks.
BespeakMainViewController::~BespeakMainViewController() {
    if (myheaders_) myheaders_->detach();
    if (myfooters_) myfooters_->detach();
}

// Builds the table, the add button, the empty-list label and the two refresh views, then starts
// the first load through the header. The order matters at the end: nothing may load before the
// controls its answer touches exist.
void BespeakMainViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    // Read the flag by its use, not its name: false means the screen has not appeared yet, and
    // viewWillAppear turns it true for good.
    isFistLoad_ = false;
    orderArray_.clear();
    auto self = selfAs<BespeakMainViewController>();
    view()->setBackgroundColor(kListBackground);
    // Used as the table's top offset and taken off its height too, so the table ends at the view's
    // bottom edge. With a view 568 high and an offset of 64, the table is 504 high.
    const double top = getScreenHeightS();
    uiTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top));
    auto background = std::make_shared<ui::View>(uiTableView_->bounds());
    background->setBackgroundColor(kListBackground);
    uiTableView_->setBackgroundView(background);
    uiTableView_->setBackgroundColor(kListBackground);
    uiTableView_->setScrollEnabled(true);
    uiTableView_->setAlwaysBounceVertical(true);
    uiTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    uiTableView_->setSeparatorColor(ui::Color::clear());
    uiTableView_->setShowsVerticalScrollIndicator(false);
    uiTableView_->setDataSource(self);
    uiTableView_->setDelegate(self);
    view()->addSubview(uiTableView_);

    btn_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 60, 30));
    btn_->setBackgroundColor(ui::Color::clear());
    btn_->setTitle(localized("trip_bespeak_controller_01001", "新增"));
    btn_->setTitleColor(ui::Color::white());
    btn_->titleLabel()->setFont(ui::Font::system(16));
    btn_->addAction(ui::TouchUpInside, ifAlive(self, [](BespeakMainViewController& s) { s.addNewClick(); }));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(btn_));
    // Hidden until a page has been answered, because addNewClick compares total_ with the limit
    // and total_ means nothing before then.
    btn_->setHidden(true);

    // Added after the table, so it lies over it. The page callbacks decide when it shows.
    noDatalable_ = std::make_shared<ui::Label>(ui::Rect(0, 100, view()->bounds().width(), 100));
    noDatalable_->setText(localized("trip_bespeak_controller_010013", "您目前没有预约机票"));
    noDatalable_->setTextColor(ui::Color::gray());
    noDatalable_->setTextAlignment(ui::TextAlignment::Center);
    noDatalable_->setBackgroundColor(ui::Color::clear());
    noDatalable_->setHidden(true);
    view()->addSubview(noDatalable_);

    myheaders_ = std::make_shared<ui::RefreshView>(ui::RefreshView::Edge::Top);
    // The texts are for pulling, releasing, loading and having no more. The header's last one is
    // empty, since doneWithView passes hasMore_ to the footer alone.
    myheaders_->setTexts(localized("common_pullController_controller_01007", "下拉刷新..."),
                         localized("common_pullController_controller_01008", "释放开始刷新..."),
                         localized("common_pullController_controller_01009", "正在刷新..."), "");
    myheaders_->setAction(ifAlive(self, [](BespeakMainViewController& s) { s.getOrderInfo(); }));
    myheaders_->attachTo(uiTableView_);
    myfooters_ = std::make_shared<ui::RefreshView>(ui::RefreshView::Edge::Bottom);
    myfooters_->setTexts(localized("common_pullController_controller_01005", "上拉加载更多..."),
                         localized("common_pullController_controller_01006", "释放开始加载..."),
                         localized("common_pullController_controller_01001", "正在加载..."),
                         localized("common_pullController_controller_01004", "没有更多内容了..."));
    myfooters_->setAction(ifAlive(self, [](BespeakMainViewController& s) { s.backgroundRoldMore(); }));
    myfooters_->attachTo(uiTableView_);
    // Must come after both views are set up and attached: an answer ends in doneWithView, which
    // uses myfooters_ and the table even when the header asked.
    myheaders_->beginRefreshing();
    ProgressIndicator::hideDialWithView(view());
    addCancalHttpArrWithURLString(GetBespeakEngine::kListPath, std::nullopt);
}

void BespeakMainViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The first appearance is skipped because viewDidLoad has already begun a refresh. Later ones,
    // such as coming back from the editor, reload so that a changed or deleted watch does not
    // linger.
    if (isFistLoad_) {
        ProgressIndicator::showDialWithView(view());
        // Only the data is emptied here; the table is not redrawn until the answer comes. Old
        // cards can still be tapped meanwhile, which is why the tap handlers check their index.
        orderArray_.clear();
        getOrderInfo();
    }
    isFistLoad_ = true;
}

// Loads page one and replaces the list with it. Serves both the pull on the header and the reload
// in viewWillAppear. On failure orderArray_, total_ and hasMore_ keep the values they had.
void BespeakMainViewController::getOrderInfo() {
    pageNo_ = 1;
    // A Bespeak doubles as the query: only its two paging fields are filled, both as text.
    Bespeak arg;
    arg.pageRange = std::to_string(kPageSize);
    arg.pageNo = "1";
    auto self = selfAs<BespeakMainViewController>();
    GetBespeakDataCenter::sharedInstance()->getBespeakData(
        arg,
        ifAlive(self, [](BespeakMainViewController& s, std::shared_ptr<Bespeak> container) {
            ProgressIndicator::hideDialWithView(s.view());
            s.btn_->setHidden(false);
            s.orderArray_.clear();
            if (!container->resList.empty()) {
                s.uiTableView_->setScrollEnabled(true);
                s.noDatalable_->setHidden(true);
                // The count of all watches on the server, not of those on this page. Paging and
                // the limit in addNewClick both rest on it.
                s.total_ = foundation::values::intValue(container->tol);
                s.orderArray_ = container->resList;
            } else {
                // The total follows every first page, so a cleared list (or the next traveller
                // on this device) is not held to an old count.
                s.noDatalable_->setHidden(false);
                s.total_ = 0;
            }
            // More is left while the pages asked for so far cover less than the total. With a page
            // size of 10 and a total of 25, pages one and two leave more (10 and 20), and page
            // three ends it (30). Set before doneWithView, which hands the value to the footer.
            s.hasMore_ = s.pageNo_ * kPageSize < s.total_;
            s.doneWithView(*s.myheaders_);
        }),
        ifAlive(self, [](BespeakMainViewController& s, const std::string& text) {
            ProgressIndicator::hideDialWithView(s.view());
            if (!text.empty()) Notify::showAlertDialog({}, text);
            // Ended even without a text: a spinning header would never stop.
            s.doneWithView(*s.myheaders_);
        }));
}

// The footer's action: asks for the next page if the total promises one, otherwise just ends the
// footer's spinner.
void BespeakMainViewController::backgroundRoldMore() {
    // A second pull during a load would raise pageNo_ again and send two page requests at once,
    // whose answers could be appended in the wrong order.
    if (loadingMore_) return;
    if (pageNo_ * kPageSize < total_) return roldMore();
    hasMore_ = false;
    // No request is sent on this path, so no callback will end the footer; it has to be done here.
    doneWithView(*myfooters_);
}

void BespeakMainViewController::roldMore() {
    ++pageNo_;
    loadData(pageNo_);
}

void BespeakMainViewController::loadData(int page) {
    // Both callbacks must clear this flag. If one left it set, backgroundRoldMore would return at
    // once on every later pull.
    loadingMore_ = true;
    hasMore_ = true;
    ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    Bespeak arg;
    arg.pageRange = std::to_string(kPageSize);
    arg.pageNo = std::to_string(page);
    auto self = selfAs<BespeakMainViewController>();
    GetBespeakDataCenter::sharedInstance()->getBespeakData(
        arg,
        ifAlive(self, [](BespeakMainViewController& s, std::shared_ptr<Bespeak> container) {
            ui::Application::shared().setNetworkActivityIndicatorVisible(false);
            s.loadingMore_ = false;
            s.btn_->setHidden(false);
            if (!container->resList.empty()) {
                // Appended, so the sections already shown keep their numbers and the tags on their
                // buttons stay right.
                s.orderArray_.insert(s.orderArray_.end(), container->resList.begin(), container->resList.end());
                s.uiTableView_->reloadData();
            }
            // A short page moves on all the same: the next pull asks the next page.
            s.hasMore_ = s.pageNo_ * kPageSize < s.total_;
            s.doneWithView(*s.myfooters_);
        }),
        ifAlive(self, [](BespeakMainViewController& s, const std::string& text) {
            s.loadingMore_ = false;
            s.noDatalable_->setHidden(false);
            s.btn_->setHidden(true);
            s.uiTableView_->setScrollEnabled(false);
            ui::Application::shared().setNetworkActivityIndicatorVisible(false);
            if (!text.empty()) Notify::showAlertDialog({}, text);
            s.doneWithView(*s.myfooters_);
        }));
}

// The common ending for both loads, successful or failed, and for a pull with nothing left.
// Callers set orderArray_ and hasMore_ first, since both are read here.
void BespeakMainViewController::doneWithView(ui::RefreshView& v) {
    uiTableView_->reloadData();
    // Whichever view ended, the load-more view learns whether a next page exists.
    myfooters_->setHasMore(hasMore_);
    // Ends only the view that was pulled, header or footer, as the caller names it.
    v.endRefreshing();
}

// ---- cards --------------------------------------------------------------------------------

int BespeakMainViewController::numberOfSections(ui::TableView&) { return static_cast<int>(orderArray_.size()); }
// One section per watch with a single row, so the section number alone identifies the watch.
int BespeakMainViewController::numberOfRows(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> BespeakMainViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // A new cell is built on every call and none is taken from the table for reuse, so a card
    // cannot show content left over from another watch.
    const std::string id = "MyHotelOrderBookingCell_" + std::to_string(ip.section) + "_" + std::to_string(ip.row);
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(kListBackground);
    cell->contentView()->setBackgroundColor(kListBackground);
    (void)t;
    cell->contentView()->addSubview(cardFor(ip.section));
    return cell;
}

// Builds one card from the bottom layer up: strip, a clear button over the whole card, then the
// status word and arrow. The frames are fixed: a strip 30 high and text lines starting at 35 and
// 60, each 25 high, end at 85 of the card's 95.
std::shared_ptr<ui::View> BespeakMainViewController::cardFor(int section) {
    auto card = std::make_shared<BespeakUIView>(ui::Rect(8, 0, 304, 95));
    card->setBackgroundColor(ui::Color::white());
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(ui::Color::white(204.0 / 255));
    card->layer().setShadowColor(ui::Color::white(214.0 / 255));
    card->layer().setShadowOffset({1, 1});
    card->layer().setShadowOpacity(1);
    card->layer().setShadowRadius(1);
    card->setMasterView(selfAs<BespeakMainViewController>());
    const bool known = section >= 0 && static_cast<std::size_t>(section) < orderArray_.size();
    // A section past the end of the list gets a blank card instead of reading outside orderArray_,
    // which can be emptied before the table is redrawn.
    if (!known) return card;
    const Bespeak& w = *orderArray_[static_cast<std::size_t>(section)];
    const StatusLook look = lookOf(w);

    auto strip = std::make_shared<ui::Button>(ui::Rect(0, 0, 304, 30));
    strip->setTitle(look.strip);
    strip->setTitleColor(ui::Color::white());
    strip->titleLabel()->setFont(ui::Font::named("Arial", 13));
    strip->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    strip->setTitleEdgeInsets({0, 10, 0, 0});
    strip->setBackgroundColor(look.stripColor);
    card->addSubview(strip);

    // Covers the full card and is added after the strip, so it lies over it and the strip needs no
    // action of its own.
    auto button = std::make_shared<ui::Button>(card->bounds());
    button->setBackgroundColor(ui::Color::clear());
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(ui::Color::white(220.0 / 255));
    const auto pressed = ImageUtil::createImageWithColor(ui::Color::white(209.0 / 255, 0.6));
    button->setBackgroundImage(pressed, ui::StateHighlighted);
    button->setBackgroundImage(pressed, ui::StateSelected);
    // The tag carries the index to the tap handler. It names a position, not a watch, so it holds
    // only for the list the card was drawn from.
    button->setTag(section);
    button->setAccessibilityIdentifier("bespeakCard" + std::to_string(section));
    auto self = selfAs<BespeakMainViewController>();
    // The choice between buying and editing is copied in when the card is drawn; the watch itself
    // is looked up by tag at the tap.
    button->addAction(ui::TouchUpInside, ifAlive(self, [buys = look.buys](BespeakMainViewController& s, ui::Control& sender) {
                          if (buys)
                              s.toBuyClickWithBespeak(sender.tag());
                          else
                              s.updateBespeakWithOldBespeak(sender.tag());
                      }));
    button->addSubview(cardLabel({10, 35, 200, 25}, w.startCity.value_or("") + " - " + w.arriveCity.value_or(""), 13));
    const auto [line, size] = windowLine(w);
    button->addSubview(cardLabel({10, 60, 260, 25}, line, size));
    card->addSubview(button);

    auto word = std::make_shared<ui::Label>(ui::Rect(228, 50, 50, 20));
    word->setText(look.word);
    word->setTextAlignment(ui::TextAlignment::Right);
    word->setFont(ui::Font::named("Arial", 14));
    word->setTextColor(look.wordColor);
    word->setBackgroundColor(ui::Color::clear());
    card->addSubview(word);
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect(282, 53, 9, 14));
    arrow->setImage(ui::Image::named("arrow_common.png"));
    card->addSubview(arrow);
    return card;
}

// ---- actions ------------------------------------------------------------------------------

void BespeakMainViewController::addNewClick() {
    // Compared with the server's total, not orderArray_.size(), which counts only the pages loaded
    // so far and would let a traveller past the limit.
    if (total_ >= kMaxWatches) {
        std::string text = localized("trip_common_util_notify_004", "最多生成%i个预约,如需再添加，可删除或修改现有预约");
        // A translation without the placeholder is shown as it is.
        if (auto at = text.find("%i"); at != std::string::npos) text.replace(at, 2, std::to_string(kMaxWatches));
        Notify::showAlertDialog({}, text);
        return;
    }
    try {
        auto editor = std::make_shared<BespeakDetailViewController>("BespeakDetailViewController");
        editor->setTitle(localized("trip_bespeak_controller_010011", "新增预约机票"));
        // No old watch puts the editor in its mode for a new one; the cities and codes below
        // preset its route.
        editor->setOldBespeak(nullptr);
        editor->setOriCity(goCity_);
        editor->setArrCity(toCity_);
        editor->setOriCityCode(goCityCode_.value_or(""));
        editor->setArrCityCode(toCityCode_.value_or(""));
        pushIfOnTop(editor);
    } catch (const std::exception&) {
        if (auto nav = navigationController()) nav->pop(true);
    }
}

void BespeakMainViewController::updateBespeakWithOldBespeak(int index) {
    // The list may have been emptied or shortened since the card was drawn, so a stale tag is
    // ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= orderArray_.size()) return;
    const auto& watch = orderArray_[static_cast<std::size_t>(index)];
    try {
        auto editor = std::make_shared<BespeakDetailViewController>("BespeakDetailViewController");
        editor->setTitle(watch->startCity.value_or("") + " - " + watch->arriveCity.value_or(""));
        // The editor receives the list's own object, not a copy, so a change made to it there
        // would show in orderArray_ too.
        editor->setOldBespeak(watch);
        pushIfOnTop(editor);
    } catch (const std::exception&) {
        if (auto nav = navigationController()) nav->pop(true);
    }
}

void BespeakMainViewController::toBuyClickWithBespeak(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= orderArray_.size()) return;
    // Shown before the work leaves the main thread; the closing block of startQueryFlights takes
    // it down whether the queries succeed or fail.
    ProgressIndicator::showDialWithView(view());
    startQueryFlights(orderArray_[static_cast<std::size_t>(index)]);
}

// Picks the day to search: the first in the order of the fares whose price is at most the cap, not
// the cheapest. With a cap of 800 and prices of 950, "-" and 780, the third day is returned. If no
// day fits, or the fares are not an array, it falls back to the window's first day.
std::string BespeakMainViewController::firstDayWithinCap(const nlohmann::json& fares, const Bespeak& watch) {
    const double cap = foundation::values::doubleValue(watch.topPrice.value_or(""));
    if (fares.is_array())
        for (const auto& day : fares) {
            const std::string price = foundation::values::stringValue(foundation::values::field(day, "price"));
            // Days without a fare are passed over. Left in, "-1.0" would count as a price below
            // the cap and win.
            if (StringUtil::isEmpty(price) || price == "-1.0" || price == "-") continue;
            if (foundation::values::doubleValue(price) <= cap)
                return foundation::values::stringValue(foundation::values::field(day, "date"));
        }
    return watch.earliestTime.value_or("");
}

// Runs two blocking queries in turn on a background queue: the lowest fare per day over the
// watch's window, then the flights of the day chosen from them. The weak pointer lets the screen
// go while they run, and the shared watch stays valid even if the list is reloaded.
void BespeakMainViewController::startQueryFlights(std::shared_ptr<Bespeak> watch) {
    std::weak_ptr<BespeakMainViewController> weak = selfAs<BespeakMainViewController>();
    foundation::Dispatch::globalAsync([weak, watch] {
        auto filter = std::make_shared<FlightFilterArg>();
        filter->fromCityThreeCode = watch->startApTC;
        filter->toCityThreeCode = watch->arriveApTC;
        filter->firstDate = watch->earliestTime;
        filter->cabin = "1";
        filter->bookSpeak = "bookSpeak";
        filter->querytype = 0;
        filter->resvType = 0;
        // Reads its values back from the filter, so the filter must be filled before this.
        auto arg = MinPriceOfSpecSegArg::initWithAll(filter->getFromCityThreeCode().value_or(""),
                                                     filter->getToCityThreeCode().value_or(""), "", "",
                                                     filter->getTakeOffDate().value_or(""), filter->querytype);
        // The fare query spans the whole window, while the filter holds a single day.
        arg.beginDate = watch->earliestTime.value_or("");
        arg.endDate = watch->latstTime.value_or("");
        arg.bookSpeak = "bookSpeak";
        auto service = FlightService::getInstance();
        std::string message;
        nlohmann::json fares;
        try {
            fares = service->queryMinPriceOfSpecSegment(arg);
            // Moves the filter from the window's first day to the chosen one, so it has to happen
            // before queryFlights.
            filter->firstDate = firstDayWithinCap(fares, *watch);
        } catch (const std::exception&) {
            // A failed fare query does not stop the search: the filter still holds the window's
            // first day, and the flights are asked for that day.
            fares = nullptr;
            message = localized("trip_flights_controller_010031", "最低票价列表未获取到");
        }
        std::shared_ptr<FlightProvider> flights;
        try {
            flights = service->queryFlights(*filter);
        } catch (const std::exception& e) {
            // Replaces any message from the fare query, so two failures still give one alert.
            message = e.what();
            flights.reset();
        }
        // Alerts, the progress view and navigation are handled back on the main thread, and only
        // if the screen still exists.
        foundation::Dispatch::mainAsync([weak, watch, filter, fares, flights, message] {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!message.empty())
                Notify::showAlertDialog({}, localized("trip_flights_controller_010022", "提示"), message);
            // Without flights there is nothing to open, and the city names below are read from the
            // first flight. If only the fares failed, the alert is shown and the results open as
            // well.
            if (!flights || flights->isEmpty()) return;
            auto results = std::make_shared<FlightDisplayViewController>("FlightDisplayViewController");
            // After a failed fare query the value is null, so an empty array is passed in its
            // place.
            results->setMinPriceArray(fares.is_array() ? fares : nlohmann::json::array());
            results->setCurFlightFilterArg(filter);
            results->setFlightProvider(flights);
            results->setBespeak(watch);
            results->setFromCityName(flights->flights->front().fromCity);
            results->setToCityName(flights->flights->front().toCity);
            results->setHidesBottomBarWhenPushed(true);
            results->setTicketSource(2);
            // The traveller may have left the list meanwhile: then nothing opens.
            s->pushIfOnTop(results);
        });
    });
}
