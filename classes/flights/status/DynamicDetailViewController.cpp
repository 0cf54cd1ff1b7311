/*
 * Shows one flight's status from the FlightDynamic it was given and moves a progress bar on from
 * there. viewDidLoad builds the empty views first, then initView copies the record into them and
 * starts the bar through setProgressView, which sets up the repeating timer that calls
 * changeSchedule. Total time and elapsed time are shared between those methods in whole seconds
 * and are turned into minutes only for the texts. The follow button works apart from this, on a
 * stored string of flight numbers each closed by "|", with the button's tag holding which way the
 * next tap goes.
 */
#include "classes/flights/status/DynamicDetailViewController.h"

#include <algorithm>

#include "classes/common/IfAlive.h"
#include "classes/common/ImageUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Toast.h"

namespace {
using foundation::values::doubleValue;
using foundation::values::intValue;

// The clear background matters because these labels lie over other views, such as the trail
// picture in the progress bar.
std::shared_ptr<ui::Label> detailLabel(ui::Rect frame, double size = 14) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// A caption with its value beside it, in one end's column.
void captionRow(ui::View& parent, double x, double y, std::shared_ptr<ui::Label>& caption,
                std::shared_ptr<ui::Label>& value) {
    // Both labels stay inside one 160-point column: for the right column, x = 160, the caption
    // starts at 170 and the value runs from 235 to 315.
    caption = detailLabel({x + 10, y, 65, 22});
    value = detailLabel({x + 75, y, 80, 22});
    parent.addSubview(caption);
    parent.addSubview(value);
}

// The table's text with its one integer ("%d" or "%i") filled in.
std::string formatted(const std::string& key, const char* fallback, long long n) {
    // Only the first marker is replaced, and a text without one is returned as it is. With n =
    // 120, "飞行时间%i分钟" becomes "飞行时间120分钟".
    std::string text = localized(key, fallback);
    auto at = text.find("%d");
    if (at == std::string::npos) at = text.find("%i");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

// One end's weather, shown only when all three texts are there; false: that end's view is hidden.
bool showWeather(const std::string& description, const std::string& lowest, const std::string& highest,
                 ui::View& view, ui::Label& label, ui::Label& temperature) {
    // One missing text hides the whole block, so no half-filled range such as "℃ - 20℃" appears.
    // The callers ask for the weather picture only on true, so a hidden end makes no request.
    if (description.empty() || lowest.empty() || highest.empty()) {
        view.setHidden(true);
        return false;
    }
    label.setText(description);
    temperature.setText(lowest + "℃ - " + highest + "℃");
    return true;
}
} // namespace

// The flight is not passed here: it is set through setFlightDynamic and must be there before
// viewDidLoad, since initView puts an empty record in place of a null one.
DynamicDetailViewController::DynamicDetailViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// Covers a screen destroyed without having disappeared first; stopping twice does no harm.
DynamicDetailViewController::~DynamicDetailViewController() { stopTimer(); }

// The order matters: initView and doInternational write straight into labels that buildViews
// creates, without null checks.
void DynamicDetailViewController::viewDidLoad() {
    buildViews();
    initView();
    doInternational();
    MyNavigationViewController::viewDidLoad();
    addCancalHttp();
}

// The bar needs its timer only while the screen is shown. Only setProgressView schedules one.
void DynamicDetailViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    stopTimer();
}

void DynamicDetailViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    stopTimer();
}

// May be called at any time, also with no timer running. It clears the pointer and the flag
// together, so ifRun_ is true only while a timer is held.
void DynamicDetailViewController::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    ifRun_ = false;
}

// Creates and places the views without any flight data. The trail picture and the labels inside
// the progress bar are left out, because setProgressView makes them anew on each call.
void DynamicDetailViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(ui::Color::white(0.95));
    flightLogo_ = std::make_shared<ui::ImageView>(ui::Rect(10, 10, 30, 30));
    flightCompanyName_ = detailLabel({45, 10, 150, 30}, 15);
    flightNumLabel_ = detailLabel({195, 10, 50, 30});
    flightNum_ = detailLabel({245, 10, 75, 30}, 15);
    flightState_ = detailLabel({0, 45, 320, 40}, 30);
    flightState_->setTextAlignment(ui::TextAlignment::Center);
    flightSumMileage_ = detailLabel({10, 90, 150, 22});
    flightSumTime_ = detailLabel({160, 90, 150, 22});
    prograssBaseView_ = std::make_shared<ui::View>(ui::Rect(0, 118, kBarWidth, 60));
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{flightLogo_, flightCompanyName_, flightNumLabel_, flightNum_,
                                                          flightState_, flightSumMileage_, flightSumTime_,
                                                          prograssBaseView_})
        root->addSubview(v);

    // Top of the two end columns; the rows below are offsets from it, so changing it moves both
    // ends together.
    const double y = 190;
    // Lays out one end's airport and weather. The pointers are taken by reference because the
    // lambda fills the members themselves. The icon and the two texts use coordinates within the
    // weather view, so hiding that view hides them all.
    auto end = [&](double x, std::shared_ptr<ui::Label>& airport, std::shared_ptr<ui::View>& weather,
                   std::shared_ptr<ui::ImageView>& icon, std::shared_ptr<ui::Label>& text,
                   std::shared_ptr<ui::Label>& temperature) {
        airport = detailLabel({x + 10, y, 150, 22}, 16);
        root->addSubview(airport);
        weather = std::make_shared<ui::View>(ui::Rect(x, y + 25, 160, 40));
        root->addSubview(weather);
        icon = std::make_shared<ui::ImageView>(ui::Rect(10, 5, 30, 30));
        text = detailLabel({45, 0, 110, 20}, 13);
        temperature = detailLabel({45, 20, 110, 20}, 13);
        weather->addSubview(icon);
        weather->addSubview(text);
        weather->addSubview(temperature);
    };
    // Departure takes the left half, x = 0, and arrival the right half, x = 160, of a 320-point
    // width.
    end(0, flightDepAirport_, depWetherView_, depWeatherLogo_, depWeatherLabel_, depWeatherTem_);
    end(160, flightDesAirport_, desWetherView_, desWeatherLogo_, desWeatherLabel_, desWeatherTem_);
    captionRow(*root, 0, y + 70, flightDepTimeLabel_, flightDepTime_);
    captionRow(*root, 0, y + 95, flightDepTeminalLabel_, flightDepTeminal_);
    captionRow(*root, 0, y + 120, flightDepGateLabel_, flightDepGate_);
    captionRow(*root, 160, y + 70, flightDesTimeLabel_, flightDesTime_);
    captionRow(*root, 160, y + 95, flightDesTeminalLabel_, flightDesTeminal_);
    captionRow(*root, 160, y + 120, luggageGateLabel_, luggageGate_);
}

// Fills the views from the record. It needs buildViews to have run and creates a new follow button
// each time it is called.
void DynamicDetailViewController::initView() {
    // With no record, an empty one stands in, so the code below can read the fields and the
    // weather setters can use flightDynamic_ without a null check.
    if (!flightDynamic_) flightDynamic_ = std::make_shared<FlightDynamic>();
    const FlightDynamic& f = *flightDynamic_;
    const auto shown = f.presentation();
    const std::string lang = InternationalUtil::userLanguage();

    setTitle(f.flightNo);
    flightNum_->setText(f.flightNo);
    flightLogo_->setImage(f.logo);
    flightLogo_->setBackgroundColor(ui::Color::clear());
    flightCompanyName_->setText(f.flightCompany);
    flightState_->setText(f.flightState);
    flightState_->setFont(ui::Font::system(30));
    flightState_->setTextColor(shown.stateColor);

    flightSumMileage_->setText(formatted("dynamic_detail_controller_01001", "总里程%d公里", intValue(f.totalMileage)));
    // Whole seconds, with any fraction cut off. A total of 7200 gives 120 minutes in the next
    // text.
    flightTotalTime_ = static_cast<long long>(doubleValue(f.totalFlightTime));
    flightSumTime_->setText(formatted("dynamic_detail_controller_01002", "飞行时间%i分钟", flightTotalTime_ / 60));
    // Draws the bar for the time flown so far and starts the timer, so it needs the bar's base
    // view to exist.
    setProgressView(flightTotalTime_, intValue(f.flightTimed));

    flightDepAirport_->setText(f.flightDepAirport);
    if (showWeather(f.depWeatherDescription, f.depWeatherTemperatureLowest, f.depWeatherTemperatureHighest,
                    *depWetherView_, *depWeatherLabel_, *depWeatherTem_))
        setDepWeatherLogo();
    flightDepTeminal_->setText(f.flightHTerminal);
    flightDepGate_->setText(f.boardingGate);

    flightDesAirport_->setText(f.flightDesAirport);
    if (showWeather(f.desWeatherDescription, f.desWeatherTemperatureLowest, f.desWeatherTemperatureHighest,
                    *desWetherView_, *desWeatherLabel_, *desWeatherTem_))
        setDesWeatherLogo();
    flightDesTeminal_->setText(f.flightDesTerminal);
    luggageGate_->setText(f.baggageTumtable);

    attentButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 100, 40));
    attentButton_->setAccessibilityIdentifier("attentFlight");
    // The tag tells attentFlight what a tap does: 2 unfollows, 1 follows. Title and tag must be
    // changed together, or the button would do something other than what it says.
    if (isAttentTheFlight()) {
        attentButton_->setTag(2);
        attentButton_->setTitle(localized("dynamic_detail_controller_01005", "取消关注"));
    } else {
        attentButton_->setTag(1);
        attentButton_->setTitle(localized("dynamic_detail_controller_01006", "关注航班"));
    }
    attentButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<DynamicDetailViewController>(),
                                                        [](DynamicDetailViewController& s, ui::Control& c) {
                                                            if (auto* b = dynamic_cast<ui::Button*>(&c)) s.attentFlight(*b);
                                                        }));
    if (lang == "en" || lang == "ja") {
        attentButton_->titleLabel()->setTextAlignment(ui::TextAlignment::Right);
        attentButton_->titleLabel()->setFont(ui::Font::system(lang == "en" ? 12 : 10));
    }
    if (lang == "en")
        for (const auto& l : {flightNumLabel_, flightDepTeminalLabel_, flightDesTeminalLabel_, flightDepTimeLabel_,
                              flightDesTimeLabel_, flightDepGateLabel_, luggageGateLabel_, flightSumTime_})
            l->setFont(ui::Font::system(14));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(attentButton_));

    // The time captions come with the times from presentation(), which picks both for this flight,
    // so doInternational does not set them.
    flightDepTimeLabel_->setText(shown.depCaption);
    flightDepTime_->setText(shown.depTime);
    flightDesTimeLabel_->setText(shown.desCaption);
    flightDesTime_->setText(shown.desTime);
}

// Sets the captions that are the same for every flight.
void DynamicDetailViewController::doInternational() {
    flightDepTeminalLabel_->setText(localized("dynamic_detail_controller_01013", "航站楼"));
    flightDepGateLabel_->setText(localized("dynamic_detail_controller_01014", "登机口"));
    flightDesTeminalLabel_->setText(localized("dynamic_detail_controller_01016", "航站楼"));
    luggageGateLabel_->setText(localized("dynamic_detail_controller_01017", "行李转盘"));
    flightNumLabel_->setText(localized("dynamic_detail_controller_01020", "航班号"));
}

void DynamicDetailViewController::addCancalHttp() {
    addCancalHttpArrWithURLString(FlightDynamicEngine::kStatusPath, std::nullopt);
}

void DynamicDetailViewController::setWeatherLogo(const std::string& url, const std::shared_ptr<ui::ImageView>& icon) {
    // The icon starts hidden and is shown only once a picture has arrived, so an empty address, a
    // failed request or an empty picture leaves no blank image.
    icon->setHidden(true);
    if (url.empty()) return;
    ProgressIndicator::showDialWithView(view());
    // The request may outlast the screen, so the callbacks hold the icon and the view weakly and
    // check the icon again when the main-thread block runs.
    std::weak_ptr<ui::ImageView> weakIcon = icon;
    std::weak_ptr<ui::View> weakView = view();
    FlightDynamicDataCenter::getImageWithURL_DataCenter(
        url,
        [weakIcon, weakView](foundation::Image image) {
            ProgressIndicator::hideDialWithView(weakView.lock());
            // Views may be changed only on the main thread, so the picture is handed over there
            // before it is set.
            foundation::Dispatch::mainAsync([weakIcon, image = std::move(image)] {
                auto icon = weakIcon.lock();
                if (!icon || image.isEmpty()) return;
                icon->setImage(image);
                icon->setHidden(false);
            });
        },
        [weakView](const std::string&) { ProgressIndicator::hideDialWithView(weakView.lock()); });
}

void DynamicDetailViewController::setDepWeatherLogo() { setWeatherLogo(flightDynamic_->depWeatherImgUrl, depWeatherLogo_); }

void DynamicDetailViewController::setDesWeatherLogo() { setWeatherLogo(flightDynamic_->desWeatherImgUrl, desWeatherLogo_); }

// ---- following ---------------------------------------------------------------------------------

bool DynamicDetailViewController::isAttentTheFlight() const {
    if (!flightDynamic_) return false;
    // Whole parts are compared, not the raw string: with "MU512|" stored, a search for "MU51"
    // inside the text would wrongly match.
    for (const auto& part : FlightDynamicDataCenter::attentParts(FlightDynamicDataCenter::attentFlightString()))
        if (part == flightDynamic_->flightNo) return true;
    return false;
}

// Follows or unfollows according to the button's tag. In both branches the string is saved first
// and the button changed only on success, so a failed save leaves title and tag matching what is
// stored.
void DynamicDetailViewController::attentFlight(ui::Button& sender) {
    const std::string no = flightDynamic_ ? flightDynamic_->flightNo : std::string();
    // Read afresh at each tap, so the limit check and the new string start from what is stored
    // now, not from what was stored when the button was made.
    const std::string followed = FlightDynamicDataCenter::attentFlightString();
    if (sender.tag() == 1) {
        if (FlightDynamicDataCenter::attentParts(followed).size() > FlightDynamicDataCenter::kMaxAttentFlights) {
            alertIfOnTop({}, localized("dynamic_detail_controller_01011", "最多可以关注5个航班哟！"));
            return;
        }
        // Appending works because each number is written with its closing "|": "CA1|" followed by
        // MU2 becomes "CA1|MU2|".
        if (!FlightDynamicDataCenter::saveAttentFlightString(followed + no + "|")) {
            alertIfOnTop({}, localized("trip_store_failure_01003", "关注未能保存，请检查存储空间后重试"));
            return;
        }
        ui::Toast::show(localized("dynamic_detail_controller_01007", "关注成功"), 1.0, "center");
        sender.setTitle(localized("dynamic_detail_controller_01005", "取消关注"));
        sender.setTag(2);
    } else if (sender.tag() == 2) {
        // Rebuilds the list without this flight, dropping empty parts and every repeat of the
        // number. Parts CA1, MU2 and CA1 with CA1 unfollowed give "MU2|".
        std::string kept;
        for (const auto& part : FlightDynamicDataCenter::attentParts(followed))
            if (!part.empty() && part != no) kept += part + "|";
        if (!FlightDynamicDataCenter::saveAttentFlightString(kept)) {
            alertIfOnTop({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试"));
            return;
        }
        sender.setTitle(localized("dynamic_detail_controller_01006", "关注航班"));
        ui::Toast::show(localized("dynamic_detail_controller_01009", "取消成功"), 1.0, "center");
        sender.setTag(1);
    }
}

// ---- progress ----------------------------------------------------------------------------------

void DynamicDetailViewController::setMinuteCaptions() {
    // Both minutes are cut down separately so that they add up to the total shown above. With 7290
    // seconds in all and 1850 flown, 30 and 121 - 30 = 91 are shown, while (7290 - 1850) / 60
    // would give 90.
    leftFontLabel_->setText(formatted("dynamic_detail_controller_01003", "已飞行%d分钟", elapsed_ / 60));
    rightFontLabel_->setText(
        formatted("dynamic_detail_controller_01004", "剩余%d分钟", flightTotalTime_ / 60 - elapsed_ / 60));
}

// Rebuilds the bar from nothing for the given seconds, negative values counting as 0, and starts a
// new timer. It can be called again: the old timer is stopped and the old views are removed first,
// so neither piles up.
void DynamicDetailViewController::setProgressView(long long total, long long flown) {
    flown = std::max(0LL, flown);
    total = std::max(0LL, total);
    flightTotalTime_ = total;
    stopTimer();
    for (const auto& v : prograssBaseView_->subviews()) v->removeFromSuperview();
    prograssBaseView_->setBackgroundColor(ui::Color::white());

    // Points of the bar already flown; a zero total gives 0 instead of a division by zero. For
    // 1800 of 7200 seconds it is 1800 * 320 / 7200 = 80.
    const double share = total >= 1 ? static_cast<double>(flown) * kBarWidth / static_cast<double>(total) : 0;
    const auto trail = ui::Image::named("SmallFlight_Trail.png");
    std::optional<foundation::Image> scaled;
    // Scales the picture to a height of 30, so one 60 high is halved. A picture without height is
    // skipped, which also avoids dividing by zero, and width_ is then 0.
    if (trail.height() > 0) scaled = ImageUtil::scaleImage(trail, 30.0 / trail.height());
    width_ = scaled ? scaled->width() : 0;
    const double baseHeight = prograssBaseView_->frame().height();
    // The trail starts at the picture's own width less 5, never below 0, and the animation then
    // widens it by the share flown.
    imageView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, std::max(0.0, width_ - 5), baseHeight - 1));
    // The trail stretches only across its length: the whole scaled picture is the right cap.
    if (scaled) scaled = scaled->stretchable(foundation::CapInsets{0, 0, 30, width_});
    imageView_->setImage(scaled);
    imageView_->setAccessibilityIdentifier("progressTrail");
    prograssBaseView_->addSubview(imageView_);
    std::weak_ptr<ui::ImageView> trailView = imageView_;
    // Shares below 106, about a third of the bar, grow over 1 second and longer ones over 2. The
    // view is held weakly because a later call may have replaced it.
    ui::Animation::animate(share < 106 ? 1.0 : 2.0, [trailView, share] {
        if (auto t = trailView.lock()) {
            auto frame = t->frame();
            t->setFrame(ui::Rect(frame.x(), frame.y(), frame.width() + share, frame.height()));
        }
    });

    // Covers the part still to fly: with a share of 80 it starts at 80 and is 240 wide.
    rightLabel_ = detailLabel({share, 0, kBarWidth - share, baseHeight});
    prograssBaseView_->addSubview(rightLabel_);
    const std::string lang = InternationalUtil::userLanguage();
    const double size = lang == "en" ? 12 : lang == "ja" ? 11 : 15;
    leftFontLabel_ = detailLabel({40, 30, 120, 20}, size);
    rightFontLabel_ = detailLabel({180, 30, 120, 20}, size);
    prograssBaseView_->addSubview(leftFontLabel_);
    prograssBaseView_->addSubview(rightFontLabel_);
    // changeSchedule counts on from this value, so it must be set before the captions are written
    // and the timer starts.
    elapsed_ = flown;
    setMinuteCaptions();

    timer_ = foundation::Timer::scheduled(kTickSeconds, true,
                                          ifAlive(selfAs<DynamicDetailViewController>(),
                                                  &DynamicDetailViewController::changeSchedule));
    ifRun_ = true;
}

// One timer tick: adds 60 seconds to the elapsed time and moves the bar by the matching width,
// without asking for new data.
void DynamicDetailViewController::changeSchedule() {
    const int code = flightDynamic_ ? flightDynamic_->flightStatusCode : 0;
    // Only a flight with code 1 advances. The timer is started for any flight, so others end here
    // at the first tick. The zero check also protects the division below.
    if (flightTotalTime_ == 0 || elapsed_ >= flightTotalTime_ || code != 1) {
        stopTimer();
        return;
    }
    // Taken before the trail is widened, so the tick that fills the bar does not stop the timer;
    // the next one does, after a last step.
    const bool wasFull = imageView_->frame().width() >= kBarWidth;
    elapsed_ += static_cast<long long>(kTickSeconds);
    setMinuteCaptions();
    // Points per tick: for a 7200-second flight, 320 * 60 / 7200, about 2.67.
    const double step = kBarWidth * kTickSeconds / static_cast<double>(flightTotalTime_);
    auto right = rightLabel_->frame();
    // Start and width change by the same amount in opposite directions, so the label's right edge
    // stays where it is.
    rightLabel_->setFrame(ui::Rect(right.x() + step, right.y(), right.width() - step, right.height()));
    auto trail = imageView_->frame();
    imageView_->setFrame(ui::Rect(trail.x(), trail.y(), trail.width() + step, trail.height()));
    if (wasFull) stopTimer();
}
