#pragma once
// One flight's status as it was received: airline, number and status text, distance and flying
// time, a progress bar with the minutes flown and left, and for each end the airport, weather,
// time, terminal and gate or carousel. The bar advances by itself every 60 seconds while the
// flight is under way (code 1) and stops at the first tick otherwise; the host is never asked
// again. The navigation-bar button follows or unfollows the flight in the followed-flight
// string, five flights at most.
#include <memory>
#include <string>

#include "classes/flights/status/FlightDynamic.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace foundation {
class Timer;
}

class DynamicDetailViewController : public MyNavigationViewController {
public:
    static constexpr double kBarWidth = 320;
    static constexpr double kTickSeconds = 60;

    explicit DynamicDetailViewController(std::string nibName = "DynamicDetailViewController");
    ~DynamicDetailViewController() override;
    std::string className() const override { return "DynamicDetailViewController"; }

    void setFlightDynamic(std::shared_ptr<FlightDynamic> f) { flightDynamic_ = std::move(f); }
    const std::shared_ptr<FlightDynamic>& flightDynamic() const { return flightDynamic_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void attentFlight(ui::Button& sender);
    bool isAttentTheFlight() const;
    void setProgressView(long long total, long long flown);
    void changeSchedule();
    void setDepWeatherLogo();
    void setDesWeatherLogo();
    void initView();
    void doInternational();
    void addCancalHttp();

    bool ifRun() const { return ifRun_; }
    long long elapsed() const { return elapsed_; }
    std::shared_ptr<ui::Button> attentButton() const { return attentButton_; }
    std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
    std::shared_ptr<ui::Label> rightLabel() const { return rightLabel_; }
    std::shared_ptr<ui::Label> leftFontLabel() const { return leftFontLabel_; }
    std::shared_ptr<ui::Label> rightFontLabel() const { return rightFontLabel_; }
    std::shared_ptr<ui::Label> flightStateLabel() const { return flightState_; }
    std::shared_ptr<ui::View> depWetherView() const { return depWetherView_; }
    std::shared_ptr<ui::View> desWetherView() const { return desWetherView_; }
    std::shared_ptr<ui::ImageView> depWeatherLogo() const { return depWeatherLogo_; }
    std::shared_ptr<ui::ImageView> desWeatherLogo() const { return desWeatherLogo_; }

private:
    void buildViews();
    void stopTimer();
    void setWeatherLogo(const std::string& url, const std::shared_ptr<ui::ImageView>& icon);
    void setMinuteCaptions();

    std::shared_ptr<FlightDynamic> flightDynamic_;
    long long flightTotalTime_ = 0;
    long long elapsed_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
    bool ifRun_ = false;
    double width_ = 0;

    std::shared_ptr<ui::Button> attentButton_;
    std::shared_ptr<ui::ImageView> flightLogo_, imageView_, depWeatherLogo_, desWeatherLogo_;
    std::shared_ptr<ui::View> prograssBaseView_, depWetherView_, desWetherView_;
    std::shared_ptr<ui::Label> flightCompanyName_, flightNum_, flightNumLabel_, flightState_, flightSumMileage_,
        flightSumTime_, rightLabel_, leftFontLabel_, rightFontLabel_;
    std::shared_ptr<ui::Label> flightDepAirport_, depWeatherLabel_, depWeatherTem_, flightDepTime_, flightDepTimeLabel_,
        flightDepTeminal_, flightDepTeminalLabel_, flightDepGate_, flightDepGateLabel_;
    std::shared_ptr<ui::Label> flightDesAirport_, desWeatherLabel_, desWeatherTem_, flightDesTime_, flightDesTimeLabel_,
        flightDesTeminal_, flightDesTeminalLabel_, luggageGate_, luggageGateLabel_;
};
