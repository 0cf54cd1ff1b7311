#include "classes/flights/status/DynamicHomeViewController.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/status/DynamicDetailViewController.h"
#include "classes/flights/status/DynamicTableViewController.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "classes/flights/status/FlightDynamicListCell.h"
#include "classes/flights/status/FlightStatusHeader.h"
#include "classes/flights/status/StatusRootView.h"
#include "classes/refdata/pickers/AirPortSelectViewController.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace {
constexpr double kSegmentHeight = 44;
constexpr double kEmptyRowHeight = 150;

std::string chooseText() { return localized("dynamic_home_controller_01025", "请选择"); }

bool cityUnset(const std::string& text) { return text.empty() || text == chooseText(); }

// Fetches every record's logo into the record and runs `done` once on the main loop after the
// last download has ended: fetched, failed, or dropped without an answer (a cancelled
// operation calls no handler, so its released ticket counts it), so the indicator never stays.
class LogoDownloads {
public:
    static void start(const std::vector<std::shared_ptr<FlightDynamic>>& records, std::function<void()> done) {
        auto batch = std::make_shared<Batch>();
        batch->left = records.size();
        batch->done = std::move(done);
        for (const auto& record : records) {
            auto ticket = std::make_shared<Ticket>(batch);
            FlightDynamicDataCenter::getImageWithURL_DataCenter(
                record->logoUrl,
                [record, ticket](foundation::Image image) {
                    record->logo = std::move(image);
                    ticket->count();
                },
                [ticket](const std::string&) { ticket->count(); });
        }
    }

private:
    struct Batch {
        std::mutex mutex;
        std::size_t left = 0;
        std::function<void()> done;
    };
    class Ticket {
    public:
        explicit Ticket(std::shared_ptr<Batch> batch) : batch_(std::move(batch)) {}
        ~Ticket() { count(); }
        void count() {
            std::function<void()> done;
            {
                std::lock_guard lock(batch_->mutex);
                if (counted_) return;
                counted_ = true;
                if (--batch_->left == 0) done = std::move(batch_->done);
            }
            if (done) foundation::Dispatch::mainAsync(std::move(done));
        }

    private:
        std::shared_ptr<Batch> batch_;
        bool counted_ = false;
    };
};

std::shared_ptr<ui::Label> homeLabel(ui::Rect frame, const std::string& text = {}) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(15));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

std::shared_ptr<ui::Button> searchButton(ui::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(ui::Color::rgb(38, 147, 255));
    button->setTitleColor(ui::Color::white());
    return button;
}
} // namespace

DynamicHomeViewController::DynamicHomeViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

void DynamicHomeViewController::loadView() {
    auto root = std::make_shared<StatusRootView>(ui::Screen::bounds());
    root->setBackgroundColor(ui::Color::white());
    root->onLayout = ifAlive(selfAs<DynamicHomeViewController>(), &DynamicHomeViewController::fitFollowedList);
    setView(root);
}

// The followed list ends where the view ends, whatever height the tab bar gave it.
void DynamicHomeViewController::fitFollowedList() {
    if (!attentFlightView_) return;
    const auto f = attentFlightView_->frame();
    const double height = std::max(0.0, view()->bounds().maxY() - f.y());
    attentFlightView_->setFrame(ui::Rect(f.x(), f.y(), f.width(), height));
    const auto t = attentFlightTableView_->frame();
    attentFlightTableView_->setFrame(ui::Rect(t.x(), t.y(), t.width(), std::max(0.0, height - t.y())));
}

void DynamicHomeViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<DynamicHomeViewController>();
    auto root = view();
    // The navigation stack lays the view out below its bar: the modes come first.
    const double width = root->bounds().width();
    const double below = kSegmentHeight;

    dynamicSeachSegmentView_ = std::make_shared<ui::View>(ui::Rect(0, 0, width, kSegmentHeight));
    root->addSubview(dynamicSeachSegmentView_);

    seachByCityView_ = std::make_shared<ui::View>(ui::Rect(0, below, width, 200));
    root->addSubview(seachByCityView_);
    fromCityInternationalLabel_ = homeLabel({20, 15, 130, 20});
    toCityInternationalLabel_ = homeLabel({170, 15, 130, 20});
    fromCityButton_ = std::make_shared<ui::Button>(ui::Rect(20, 40, 130, 50));
    toCityButton_ = std::make_shared<ui::Button>(ui::Rect(170, 40, 130, 50));
    fromCityButton_->setAccessibilityIdentifier("fromCityButton");
    toCityButton_->setAccessibilityIdentifier("toCityButton");
    fromCityLabel_ = homeLabel({0, 0, 130, 50});
    toCityLabel_ = homeLabel({0, 0, 130, 50});
    seachByCityButton_ = searchButton({20, 120, 280, 40});
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             fromCityInternationalLabel_, toCityInternationalLabel_, fromCityButton_, toCityButton_, seachByCityButton_})
        seachByCityView_->addSubview(v);
    fromCityButton_->addSubview(fromCityLabel_);
    toCityButton_->addSubview(toCityLabel_);

    seachByFlightNumView_ = std::make_shared<ui::View>(ui::Rect(0, below, width, 200));
    root->addSubview(seachByFlightNumView_);
    flightNoLabel_ = homeLabel({20, 15, 280, 20});
    flightNumText_ = std::make_shared<ui::TextField>(ui::Rect(20, 40, 280, 40));
    flightNumText_->setAccessibilityIdentifier("flightNumText");
    flightNumText_->setDelegate(self);
    seachByFlightNumButton_ = searchButton({20, 120, 280, 40});
    seachByFlightNumView_->addSubview(flightNoLabel_);
    seachByFlightNumView_->addSubview(flightNumText_);
    seachByFlightNumView_->addSubview(seachByFlightNumButton_);

    attentFlightView_ = std::make_shared<ui::View>(ui::Rect(0, below, width, root->bounds().height() - below));
    root->addSubview(attentFlightView_);
    auto header = FlightStatusHeader::create(0, width);
    attentFlightView_->addSubview(header.bar);
    attentFlightTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, FlightStatusHeader::kHeight, width, attentFlightView_->bounds().height() - FlightStatusHeader::kHeight));
    attentFlightView_->addSubview(attentFlightTableView_);

    // The city buttons grey while pressed.
    for (const auto& b : {fromCityButton_, toCityButton_}) {
        b->setBackgroundImage(ui::Image(1, 1, {209, 209, 209, 153}), ui::StateHighlighted);
        b->setExclusiveTouch(true);
    }
    fromCityButton_->addAction(ui::TouchUpInside, ifAlive(self, [](DynamicHomeViewController& s, ui::Control&) {
                                   s.depCityBtnClick();
                               }));
    toCityButton_->addAction(ui::TouchUpInside, ifAlive(self, [](DynamicHomeViewController& s, ui::Control&) {
                                 s.desCityBtnClick();
                             }));
    seachByCityButton_->addAction(ui::TouchUpInside, ifAlive(self, [](DynamicHomeViewController& s, ui::Control&) {
                                      s.flightDynamicByCityClick();
                                  }));
    seachByFlightNumButton_->addAction(ui::TouchUpInside,
                                       ifAlive(self, [](DynamicHomeViewController& s, ui::Control&) {
                                           s.flightDynamicByNumClick();
                                       }));
    // The screen opens on the route mode.
    addSegmentedButton();
    seachByFlightNumView_->setHidden(true);
    attentFlightView_->setHidden(true);
    markLang();
    drawView();
    getAirlinesCitys();
    attentFlightTableView_->setDataSource(self);
    attentFlightTableView_->setDelegate(self);
    attentFlightTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    drawTableViewFooter();
    // The strip comes last: it moves everything down when it has advertisements.
    setAdverImage();
}

void DynamicHomeViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (auto bar = tabBarController()) bar->setTitle(localized("dynamic_home_controller_01004", "航班动态"));
    updateAttentView();
}

void DynamicHomeViewController::addSegmentedButton() {
    dynamicSeachSegment_ = std::make_shared<SegmentCustom>(
        ui::Rect(0, 0, 320, kSegmentHeight),
        std::vector<std::string>{localized("dynamic_home_controller_01001", "按城市查询"),
                                 localized("dynamic_home_controller_01002", "按航班号查询"),
                                 localized("dynamic_home_controller_01003", "关注的航班")});
    dynamicSeachSegment_->setMyDegegate(selfAs<DynamicHomeViewController>());
    dynamicSeachSegmentView_->addSubview(dynamicSeachSegment_);
}

void DynamicHomeViewController::markLang() {
    fromCityInternationalLabel_->setText(localized("dynamic_home_controller_01021", "出发城市"));
    toCityInternationalLabel_->setText(localized("dynamic_home_controller_01022", "到达城市"));
    flightNoLabel_->setText(localized("dynamic_home_controller_01023", "航班号"));
    seachByCityButton_->setTitle(localized("dynamic_home_controller_01024", "查询"));
    seachByFlightNumButton_->setTitle(localized("dynamic_home_controller_01024", "查询"));
    flightNumText_->setPlaceholder(localized("dynamic_home_controller_01011", "请输入航班号"));
    const std::string from = AirlinesPicker::getPreference("FROM_CITY.CHN_NAME");
    const std::string to = AirlinesPicker::getPreference("TO_CITY.CHN_NAME");
    fromCityLabel_->setText(from.empty() ? chooseText() : from);
    toCityLabel_->setText(to.empty() ? chooseText() : to);
}

void DynamicHomeViewController::drawView() {
    Keyboard::setTextField(*flightNumText_, 5);
    seachByCityButton_->layer().setCornerRadius(3);
    seachByFlightNumButton_->layer().setCornerRadius(3);
}

void DynamicHomeViewController::drawTableViewFooter() {
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 80));
    auto text = homeLabel({10, 0, 300, 80},
                          localized("dynamic_home_controller_01005",
                                    "最多可以关注5个航班，进入航班详情后，你可以轻点“取消关注”按钮用来取消关注"));
    text->setTextColor(ui::Color::gray());
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setNumberOfLines(0);
    text->setFont(ui::Font::system(13));
    footer->addSubview(text);
    attentFlightTableView_->setTableFooterView(footer);
}

void DynamicHomeViewController::endEditing() { view()->endEditing(true); }

void DynamicHomeViewController::getAirlinesCitys() {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<DynamicHomeViewController> weak = selfAs<DynamicHomeViewController>();
    FlightDynamicDataCenter::getAirlinesCitys_DataCenter(
        [weak](std::optional<nlohmann::json> citys) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (citys) s->keymap_ = std::move(*citys);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) s->alertIfOnTop({}, text);
        });
}

// ---- modes and cities -------------------------------------------------------------------------

void DynamicHomeViewController::selectWithButtonIndex(int index) {
    currentSelected_ = index;
    seachByCityView_->setHidden(index != 0);
    seachByFlightNumView_->setHidden(index != 1);
    attentFlightView_->setHidden(index != 2);
    if (index == 0 || index == 2) endEditing();
    // The refresh runs from the main loop, where the list and the indicator live.
    if (index == 2)
        foundation::Dispatch::mainAsync(ifAlive(selfAs<DynamicHomeViewController>(),
                                                &DynamicHomeViewController::updateAttentView));
}

void DynamicHomeViewController::depCityBtnClick() { openAirportPicker(1); }

void DynamicHomeViewController::desCityBtnClick() { openAirportPicker(2); }

void DynamicHomeViewController::openAirportPicker(int type) {
    endEditing();
    try {
        auto picker = std::make_shared<AirPortSelectViewController>();
        picker->setTitle(type == 1 ? localized("dynamic_home_controller_01021", "出发城市")
                                   : localized("dynamic_home_controller_01022", "到达城市"));
        picker->setDelegate(selfAs<DynamicHomeViewController>());
        AirPortSelectViewController::Citys citys;
        if (keymap_.is_object())
            for (const auto& [letter, list] : keymap_.items()) citys[letter] = list;
        picker->setCitys(std::move(citys));
        picker->setToOrFromTag(type);
        currSelectCityType_ = type;
        pushIfOnTop(picker);
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

void DynamicHomeViewController::GoBackSelect(const std::string& cityName, const std::string& /*cityCode*/) {
    // The query sends names, so the code is not kept.
    if (currSelectCityType_ == 1) fromCityLabel_->setText(cityName);
    if (currSelectCityType_ == 2) toCityLabel_->setText(cityName);
}

// ---- queries -----------------------------------------------------------------------------------

void DynamicHomeViewController::flightDynamicByCityClick() {
    endEditing();
    if (cityUnset(fromCityLabel_->text())) {
        Notify::showAlertDialog({}, localized("dynamic_home_controller_01017", "请选择出发城市"));
        return;
    }
    if (cityUnset(toCityLabel_->text())) {
        Notify::showAlertDialog({}, localized("dynamic_home_controller_01018", "请选择到达城市"));
        return;
    }
    queryFlightDynamic({{"depCity", fromCityLabel_->text()}, {"desCity", toCityLabel_->text()}});
}

void DynamicHomeViewController::flightDynamicByNumClick() {
    endEditing();
    const std::string number = flightNumText_->text();
    if (StringUtil::isEmpty(number)) {
        Notify::showAlertDialog({}, localized("dynamic_home_controller_01011", "请输入航班号"));
        return;
    }
    // Sent as flight numbers are written, the form the list title shows too.
    queryFlightDynamic({{"flightNo", StringUtil::uppercase(number)}});
}

bool DynamicHomeViewController::shouldReturn(ui::TextField& field) {
    if (&field == flightNumText_.get()) {
        flightDynamicByNumClick();
        return true;
    }
    return MyNavigationViewController::shouldReturn(field);
}

void DynamicHomeViewController::queryFlightDynamic(const Params& fields) {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<DynamicHomeViewController> weak = selfAs<DynamicHomeViewController>();
    FlightDynamicDataCenter::getFlightDynamic_DataCenter(
        fields,
        [weak, fields](FlightDynamicEngine::StatusResult result) {
            auto s = weak.lock();
            if (!s) return;
            if (result.flightDynamicList.empty()) {
                ProgressIndicator::hideDialWithView(s->view());
                s->alertIfOnTop({}, localized("dynamic_home_controller_01010", "当日无该航班"));
                return;
            }
            auto records = std::move(result.flightDynamicList);
            auto airlines = std::move(result.airLinehashMap);
            LogoDownloads::start(records, [weak, fields, records, airlines] {
                auto s = weak.lock();
                if (!s) return;
                ProgressIndicator::hideDialWithView(s->view());
                auto list = std::make_shared<DynamicTableViewController>();
                if (auto no = fields.find("flightNo"); no != fields.end())
                    list->setTitle(StringUtil::uppercase(no->second));
                else
                    list->setTitle(fields.at("depCity") + " - " + fields.at("desCity"));
                list->setDataArr(records);
                list->setAirLinesDic(airlines);
                list->setDataArrCopy(records);
                s->pushIfOnTop(list);
            });
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            if (!text.empty()) s->alertIfOnTop({}, text);
        });
}

void DynamicHomeViewController::updateAttentView() {
    if (currentSelected_ != 2) return;
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<DynamicHomeViewController> weak = selfAs<DynamicHomeViewController>();
    auto show = [weak](Records records) {
        auto s = weak.lock();
        if (!s) return;
        ProgressIndicator::hideDialWithView(s->view());
        s->attentFlights_ = std::move(records);
        s->attentFlightTableView_->setScrollEnabled(true);
        s->attentFlightTableView_->reloadData();
    };
    FlightDynamicDataCenter::getAttentFlights_DataCenter(
        [show](Records records) {
            if (records.empty()) return show({});
            LogoDownloads::start(records, [show, records] { show(records); });
        },
        [weak, show](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            if (text.empty()) return show({});
            ProgressIndicator::hideDialWithView(s->view());
            s->alertIfOnTop({}, text);
        });
}

// ---- the followed list -------------------------------------------------------------------------

int DynamicHomeViewController::numberOfRows(ui::TableView&, int) {
    return attentFlights_.empty() ? 1 : static_cast<int>(attentFlights_.size());
}

std::shared_ptr<ui::TableViewCell> DynamicHomeViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    if (attentFlights_.empty()) {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "AttentEmptyCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto text = homeLabel({0, 0, 320, kEmptyRowHeight}, localized("dynamic_home_controller_01006", "您还没有关注航班哟！"));
        text->setTextColor(ui::Color::black());
        text->setTextAlignment(ui::TextAlignment::Center);
        cell->contentView()->addSubview(text);
        return cell;
    }
    auto cell = FlightDynamicListCell::dequeueOrCreate(t);
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < attentFlights_.size() && attentFlights_[row])
        cell->fill(*attentFlights_[row], row + 1 == attentFlights_.size());
    return cell;
}

double DynamicHomeViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return attentFlights_.empty() ? kEmptyRowHeight : FlightDynamicListCell::kRowHeight;
}

std::optional<ui::IndexPath> DynamicHomeViewController::willSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (attentFlights_.empty()) return std::nullopt;
    return ip;
}

void DynamicHomeViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= attentFlights_.size() || !attentFlights_[row]) return;
    if (auto cell = t.cellForRow(ip)) cell->setBackgroundColor(ui::Color::white(0.82));
    auto detail = std::make_shared<DynamicDetailViewController>();
    detail->setFlightDynamic(attentFlights_[row]);
    pushIfOnTop(detail);
}
