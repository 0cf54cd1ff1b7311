#pragma once
// The voice assistant: a chat screen in which the traveller speaks (tap-to-talk or
// press-and-hold, as the settings say) or types a request, or picks a phrase of the menu; the
// speech service's dialog engine turns it into a recognised sentence, an answer and a semantic
// request. The screen shows the sentence and the answer as chat bubbles (at most 20 items,
// scrolled to each new one), speaks the answer unless muted, and starts the action the request
// asks for: weather and food answers from the e-business platform shown in the chat, the hotel
// list, the flight results with fares and calendar, or the flight status list. Both speech
// engines live from one second after each appearance to the next disappearance; their keys
// come from the deployment file. The floating board and the application delegate use the
// phrase setters, the menu hiding and the location manager.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/voice/InputView.h"
#include "classes/voice/MenuView.h"
#include "classes/voice/PromptView.h"
#include "classes/voice/RecordImgView.h"
#include "classes/voice/VARecordView.h"
#include "platform/device/LocationManager.h"
#include "platform/sdk/Speech.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

class FlightFilterArg;
class FlightProvider;

class VAHomeViewController : public MyNavigationViewController,
                             public sdk::SpeechEngineDelegate,
                             public sdk::SynthesisEngineDelegate,
                             public VARecordViewDelegate,
                             public InputViewDelegate,
                             public MenuViewDelegate,
                             public PromptViewDelegate,
                             public device::LocationManagerDelegate {
public:
    // Chat item types and who speaks.
    enum ItemType { kTextItem = 0, kWeatherItem = 1, kFoodItem = 2, kPromptItem = 3 };
    enum ContentType { kTraveller = 0, kAnswer = 1, kStandAlone = 2 };
    static constexpr std::size_t kMaxItems = 20;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "VAHomeViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Sent with setSentoutText once the dialog engine next starts; leaving clears it.
    void setTextString(std::string phrase) { textString_ = std::move(phrase); }
    const std::string& textString() const { return textString_; }
    // Sends the text as a typed request at once.
    void setSentoutText(const std::string& text);
    void hideMenuView(const void* /*unused*/);
    bool isMenuHidden() const { return !menuView_ || menuView_->isHidden(); }
    std::shared_ptr<device::LocationManager> locationManager();

    // Speaks the answer unless answers are muted.
    void newItemSpeakWithString(const std::string& text);
    bool judgeLatitudeAndLongitude() const;

    // The reply of the speech service.
    void jsonParser(const std::string& reply);
    bool judgeFood(const std::optional<nlohmann::json>& params, const std::optional<std::string>& action) const;
    void judgeSearchType(const std::optional<nlohmann::json>& params, const std::optional<std::string>& action,
                         const std::optional<std::string>& localQuery);

    // Chat list.
    void addItem(int itemType, const nlohmann::json& info, int contentType);
    void cleanItemView(int contentType, bool isWeb);
    void clickMoreButton() override;

    // Actions.
    void searchWeather(const std::string& city);
    void getFoodHtml(const nlohmann::json& params);
    std::map<std::string, std::string> getFoodInfo(const nlohmann::json& params) const;
    void searchHotel(const nlohmann::json& params);
    // The hotel list's address for the reply's city and dates.
    static std::string hotelAddress(const nlohmann::json& params);
    void startQueryFlights(const nlohmann::json& params, int flightsType);
    static FlightFilterArg flightFilterFor(const nlohmann::json& params, int flightsType);
    void pushFlightController(const std::shared_ptr<FlightProvider>& flights, const FlightFilterArg& filter,
                              const nlohmann::json& minPrices);
    void flightDynamicByCity(const nlohmann::json& params);
    void flightDynamicByNum(const std::string& number);
    void queryFlightDynamic(const std::map<std::string, std::string>& fields);

    // The screen's views and state.
    std::shared_ptr<ui::ScrollView> myScrollView() const { return myScrollView_; }
    std::shared_ptr<VARecordView> recordView() const { return recordView_; }
    std::shared_ptr<InputView> inputView() const { return inputView_; }
    std::shared_ptr<MenuView> menuView() const { return menuView_; }
    std::shared_ptr<RecordImgView> recordImgView() const { return recordImgView_; }
    const std::vector<std::shared_ptr<ui::View>>& itemViewArray() const { return itemViewArray_; }
    double allItemHeight() const { return allItemHeight_; }
    bool isRunning() const { return isRunning_; }
    bool noVoice() const { return noVoice_; }
    float latitude() const { return latitude_; }
    float longitude() const { return longitude_; }
    const nlohmann::json& canSelQueryGoDates() const { return canSelQueryGoDates_; }
    const nlohmann::json& canSelQueryBackDates() const { return canSelQueryBackDates_; }

    // Speech engines.
    void speechEngineDidInit(sdk::SpeechEngine& engine, int status) override;
    void speechEngineDidFinishRecording(sdk::SpeechEngine& engine) override;
    void speechEngineVolume(sdk::SpeechEngine& engine, double volume) override;
    void speechEngineResult(sdk::SpeechEngine& engine, const std::string& json) override;
    void speechEngineError(sdk::SpeechEngine& engine, const std::string& json) override;

    // Bars, menu.
    void clickRecordButton() override;
    void longRecordButtonClicked(ui::GestureRecognizer& recognizer) override;
    void clickInputButton() override;
    void clickVoiceButton() override;
    void clickSendoutButton() override;
    void clickChangeRecordButton() override;
    void menuViewButtonClickedWithButtonTag(const std::string& phrase) override;
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

    void keyboardWillShow(const foundation::Notification& n) override;
    void keyboardWillHide(const foundation::Notification& n) override;

    void didUpdateToLocation(device::LocationManager&, const std::optional<device::Location>& newLocation,
                             const std::optional<device::Location>& oldLocation) override;

private:
    template <class T>
    std::weak_ptr<T> as() {
        return std::static_pointer_cast<T>(selfAs<VAHomeViewController>());
    }
    void createSpeech();
    void createEngine();
    void createTTSEngine();
    void startDialog(int type, const std::string& text);
    void stopSpeaking();
    void startRecording(const char* image);
    void addRecordImgView();
    void removeRecordImgView();
    std::string restImage() const;
    void dismissKeyboard();
    void rightItemClicked();
    void sendTyped(bool hideMenu);
    void showError(int errId);
    void releaseEngines();

    std::shared_ptr<sdk::SpeechEngine> engine_;
    std::optional<sdk::DialogParams> params_;
    std::shared_ptr<sdk::SynthesisEngine> ttsEngine_;
    sdk::SynthesisParams ttsParams_;
    bool isRunning_ = false;
    bool recordType_ = true;
    bool speakTypeClick_ = true;
    bool noVoice_ = false;
    std::string textString_;

    std::vector<std::shared_ptr<ui::View>> itemViewArray_;
    double allItemHeight_ = 0;
    double lastItemHeight_ = 0;
    bool moreButtonDisplayed_ = false;
    std::vector<std::string> firstItemInfo_;

    float latitude_ = 0, longitude_ = 0;
    std::shared_ptr<device::LocationManager> locationManager_;

    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<ui::View> recordBackgroundView_;
    std::shared_ptr<ui::Label> speechLabel_;
    std::shared_ptr<VARecordView> recordView_;
    std::shared_ptr<InputView> inputView_;
    std::shared_ptr<MenuView> menuView_;
    std::shared_ptr<RecordImgView> recordImgView_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGestureRecongnizer_, tapGestureMenu_;
    ui::Rect scrollViewFrame_, recordBackgroundViewFrame_;
    std::shared_ptr<foundation::Cancelable> createTimer_;

    std::string fromCity_, toCity_;
    nlohmann::json canSelQueryGoDates_ = nlohmann::json::array();
    nlohmann::json canSelQueryBackDates_ = nlohmann::json::array();
};
