/*
 * Turns a position fix into a pick-up address and two marks on a map. LocationNetwork reports to
 * locationSuccess, which centres the map and requests the address; the reply updates the shared
 * BookTaxiModel on the main queue and then calls placeMarks. The map in turn asks
 * viewForAnnotation for a view, and the class of the mark decides between bubble and pin. The
 * bubble's text is read from LocationManage at that moment, not passed along with the mark.
 */
#include "classes/services/taxi/HomeBookTaxiVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/location/LocationInfo.h"
#include "classes/refdata/location/LocationManage.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/services/taxi/BookTaxiModel.h"
#include "classes/services/taxi/CustomAnnotation.h"
#include "classes/services/taxi/CustomAnnotationView.h"
#include "classes/services/taxi/MyBookTaxiVC.h"
#include "classes/screens/ShellScreens.h"
#include "classes/services/taxi/StartBookTaixVC.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMetrics.h"

namespace {
constexpr const char* kBubbleAddressTag = "taxiBubbleAddress";

// The map reads positions in single precision.
double taxiDegrees(const std::string& text) {
    // The round trip through float costs a longitude between 64 and 128 at most about 0.000004
    // degrees: 116.397128 becomes about 116.397125. Region and marks both go through here, so they
    // agree on the same point.
    return static_cast<double>(static_cast<float>(foundation::values::doubleValue(text)));
}
} // namespace

HomeBookTaxiVC::HomeBookTaxiVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

void HomeBookTaxiVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<HomeBookTaxiVC>();
    const double top = getScreenHeightS();
    const double width = view()->bounds().width(), height = view()->bounds().height();
    // The buttons stand at the foot of what shows below the bars.
    const double bottom = height - top;
    // With a view 568 high and an offset of 64, bottom is 504: the map covers 64 to 504 and the
    // buttons 450 to 490.
    customMapview_ = std::make_shared<ui::MapView>(ui::Rect(0, top, width, bottom - top));
    customMapview_->setDelegate(self);
    customMapview_->setShowsUserLocation(true);
    // Added before the buttons, which overlap the lower part of the map and have to lie on top of
    // it.
    view()->addSubview(customMapview_);
    startBookBtn_ = std::make_shared<ui::Button>(ui::Rect(10, bottom - 54, 145, 40));
    checkBookBtn_ = std::make_shared<ui::Button>(ui::Rect(165, bottom - 54, 145, 40));
    startBookBtn_->addAction(ui::TouchUpInside, ifAlive(self, [](HomeBookTaxiVC& s) { s.startBookCar(nullptr); }));
    checkBookBtn_->addAction(ui::TouchUpInside, ifAlive(self, [](HomeBookTaxiVC& s) { s.checkBook(nullptr); }));
    for (const auto& b : {startBookBtn_, checkBookBtn_}) {
        b->layer().setCornerRadius(3);
        // Keeps both buttons from being pressed at the same time, which would ask for two screens
        // at once.
        b->setExclusiveTouch(true);
        b->setBackgroundColor(ui::Color{0.1, 0.3, 0.9, 1});
        view()->addSubview(b);
    }
    isFirst_ = false;
    locationNetwork_ = LocationNetwork::create();
    // The delegate is set before the start so that no result can arrive without a receiver.
    locationNetwork_->setDelegate(std::static_pointer_cast<LocationNetworkDelegate>(self));
    locationNetwork_->startLocation();
    addCancalHttpArrWithURLString(LocationNetwork::kReversePath, std::nullopt);
}

void HomeBookTaxiVC::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    setTitle(localized("trip_taxi_controller_BookTaxi_04000", "预约打车"));
    startBookBtn_->setTitle(localized("trip_taxi_controller_BookTaxi_04001", "开始预约"));
    checkBookBtn_->setTitle(localized("trip_taxi_controller_BookTaxi_04002", "查看我的预约"));
    // False only on the first appearance, where viewDidLoad has already started a fix; each later
    // appearance starts a new one.
    if (isFirst_) locationNetwork_->startLocation();
    isFirst_ = true;
}

void HomeBookTaxiVC::startBookCar(ui::View*) { pushIfOnTop(std::make_shared<StartBookTaixVC>("StartBookTaixVC")); }

void HomeBookTaxiVC::checkBook(ui::View*) { pushIfOnTop(std::make_shared<MyBookTaxiVC>("MyBookTaxiVC")); }

// Centres the map on the last known position without asking for a new fix; does nothing when there
// is none.
void HomeBookTaxiVC::comeback(ui::View*) {
    auto user = LocationManage::shareInstance()->userLocation();
    if (user) locationMapview(user->latitude, user->longitude);
}

void HomeBookTaxiVC::locationMapview(const std::string& lat, const std::string& lon) {
    // A span of 0.004 degrees shows roughly 445 metres from north to south.
    customMapview_->setRegion({{taxiDegrees(lat), taxiDegrees(lon)}, {0.004, 0.004}}, true);
}

void HomeBookTaxiVC::locationSuccess(const std::shared_ptr<LocationInfo>& info) {
    if (!info) return;
    info->currentLocation = device::Location::fromCoordinate({taxiDegrees(info->latitude), taxiDegrees(info->longitude)});
    locationMapview(info->latitude, info->longitude);
    // Copies, so the marks stand at the position the address was requested for, whatever happens
    // to the shared info object meanwhile.
    const std::string lat = info->latitude, lon = info->longitude;
    auto self = selfAs<HomeBookTaxiVC>();
    locationNetwork_->getAddressListBaiduMapLat(
        lat, lon,
        [weak = std::weak_ptr<HomeBookTaxiVC>(self), info, lat, lon](const nlohmann::json& reply) {
            info->bindAddressData(reply);
            const bool found = foundation::values::stringValue(foundation::values::field(reply, "status")) == "0";
            foundation::Dispatch::mainAsync([weak, info, found, lat, lon] {
                auto s = weak.lock();
                // When the screen is gone, the booking is left untouched too.
                if (!s) return;
                if (found) {
                    auto model = BookTaxiModel::shareInstance();
                    // Each successful lookup writes over the pick-up address already in the
                    // booking, including after a return to this screen.
                    model->startAddress = info->formattedAddress;
                    model->isLocationSuccess = true;
                } else {
                    s->alertIfOnTop({}, localized("trip_taxi_infrastructure_TaxiNetwork_04000", "返回数据格式错误"));
                }
                // The marks are placed even when the reply holds no address, since the position
                // itself is known. A failed request places none.
                s->placeMarks(taxiDegrees(lat), taxiDegrees(lon));
            });
        },
        ifAlive(self, [](HomeBookTaxiVC& s, const std::string& text) {
            if (!text.empty()) s.alertIfOnTop({}, text);
        }));
}

// Removes each old mark before adding its successor, so repeated fixes do not pile up marks. The
// members keep the marks because removal needs the same object.
void HomeBookTaxiVC::placeMarks(double latitude, double longitude) {
    if (customAnnotation_) customMapview_->removeAnnotation(customAnnotation_);
    customAnnotation_ = std::make_shared<CustomAnnotation>(latitude, longitude);
    customMapview_->addAnnotation(customAnnotation_);
    if (baseAnnotation_) customMapview_->removeAnnotation(baseAnnotation_);
    baseAnnotation_ = std::make_shared<BaseAnnotation>(latitude, longitude);
    customMapview_->addAnnotation(baseAnnotation_);
}

void HomeBookTaxiVC::didFailToLocateUser(ui::MapView&, const std::string&) {
    // Only the flag changes; an address from an earlier fix stays in the booking.
    BookTaxiModel::shareInstance()->isLocationSuccess = false;
}

std::shared_ptr<ui::View> HomeBookTaxiVC::bubbleContent(ui::Rect bounds) {
    auto content = std::make_shared<ui::View>(bounds);
    // Has no frame or text yet: viewForAnnotation finds the label by its identifier and supplies
    // both each time the bubble is shown.
    auto address = std::make_shared<ui::Label>();
    address->setAccessibilityIdentifier(kBubbleAddressTag);
    address->setFont(ui::Font::system(12));
    content->addSubview(address);
    auto left = std::make_shared<ui::Label>(ui::Rect(10, 23, 64, 14));
    left->setText(localized("trip_taxi_controller_BookTaxi_04003", "(经度55米)"));
    left->setFont(ui::Font::system(12));
    auto right = std::make_shared<ui::Label>(ui::Rect(bounds.width() - 110, 23, 64, 14));
    right->setText(localized("trip_taxi_controller_BookTaxi_04004", "设为出发地"));
    right->setFont(ui::Font::system(12));
    // Centred on the 14-point text line: 23 + 1.5 gives 24.5. In a bubble 200 wide the text spans
    // 90 to 154, and the arrow starts at 154.
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect(bounds.width() - 46, 23 + (14 - 11) / 2.0, 7.5, 11));
    arrow->setImage(ui::Image::named("RentCar_bubble.png"));
    auto button = std::make_shared<ui::Button>(bounds);
    button->setBackgroundColor(ui::Color::clear());
    button->addAction(ui::TouchUpInside, ifAlive(selfAs<HomeBookTaxiVC>(), [](HomeBookTaxiVC& s) { s.startBookCar(nullptr); }));
    // The clear button comes last and covers the whole content, making the entire bubble one place
    // to tap.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{left, right, arrow, button}) content->addSubview(v);
    return content;
}

std::shared_ptr<ui::AnnotationView> HomeBookTaxiVC::viewForAnnotation(ui::MapView& m,
                                                                      const std::shared_ptr<ui::MapAnnotation>& a) {
    // Must be tested first, because a CustomAnnotation is also a BaseAnnotation. Whatever fails
    // this test gets the red pin.
    if (std::dynamic_pointer_cast<CustomAnnotation>(a)) {
        auto v = std::dynamic_pointer_cast<CustomAnnotationView>(m.dequeueReusableAnnotationView("customPin"));
        if (!v) {
            v = CustomAnnotationView::create(a, "customPin");
            // Built once per bubble and kept as the main view, so a reused bubble needs only its
            // address label updated.
            v->setMainView(bubbleContent(v->bounds()));
            v->addSubview(v->mainView());
        }
        // A bubble taken from the reuse pool shows the address of this fix, not of the last one.
        const auto user = LocationManage::shareInstance()->userLocation();
        const std::string text = user ? user->formattedAddress : std::string();
        for (const auto& sub : v->mainView()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub); label && label->accessibilityIdentifier() == kBubbleAddressTag) {
                const auto size = ui::TextMetrics::measure(text, ui::Font::system(14), 160);
                // The width follows the text up to 160 points, so the label ends at 170 at most
                // within the 200-point bubble.
                label->setFrame(ui::Rect(10, 5, std::min(size.width, 160.0), 14));
                label->setText(text);
            }
        return v;
    }
    auto pin = std::dynamic_pointer_cast<ui::PinAnnotationView>(m.dequeueReusableAnnotationView("pin"));
    if (!pin) pin = std::make_shared<ui::PinAnnotationView>(a, "pin");
    // A reused pin still carries its former mark, and didSelectAnnotationView reads the coordinate
    // from it.
    pin->setAnnotation(a);
    pin->setCanShowCallout(false);
    pin->setPinColor(ui::PinColor::Red);
    pin->setAnimatesDrop(false);
    pin->setHighlighted(true);
    pin->setDraggable(false);
    return pin;
}

// Reacts to pins only and puts a new bubble at the pin's position in place of the current one.
// Taps on the bubble are handled by its own button.
void HomeBookTaxiVC::didSelectAnnotationView(ui::MapView& m, ui::AnnotationView& v) {
    if (!dynamic_cast<ui::PinAnnotationView*>(&v) || !v.annotation()) return;
    const auto c = v.annotation()->coordinate();
    if (customAnnotation_) m.removeAnnotation(customAnnotation_);
    customAnnotation_ = std::make_shared<CustomAnnotation>(c.latitude, c.longitude);
    m.addAnnotation(customAnnotation_);
}

bool HomeBookTaxiVC::popBackTo(ui::ViewController& from) {
    auto nav = from.navigationController();
    if (!nav) return false;
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<HomeBookTaxiVC>(vc)) {
            // Returns right after the pop, so the loop does not go on over a stack that has just
            // changed.
            nav->popTo(vc, true);
            return true;
        }
    return false;
}

void HomeBookTaxiVC::backPrePage(ui::View*) {
    if (auto nav = navigationController()) {
        std::shared_ptr<ui::ViewController> home;
        // Runs through the whole stack without stopping, so the last home screen found is used;
        // without one, Back goes to the root.
        for (const auto& vc : nav->viewControllers())
            if (ShellScreens::isHome(*vc)) home = vc;
        if (home) nav->popTo(home, true);
        else nav->popToRoot(true);
    }
    // Reached with or without a navigation controller, so requests are cancelled in either case.
    cancalHttp();
}
