#pragma once
// The airport taxi home, for a signed-in traveller: a map centred on their position with a pin
// and a bubble carrying the address the host's reverse geocoding gives for it, which becomes the
// booking's pick-up address. The bubble and the start button open the booking form; the other
// button the traveller's bookings. It locates once when loaded and again each time it is shown
// again. Back returns to the application's home screen, past a login screen in between.
#include <memory>
#include <string>

#include "classes/refdata/location/LocationNetworkDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/MapView.h"

class BaseAnnotation;
class CustomAnnotation;
class LocationNetwork;

class HomeBookTaxiVC : public MyNavigationViewController,
                       public LocationNetworkDelegate,
                       public ui::MapViewDelegate {
public:
    explicit HomeBookTaxiVC(std::string nibName = "HomeBookTaxiVC");
    std::string className() const override { return "HomeBookTaxiVC"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void startBookCar(ui::View* sender);
    void checkBook(ui::View* sender);
    void comeback(ui::View* sender);
    void locationMapview(const std::string& lat, const std::string& lon);

    // LocationNetworkDelegate
    void locationSuccess(const std::shared_ptr<LocationInfo>& info) override;
    void locationFail(const device::LocationError&) override {}
    // ui::MapViewDelegate
    void didFailToLocateUser(ui::MapView& m, const std::string& error) override;
    std::shared_ptr<ui::AnnotationView> viewForAnnotation(ui::MapView& m,
                                                          const std::shared_ptr<ui::MapAnnotation>& a) override;
    void didSelectAnnotationView(ui::MapView& m, ui::AnnotationView& v) override;

    // Pops `from`'s navigation stack to the taxi home in it (animated); false when none is there.
    static bool popBackTo(ui::ViewController& from);

    std::shared_ptr<ui::MapView> customMapview() const { return customMapview_; }
    std::shared_ptr<CustomAnnotation> customAnnotation() const { return customAnnotation_; }
    std::shared_ptr<BaseAnnotation> baseAnnotation() const { return baseAnnotation_; }

private:
    void placeMarks(double latitude, double longitude);
    std::shared_ptr<ui::View> bubbleContent(ui::Rect bounds);

    std::shared_ptr<ui::MapView> customMapview_;
    std::shared_ptr<ui::Button> startBookBtn_, checkBookBtn_;
    std::shared_ptr<LocationNetwork> locationNetwork_;
    std::shared_ptr<CustomAnnotation> customAnnotation_;
    std::shared_ptr<BaseAnnotation> baseAnnotation_;
    bool isFirst_ = false;
};
