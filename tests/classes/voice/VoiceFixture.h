#pragma once
// The voice assistant on a device with a manual clock, against a fake host that serves the
// route network, the flight search and the weather and food answers; the speech service is the
// scripted stand-in. A request is asked the way a person asks it: typed and sent, picked from
// the menu, or spoken through the record button.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/voice/TextView.h"
#include "classes/voice/VAHomeViewController.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "hostsim/protocol/VoiceRoutes.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/Speech.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace voicetest {

using nlohmann::json;

// A reply of the speech service.
inline json reply(const std::string& input, const std::string& output, const std::string& action = "",
                  json param = json::object()) {
    json result = {{"input", input}, {"output", output}};
    if (!action.empty()) result["semantics"] = {{"request", {{"action", action}, {"param", std::move(param)}}}};
    return {{"result", result}};
}

class VoiceFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        httptest::setSampleMorning(clock);
        InternationalUtil::setUserlanguage("zh-Hans");
        hostsim::installRouteNetwork(host);
        fs = hostsim::installFlightSearch(host, httptest::testKeys());
        voice = hostsim::installVoice(host);
        hostsim::installFlightStatus(host);
        lanyu::testing::dropShared<FlightSearchDataCenter>();
        lanyu::testing::dropShared<AirlinesPicker>();
        sdk::Speech::reset();
        device::LocationSimulator::reset();
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }
    void TearDown() override {
        fs->releaseAll();
        assistant.reset();
        app.reset();
        sdk::Speech::reset();
        device::LocationSimulator::reset();
        lanyu::testing::dropShared<FlightSearchDataCenter>();
        lanyu::testing::dropShared<AirlinesPicker>();
        HostTest::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    bool loadingShown() {
        d().runUntilIdle();
        d().settle();
        return WaitHUD::shared()->alpha() > 0;
    }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }

    // Pushes the assistant and waits for its engines.
    std::shared_ptr<VAHomeViewController> open(const std::string& phrase = "") {
        assistant = std::make_shared<VAHomeViewController>("VAHomeViewController");
        if (!phrase.empty()) assistant->setTextString(phrase);
        app->nav->push(assistant, false);
        d().settle();
        waitForEngine();
        return assistant;
    }
    void waitForEngine() {
        d().advance(1.0);
        EXPECT_TRUE(d().waitUntil([&] { return assistant->recordView()->recordButton()->isEnabled(); })) << d().dump();
        d().settle();
    }
    // Types the text into the input bar and sends it.
    void typeAndSend(const std::string& text) {
        d().waitUntil([&] { return !loadingShown(); });
        if (assistant->inputView()->isHidden()) {
            ASSERT_TRUE(d().tap(assistant->recordView()->inputButton())) << d().lastError();
        }
        ASSERT_TRUE(d().type(assistant->inputView()->inputField(), text)) << d().lastError();
        ASSERT_TRUE(d().tap(assistant->inputView()->sendoutButton())) << d().lastError();
        d().settle();
    }
    // Sends a text whose reply the service gives, and waits for the reply's bubbles.
    void ask(const std::string& text, const json& answer) {
        sdk::Speech::setReply(text, answer);
        const auto before = assistant->itemViewArray().size();
        typeAndSend(text);
        d().waitUntil([&] { return assistant->itemViewArray().size() > before; });
        d().settle();
    }
    static void allowLocation() {
        device::LocationSimulator::setServicesEnabled(true);
        device::LocationSimulator::setAuthorizationStatus(device::AuthorizationStatus::AuthorizedWhenInUse);
    }
    std::vector<std::string> spokenTexts() {
        std::vector<std::string> out;
        for (const auto& p : sdk::Speech::spoken()) out.push_back(p.refText);
        return out;
    }
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    // The alert's message, then it is closed ("" when none came).
    std::string takeAlert() {
        d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
        return lanyu::testing::answerAlert(d());
    }
    // The text of a chat bubble, and whether it is drawn on the traveller's side.
    static std::pair<std::string, bool> bubble(const std::shared_ptr<ui::View>& item) {
        auto text = std::dynamic_pointer_cast<TextView>(item);
        if (!text) return {"<" + item->className() + ">", false};
        const auto& parts = text->bubbleView()->subviews();
        auto image = std::dynamic_pointer_cast<ui::ImageView>(parts.at(0));
        auto label = std::dynamic_pointer_cast<ui::Label>(parts.at(1));
        return {label->text(), image->imageName() == "VA_7.png"};
    }
    std::vector<std::string> chatTexts() {
        std::vector<std::string> out;
        for (const auto& item : assistant->itemViewArray()) out.push_back(bubble(item).first);
        return out;
    }

    foundation::ScopedManualClock clock;
    std::shared_ptr<hostsim::FlightSearchHost> fs;
    std::shared_ptr<hostsim::VoiceHost> voice;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<VAHomeViewController> assistant;
};

} // namespace voicetest
