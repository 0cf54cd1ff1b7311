/*
 * Builds the home screen's layout and runs its banner carousel. viewDidLoad creates the fixed
 * views once, while reInit clears and redraws the banners and the feature grid, and runs again
 * when the banner request succeeds or fails. drawBanners decides what shownActivities_ holds, and
 * both the timer's wrap to the first page and the scroll limit in didScroll are counted from that
 * list. The timer, button and request callbacks hold the screen weakly, so they do nothing once it
 * is gone.
 */
#include "classes/shell/home/HomeViewController.h"

#include <algorithm>
#include <cmath>

#include "classes/account/login/LoginService.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/ads/banner/QueryActivityImgsDataCenter.h"
#include "classes/shell/home/NewFunctionViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace {
bool flatStyle() { return ui::Device::systemVersionNumber() >= 7.0; }
// The status bar's share of the layout before the flat style.
double statusShift() { return flatStyle() ? 0 : 20; }
// True at a height of exactly 568; at other heights the grid uses the "_4" pictures and places its
// labels higher.
bool tallScreen() { return ui::Screen::bounds().height() == 568; }
double screenWidth() { return ui::Screen::bounds().width(); }
// The usable height: the screen, less the status bar before the flat style.
double usableHeight() { return ui::Screen::bounds().height() - statusShift(); }
// Where the home screen's layout puts the banner strip, under the 64-point title bar.
constexpr double kBannerStripY = 64;

std::string surveyUrl() {
    return DeploymentConfig::text("mainWebSite") + "/static/m_tovanequalitysurvey?lang=" +
           InternationalUtil::userLanguageforHttp();
}
} // namespace

HomeViewController::HomeViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

HomeViewController::~HomeViewController() {
    // A replaced home screen takes its carousel with it.
    if (bannerTimer_) bannerTimer_->invalidate();
}

// The order matters: configureBannerStrip reads the strip's frame, and reInit uses the page
// control, the user label and the voice button without a null test. All of them must have been
// created before it runs.
void HomeViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    titleView_ = std::make_shared<ui::View>();
    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, kBannerStripY, 320, kBannerHeight));
    viewBlack_ = std::make_shared<ui::View>();
    view()->addSubview(titleView_);
    view()->addSubview(scrollView_);
    view()->addSubview(viewBlack_);

    auto& defaults = foundation::UserDefaults::standard();
    // The stored value means that the intro has already been queued. It is written before the
    // push, so later loads skip the intro.
    if (!defaults.boolForKey("firstLauch")) {
        defaults.setBool(true, "firstLauch");
        // The stack is still building this screen's view; the intro goes on top right after.
        std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
        foundation::Dispatch::mainAsync([weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto nav = self->navigationController())
                nav->push(std::make_shared<NewFunctionViewController>("NewFunctionViewController"), false);
        });
    }
    addPageControlView();
    if (auto center = userCenterViewController()) center->reInit();
    checkVersion();

    buildTitleBar();
    configureBannerStrip();

    // Cleared before the request goes out, so that an early answer is not overwritten. While it is
    // false, drawBanners shows the placeholder page.
    ifHasImgArr_ = false;
    requestBanners();

    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    bannerTimer_ = foundation::Timer::scheduled(kCarouselInterval, true, ifAlive(weak, &HomeViewController::scrollTimer));

    const double h = ui::Screen::bounds().height();
    // Must precede reInit, because the grid's rows are cut from this height. On a 568-point screen
    // in the flat style the area runs from 215 to 568, which is 353 points; before that style it
    // starts and ends 20 points higher.
    viewBlack_->setFrame({0, flatStyle() ? 215.0 : 195.0, 320, h - 215});
    viewBlack_->setBackgroundColor(ui::Color::white());

    reInit();
    checkLoginMessage();
    if (auto root = rootViewController()) {
        root->showUserCenterWithAnimated(false);
        root->closeUserCenterWithAnimated(false);
    }
    loginUrl_.clear();
    time_ = 0;
}

void HomeViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    letBannerSwipeThrough();
}

// Makes this screen the delegate of the strip's pan recognizer, so that
// shouldRecognizeSimultaneously is asked about the swipe on a single banner. A recognizer that
// already has a delegate is left alone, so repeated calls do no harm.
void HomeViewController::letBannerSwipeThrough() {
    if (!scrollView_) return;
    for (auto& g : scrollView_->gestureRecognizers())
        if (g->className() == "PanGestureRecognizer" && !g->delegate()) g->setDelegate(selfAs<HomeViewController>());
}

bool HomeViewController::shouldRecognizeSimultaneously(ui::GestureRecognizer& /*g*/, ui::GestureRecognizer& other) {
    return other.className() == "SwipeGestureRecognizer";
}

void HomeViewController::buildTitleBar() {
    // Subtracted from the vertical positions below: the user button sits at y 30 in the flat style
    // and at y 10 before it, and the bar is 64 or 44 points high.
    const double s = statusShift();
    titleView_->setFrame({0, 0, screenWidth() + 320, 64 - s});
    // Repeated across the whole bar, never stretched, however wide it runs.
    titleView_->setBackgroundPattern(ui::Image::named("titleBg.png"));

    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    auto userButton = std::make_shared<ui::Button>(ui::Rect(5, 30 - s, 60, 25));
    userButton->setAccessibilityIdentifier("homeUserButton");
    auto userImage = std::make_shared<ui::ImageView>(ui::Image::named("user.png"));
    userImage->setFrame({5, 0, 25, 25});
    userButton->addSubview(userImage);
    userCenterLab_ = std::make_shared<ui::Label>();
    userCenterLab_->setBackgroundColor(ui::Color::clear());
    userCenterLab_->setTextColor(ui::Color::white());
    userCenterLab_->setTextAlignment(ui::TextAlignment::Center);
    userButton->addSubview(userCenterLab_);
    userButton->addAction(ui::TouchUpInside, ifAlive(weak, &HomeViewController::userBtnClick));
    titleView_->addSubview(userButton);

    auto titleImage = std::make_shared<ui::ImageView>(ui::Image::named("homeTitleImg.png"));
    titleImage->setFrame({127, 35 - s, 68, 16});
    titleView_->addSubview(titleImage);

    recoderBtn_ = std::make_shared<ui::Button>(ui::Rect(260, 25 - s, 56, 36));
    recoderBtn_->setImage(ui::Image::named("home_recorder.png"));
    recoderBtn_->setBackgroundColor(ui::Color::clear());
    recoderBtn_->setImageEdgeInsets({6, 29, 6, 5});
    recoderBtn_->setAccessibilityIdentifier("homeVoiceButton");
    recoderBtn_->addAction(ui::TouchUpInside, ifAlive(weak, &HomeViewController::toVAHomeView));
    titleView_->addSubview(recoderBtn_);
}

void HomeViewController::configureBannerStrip() {
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(selfAs<HomeViewController>());
    scrollView_->setAccessibilityIdentifier("homeBanners");
    ui::Rect frame = scrollView_->frame();
    if (flatStyle()) {
        frame.size = {320, kBannerHeight};
    } else {
        // Follows the shorter title bar: the strip moves from y 64 to y 44. It is then 150 points
        // high on the 568-point screen and 170 on others, while the banner buttons keep
        // kBannerHeight.
        frame.origin.y -= 20;
        frame.size = {320, tallScreen() ? 150.0 : 170.0};
    }
    scrollView_->setFrame(frame);
}

void HomeViewController::addPageControlView() {
    const double w = view()->frame().width();
    // Centred over the strip's lower edge: with a width of 320 the control starts at x 60, and in
    // the flat style it covers y 194 to 214, where the strip ends (64 + 150).
    pageControl_ = std::make_shared<ui::PageControl>(ui::Rect((w - 200) / 2, flatStyle() ? 194.0 : 174.0, 200, 20));
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    pageControl_->addAction(ui::ValueChanged, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->chagePage(&sender);
    });
    view()->addSubview(pageControl_);
    view()->bringSubviewToFront(pageControl_);
}

// Can be called repeatedly: the old buttons are removed before new ones are drawn, otherwise they
// would pile up. The fixed views are kept, and only their language-dependent settings are renewed.
void HomeViewController::reInit() {
    // Asking for the view gets it loaded first, since the lines below use what viewDidLoad
    // creates.
    view();
    // Loops over a copy, because removing a view changes the list being walked. The strip loses
    // just its buttons; other subviews stay.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(scrollView_->subviews()))
        if (std::dynamic_pointer_cast<ui::Button>(v)) v->removeFromSuperview();
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(viewBlack_->subviews())) v->removeFromSuperview();

    const std::string language = InternationalUtil::userLanguage();
    const bool chinese = language == "zh-Hans" || language == "zh-Hant";
    userCenterLab_->setFrame({chinese ? 17.0 : 19.0, 5, 60, 17});
    userCenterLab_->setFont(ui::Font::named("Arial", chinese ? 13 : 10));
    recoderBtn_->setHidden(language != "zh-Hans");

    drawBanners();
    drawFeatureGrid();
}

// Chooses among three states: a list with banners, an answer without banners (one survey page),
// and no answer yet (one placeholder page). The last two fill shownActivities_ with a single
// entry, so it is not empty after this step.
void HomeViewController::drawBanners() {
    const double w = screenWidth();
    if (ifHasImgArr_ && !activityImages_.empty()) {
        shownActivities_ = activityImages_;
        const int count = static_cast<int>(shownActivities_.size());
        pageControl_->setNumberOfPages(count);
        pageControl_->setHidden(count == 1);
        // One screen width per banner: three banners on a 320-point screen make 960 points, with
        // pages at 0, 320 and 640.
        scrollView_->setContentSize({w * count, kBannerHeight});
    } else if (ifHasImgArr_) {
        pageControl_->setHidden(true);
        auto survey = std::make_shared<Activity>();
        survey->actStr = localized("trip_home_controller_01008", "满意度有奖调查");
        survey->actUrl = surveyUrl();
        survey->actImage = ui::Image::named(InternationalUtil::userLanguage() == "zh-Hans" ? "noList.jpg"
                                                                                         : "noListForeign.jpg");
        shownActivities_ = {survey};
    } else {
        pageControl_->setHidden(true);
        auto placeholder = std::make_shared<Activity>();
        placeholder->actImage = ui::Image::named("NoContent.jpg");
        shownActivities_ = {placeholder};
    }

    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    for (std::size_t i = 0; i < shownActivities_.size(); ++i) {
        const auto& activity = shownActivities_[i];
        auto button = std::make_shared<ui::Button>(ui::Rect(i * w, 0, w, kBannerHeight));
        button->setBackgroundColor(ui::Color::clear());
        if (activity->actImage) {
            button->setImage(activity->actImage);
        } else if (!activity->actImageStr.empty()) {
            button->setImage(ui::Image::named("NoContent.jpg"));
            loadBannerImage(activity, button);
        }
        button->setTag(kBannerTagBase + static_cast<int>(i));
        button->setAccessibilityLabel(activity->actStr);
        button->addAction(ui::TouchUpInside, [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->toImageWebView(&sender);
        });
        // A lone page has no neighbour to page to, so a right swipe on it opens the user centre.
        // With several pages, didScroll does this when the strip is dragged past its left end.
        if (i == 0 && shownActivities_.size() == 1) {
            auto swipe = std::make_shared<ui::SwipeGestureRecognizer>(
                ifAlive(weak, [](HomeViewController& self, ui::GestureRecognizer&) { self.userBtnClick(); }));
            swipe->setDirection(ui::SwipeRight);
            swipe->setCancelsTouchesInView(true);
            button->addGestureRecognizer(swipe);
        }
        scrollView_->addSubview(button);
    }
    letBannerSwipeThrough();
}

void HomeViewController::drawFeatureGrid() {
    const bool zhHans = InternationalUtil::userLanguage() == "zh-Hans";
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    // Wraps a member function so that the button's action does not keep the screen alive. The null
    // argument suits the entries because they do not read their sender.
    auto entry = [weak](void (HomeViewController::*action)(ui::View*)) {
        return [weak, action] {
            if (auto self = weak.lock()) (self.get()->*action)(nullptr);
        };
    };
    // The first argument is a cell in a three-column grid. Number 1 is left out because the ticket
    // button is two cells wide.
    drawHomeBtnWithNo(0, "hometicket.png", "hometicket_4.png", localized("trip_home_controller_01001", "机票"),
                      entry(&HomeViewController::toTestView));
    drawHomeBtnWithNo(2, "homehotel.png", "homehotel_4.png", localized("trip_home_controller_01002", "酒店"),
                      entry(&HomeViewController::toHotelWebView));
    drawHomeBtnWithNo(3, "hometaxi.png", "hometaxi_4.png", localized("trip_home_controller_01003", "用车"),
                      entry(&HomeViewController::toHomeBookTaxiVC));
    drawHomeBtnWithNo(4, "homecheckin.png", "homecheckin_4.png", localized("trip_home_controller_01004", "在线值机"),
                      entry(&HomeViewController::toHomeCheckInOnlineVC));
    drawHomeBtnWithNo(5, "hometravelList.png", "homeap_4.png", localized("trip_home_controller_01010", "旅行清单"),
                      entry(&HomeViewController::toTripListView));
    drawHomeBtnWithNo(6, zhHans ? "hometejia.png" : "hometejia_EN.png", zhHans ? "hometejia_4.png" : "hometejia_EN_4.png",
                      localized("trip_flights_controller_02003", "特价机票"), entry(&HomeViewController::toSpecialView));
    drawHomeBtnWithNo(7, "homenews.png", "homenews_4.png", localized("main_page_view_controller_01002", "最新公告"),
                      entry(&HomeViewController::toLatestNews));
    drawHomeBtnWithNo(8, "homehuodong.png", "homehuodong_4.png", localized("trip_home_controller_01005", "活动专区"),
                      entry(&HomeViewController::toActiveWebView));
}

void HomeViewController::drawHomeBtnWithNo(int no, const std::string& imageName, const std::string& imageNameForIphone4,
                                           const std::string& title, std::function<void()> action) {
    // Two points are kept for the gaps between the three rows. With an area of 353 points, c is
    // 351 and a row is 117 high; button 5 then sits at x 214, y 118, and the last row ends at 236
    // + 117 = 353.
    const double c = viewBlack_->frame().height() - 2;
    auto button = std::make_shared<ui::Button>(
        ui::Rect((no % 3) * 107.0, (no / 3) * (c / 3 + 1), no == 0 ? 213.0 : 106.0, c / 3));
    button->setBackgroundColor(ui::Color::red());
    button->addAction(ui::TouchUpInside, [action = std::move(action)](ui::Control&) { action(); });
    // Keeps two buttons pressed together from opening two screens.
    button->setExclusiveTouch(true);
    const bool tall = tallScreen();
    button->setBackgroundImage(ui::Image::named(tall ? imageName : imageNameForIphone4));
    button->setTag(no);
    button->setAccessibilityLabel(title);

    const double t = tall ? 20 : 5;
    auto label = std::make_shared<ui::Label>(no == 0 ? ui::Rect(80, t, 100, 80) : ui::Rect(52, t, 50, 80));
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
    label->setText(title);
    const std::string language = InternationalUtil::userLanguage();
    double size = 18;
    // Number 0 is tested before the languages, so the smaller Japanese size and left alignment
    // apply to the narrow buttons alone.
    if (no == 0) {
        size = language == "en" ? 25 : 28;
    } else if (language == "en") {
        size = (no == 4 || no == 5) ? 11 : 14;
    } else if (language == "ja") {
        size = 12;
        label->setTextAlignment(ui::TextAlignment::Left);
    }
    label->setFont(ui::Font::boldSystem(size));
    button->addSubview(label);
    viewBlack_->addSubview(button);
}

void HomeViewController::scrollTimer() {
    if (!scrollView_) return;
    const double w = scrollView_->frame().width();
    const double x = scrollView_->contentOffset().x;
    // Rounds to the nearest page: with a width of 320, an offset of 479 gives page 1 and 480 gives
    // page 2. A strip caught between two pages thus moves on from the closer one.
    const int page = static_cast<int>(std::floor((x - w / 2) / w)) + 1;
    const int next = page + 1;
    const double width = screenWidth();
    const double r = usableHeight();
    // After the last page the strip jumps back to the first without animation, so it does not run
    // backwards through all the pages. A single page takes this branch on each tick and stays put.
    if (next == static_cast<int>(shownActivities_.size()))
        scrollView_->scrollRectToVisible({0, 0, width, r}, false);
    else
        scrollView_->scrollRectToVisible({next * width, 0, width, r}, true);
}

void HomeViewController::chagePage(ui::View* /*sender*/) {
    ui::Rect frame = scrollView_->frame();
    frame.origin.x = frame.width() * pageControl_->currentPage();
    scrollView_->scrollRectToVisible(frame, true);
}

void HomeViewController::didScroll(ui::ScrollView& scrollView) {
    // The limits below are computed from the banner list, so other scroll views are ignored.
    if (&scrollView != scrollView_.get()) return;
    const double w = screenWidth();
    // Converted to double before the subtraction, since an unsigned size of 0 less 1 would wrap to
    // a huge number. An empty list gives a negative limit, which the later test skips; three pages
    // of 320 give 640.
    const double last = (static_cast<double>(shownActivities_.size()) - 1) * w;
    if (scrollView.contentOffset().x < 0) {
        // The offset is put back before the user centre opens, so a scroll callback set off by the
        // reset finds nothing negative and does not open it again.
        scrollView.setContentOffset({0, 0}, false);
        userBtnClick();
    } else if (scrollView.contentOffset().x > last && last >= 0) {
        scrollView.setContentOffset({last, 0}, false);
    }
    const double width = scrollView.frame().width();
    // Cuts off the fraction, so the dot changes when a page is fully reached: at a width of 320,
    // offset 319 is still page 0. The width test prevents a division by zero.
    if (width > 0) pageControl_->setCurrentPage(static_cast<int>(scrollView.contentOffset().x / width));
}

// Copies a rectangle of pixels, counted at two per point, out of a larger picture. With more than
// 500 usable points it starts at the top; otherwise it is a band 300 pixels high, starting at row
// 80 in the flat style and 120 before it.
foundation::Image HomeViewController::getSubImage(const foundation::Image& image) {
    const double w = screenWidth();
    const double r = usableHeight();
    ui::Rect crop = r > 500 ? ui::Rect(0, 0, 2 * w, 2 * r) : ui::Rect(0, flatStyle() ? 80.0 : 120.0, 2 * w, 300);
    // Each corner is held inside the picture, and the far corner is never before the near one, so
    // the sizes cannot be negative. For a band from 80 to 380, a picture 200 rows high yields 120
    // rows and one 60 rows high yields none.
    const int x0 = std::clamp(static_cast<int>(crop.minX()), 0, image.width());
    const int y0 = std::clamp(static_cast<int>(crop.minY()), 0, image.height());
    const int x1 = std::clamp(static_cast<int>(crop.maxX()), x0, image.width());
    const int y1 = std::clamp(static_cast<int>(crop.maxY()), y0, image.height());
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(x1 - x0) * (y1 - y0) * 4);
    const auto& src = image.pixels();
    for (int y = y0; y < y1; ++y) {
        // Rows lie one after another at four bytes per pixel: in a picture 640 wide, row 80 begins
        // at byte 204800. The cast comes first so that the product is not computed as an int.
        auto row = src.begin() + (static_cast<std::ptrdiff_t>(y) * image.width() + x0) * 4;
        rgba.insert(rgba.end(), row, row + static_cast<std::ptrdiff_t>(x1 - x0) * 4);
    }
    return foundation::Image(x1 - x0, y1 - y0, std::move(rgba), image.name());
}

void HomeViewController::requestBanners() {
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    QueryActivityImgsDataCenter::requestActivityImgsData_DataCenter(
        [weak](const QueryActivityImgsDataCenter::ActivityList& list) {
            auto self = weak.lock();
            if (!self) return;
            self->activityImages_ = list;
            self->ifHasImgArr_ = true;
            self->reInit();
        },
        [weak](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            // A failed request counts as an answer with no banners, so the redraw shows the survey
            // page and the placeholder does not stay.
            self->activityImages_.clear();
            self->ifHasImgArr_ = true;
            self->reInit();
        });
}

void HomeViewController::loadBannerImage(const std::shared_ptr<Activity>& activity,
                                         const std::shared_ptr<ui::Button>& button) {
    // A redraw may discard the button while its picture is loading, and the download should not
    // keep it alive.
    std::weak_ptr<ui::Button> weakButton = button;
    QueryActivityImgsDataCenter::downLoadActivityImageByURL_DataCenter(
        activity->actImageStr,
        [weakButton, name = activity->actStr, shown = button->bounds().size](const std::string& bytes) {
            auto image = ui::decodeToShow(bytes, shown);
            if (!image) return;
            if (auto button = weakButton.lock()) button->setImage(*image);
            // Stored even when the button is gone, so the downloaded picture is not lost with it.
            Activity::storeImage(name, *image);
        },
        [](const std::string&) {});
}

// Shared by the title bar button, the swipe on a lone banner and the drag past the strip's left
// end. Without a root controller it does nothing.
void HomeViewController::userBtnClick() {
    if (auto root = rootViewController()) root->showUserCenterWithAnimated(true);
}

void HomeViewController::closeUserCenter() {
    if (auto root = rootViewController()) root->closeUserCenterWithAnimated(false);
}

// The older launch check: an automatic login from a file nothing in this system writes.
void HomeViewController::checkLoginMessage() { LoginService::checkLoginMessage(); }
