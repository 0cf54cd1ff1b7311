/*
 * Draws one hotel order from the copy in hotelOrder_ and acts on it. initHotelOrder() blanks that
 * copy and requests the detail; the reply refills it, reloads the table and starts the picture
 * load. Buttons in the cards lead to openHotelPage() or to an action sheet, whose answer arrives
 * in clickedButtonAtIndex() and is told apart by curTag_. The reservation id and the marketing
 * channel must be set before the view loads, because viewDidLoad() sends the first request with
 * them.
 */
#include "classes/services/hotel/HotelOrderDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "classes/common/BaseEngine.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/hotel/HotelOrderDataCenter.h"
#include "classes/services/hotel/HotelViews.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
// A card spans x 10 to 310 of its cell; positions drawn inside a card count from the card's own
// corner.
constexpr double kCardWidth = 300, kCardLeft = 10, kHeadHeight = 30;
const ui::Color kHotelGreen{0.18, 0.62, 0.33, 1};

// The label is already in `parent` when it is returned, so a caller needs the handle just for
// further styling, such as a second line or centred text.
std::shared_ptr<ui::Label> hotelLabel(ui::View& parent, ui::Rect frame, const std::string& text, double size,
                                      ui::Color color = ui::Color::black()) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    parent.addSubview(label);
    return label;
}

void hotelLine(ui::View& parent, double y) {
    auto line = std::make_shared<ui::View>(ui::Rect(0, y, kCardWidth, 1));
    line->setBackgroundColor(ui::Color::white(0.85));
    parent.addSubview(line);
}
} // namespace

HotelOrderDetailViewController::HotelOrderDetailViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

void HotelOrderDetailViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_hotel_order_controller_02001", "订单详情"));
    auto self = selfAs<HotelOrderDetailViewController>();
    myTableView_ = std::make_shared<ui::TableView>();
    hotelviews::fillScreen(*view(), *myTableView_);
    myTableView_->setSectionHeaderHeight(15);
    myTableView_->setBackgroundColor(ui::Color::white(0.937));
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setShowsVerticalScrollIndicator(false);
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    view()->addSubview(myTableView_);
    // initHotelOrder() hides the indicator in both of its handlers but does not show one, so it is
    // shown here, ahead of the request.
    ProgressIndicator::showDialWithView(view());
    addCancalHttpArrWithURLString(HotelOrderEngine::kDetailPath, std::nullopt);
    initHotelOrder();
}

void HotelOrderDetailViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The sizing done at load is repeated at each appearance; the check skips it while there is no
    // table yet.
    if (myTableView_) hotelviews::fillScreen(*view(), *myTableView_);
}

// Clears the order and its picture and reloads the table, so the earlier order is not left on
// screen while the new one is fetched. Raising generation_ cuts off a picture still on its way:
// one requested at generation 1 finds 2 when it arrives and is dropped.
void HotelOrderDetailViewController::initHotelOrder() {
    hotelOrder_ = HotelOrder{};
    image_.reset();
    ++generation_;
    // The detail request reads these two fields and no others, so the rest of the argument stays
    // at its defaults.
    HotelOrderListAgument arg;
    arg.reservationId = reservationId_;
    arg.marketingChannel = marketingChannel_;
    auto self = selfAs<HotelOrderDetailViewController>();
    HotelOrderDataCenter::getHotelOrderDetail(
        arg,
        ifAlive(self, [](HotelOrderDetailViewController& s, const HotelOrder& order) {
            s.hotelOrder_ = order;
            s.tableViewReload();
            ProgressIndicator::hideDialWithView(s.view());
            // Must come after hotelOrder_ is set, since the picture's address is read from it.
            s.loadMapImage();
        }),
        ifAlive(self, [](HotelOrderDetailViewController& s, const std::string& text) {
            // hotelOrder_ stays blank after a failure: the cards remain without the order's
            // values, and the last section has no buttons because none of its flags reads "true".
            ProgressIndicator::hideDialWithView(s.view());
            s.alertIfOnTop({}, text);
        }));
    tableViewReload();
}

void HotelOrderDetailViewController::tableViewReload() {
    if (myTableView_) myTableView_->reloadData();
}

// A count of 80 gives 50 and a count of -3 gives 0. Both the height of the guest card and the loop
// that fills it go through here, so they agree whatever number the reply held.
int HotelOrderDetailViewController::roomsShown() const { return std::clamp(hotelOrder_.roomCount, 0, kMaxRooms); }

// One row a section, so ip.section alone tells which card is meant.
int HotelOrderDetailViewController::numberOfRows(ui::TableView&, int) { return 1; }

double HotelOrderDetailViewController::heightForHeader(ui::TableView&, int) { return 15; }

// The fixed heights belong to the fixed positions in the drawing methods and must change with
// them. In section 0 the last line starts at 185 and ends at 205 of 220; in section 1 the rules
// end at 264 of 270; in the last section the lower button ends at 92 of 98.
double HotelOrderDetailViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    switch (ip.section) {
    case 0: return 220;
    case 1: return 270;
    // Each room takes 60 and the remaining 40 covers the title bar and margins: 3 rooms give 220,
    // no rooms give 40.
    case 2: return roomsShown() * 60 + 40;
    case 3: return 130;
    default: return 98;
    }
}

// Returns the white box already added to `superView`. The title bar fills its top 30, so callers
// place their content from about 38 downwards.
std::shared_ptr<ui::View> HotelOrderDetailViewController::card(ui::View& superView, double height, const std::string& title) {
    auto box = std::make_shared<ui::View>(ui::Rect(kCardLeft, 0, kCardWidth, height));
    box->setBackgroundColor(ui::Color::white(1));
    superView.addSubview(box);
    auto head = std::make_shared<ui::View>(ui::Rect(0, 0, kCardWidth, kHeadHeight));
    head->setBackgroundColor(ui::Color::white(0.95));
    box->addSubview(head);
    hotelLabel(*head, {0, 0, kCardWidth, kHeadHeight}, title, 15);
    hotelLine(*box, kHeadHeight);
    return box;
}

std::shared_ptr<ui::TableViewCell> HotelOrderDetailViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // Each card is drawn afresh: the order it shows may have changed since.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "HotelOrderDetail" + std::to_string(ip.section));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clear());
    auto& content = *cell->contentView();
    // Taken from the method the table itself asks, so the card fills its row even when the room
    // count changes the height.
    const double height = heightForRow(t, ip);
    const HotelOrder& o = hotelOrder_;
    switch (ip.section) {
    case 0: {
        auto box = card(content, height, localized("trip_hotel_order_controller_02002", "   订单信息"));
        drawFirstSectionWithLine(0, localized("trip_hotel_order_controller_02003", "预定房型"), o.roomTypeName, *box);
        drawFirstSectionWithLine(1, localized("trip_hotel_order_controller_02004", "入住日期"), o.stayDateRange, *box);
        // Prints the order's own count, not the bounded one: an order of 80 rooms reads 80 here
        // while the guest card draws 50.
        drawFirstSectionWithLine(2, localized("trip_hotel_order_controller_02005", "预定间数"),
                                 std::to_string(o.roomCount) + " " + localized("trip_hotel_order_controller_02006", "间"), *box);
        drawFirstSectionWithLine(3, localized("trip_hotel_order_controller_02007", "房间总价"), o.totalAmount, *box);
        drawFirstSectionWithLine(4, localized("trip_hotel_order_controller_02008", "使用优惠券"), o.couponStr, *box);
        drawFirstSectionWithLine(5, localized("trip_hotel_order_controller_02009", "订单状态"), o.reservationStatus, *box);
        break;
    }
    // The handle from card() lasts until the end of this statement; after that the box lives on as
    // a subview of the cell's content.
    case 1: drawSecondSectionSuperView(*card(content, height, localized("trip_hotel_order_controller_02010", "   酒店信息"))); break;
    case 2: drawThirdSectionSuperView(*card(content, height, "   入住人信息")); break; // one wording in every language
    case 3: {
        auto box = card(content, height, localized("trip_hotel_order_controller_02012", "   联系人信息"));
        drawFouthSectionWithLine(0, localized("trip_hotel_order_controller_02013", "联系人姓名"), o.userName, *box);
        drawFouthSectionWithLine(1, localized("trip_hotel_order_controller_02014", "手机号码"), o.phone, *box);
        drawFouthSectionWithLine(2, localized("trip_hotel_order_controller_02015", "邮件地址"), o.email, *box);
        break;
    }
    default: drawFifthSectionSuperView(content); break;
    }
    return cell;
}

void HotelOrderDetailViewController::drawFirstSectionWithLine(int line, const std::string& title, const std::string& value,
                                                              ui::View& superView) {
    const double y = 40 + 25 * line + (line >= 2 ? 20 : 0);
    hotelLabel(superView, {10, y, 80, 20}, title + ":", 14, ui::Color::white(0.4));
    auto v = hotelLabel(superView, {95, y, 195, line == 1 ? 40.0 : 20.0}, value, 14);
    if (line == 1) v->setNumberOfLines(2);
}

void HotelOrderDetailViewController::drawFouthSectionWithLine(int line, const std::string& title, const std::string& value,
                                                              ui::View& superView) {
    // No value wraps in this card, so the tops are evenly spaced at 40, 65 and 90.
    const double y = 40 + 25 * line;
    hotelLabel(superView, {10, y, 90, 20}, title + ":", 14, ui::Color::white(0.4));
    hotelLabel(superView, {105, y, 185, 20}, value, 14);
}

// Points logoImage_ and ruleDetailLab_ at the views of this drawing. A redraw replaces them, so a
// picture that arrives later goes to the newest card.
void HotelOrderDetailViewController::drawSecondSectionSuperView(ui::View& superView) {
    const HotelOrder& o = hotelOrder_;
    hotelLabel(superView, {10, 38, 200, 20}, o.hotelName, 15);
    drawStarWithStar(o.hotelStar, superView);
    auto address = hotelLabel(superView, {10, 84, 200, 32}, o.hotelAddress, 12, ui::Color::white(0.3));
    address->setNumberOfLines(0);
    hotelLabel(superView, {10, 120, 70, 20}, localized("trip_hotel_order_controller_02016", "联系电话:"), 12, ui::Color::white(0.3));
    const bool several = o.telephoneList.size() > 1;
    auto self = selfAs<HotelOrderDetailViewController>();
    // A number whose line would start below the card is never seen (the next card covers it):
    // it gets no button, so a long list costs what the card shows.
    const auto top = [several](std::size_t i) { return 120 + (several ? 15.0 * static_cast<double>(i) : 0); };
    // In the card of 270 the loop ends after ten numbers: the tenth starts at 255, an eleventh
    // would start at 270. With a single number the top stays at 120 and the list's size ends the
    // loop.
    for (std::size_t i = 0; i < o.telephoneList.size() && top(i) < superView.bounds().height(); ++i) {
        auto b = std::make_shared<ui::Button>(ui::Rect(80, top(i), 130, several ? 15 : 20));
        b->setTitle(o.telephoneList[i]);
        b->setTitleColor(ui::Color{0.1, 0.4, 0.8, 1});
        b->setTag(static_cast<int>(i));
        // The action is stored in the button itself, so a strong handle captured there would make
        // the button own itself and keep it from being freed.
        std::weak_ptr<ui::Button> weakButton = b;
        b->addAction(ui::TouchUpInside, ifAlive(self, [weakButton](HotelOrderDetailViewController& s) {
            if (auto button = weakButton.lock()) s.phoneCallClick(button.get());
        }));
        superView.addSubview(b);
    }
    auto map = std::make_shared<ui::ImageView>(ui::Rect(215, 40, 20, 20));
    map->setImage(ui::Image::named("map.png"));
    superView.addSubview(map);
    logoImage_ = std::make_shared<ui::ImageView>(ui::Rect(215, 62, 75, 60));
    // The image view is new at each drawing; a picture decoded earlier is put back from image_
    // without another request.
    if (image_) logoImage_->setImage(*image_);
    superView.addSubview(logoImage_);
    // One button covers both the small icon and the picture: it runs from the icon's top at 40 to
    // the picture's bottom at 122. It is added after them so that it lies above them and takes the
    // tap.
    auto mapButton = std::make_shared<ui::Button>(ui::Rect(215, 40, 75, 82));
    mapButton->setAccessibilityLabel(localized("trip_hotel_web_controller_01006", "地图"));
    mapButton->addAction(ui::TouchUpInside, ifAlive(self, [](HotelOrderDetailViewController& s) { s.goToMap(nullptr); }));
    superView.addSubview(mapButton);
    hotelLine(superView, 170);
    hotelLabel(superView, {10, 176, 200, 20}, localized("trip_hotel_order_controller_02017", "入住和取消规则："), 12,
               ui::Color::white(0.3));
    ruleDetailLab_ = std::make_shared<ui::TextView>(ui::Rect(10, 198, 280, 66));
    ruleDetailLab_->setEditable(false);
    ruleDetailLab_->setShowsVerticalScrollIndicator(false);
    // Read only: a stroke over the rules scrolls the order, not the few lines of the rules.
    ruleDetailLab_->setUserInteractionEnabled(false);
    ruleDetailLab_->setFont(ui::Font::system(12));
    ruleDetailLab_->setText(o.cancelPolicy);
    superView.addSubview(ruleDetailLab_);
}

// Four ratings are shown as a class name in words; any other value falls through to a row of five
// star pictures.
void HotelOrderDetailViewController::drawStarWithStar(float star, ui::View& superView) {
    struct Named {
        float star;
        const char* key;
        const char* text;
    };
    static const Named named[] = {{2.0f, "trip_hotel_order_controller_02024", "经济型"},
                                  {2.5f, "trip_hotel_order_controller_02025", "舒适型"},
                                  {3.5f, "trip_hotel_order_controller_02026", "高档型"},
                                  {4.5f, "trip_hotel_order_controller_02027", "豪华型"}};
    // 2.0, 2.5, 3.5 and 4.5 are exact in binary, so a rating read as a double and narrowed to
    // float still compares equal to them.
    for (const auto& n : named)
        if (star == n.star) {
            hotelLabel(superView, {10, 62, 100, 18}, localized(n.key, n.text), 12, ui::Color::white(0.3));
            return;
        }
    // Star i is solid when the rating reaches i, half when the rating lies strictly between i - 1
    // and i, and empty otherwise. A rating of 1.5 gives one solid, one half and three empty stars;
    // 4.2 gives four solid and a half; a missing rating is 0 and gives five empty ones.
    for (int i = 1; i <= 5; ++i) {
        const char* name = star >= static_cast<float>(i)                               ? "Star_solid.png"
                           : (static_cast<float>(i - 1) < star && star < static_cast<float>(i)) ? "Star_half.png"
                                                                                       : "Star_empty.png";
        auto v = std::make_shared<ui::ImageView>(ui::Rect(10 + 16 * (i - 1), 62, 14, 14));
        v->setImage(ui::Image::named(name));
        v->setAccessibilityIdentifier(name);
        superView.addSubview(v);
    }
}

// Rooms and guests are paired by position: room 1 takes the first name. Each block is 60 high, the
// step heightForRow() counts with. For two rooms the blocks start at 38 and 98, and the last name
// ends at 142 in a card of 160.
void HotelOrderDetailViewController::drawThirdSectionSuperView(ui::View& superView) {
    const auto& guests = hotelOrder_.qusetArr;
    for (int i = 1; i <= roomsShown(); ++i) {
        const double y = 38 + 60 * (i - 1);
        auto tag = hotelLabel(superView, {10, y, 60, 18}, localized("trip_hotel_order_controller_02018", "房间") + std::to_string(i), 12,
                              ui::Color::white(1));
        tag->setBackgroundColor(kHotelGreen);
        tag->setTextAlignment(ui::TextAlignment::Center);
        const std::size_t at = static_cast<std::size_t>(i - 1);
        const std::string name = at < guests.size() ? guests[at] : std::string();
        hotelLabel(superView, {10, y + 24, 280, 20}, localized("trip_hotel_order_controller_02019", "客人姓名      :  ") + name, 14);
    }
}

// Draws straight into the cell's content without a white card, so the buttons carry the card's
// left edge and width themselves.
void HotelOrderDetailViewController::drawFifthSectionSuperView(ui::View& superView) {
    const HotelOrder& o = hotelOrder_;
    auto self = selfAs<HotelOrderDetailViewController>();
    // The helper captures by reference because it is called just within this method. The action is
    // copied into the button, since it runs long after these locals are gone.
    auto button = [&](double y, const std::string& title, std::function<void()> action) {
        auto b = std::make_shared<ui::Button>(ui::Rect(kCardLeft, y, kCardWidth, 40));
        b->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
        b->setBackgroundColor(kHotelGreen);
        b->layer().setCornerRadius(3);
        b->setTitle(title);
        b->setTitleColor(ui::Color::white(1));
        b->titleLabel()->setFont(ui::Font::boldSystem(18));
        b->addAction(ui::TouchUpInside, std::function<void()>([action] { action(); }));
        superView.addSubview(b);
        return b;
    };
    // The screen holds the table, whose cells hold these buttons and their actions. A strong
    // handle in an action would close that circle and keep the screen alive after it is left.
    std::weak_ptr<HotelOrderDetailViewController> weak = self;
    // The flags are texts, and just the exact word "true" brings a button. replyText() turns a
    // JSON true into the same word, so either form in the reply works.
    if (o.canPay == "true")
        button(4, localized("trip_hotel_order_controller_02021", "支  付"), [weak] {
            if (auto s = weak.lock()) s->pay(nullptr);
        });
    if (o.canComment == "true")
        button(4, localized("trip_hotel_order_controller_02022", "评论酒店"), [weak] {
            if (auto s = weak.lock()) s->comment(nullptr);
        });
    if (o.canCancle == "true")
        button(52, localized("trip_hotel_order_controller_02020", "取  消"), [weak] {
            if (auto s = weak.lock()) s->cancle(nullptr);
        })->setTag(kCancelTag);
}

// Works on a copy and adds the two ids there, because the reply reader does not fill them in
// hotelOrder_. The page's order, address and title are set before the push.
void HotelOrderDetailViewController::openHotelPage(const std::string& path, const std::string& title) {
    HotelOrder order = hotelOrder_;
    order.reservationId = reservationId_;
    order.marketingChannel = marketingChannel_;
    webview_ = std::make_shared<HotelWebViewController>();
    webview_->setHotelOrder(order);
    webview_->setUrlString(Url::appendToTour3gRootUrl(path));
    // The map and payment pages pass an empty title, and then none is set from here.
    if (!title.empty()) webview_->setTitle(title);
    pushIfOnTop(webview_);
}

void HotelOrderDetailViewController::goToMap(ui::View*) { openHotelPage(hotelOrder_.mapUrl, ""); }
void HotelOrderDetailViewController::pay(ui::View*) { openHotelPage(hotelOrder_.payUrl, ""); }
void HotelOrderDetailViewController::comment(ui::View*) {
    openHotelPage(hotelOrder_.addCommentUrl, localized("trip_hotel_order_controller_02023", "评论"));
}

void HotelOrderDetailViewController::cancle(ui::View*) {
    // Set before the sheet is shown: both sheets report to the same delegate method, which tells
    // them apart by this tag.
    curTag_ = kCancelTag;
    auto sheet = std::make_shared<ui::ActionSheet>(localized("trip_hotel_controller_004", "确定取消吗？"),
                                                   selfAs<HotelOrderDetailViewController>(),
                                                   localized("trip_hotel_controller_002", "取消"),
                                                   localized("trip_hotel_controller_003", "确定"));
    sheet->showInView(view());
}

void HotelOrderDetailViewController::phoneCallClick(ui::Button* sender) {
    if (!sender) return;
    currtel_ = sender->currentTitle();
    // Without this reset, the tag left by an earlier cancel sheet would turn a yes to the call
    // into a cancel request.
    curTag_ = 0;
    auto sheet = std::make_shared<ui::ActionSheet>(localized("trip_hotel_order_controller_02016", "联系电话:") + currtel_,
                                                   selfAs<HotelOrderDetailViewController>(),
                                                   localized("trip_home_controller_00002", "取消"), "",
                                                   std::vector<std::string>{localized("trip_hotel_controller_003", "确定")});
    sheet->showInView(view());
}

void HotelOrderDetailViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    // In both sheets the confirming choice is taken to be index 0; any other answer changes
    // nothing.
    if (index != 0) return;
    if (curTag_ == kCancelTag) return cancelOrder();
    ui::Application::shared().openURL("tel://" + currtel_);
}

void HotelOrderDetailViewController::cancelOrder() {
    ProgressIndicator::showDialWithView(view());
    HotelOrderListAgument arg;
    arg.reservationId = reservationId_;
    arg.marketingChannel = marketingChannel_;
    auto self = selfAs<HotelOrderDetailViewController>();
    HotelOrderDataCenter::cancelHotelOrder(
        arg,
        ifAlive(self, [](HotelOrderDetailViewController& s, const std::shared_ptr<HotelListResult>&) {
            // Told before the reload is requested, so the listener learns of the cancellation even
            // if the reload then fails. The check matters because calling an empty std::function
            // throws.
            if (s.onCancelled_) s.onCancelled_();
            // The order is fetched again, not patched here, so its status and the buttons on offer
            // come from the host.
            s.initHotelOrder();
            ProgressIndicator::hideDialWithView(s.view());
        }),
        ifAlive(self, [](HotelOrderDetailViewController& s, const std::string& text) {
            ProgressIndicator::hideDialWithView(s.view());
            s.alertIfOnTop({}, text);
        }));
}

// Fetches the hotel's logo, despite the method's name. An order without a logo address sends no
// request and leaves the picture view blank.
void HotelOrderDetailViewController::loadMapImage() {
    if (hotelOrder_.logoUrl.empty()) return;
    BaseEngine::RequestDict dict;
    dict.URL = hotelOrder_.logoUrl;
    // Copied into the handler by value, so the reply is compared with the generation that asked
    // for it and not with the current one.
    const int generation = generation_;
    dict.ResponeseBlock = ifAlive(selfAs<HotelOrderDetailViewController>(),
                                  [generation](HotelOrderDetailViewController& s, const BaseEngine::OperationPtr& op) {
                                      const std::string* body = op->responseBody();
                                      if (!body || generation != s.generation_) return;
                                      s.image_ = ui::Image::decode(*body);
                                      // Decoding may yield no picture, and logoImage_ is null
                                      // until the hotel card has been drawn once. A picture that
                                      // comes before that waits in image_, and the card picks it
                                      // up when it is drawn.
                                      if (s.image_ && s.logoImage_) s.logoImage_->setImage(*s.image_);
                                  });
    BaseEngine::initWithDefaultSetting()->requestImageWithParams(dict);
}
