/*
 * Runs the voice assistant's screen end to end on a simulated device, with a scripted speech
 * library standing behind it. Each test scripts sdk::Speech or the settings first, then opens the
 * screen, acts through taps or typed text, lets simulated time pass, and reads back the chat, the
 * alerts, the overlay or the requests that were sent. That order matters, because the engines
 * start a second after the screen appears and take up whatever has been scripted by then. Speech,
 * settings, location and the system version are reached through static calls, so they are not tied
 * to one screen object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/device/LocationManager.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "tests/classes/voice/VoiceFixture.h"

namespace {
using namespace voicetest;

// The fixture supplies the app, the assistant and the device driver. This class adds only the
// opening in which the engine does not come up.
class VoiceScreenTest : public VoiceFixture {
protected:
    // The assistant whose engine fails to start, a second after it is shown.
    void openFailing() {
        // The status has to be in place before the simulated second passes, since the engine is
        // created only then. The pushes here are not animated, so settling just completes the
        // layout.
        sdk::Speech::setInitStatus(-1);
        assistant = std::make_shared<VAHomeViewController>("VAHomeViewController");
        app->nav->push(assistant, false);
        d().settle();
        d().advance(1.0);
        d().settle();
    }
};

// Checks both sides of the delay: no engine exists while the prompt is already on show, and
// exactly one exists after the wait. The start also stores a default voice in the settings and
// records a page event.
TEST_F(VoiceScreenTest, OpensWithThePromptAndStartsItsEnginesASecondLater) {
    assistant = std::make_shared<VAHomeViewController>("VAHomeViewController");
    app->nav->push(assistant, false);
    d().settle();
    EXPECT_EQ(assistant->title(), "语音助手");
    EXPECT_TRUE(d().find("初始化引擎中")) << d().dump();
    ASSERT_EQ(assistant->itemViewArray().size(), 1u);
    EXPECT_EQ(assistant->itemViewArray()[0]->className(), "PromptView");
    EXPECT_EQ(sdk::Speech::speechEnginesCreated(), 0);
    waitForEngine();
    EXPECT_EQ(sdk::Speech::speechEnginesCreated(), 1);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("VoiceAssistantPlayType"), "syn_chnsnt_anonyf")
        << "the first voice the settings offer";
    const auto events = sdk::Analytics::events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) { return e.page == "VoiceAssistantEvent"; }));
}

// The reply is keyed by the phrase and set before opening, because the phrase goes out without any
// user action. Three chat items mean the prompt, the phrase and its answer.
TEST_F(VoiceScreenTest, APhraseGivenBeforehandIsSentOnceAfterTheFirstStart) {
    sdk::Speech::setReply("订酒店", reply("订酒店", "好的"));
    open("订酒店");
    d().waitUntil([&] { return assistant->itemViewArray().size() == 3; });
    EXPECT_EQ(chatTexts(), (std::vector<std::string>{"<PromptView>", "订酒店", "好的"}));
    // Away and back: new engines, the phrase is not asked again.
    app->nav->push(std::make_shared<ui::ViewController>(), false);
    d().settle();
    app->nav->pop(false);
    d().settle();
    // Coming back creates a second engine, which is the moment a phrase still held by the screen
    // would go out again. The request count staying at 1 while the engine count reaches 2 shows
    // that it is sent once per screen, not once per start.
    waitForEngine();
    idle();
    EXPECT_EQ(sdk::Speech::speechEnginesCreated(), 2);
    EXPECT_EQ(sdk::Speech::requests().size(), 1u);
    EXPECT_EQ(assistant->itemViewArray().size(), 3u) << "the chat stays as it was";
}

// The toast is checked before more time passes, as it lasts one second. Advancing by 1.5 seconds
// goes beyond that, and by then the screen must have left the top of the stack.
TEST_F(VoiceScreenTest, AFailedEngineStartToastsAndClosesTheScreen) {
    openFailing();
    auto toasts = ui::Toast::visibleToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "语音引擎初始化失败");
    EXPECT_EQ(toasts[0].duration, 1.0);
    EXPECT_EQ(toasts[0].place, "center");
    d().advance(1.5);
    d().settle();
    EXPECT_NE(top(), assistant);
}

// Closing after a failure must not simply pop whatever is on top. Here another screen covers the
// assistant before the closing time, so a blind pop would remove that one and leave two
// controllers instead of three.
TEST_F(VoiceScreenTest, AFailedStartLeavesAScreenAlreadyCoveredInPlace) {
    openFailing();
    auto other = std::make_shared<ui::ViewController>();
    app->nav->push(other, false);
    d().advance(2);
    d().settle();
    EXPECT_EQ(top(), other);
    EXPECT_EQ(app->nav->viewControllers().size(), 3u);
}

TEST_F(VoiceScreenTest, ServiceErrorsShowTheirTexts) {
    open();
    // Four service codes have texts of their own, and 12345 stands for a code without one, which
    // falls back to the general text.
    const std::vector<std::pair<int, std::string>> cases = {
        {40003, "网络连接超时"}, {70904, "没有检测到语音"}, {70200, "网络未连接"}, {70905, "音频时长超出阈值"}, {12345, "出错了"}};
    for (const auto& [id, text] : cases) {
        // The failure is armed anew for each message, since it applies to the next request only.
        sdk::Speech::failNext(id);
        typeAndSend("你好");
        EXPECT_EQ(takeAlert(), text) << id;
    }
    // Five failed exchanges leave only the prompt, so neither the typed text nor the error becomes
    // a chat item.
    EXPECT_EQ(assistant->itemViewArray().size(), 1u);
}

// In this mode the first tap starts a recording and the second ends it, after which the recognised
// text and the answer both join the chat. Recognition, reply and volumes are all scripted before
// the screen opens.
TEST_F(VoiceScreenTest, TapToTalkRecordsUntilTheSecondTap) {
    sdk::Speech::setVolumes({12, 55});
    sdk::Speech::hearNext("讲个笑话");
    sdk::Speech::setReply("讲个笑话", reply("讲个笑话", "从前有座山"));
    open();
    auto button = assistant->recordView()->recordButton();
    ASSERT_TRUE(d().tap(button)) << d().lastError();
    EXPECT_TRUE(assistant->isRunning());
    EXPECT_EQ(button->currentBackgroundImage()->name(), "VA_42.png");
    // Running until idle delivers both volume readings. The later one, 55, lies in the band from
    // 50 to 64 that RecordImg6.png stands for, so the overlay shows the newest reading and not the
    // first.
    d().runUntilIdle();
    ASSERT_TRUE(assistant->recordImgView());
    EXPECT_EQ(assistant->recordImgView()->showImg()->imageName(), "RecordImg6.png");
    // While recording, switching to typed input is blocked, so the two ways of asking cannot
    // overlap.
    EXPECT_FALSE(assistant->recordView()->inputButton()->isUserInteractionEnabled());
    ASSERT_TRUE(d().tap(button)) << d().lastError();
    d().waitUntil([&] { return assistant->itemViewArray().size() == 3; });
    EXPECT_FALSE(assistant->recordImgView());
    EXPECT_EQ(button->currentBackgroundImage()->name(), "VA_41.png");
    EXPECT_EQ(chatTexts(), (std::vector<std::string>{"<PromptView>", "讲个笑话", "从前有座山"}));
    // Only the answer is spoken; the user's own words and the prompt are not.
    EXPECT_EQ(spokenTexts(), std::vector<std::string>{"从前有座山"});
}

// Whatever number the library reports as the volume, the overlay shows one of its levels.
TEST_F(VoiceScreenTest, AnyVolumeShowsALevel) {
    // Converting NaN or 1e300 to int is undefined in C++, so such readings have to be bounded
    // while they are still floating-point. NaN gives the lowest level, huge values the nearest
    // end, and 64.9 stays in level 6 instead of rounding up to 65, where level 7 begins.
    const std::vector<std::pair<double, std::string>> cases = {
        {std::nan(""), "RecordImg1.png"}, {1e300, "RecordImg8.png"}, {-1e300, "RecordImg1.png"}, {64.9, "RecordImg6.png"}};
    open();
    auto button = assistant->recordView()->recordButton();
    for (const auto& [volume, image] : cases) {
        SCOPED_TRACE(volume);
        sdk::Speech::setVolumes({volume});
        ASSERT_TRUE(d().tap(button)) << d().lastError();
        d().runUntilIdle();
        ASSERT_TRUE(assistant->recordImgView());
        EXPECT_EQ(assistant->recordImgView()->showImg()->imageName(), image);
        // No speech was scripted, so the second tap ends in the alert for silence. Taking it also
        // leaves the screen ready for the next volume.
        ASSERT_TRUE(d().tap(button)) << d().lastError();
        EXPECT_EQ(takeAlert(), "没有检测到语音");
    }
}

TEST_F(VoiceScreenTest, PressAndHoldIgnoresTapsAndRecordsWhileHeld) {
    // setString takes the value first and the key second. The mode is stored before opening
    // because the record bar picks its button picture when it is built.
    foundation::UserDefaults::standard().setString("VoiceAssistantPlayTypeLongClick", "VoiceAssistantClickType");
    sdk::Speech::hearNext("讲个笑话");
    open();
    auto button = assistant->recordView()->recordButton();
    EXPECT_EQ(button->currentBackgroundImage()->name(), "VA_39.png");
    // A tap is delivered successfully but starts nothing in this mode: no recording and no
    // request.
    ASSERT_TRUE(d().tap(button)) << d().lastError();
    EXPECT_FALSE(assistant->isRunning());
    EXPECT_TRUE(sdk::Speech::requests().empty());
    // The press holds for a second and then releases, so one call covers the whole recording and
    // yields a single speech request.
    ASSERT_TRUE(d().longPress(button, 1.0)) << d().lastError();
    ASSERT_EQ(sdk::Speech::requests().size(), 1u);
    EXPECT_EQ(sdk::Speech::requests()[0].dialogType, sdk::DialogParams::kSpeech);
    EXPECT_FALSE(assistant->recordImgView()) << "releasing removes the overlay at once";
    d().waitUntil([&] { return assistant->itemViewArray().size() == 3; });
    EXPECT_EQ(chatTexts().at(1), "讲个笑话") << "what the recording heard, then the service's answer";
    foundation::UserDefaults::standard().removeObject("VoiceAssistantClickType");
}

// Blank text and the word null, in either case, are dropped, yet the field is still emptied. The
// real message afterwards proves that sending works, and its count of 1 shows that the earlier
// texts were not merely held back.
TEST_F(VoiceScreenTest, BlankOrNullTextIsNotSent) {
    open();
    for (const std::string text : {"   ", "NULL", "null"}) {
        typeAndSend(text);
        EXPECT_EQ(assistant->inputView()->inputField()->text(), "") << text;
    }
    EXPECT_TRUE(sdk::Speech::requests().empty());
    typeAndSend("你好");
    ASSERT_EQ(sdk::Speech::requests().size(), 1u);
    EXPECT_EQ(sdk::Speech::requests()[0].refText, "你好");
    EXPECT_EQ(sdk::Speech::requests()[0].resource, "lanyu");
    EXPECT_EQ(assistant->inputView()->inputField()->text(), "");
}

// Before version 7 the application's area starts under the status bar and only the navigation
// bar lies above the screen's view; the bar sits at the foot of the screen either way.
TEST_F(VoiceScreenTest, TheInputBarRidesAboveTheKeyboard) {
    // A failed ASSERT returns from the test at once, so the version is put back by a destructor
    // and not by a last statement that might be skipped.
    struct VersionBack {
        ~VersionBack() { ui::Device::reset(); }
    } back;
    for (const char* version : {"6.1", "8.0"}) {
        SCOPED_TRACE(version);
        // The old screen and its app go before the version changes, so everything is then built
        // under the version being tested.
        assistant.reset();
        app.reset();
        ui::Device::setSystemVersion(version);
        app = std::make_unique<lanyu::testing::ScreenHost>();
        open();
        const double restY = assistant->inputView()->frameInWindow().y();
        // The bar is 44 points high, so at rest its lower edge meets the foot of the screen.
        EXPECT_EQ(restY + 44, ui::Screen::bounds().height());
        ASSERT_TRUE(d().tap(assistant->recordView()->inputButton())) << d().lastError();
        ASSERT_TRUE(d().tap(assistant->inputView()->inputField())) << d().lastError();
        d().settle();
        ASSERT_TRUE(ui::Keyboard::isVisible());
        const auto bar = assistant->inputView()->frameInWindow();
        // Compares the bar's lower edge, in window coordinates, with the keyboard's upper edge;
        // they must touch with neither gap nor overlap.
        EXPECT_EQ(bar.y() + bar.height(), ui::Screen::bounds().height() - ui::Keyboard::kHeight);
        if (ui::Device::systemVersionNumber() < 7) {
            EXPECT_EQ(assistant->view()->frame().origin, (ui::Point{0, 0}));
        }
        // A tap on the chat hides the keyboard and the bar goes back down.
        ASSERT_TRUE(d().tapAt(assistant->myScrollView(), {300, 10})) << d().lastError();
        d().settle();
        EXPECT_FALSE(ui::Keyboard::isVisible());
        EXPECT_EQ(assistant->inputView()->frameInWindow().y(), restY);
    }
}

TEST_F(VoiceScreenTest, MutingStopsTheAnswerBeingSpokenAndLaterOnesAreOnlyShown) {
    open();
    ask("第一", reply("第一", "一号答案"));
    EXPECT_EQ(spokenTexts(), std::vector<std::string>{"一号答案"});
    // The mute button sits on the record bar, so the input bar has to be switched away before it
    // can be tapped.
    ASSERT_TRUE(d().tap(assistant->inputView()->changeRecordButton())) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().tap(assistant->recordView()->voiceButton())) << d().lastError();
    EXPECT_EQ(assistant->recordView()->voiceButton()->currentBackgroundImage()->name(), "VA_33.png");
    ask("第二", reply("第二", "二号答案"));
    // The spoken list still holds only the first answer while the chat ends with the second, so
    // muting silences an answer without hiding it.
    EXPECT_EQ(spokenTexts(), std::vector<std::string>{"一号答案"});
    EXPECT_EQ(chatTexts().back(), "二号答案");
}

// Moves the device from Paris to Shanghai to Tokyo. The first position leaves the latitude at 0,
// which counts as having no position; the second is taken; the third is dropped and the Shanghai
// value stays, so a foreign position neither replaces nor clears a good one.
TEST_F(VoiceScreenTest, APositionOutsideChinaIsIgnored) {
    allowLocation();
    device::LocationSimulator::setCoordinate(48.8566, 2.3522);
    open();
    d().runUntilIdle();
    EXPECT_EQ(assistant->latitude(), 0);
    EXPECT_FALSE(assistant->judgeLatitudeAndLongitude());
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    d().runUntilIdle();
    EXPECT_NE(static_cast<int>(assistant->latitude()), 0);
    EXPECT_TRUE(assistant->judgeLatitudeAndLongitude());
    const float lat = assistant->latitude();
    device::LocationSimulator::setCoordinate(35.6762, 139.6503);
    d().runUntilIdle();
    EXPECT_EQ(assistant->latitude(), lat);
}

} // namespace
