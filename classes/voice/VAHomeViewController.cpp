/*
 * Runs the voice chat screen, from its layout to the calls that pass to and from the speech
 * engines. Loading builds the bars and their handlers, each appearance schedules the engines and
 * each disappearance releases them. Spoken requests start in the record button handlers, typed and
 * menu phrases in setSentoutText, and both go through startDialog. The engine's callbacks then
 * restore the buttons, drive the level overlay and hand the reply to jsonParser. isRunning_ tells
 * the handlers whether a dialog is open, and the two stored frames hold the full layout from which
 * the keyboard handlers calculate.
 */
#include "classes/voice/VAHomeViewController.h"

#include "classes/common/SpeechSettings.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/refdata/location/WGS84TOGCJ02.h"
#include "classes/screens/FloatingBoard.h"
#include "classes/voice/VAHttpRequest.h"
#include "classes/voice/VAService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"

namespace {
// Joins the digits to this screen's key prefix, so callers give just the part of the key that
// differs, together with its text.
std::string vaText(const char* digits, const char* text) {
    return localized(std::string("trip_VoiceAssistant_Controller_VAHomeViewController_") + digits, text);
}
// The bar and the chat area as laid out for a screen 568 points high, in the application's
// area: the whole screen from system version 7 on, the screen below the status bar before.
const ui::Rect kScrollFrame{0, 0, 320, 508};
// 524 + 44 = 568, so the bar ends at the bottom edge of the screen. The chat area ends at 508, and
// the 16 points between them hold speechLabel_.
const ui::Rect kBarFrame{0, 524, 320, 44};
constexpr double kStatusBar = 20;
bool beforeVersionSeven() { return ui::Device::systemVersionNumber() < 7; }
// What of the application's area lies above the view: the status and navigation bars from
// version 7 on, the navigation bar alone before.
double barsAbove() { return beforeVersionSeven() ? 44 : 64; }
// Best accuracy for navigation.
constexpr double kAccuracyForNavigation = -2;
} // namespace

void VAHomeViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(vaText("010001", "语音助手"));
    firstItemInfo_ = {vaText("010003", "查询上海飞往北京的航班"), vaText("010004", "预定一间明天晚上的酒店"),
                      vaText("010005", "说个笑话让爷乐乐"),       vaText("010006", "今天的天气怎么样"),
                      vaText("010007", "两小时后我要去虹桥机场T2"), vaText("010008", "LY6670的航班状态"),
                      vaText("010009", "今天是什么日子")};
    itemViewArray_.clear();

    scrollViewFrame_ = kScrollFrame;
    recordBackgroundViewFrame_ = kBarFrame;
    // The 20 points taken off here and the smaller barsAbove() of the older versions cancel out.
    // On a 568-point screen the chat height is 508 - 64 = 444 from version 7 on and 488 - 44 = 444
    // before, and the bar's top within the view is 460 in both cases.
    if (beforeVersionSeven()) {
        scrollViewFrame_.size.height -= kStatusBar;
        recordBackgroundViewFrame_.origin.y -= kStatusBar;
    }
    // Every height other than 568 is laid out as 480 points, 88 less. From version 7 on the bar
    // then starts at 436 on the screen and ends at 436 + 44 = 480.
    if (ui::Screen::bounds().height() != 568) {
        scrollViewFrame_.size.height -= 88;
        recordBackgroundViewFrame_.origin.y -= 88;
    }
    myScrollView_ = std::make_shared<ui::ScrollView>(
        ui::Rect{0, scrollViewFrame_.y(), 320, scrollViewFrame_.height() - barsAbove()});
    myScrollView_->setAccessibilityIdentifier("voiceChat");
    view()->addSubview(myScrollView_);
    recordBackgroundView_ = std::make_shared<ui::View>(
        ui::Rect{0, recordBackgroundViewFrame_.y() - barsAbove(), 320, recordBackgroundViewFrame_.height()});
    view()->addSubview(recordBackgroundView_);
    speechLabel_ = std::make_shared<ui::Label>(ui::Rect{0, recordBackgroundView_->frame().y() - 16, 320, 14});
    speechLabel_->setFont(ui::Font::system(10));
    speechLabel_->setTextAlignment(ui::TextAlignment::Center);
    speechLabel_->setText(vaText("010012", "语音技术由云端语音服务提供"));
    speechLabel_->setTextColor(ui::Color::rgb(180, 180, 180));
    view()->addSubview(speechLabel_);

    speakTypeClick_ = VARecordView::tapToTalk();
    allItemHeight_ = 0;
    addItem(kPromptItem, firstItemInfo_, kStandAlone);

    // The controller owns the recognisers whose callbacks are made here, so the callbacks hold it
    // weakly; a strong pointer would form a cycle and keep the controller alive for good.
    std::weak_ptr<VAHomeViewController> weak = selfAs<VAHomeViewController>();
    tapGestureRecongnizer_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->dismissKeyboard();
    });
    tapGestureMenu_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->hideMenuView(nullptr);
    });

    // Both bars fill this same rectangle, given in the container's own coordinates, with one of
    // them hidden at a time. Moving recordBackgroundView_ for the keyboard therefore carries both
    // along.
    const ui::Rect bar{0, 0, recordBackgroundView_->frame().width(), recordBackgroundView_->frame().height()};
    recordView_ = VARecordView::create(bar);
    recordView_->setDelegate(as<VARecordViewDelegate>());
    recordBackgroundView_->addSubview(recordView_);
    inputView_ = InputView::create(bar);
    inputView_->setDelegate(as<InputViewDelegate>());
    inputView_->setHidden(true);
    // Makes the controller the field's delegate, so the Send key arrives in shouldReturn.
    inputView_->inputField()->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(selfAs<VAHomeViewController>()));
    inputView_->inputField()->setReturnKeyType(ui::ReturnKeyType::Send);
    recordBackgroundView_->addSubview(inputView_);

    menuView_ = MenuView::create({0, 0, 320, 132});
    menuView_->setHidden(true);
    menuView_->setDelegate(as<MenuViewDelegate>());
    view()->addSubview(menuView_);

    // Matches the views above: the record bar is showing and the input bar is hidden.
    // clickInputButton and clickChangeRecordButton change the flag and the two views together.
    recordType_ = true;
    noVoice_ = false;
    if (auto board = FloatingBoard::shared()) board->setNavController(selfAs<MyNavigationViewController>());

    auto menuButton = std::make_shared<ui::Button>(ui::Rect{210, 10, 15, 15});
    menuButton->setExclusiveTouch(true);
    menuButton->setBackgroundImage(ui::Image::named("VA_1.png"));
    menuButton->setAccessibilityIdentifier("voiceMenuButton");
    menuButton->addAction(ui::TouchUpInside, [weak] {
        if (auto self = weak.lock()) self->rightItemClicked();
    });
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(menuButton));

    for (const char* path : {"tovane3g/remote/wr/queryFlightCalendar.wr?action=processQueryFlightCalendar_G_500_I_400",
                             "tovane3g/remote/wr/act.wr?action=movieStar",
                             "tovane3g/remote/wr/flightQueryService.wr?action=queryFlights",
                             "tovane3g/wl/s/queryLowestPricesOfSpecSeg.wl",
                             "tovane3g/remote/wr/flightDynamic.wr?action=getFlightDynamic",
                             VAHttpRequest::kWeatherPath, VAHttpRequest::kFoodPath})
        addCancalHttpArrWithURLString(path, std::nullopt);
}

void VAHomeViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    sdk::Analytics::event("VoiceAssistantEvent", {{"Key", "Value"}});
    auto& center = foundation::NotificationCenter::defaultCenter();
    // With several base classes, the address of this object depends on the type it is seen as.
    // Observers are added and removed by address, so viewWillDisappear uses the same cast; a
    // different one could leave them registered.
    const void* observer = static_cast<MyNavigationViewController*>(this);
    center.removeObserver(observer, ui::Keyboard::kDidShowNotification);
    center.removeObserver(observer, ui::Keyboard::kWillHideNotification);
    // The progress dial shown here stays up until the engine reports its start or an error, or the
    // screen disappears.
    ProgressIndicator::hideDialWithView(view());
    ProgressIndicator::showDialWithView(view(), vaText("010031", "初始化引擎中"));

    locationManager_ = device::LocationManager::create();
    locationManager_->setDelegate(as<device::LocationManagerDelegate>());
    locationManager_->setDistanceFilter(500);
    locationManager_->setDesiredAccuracy(kAccuracyForNavigation);
    locationManager_->startUpdatingLocation();
    isRunning_ = false;

    std::weak_ptr<VAHomeViewController> weak = selfAs<VAHomeViewController>();
    // Cancels a timer still pending from an earlier appearance, so that two appearances close
    // together do not create the engines twice.
    if (createTimer_) createTimer_->cancel();
    createTimer_ = foundation::Dispatch::after(1.0, [weak] {
        if (auto self = weak.lock()) self->createSpeech();
    });
    center.addObserver(observer, ui::Keyboard::kWillShowNotification, [weak](const foundation::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(observer, ui::Keyboard::kWillHideNotification, [weak](const foundation::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
    center.addObserver(observer, ui::Application::kDidEnterBackgroundNotification,
                       [weak](const foundation::Notification&) {
                           if (auto self = weak.lock()) self->stopSpeaking();
                       });
}

// Undoes what an appearance set up. The timer has to be cancelled as well as the engines released,
// since a screen left within the first second would otherwise get its engines after it had gone.
// Clearing textString_ keeps a phrase from being sent again at the next engine start.
void VAHomeViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    foundation::NotificationCenter::defaultCenter().removeObserver(static_cast<MyNavigationViewController*>(this));
    cancalHttp();
    ProgressIndicator::hideDialWithView(view());
    textString_.clear();
    if (createTimer_) createTimer_->cancel();
    createTimer_.reset();
    releaseEngines();
}

// Stops a running dialog and any speech before releasing the engines, then drops the pointers so
// that the null checks elsewhere turn later calls into no-ops. With no engines yet, it does no
// more than clear isRunning_.
void VAHomeViewController::releaseEngines() {
    if (engine_ && isRunning_) engine_->stop();
    isRunning_ = false;
    stopSpeaking();
    if (engine_) engine_->release();
    if (ttsEngine_) ttsEngine_->release();
    engine_.reset();
    ttsEngine_.reset();
}

// Makes a manager on demand for callers that come before the first appearance. That one has no
// delegate and is not started here; viewWillAppear replaces it with one that is.
std::shared_ptr<device::LocationManager> VAHomeViewController::locationManager() {
    if (!locationManager_) locationManager_ = device::LocationManager::create();
    return locationManager_;
}

// Engines ---------------------------------------------------------------------------------------

std::string VAHomeViewController::restImage() const { return speakTypeClick_ ? "VA_41.png" : "VA_39.png"; }

// An exception from the synthesis side is logged and goes no further, so the dialog engine made
// before it stays in use and requests still work without spoken answers.
void VAHomeViewController::createSpeech() {
    createEngine();
    try {
        createTTSEngine();
    } catch (const std::exception& e) {
        MonitorCenter::logInfo(std::string("createSpeech [Line:") + std::to_string(__LINE__) + "] " + e.what(), 2);
    }
}

// The record button stays disabled from here until speechEngineDidInit reports success, so no
// recording can be started from it on an engine that is not ready.
void VAHomeViewController::createEngine() {
    if (engine_) engine_->release();
    engine_ = sdk::SpeechEngine::create(SpeechSettings::recognition(), as<sdk::SpeechEngineDelegate>());
    recordView_->recordButton()->setBackgroundImage(ui::Image::named(restImage()));
    recordView_->recordButton()->setEnabled(false);
}

void VAHomeViewController::createTTSEngine() {
    if (ttsEngine_) ttsEngine_->release();
    ttsEngine_ = sdk::SynthesisEngine::create(SpeechSettings::synthesis(), as<sdk::SynthesisEngineDelegate>());
    // Sets the voice alone; newItemSpeakWithString fills in the text before each synthesis.
    ttsParams_ = {SpeechSettings::synthesisVoice(), {}};
}

// Success enables recording and sends the phrase left by setTextString, which could not go out
// before the engine existed. On failure the screen shows a message and then closes itself.
void VAHomeViewController::speechEngineDidInit(sdk::SpeechEngine&, int status) {
    ProgressIndicator::hideDialWithView(view());
    if (status == sdk::Speech::kSuccess) {
        recordView_->recordButton()->setEnabled(true);
        if (!textString_.empty()) setSentoutText(textString_);
        return;
    }
    ui::Toast::show(vaText("010030", "语音引擎初始化失败"), 1.0, "center");
    std::weak_ptr<VAHomeViewController> weak = selfAs<VAHomeViewController>();
    // The delay outlasts the one-second message. By then the user may have left or opened another
    // screen, so the pop happens only if this controller still exists and is on top; otherwise it
    // would close the wrong screen.
    foundation::Dispatch::after(1.5, [weak] {
        auto self = weak.lock();
        if (self && self->isOnTop())
            if (auto nav = self->navigationController()) nav->pop(true);
    });
}

// Brings the controls back to rest after a recording, whether the user stopped it or the engine
// ended it, and unlocks the input button that startRecording locked.
void VAHomeViewController::speechEngineDidFinishRecording(sdk::SpeechEngine&) {
    recordView_->recordButton()->setBackgroundImage(ui::Image::named(restImage()));
    isRunning_ = false;
    recordView_->inputButton()->setUserInteractionEnabled(true);
    removeRecordImgView();
}

// Does nothing once the overlay has been removed. A volume of 37.8 is read as an integer and shows
// level 4.
void VAHomeViewController::speechEngineVolume(sdk::SpeechEngine&, double volume) {
    // The library's number may be anything a double holds; read within an integer's range.
    if (recordImgView_) recordImgView_->setVolumeImgByVolume(foundation::values::intValue(nlohmann::json(volume)));
}

void VAHomeViewController::speechEngineResult(sdk::SpeechEngine&, const std::string& json) { jsonParser(json); }

void VAHomeViewController::speechEngineError(sdk::SpeechEngine&, const std::string& json) {
    ProgressIndicator::hideDialWithView(view());
    const int errId = VAService::errorReturn(json);
    recordView_->inputButton()->setUserInteractionEnabled(true);
    showError(errId);
}

// Several codes share one message: 40003, 70401 and 70906 all show the timeout text, and a code
// not listed gets the general one. The alert has an empty delegate, so closing it triggers nothing
// here.
void VAHomeViewController::showError(int errId) {
    std::string text;
    switch (errId) {
    case 40003:
    case 70401:
    case 70906: text = vaText("010027", "网络连接超时"); break;
    case 44001:
    case 70904: text = vaText("010026", "没有检测到语音"); break;
    case 70200: text = vaText("010025", "网络未连接"); break;
    case 70905: text = vaText("010028", "音频时长超出阈值"); break;
    default: text = vaText("010024", "出错了");
    }
    auto alert = std::make_shared<ui::AlertView>(
        vaText("010029", "提示"), text, std::weak_ptr<ui::AlertViewDelegate>(),
        localized("trip_Setting_controller_SettingViewController_010006", "确定"));
    alert->show();
}

// Input -----------------------------------------------------------------------------------------

void VAHomeViewController::stopSpeaking() {
    // Callers need no check of their own: without a synthesis engine, or in a play state other
    // than 0, the call has no effect.
    if (ttsEngine_ && ttsEngine_->playState() == 0) ttsEngine_->stop();
}

// Keeps one params_ for the life of the controller and rewrites its type and text each time.
// Speech passes an empty text, which also clears the phrase of an earlier typed request.
void VAHomeViewController::startDialog(int type, const std::string& text) {
    if (!params_) params_ = sdk::DialogParams{"lanyu", type, {}};
    params_->dialogType = type;
    params_->refText = text;
    if (engine_) engine_->start(*params_);
}

// Silences the spoken answer before the dialog opens, so it does not play into the recording. The
// input button is locked so that the bars cannot be swapped meanwhile; the finish and error
// callbacks unlock it.
void VAHomeViewController::startRecording(const char* image) {
    stopSpeaking();
    isRunning_ = true;
    recordView_->recordButton()->setBackgroundImage(ui::Image::named(image));
    startDialog(sdk::DialogParams::kSpeech, {});
    recordView_->inputButton()->setUserInteractionEnabled(false);
    addRecordImgView();
}

void VAHomeViewController::addRecordImgView() {
    // Removes the previous overlay first, since overwriting the pointer alone would leave the old
    // view on the screen.
    removeRecordImgView();
    recordImgView_ = RecordImgView::create(ui::Rect{50, 100, 0, 0});
    view()->addSubview(recordImgView_);
}

void VAHomeViewController::removeRecordImgView() {
    if (recordImgView_) recordImgView_->removeFromSuperview();
    recordImgView_.reset();
}

// Acts in tap-to-talk mode only: the first tap starts a recording and the next one stops it. The
// stop leaves the picture and the overlay alone, and speechEngineDidFinishRecording resets them.
void VAHomeViewController::clickRecordButton() {
    hideMenuView(nullptr);
    if (!speakTypeClick_) return;
    if (!isRunning_) {
        startRecording("VA_42.png");
        return;
    }
    if (engine_) engine_->stop();
    isRunning_ = false;
}

// The press-and-hold counterpart of clickRecordButton: it returns at once in tap-to-talk mode, so
// one gesture is never handled by both. Recording lasts from Began to Ended, and the overlay goes
// as soon as the finger lifts, without waiting for the engine.
void VAHomeViewController::longRecordButtonClicked(ui::GestureRecognizer& recognizer) {
    hideMenuView(nullptr);
    if (speakTypeClick_) return;
    if (recognizer.state() == ui::GestureState::Began) {
        if (!isRunning_) startRecording("VA_40.png");
    } else if (recognizer.state() == ui::GestureState::Ended) {
        if (isRunning_ && engine_) engine_->stop();
        isRunning_ = false;
        removeRecordImgView();
    }
}

void VAHomeViewController::clickInputButton() {
    recordView_->setHidden(true);
    inputView_->setHidden(false);
    recordType_ = false;
    hideMenuView(nullptr);
}

void VAHomeViewController::clickChangeRecordButton() {
    dismissKeyboard();
    hideMenuView(nullptr);
    recordView_->setHidden(false);
    inputView_->setHidden(true);
    recordType_ = true;
}

void VAHomeViewController::clickVoiceButton() {
    stopSpeaking();
    // The picture is chosen before the flag flips, so it shows the state being entered: VA_33.png
    // when answers become muted, VA_3.png when they are spoken again.
    recordView_->voiceButton()->setBackgroundImage(ui::Image::named(noVoice_ ? "VA_3.png" : "VA_33.png"));
    noVoice_ = !noVoice_;
    hideMenuView(nullptr);
}

bool VAHomeViewController::shouldBeginEditing(ui::TextField& field) {
    if (&field == inputView_->inputField().get()) {
        hideMenuView(nullptr);
        return true;
    }
    return MyNavigationViewController::shouldBeginEditing(field);
}

bool VAHomeViewController::shouldReturn(ui::TextField& field) {
    // Fields other than the input bar's belong to the base class, which keeps its own handling for
    // them.
    if (&field != inputView_->inputField().get()) return MyNavigationViewController::shouldReturn(field);
    sendTyped(false);
    return true;
}

void VAHomeViewController::clickSendoutButton() { sendTyped(true); }

void VAHomeViewController::sendTyped(bool hideMenu) {
    if (hideMenu) hideMenuView(nullptr);
    dismissKeyboard();
    const std::string text = inputView_->inputField()->text();
    // A text that is sent is cleared from the field by setSentoutText; one judged empty is not
    // sent, so the field is cleared here.
    if (!StringUtil::isEmpty(text)) setSentoutText(text);
    else inputView_->inputField()->setText("");
}

void VAHomeViewController::dismissKeyboard() {
    // Pairs with keyboardWillShow, which adds this recogniser, so that a tap on the chat ends
    // editing only while the keyboard is up.
    if (myScrollView_) myScrollView_->removeGestureRecognizer(tapGestureRecongnizer_);
    view()->endEditing(true);
}

void VAHomeViewController::rightItemClicked() {
    // Tests the state before the toggle below: a hidden menu is about to open, so the chat area
    // gets the tap that closes it, and a visible one is about to close, so the tap is taken away.
    if (menuView_->isHidden()) myScrollView_->addGestureRecognizer(tapGestureMenu_);
    else myScrollView_->removeGestureRecognizer(tapGestureMenu_);
    dismissKeyboard();
    menuView_->setHidden(!menuView_->isHidden());
    menuView_->setFrame({0, 0, 320, 132});
    menuView_->presentAllButton({0, 0, 320, 132});
}

void VAHomeViewController::menuViewButtonClickedWithButtonTag(const std::string& phrase) {
    dismissKeyboard();
    hideMenuView(nullptr);
    setSentoutText(phrase);
}

// The null checks allow calls from outside before viewDidLoad has made the views. The recogniser
// goes with the menu, otherwise it would go on catching taps on the chat.
void VAHomeViewController::hideMenuView(const void*) {
    if (menuView_) menuView_->setHidden(true);
    if (myScrollView_) myScrollView_->removeGestureRecognizer(tapGestureMenu_);
}

// Ends an open recording and any speech first, because the engine and params_ are shared with
// spoken requests. The text dialog is then started and stopped in one go, so isRunning_ is false
// again on return and the next tap on the record button starts a new recording. The answer comes
// later through speechEngineResult.
void VAHomeViewController::setSentoutText(const std::string& text) {
    if (isRunning_ && engine_) engine_->stop();
    isRunning_ = false;
    stopSpeaking();
    isRunning_ = true;
    if (recordView_) recordView_->recordButton()->setBackgroundImage(ui::Image::named(restImage()));
    startDialog(sdk::DialogParams::kText, text);
    if (inputView_) inputView_->inputField()->setText("");
    if (engine_) engine_->stop();
    isRunning_ = false;
}

// Stops the current speech first, so a new answer replaces the old one instead of overlapping it.
// Muted answers are dropped, not kept for later.
void VAHomeViewController::newItemSpeakWithString(const std::string& text) {
    if (noVoice_ || !ttsEngine_) return;
    stopSpeaking();
    ttsParams_.refText = text;
    ttsEngine_->synthesize(ttsParams_);
}

// Keyboard and position -------------------------------------------------------------------------

void VAHomeViewController::keyboardWillShow(const foundation::Notification& n) {
    myScrollView_->addGestureRecognizer(tapGestureRecongnizer_);
    const double k = ui::Keyboard::frameEnd(n).height();
    const double above = barsAbove();
    if (beforeVersionSeven()) view()->setFrame({0, 0, view()->frame().width(), view()->frame().height()});
    ui::Animation::beginAnimations("ResizeForKeyboard");
    ui::Animation::setAnimationDuration(0.3);
    const auto& bar = recordBackgroundViewFrame_;
    // Works from the stored full frame, not the current one, so a second notification with another
    // keyboard height does not add to the first shift. With a keyboard of 216 and 64 points of
    // bars, the top moves from 460 to 524 - 216 - 64 = 244.
    recordBackgroundView_->setFrame({0, bar.y() - k - above, bar.width(), bar.height()});
    myScrollView_->setFrame({0, 20, scrollViewFrame_.width(), scrollViewFrame_.height() - k - above});
    ui::Animation::commitAnimations();
}

void VAHomeViewController::keyboardWillHide(const foundation::Notification&) {
    ui::Animation::beginAnimations("ResizeForKeyboard");
    ui::Animation::setAnimationDuration(0.3);
    // Repeats the arithmetic of viewDidLoad, so both views return exactly to where they were first
    // placed; a change to one layout has to be made in the other too.
    const double above = barsAbove();
    myScrollView_->setFrame({0, scrollViewFrame_.y(), scrollViewFrame_.width(), scrollViewFrame_.height() - above});
    const auto& bar = recordBackgroundViewFrame_;
    recordBackgroundView_->setFrame({0, bar.y() - above, bar.width(), bar.height()});
    ui::Animation::commitAnimations();
}

void VAHomeViewController::didUpdateToLocation(device::LocationManager&, const std::optional<device::Location>& fix,
                                               const std::optional<device::Location>&) {
    // Without a fix, or with one outside China, the last stored position stays as it was. The
    // GCJ-02 offset applies to positions within China only.
    if (!fix) return;
    const WGS84TOGCJ02::Coordinate wgs{fix->coordinate.latitude, fix->coordinate.longitude};
    if (WGS84TOGCJ02::isLoactionOutOfChina(wgs)) return;
    const auto gcj = WGS84TOGCJ02::transformFromWGSToGCJ(wgs);
    latitude_ = static_cast<float>(gcj.first);
    longitude_ = static_cast<float>(gcj.second);
}

// The casts cut off the fraction, so the starting value 0, 0 and anything within one degree of it
// on both axes, such as 0.6, -0.4, count as no position. One coordinate of at least a degree is
// enough, but location services must also be on.
bool VAHomeViewController::judgeLatitudeAndLongitude() const {
    return (static_cast<int>(latitude_) != 0 || static_cast<int>(longitude_) != 0) &&
           device::LocationManager::locationServicesEnabled();
}
