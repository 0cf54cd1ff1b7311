/*
 * Builds the drawer: a header that depends on the login, a table of numbered rows and a hotline
 * button. viewDidLoad creates the controls and ends with reInit, which fills in the rows and texts
 * for the current language and ends with viewAppear, which fits the header to the shared user.
 * Taps open no screens here: rows and header buttons become numbers that send passes to the home
 * controller, while the hotline tap goes to the root controller.
 */
#include "classes/shell/home/UserCenterViewController.h"

#include <algorithm>

#include "classes/account/User.h"
#include "classes/account/avatar/UserImagesDataCenter.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace {
// These tags are how cellForRow finds the label and the icon again inside a reused cell, so they
// must differ from each other.
constexpr int kUserCenterTitleTag = 20;
constexpr int kUserCenterIconTag = 21;
constexpr const char* kUserCenterCellId = "UsetCenterCell";

// cellForRow reads "name" and "image", didSelectRow reads "no"; a missing key would make at()
// throw. The number must be decimal text, since it goes through std::stoi.
UserCenterViewController::Row userCenterRow(const char* no, std::string name, const char* image) {
    return {{"name", std::move(name)}, {"image", image}, {"no", no}};
}
} // namespace

UserCenterViewController::UserCenterViewController() = default;

UserCenterViewController::~UserCenterViewController() = default;

void UserCenterViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const double h = ui::Screen::bounds().height();
    view()->setFrame({0, 0, RootViewController::kUserCenterWidth, MyNavigationViewController::getScreenHeight()});
    view()->setBackgroundColor(ui::Color::rgb(40, 44, 52));
    // The controller owns the buttons, so their actions hold it weakly; a strong pointer would
    // keep both alive.
    std::weak_ptr<UserCenterViewController> weak = selfAs<UserCenterViewController>();

    // The header, as the layout resource places it.
    headBgImage_ = std::make_shared<ui::ImageView>(ui::Image::named("home_left_headbg"));
    // Surrounds the avatar button with a margin of 3 points: 18 + 3 = 21, 28 + 3 = 31 and 80 - 6 =
    // 74.
    headBgImage_->setFrame({18, 28, 80, 80});
    headBgImage_->setHidden(true);
    view()->addSubview(headBgImage_);
    imageBtn_ = std::make_shared<ui::Button>(ui::Rect(21, 31, 74, 74));
    // Half of the 74-point side turns the square button into a circle; the clipping below makes
    // the picture follow it.
    imageBtn_->layer().setCornerRadius(37);
    imageBtn_->setClipsToBounds(true);
    // Exclusive touch keeps two buttons from being pressed together, which would send two numbers
    // for one gesture.
    imageBtn_->setExclusiveTouch(true);
    imageBtn_->setAccessibilityIdentifier("userCenterAvatar");
    imageBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &UserCenterViewController::headBtnClick));
    view()->addSubview(imageBtn_);
    userIDBtn_ = std::make_shared<ui::Button>(ui::Rect(105, 50, 120, 30));
    userIDBtn_->setTitleColor(ui::Color::white());
    userIDBtn_->setExclusiveTouch(true);
    userIDBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &UserCenterViewController::headBtnClick));
    view()->addSubview(userIDBtn_);
    explanationLab1_ = std::make_shared<ui::Label>(ui::Rect(20, 115, 130, 20));
    explanationLab1_->setTextColor(ui::Color::white(0.8));
    explanationLab1_->setBackgroundColor(ui::Color::clear());
    explanationLab1_->setFont(ui::Font::system(12));
    explanationLab1_->setText(localized("UserCenterViewController_noAccount", "还没有帐号？"));
    view()->addSubview(explanationLab1_);
    explanationBtn_ = std::make_shared<ui::Button>(ui::Rect(150, 110, 80, 30));
    explanationBtn_->setTitleColor(ui::Color::rgb(255, 229, 153));
    explanationBtn_->setExclusiveTouch(true);
    // Wired once: the platform's target-action pair is added only once however often it is set.
    explanationBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &UserCenterViewController::registerBtnClick));
    view()->addSubview(explanationBtn_);
    plumeraView_ = std::make_shared<ui::View>(ui::Rect(0, 145, RootViewController::kUserCenterWidth, 33));
    plumeraView_->setBackgroundColor(ui::Color::clear());
    plumeraLab_ = std::make_shared<ui::Label>();
    plumeraLab_->setBackgroundColor(ui::Color::clear());
    plumeraLab_->setFont(ui::Font::system(14));
    plumeraImage_ = std::make_shared<ui::ImageView>();
    plumeraView_->addSubview(plumeraImage_);
    plumeraView_->addSubview(plumeraLab_);
    // Stays hidden until refreshPlumera finds that the user should see it.
    plumeraView_->setHidden(true);
    view()->addSubview(plumeraView_);

    // Hotline picture and button, under the list.
    double y = h == 568 ? 530 : 445;
    // y is the top of the hotline button, and the list fills the space from 180 down to it. At 530
    // that is 350 points, or seven rows of 50; at 445 it is 265, so longer lists scroll. Below
    // system version 7.0 both lose another 20 points.
    if (ui::Device::systemVersionNumber() < 7.0) y -= 20;
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 180, RootViewController::kUserCenterWidth, y - 180));
    myTableView_->setBackgroundColor(ui::Color::clear());
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setAccessibilityIdentifier("userCenterRows");
    myTableView_->setDataSource(selfAs<UserCenterViewController>());
    myTableView_->setDelegate(selfAs<UserCenterViewController>());
    view()->addSubview(myTableView_);

    callImage_ = std::make_shared<ui::ImageView>();
    callImage_->setFrame({20, y, 200, 30});
    view()->addSubview(callImage_);
    phoneBtn_ = std::make_shared<ui::Button>(ui::Rect(20, y, 200, 30));
    // The clear button lies exactly over callImage_: the picture gives the look and the button,
    // added after it, takes the tap.
    phoneBtn_->setBackgroundColor(ui::Color::clear());
    phoneBtn_->setTitleColor(ui::Color::white());
    phoneBtn_->setAccessibilityIdentifier("userCenterPhone");
    phoneBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &UserCenterViewController::phoneBtnClick));
    view()->addSubview(phoneBtn_);

    // The login-name button is made in code.
    loginBtn_ = std::make_shared<ui::Button>(ui::Rect(60, 106, 120, 40));
    loginBtn_->setTitleColor(ui::Color::white());
    // viewAppear shows this button in place of userIDBtn_ once a login id is known.
    loginBtn_->setHidden(true);
    loginBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &UserCenterViewController::headBtnClick));
    view()->addSubview(loginBtn_);
    // Must come last, because reInit writes to the controls made above.
    reInit();
}

// Can be called again after a language change: it replaces the rows and texts but creates no
// controls.
void UserCenterViewController::reInit() {
    // Loads the view when a caller comes before the first display; the controls used below exist
    // only after viewDidLoad.
    view();
    const bool zhHans = InternationalUtil::userLanguage() == "zh-Hans";
    const Row orders = userCenterRow("0", localized("trip_home_controller_02003", "机票订单"), "home_left_ticket");
    const Row hotel = userCenterRow("1", localized("trip_home_controller_02004", "酒店订单"), "home_left_hotel");
    const Row account = userCenterRow("-2", localized("trip_home_controller_02011", "我的帐户"), "home_left_account");
    const Row coupon = userCenterRow("2", localized("trip_home_controller_02005", "我的优惠券"), "home_left_coupon");
    const Row booked = userCenterRow("3", localized("trip_home_controller_02006", "我的预约机票"), "home_left_apponitent");
    const Row scan = userCenterRow("4", localized("trip_home_controller_02007", "扫一扫"), "home_left_sao");
    const Row health = userCenterRow("6", localized("trip_home_controller_02012", "健康园地"), "healthcare");
    const Row setting = userCenterRow("5", localized("trip_home_controller_02008", "设置"), "home_left_setting");
    if (zhHans) {
        callImage_->setImage(ui::Image::named("callbg"));
        tableDataArray_ = {orders};
        // The hotel row comes second, and only when getNowMoney returns "0". The list then has
        // eight rows, otherwise seven.
        if (MoneySymbol().getNowMoney() == "0") tableDataArray_.push_back(hotel);
        tableDataArray_.insert(tableDataArray_.end(), {account, coupon, booked, scan, health, setting});
    } else {
        callImage_->setImage(ui::Image::named("head_left_call_EN"));
        // Other languages get five rows, without hotel, coupon and health.
        tableDataArray_ = {orders, account, booked, scan, setting};
    }
    // The table reads tableDataArray_ through numberOfRows and cellForRow, so it must reload
    // whenever the array is replaced.
    myTableView_->reloadData();
    phoneBtn_->setAccessibilityLabel(localized("trip_home_controller_00001", "24小时服务热线"));
    userIDBtn_->setTitle(localized("trip_home_controller_02001", "立即登录"));
    explanationLab1_->setText(localized("UserCenterViewController_noAccount", "还没有帐号？"));
    // The texts set above are those for a logged-out user; this call then adapts the header to the
    // actual login.
    viewAppear();
}

// Runs each time RootViewController opens the drawer, and at the end of reInit. It must therefore
// work from any earlier header state.
void UserCenterViewController::viewAppear() {
    view();
    auto user = User::sharedInstance();
    // The controls outlive a logout, so this branch puts back everything that the logged-in path
    // may have shown or hidden.
    if (!user->isLoggedIn()) {
        userIDBtn_->setHidden(false);
        userIDBtn_->setTitle(localized("trip_home_controller_02001", "立即登录"));
        headBgImage_->setHidden(true);
        explanationBtn_->setTitle(localized("trip_custCenter_register_01001", "快速注册"));
        explanationLab1_->setHidden(false);
        explanationBtn_->setHidden(false);
        plumeraView_->setHidden(true);
        loginBtn_->setHidden(true);
        showAvatar(ui::Image::named("home_left_head"), false);
        return;
    }
    const std::string loginId = user->loginId();
    // The button with the id takes the place of the log-in button. Both send -1, so a tap leads to
    // the same action.
    if (!loginId.empty()) {
        loginBtn_->setTitle(loginId);
        loginBtn_->setHidden(false);
        userIDBtn_->setHidden(true);
    }
    explanationLab1_->setHidden(true);
    explanationBtn_->setHidden(true);
    refreshPlumera();

    const std::string name = user->headImgName();
    // No avatar name means that the user has no picture to fetch, so the default head is used.
    if (name.empty()) {
        showAvatar(ui::Image::named("home_left_head"), false);
        return;
    }
    // The preset avatar from its cache, else downloaded into it. A name that is no plain file
    // name is never looked up nor kept: the default head shows.
    if (auto cached = UserImagesDataCenter::cachedImage(name)) {
        showAvatar(*cached, true);
        return;
    }
    // Checked ahead of the download, so a name that cannot serve as a cache key starts no request.
    if (!UserImagesDataCenter::cacheName(name)) {
        showAvatar(ui::Image::named("home_left_head"), false);
        return;
    }
    auto weak = selfAs<UserCenterViewController>();
    UserImagesDataCenter::downloadOneImage(
        user->headImgUrl(), name,
        ifAlive(weak,
                [](UserCenterViewController& me, std::optional<foundation::Image> image) {
                    if (image) me.showAvatar(*image, true);
                }),
        ifAlive(weak, [](UserCenterViewController& me, const std::string&) {
            // A failed download falls back to the default head, passed as no customer avatar so
            // that the frame is not revealed.
            me.showAvatar(ui::Image::named("home_left_head"), false);
        }));
}

// The flag can only reveal the frame picture; hiding it again is done by the logged-out branch of
// viewAppear.
void UserCenterViewController::showAvatar(const foundation::Image& image, bool customerAvatar) {
    imageBtn_->setBackgroundImage(subImage(image));
    if (customerAvatar) headBgImage_->setHidden(false);
}

void UserCenterViewController::refreshPlumera() {
    // Everything starts hidden, so the early return below leaves no strip from a previous user or
    // language.
    plumeraView_->setHidden(true);
    if (plumeraBtn_) plumeraBtn_->setHidden(true);
    auto user = User::sharedInstance();
    // The strip is for zh-Hans only, and not for users with regType 3 or those logged in through
    // Sina or ZhiFuBao.
    if (InternationalUtil::userLanguage() != "zh-Hans" || user->regType() == 3 || user->isSinaLogin() ||
        user->isZhiFuBaoLogin())
        return;
    plumeraView_->setHidden(false);
    const std::string status = user->ffpStatus();
    // The last branch colours the label yellow, so white is restored first; otherwise a user whose
    // status moves on to "0" would keep the yellow text.
    plumeraLab_->setTextColor(ui::Color::white());
    if (status == "0") {
        plumeraImage_->setHidden(true);
        plumeraLab_->setFrame({42, 7, 150, 19});
        plumeraLab_->setText(localized("trip_home_controller_UserCenterAskForVC_01000", "璞罗会员正在审核中"));
    } else if (status == "1") {
        plumeraImage_->setHidden(true);
        plumeraLab_->setFrame({38, 7, 170, 19});
        plumeraLab_->setText(localized("trip_home_controller_UserCenterAskForVC_01001", "已核对璞罗会员申请信息"));
    } else if (status == "2") {
        plumeraImage_->setImage(ui::Image::named("PlumeraMember.png"));
        plumeraImage_->setFrame({61, 10, 20, 13});
        plumeraImage_->setHidden(false);
        plumeraLab_->setFrame({89, 7, 91, 19});
        plumeraLab_->setText(localized("trip_home_controller_02010", "璞罗会员"));
        // This branch also writes to the shared user, so drawing the header has an effect beyond
        // the drawer.
        user->setIsFFP(true);
    } else {
        // Any other status, an empty one included, counts as not yet applied and turns the strip
        // into a button.
        plumeraImage_->setImage(ui::Image::named("PlumeraGload.png"));
        plumeraImage_->setFrame({24, 10, 20, 13});
        plumeraImage_->setHidden(false);
        plumeraLab_->setFrame({48, 7, 150, 19});
        plumeraLab_->setText(localized("trip_home_controller_UserCenterAskForVC_01002", "立即申请成为璞罗会员"));
        plumeraLab_->setTextColor(ui::Color::rgb(255, 229, 153));
        // Created once and reused, because this method runs at every opening and would otherwise
        // stack up buttons.
        if (!plumeraBtn_) {
            // Covers both the icon, which starts at 24, and the label, which ends at 48 + 150 =
            // 198, so a tap on either one works.
            plumeraBtn_ = std::make_shared<ui::Button>(ui::Rect(24, 7, 200, 19));
            plumeraBtn_->setBackgroundColor(ui::Color::clear());
            plumeraBtn_->setAccessibilityLabel(plumeraLab_->text());
            plumeraBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<UserCenterViewController>(),
                                                                    &UserCenterViewController::clickAskForPlumera));
            plumeraView_->addSubview(plumeraBtn_);
        }
        plumeraBtn_->setHidden(false);
    }
}

// Copies the picture into the middle of a canvas one pixel larger on each side, leaving a
// transparent border: 74 x 74 becomes 76 x 76. An empty picture gives a 2 x 2 transparent one.
foundation::Image UserCenterViewController::subImage(const foundation::Image& image) {
    const int w = image.width() + 2;
    const int h = image.height() + 2;
    // Four bytes a pixel, all zero, so whatever the copy does not reach keeps alpha 0.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    const auto& src = image.pixels();
    // Source row y lands in row y + 1, starting at column 1. With w = 76, row 0 starts at byte (1
    // * 76 + 1) * 4 = 308. The source must hold width * height * 4 bytes with no padding between
    // rows.
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(y) * image.width() * 4, image.width() * 4,
                    rgba.begin() + (static_cast<std::ptrdiff_t>(y + 1) * w + 1) * 4);
    return foundation::Image(w, h, std::move(rgba), image.name());
}

// Without a home controller the tap is dropped. The drawer is not closed here, since
// doActionFromUserCenterByNo does that after every number.
void UserCenterViewController::send(int no) {
    if (auto home = homeViewController()) home->doActionFromUserCenterByNo(no);
}

void UserCenterViewController::headBtnClick() { send(-1); }
void UserCenterViewController::registerBtnClick() { send(20); }
void UserCenterViewController::clickAskForPlumera() { send(100); }

// Bypasses send, so the drawer is not told to close when the hotline sheet is requested.
void UserCenterViewController::phoneBtnClick() {
    if (auto root = rootViewController()) root->phoneCallClick();
}

int UserCenterViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(tableDataArray_.size()); }

// Leaves room for the separator line, which cellForRow draws at y 48 with a height of 1.
double UserCenterViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 50; }

std::shared_ptr<ui::TableViewCell> UserCenterViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell(kUserCenterCellId);
    // The fixed parts are built only for a new cell; adding them to a reused one would pile up
    // lines and labels.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kUserCenterCellId);
        cell->setBackgroundColor(ui::Color::clear());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto line = std::make_shared<ui::View>(ui::Rect(15, 48, 210, 1));
        line->setBackgroundColor(ui::Color::rgb(83, 90, 99));
        cell->contentView()->addSubview(line);
        auto title = std::make_shared<ui::Label>(ui::Rect(80, 15, 150, 20));
        title->setTextColor(ui::Color::white());
        title->setBackgroundColor(ui::Color::clear());
        title->setFont(ui::Font::boldSystem(16));
        title->setTag(kUserCenterTitleTag);
        cell->contentView()->addSubview(title);
        auto icon = std::make_shared<ui::ImageView>();
        icon->setFrame({45, 16, 16, 16});
        icon->setTag(kUserCenterIconTag);
        cell->contentView()->addSubview(icon);
    }
    // A reused cell still shows its earlier row, so the text and the icon are both set on every
    // call.
    const Row& row = tableDataArray_.at(static_cast<std::size_t>(ip.row));
    if (auto title = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kUserCenterTitleTag)))
        title->setText(row.at("name"));
    if (auto icon = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kUserCenterIconTag)))
        icon->setImage(ui::Image::named(row.at("image")));
    return cell;
}

void UserCenterViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // A row outside the current list is ignored instead of being used as an index.
    if (ip.row < 0 || ip.row >= static_cast<int>(tableDataArray_.size())) return;
    // Sends the row's own number, not its position: without the hotel row, position 1 is the
    // account row and sends -2.
    send(std::stoi(tableDataArray_[static_cast<std::size_t>(ip.row)].at("no")));
}
